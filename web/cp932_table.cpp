// Writes the code page 932 table of the web build (cp932_table.h) with this machine's iconv, so
// that the page decodes every byte exactly as the desktop's text drawing does (src/platform/
// text.cpp converts one character at a time with iconv; this asks iconv the same questions for
// every single byte and every pair). scripts/web builds it natively and runs it at build time.
//
// Usage: cp932-table OUT.h
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace {

// 1: a character (in `ch`); 0: not one; -1: a lead byte that asks for a second byte.
int Convert(iconv_t cd, const unsigned char* bytes, size_t len, uint32_t& ch) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {char(bytes[0]), len > 1 ? char(bytes[1]) : '\0'};
    unsigned char out[8] = {};
    char* inp = in;
    char* outp = reinterpret_cast<char*>(out);
    size_t inLeft = len, outLeft = sizeof out;
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1)) {
        if (inLeft != 0 || outLeft != sizeof out - 4) return 0;
        ch = uint32_t(out[0]) | uint32_t(out[1]) << 8 | uint32_t(out[2]) << 16 | uint32_t(out[3]) << 24;
        return 1;
    }
    return errno == EINVAL ? -1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: cp932-table OUT.h\n", stderr);
        return 2;
    }
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == iconv_t(-1)) {
        std::fputs("cp932-table: this machine's iconv has no CP932\n", stderr);
        return 1;
    }
    std::FILE* f = std::fopen(argv[1], "w");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    std::fputs("// Written by web/cp932_table.cpp from the native iconv; not edited by hand.\n#pragma once\n"
               "#include <cstdint>\n\n",
               f);
    bool lead[256] = {};
    std::fputs("constexpr uint32_t kCp932Single[256] = {", f);
    for (int b = 0; b < 256; ++b) {
        const unsigned char byte = static_cast<unsigned char>(b);
        uint32_t ch = 0;
        const int got = Convert(cd, &byte, 1, ch);
        lead[b] = got < 0;
        std::fprintf(f, "%s0x%X,", b % 8 == 0 ? "\n    " : " ", got > 0 ? ch : got < 0 ? 0xFFFFFFFFu : 0xFFFFFFFEu);
    }
    std::fputs("\n};\n\nconstexpr uint32_t kCp932Pairs[][2] = {", f);
    int pairs = 0;
    for (int b = 0; b < 256; ++b) {
        if (!lead[b]) continue;
        for (int t = 0; t < 256; ++t) {
            const unsigned char two[2] = {static_cast<unsigned char>(b), static_cast<unsigned char>(t)};
            uint32_t ch = 0;
            if (Convert(cd, two, 2, ch) != 1) continue;
            std::fprintf(f, "%s{0x%04X, 0x%X},", pairs % 6 == 0 ? "\n    " : " ", b << 8 | t, ch);
            ++pairs;
        }
    }
    std::fputs("\n};\n", f);
    iconv_close(cd);
    if (std::fclose(f) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(stderr, "cp932-table: %d pairs\n", pairs);
    return 0;
}
