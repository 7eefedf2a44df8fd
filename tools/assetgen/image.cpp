// Bitmap writing, twin sheets and the small set of drawing primitives the picture writers share.
#include "image.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

#include "lettering.h"

namespace assetgen {
namespace {

// Low byte first, as the bitmap format stores its numbers: 0x0128 goes out as 28 01. Put32 keeps
// the same order.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// The fclose result counts too, since buffered bytes may only fail to reach the disk then. It
// stands first in the condition so that a short write still closes the file.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WriteBmp(const std::string& path, const plat::Surface& picture) {
    // First a set of the colours in use, without their top byte; the values become table indices
    // further down.
    std::map<uint32_t, int> colours;
    for (uint32_t p : picture.pixels) {
        colours.emplace(p & 0xFFFFFFu, 0);
        // The 257th colour already rules out a table, and the 24-bit path never looks at the
        // half-filled map.
        if (colours.size() > 256) break;
    }
    const bool indexed = colours.size() <= 256;
    int index = 0;
    // A map is walked in ascending key order, here and again when the table is written, so each
    // index matches its table entry.
    for (auto& [c, i] : colours) i = index++;

    const int w = picture.width, h = picture.height;
    const int bits = indexed ? 8 : 24;
    // Each row is padded to a multiple of 4 bytes: 5 pixels at 24 bits are 15 bytes, stored as 16.
    const int stride = ((w * bits / 8) + 3) & ~3;
    const uint32_t tableBytes = indexed ? uint32_t(colours.size()) * 4 : 0;
    // File header, info header, then the table; with 256 colours the pixels start at 14 + 40 +
    // 1024 = 1078.
    const uint32_t offset = 14 + 40 + tableBytes;
    const uint32_t size = offset + uint32_t(stride) * uint32_t(h);

    std::vector<uint8_t> b;
    b.reserve(size);
    b.push_back('B');
    b.push_back('M');
    Put32(b, size);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, uint32_t(w));
    Put32(b, uint32_t(h));
    Put16(b, 1);
    Put16(b, uint32_t(bits));
    Put32(b, 0);  // no compression
    Put32(b, uint32_t(stride) * uint32_t(h));
    // Pixels per metre, across and down: about 72 to the inch.
    Put32(b, 2835);
    Put32(b, 2835);
    // The table may be shorter than 256 entries, so its length must be given; 0 would mean a full
    // one at 8 bits.
    Put32(b, indexed ? uint32_t(colours.size()) : 0);
    Put32(b, 0);
    if (indexed) {
        for (auto& [c, i] : colours) {
            // Blue, green, red, as in the 24-bit pixels below, plus a zero byte.
            b.push_back(uint8_t(c));
            b.push_back(uint8_t(c >> 8));
            b.push_back(uint8_t(c >> 16));
            b.push_back(0);
        }
    }
    // A positive height in the header means the bottom row comes first.
    for (int y = h - 1; y >= 0; --y) {
        const uint32_t* row = picture.Row(y);
        size_t start = b.size();
        for (int x = 0; x < w; ++x) {
            const uint32_t c = row[x] & 0xFFFFFFu;
            if (indexed) {
                b.push_back(uint8_t(colours[c]));
            } else {
                b.push_back(uint8_t(c));
                b.push_back(uint8_t(c >> 8));
                b.push_back(uint8_t(c >> 16));
            }
        }
        while (b.size() - start < size_t(stride)) b.push_back(0);
    }
    WriteFile(path, b);
}

void WriteTwinSheets(const std::string& whitePath, const std::string& blackPath, const plat::Surface& drawing) {
    plat::Surface white = drawing, black = drawing;
    for (size_t i = 0; i < drawing.pixels.size(); ++i) {
        if ((drawing.pixels[i] & 0xFFFFFFu) == kClear) {
            white.pixels[i] = 0xFFFFFF;
            black.pixels[i] = 0x000000;
        }
    }
    WriteBmp(whitePath, white);
    WriteBmp(blackPath, black);
}

std::string Utf8ToCp932(std::string_view utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no CP932");
    // CP932 needs at most two bytes a character, so this cannot run out; the unused tail is cut
    // off after the conversion.
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* o = out.data();
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    // Closed before the result is tested, so a failed conversion does not leak the descriptor.
    iconv_close(cd);
    if (r == size_t(-1)) throw std::runtime_error("not representable in CP932: " + std::string(utf8));
    out.resize(out.size() - outLeft);
    return out;
}

namespace draw {

void Px(plat::Surface& s, int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < s.width && y < s.height) s.Row(y)[x] = c;
}

void Rect(plat::Surface& s, int x, int y, int w, int h, uint32_t c) { plat::Fill(s, x, y, w, h, c); }

void Frame(plat::Surface& s, int x, int y, int w, int h, uint32_t c) {
    Rect(s, x, y, w, 1, c);
    Rect(s, x, y + h - 1, w, 1, c);
    Rect(s, x, y, 1, h, c);
    Rect(s, x + w - 1, y, 1, h, c);
}

// Both ends are drawn, and dy is kept negative so that one error term serves every slope. From
// (0,0) to (3,1) err starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
void Line(plat::Surface& s, int x0, int y0, int x1, int y1, uint32_t c) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Px(s, x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

// Fills one centred span per row, its half width taken from the ellipse equation and rounded. With
// rx 4 and ry 2, the row at y = 1 gets half = 3, so 7 pixels. A radius of zero or less gives a
// single pixel and avoids dividing by zero.
void Disc(plat::Surface& s, int cx, int cy, int rx, int ry, uint32_t c) {
    if (rx <= 0 || ry <= 0) { Px(s, cx, cy, c); return; }
    for (int y = -ry; y <= ry; ++y) {
        const double t = 1.0 - double(y * y) / double(ry * ry);
        const int half = int(std::floor(rx * std::sqrt(std::max(0.0, t)) + 0.5));
        Rect(s, cx - half, cy + y, 2 * half + 1, 1, c);
    }
}

void Ring(plat::Surface& s, int cx, int cy, int rx, int ry, uint32_t c) {
    if (rx <= 0 || ry <= 0) { Px(s, cx, cy, c); return; }
    // Plot both ways round so steep and flat parts of the outline have no gaps.
    for (int y = -ry; y <= ry; ++y) {
        const double t = 1.0 - double(y * y) / double(ry * ry);
        const int half = int(std::floor(rx * std::sqrt(std::max(0.0, t)) + 0.5));
        Px(s, cx - half, cy + y, c);
        Px(s, cx + half, cy + y, c);
    }
    // This pass can mark pixels outside a Disc of the same radii: with rx 4 and ry 2 it sets x =
    // 2, y = 2, where the disc's last row is one pixel wide.
    for (int x = -rx; x <= rx; ++x) {
        const double t = 1.0 - double(x * x) / double(rx * rx);
        const int half = int(std::floor(ry * std::sqrt(std::max(0.0, t)) + 0.5));
        Px(s, cx + x, cy - half, c);
        Px(s, cx + x, cy + half, c);
    }
}

void Text(plat::Surface& s, int x, int y, std::string_view utf8, const plat::Font& font, uint32_t c) {
    // Converted before the branch, because the byte count also sizes the word's room; a character
    // outside CP932 therefore throws on either path.
    const std::string cp932 = Utf8ToCp932(utf8);
    // A word (anything not plain ASCII) is lettering: in English it is drawn from the table,
    // in the room of the Japanese word's own cells.
    if (std::all_of(utf8.begin(), utf8.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
        plat::DrawText(s, x, y, cp932, font, c);
    } else {
        // Each CP932 byte counts as half the font height in width: three two-byte characters at
        // height 16 get 6 * 16 / 2 = 48 pixels.
        Word(s, x, y, utf8, font, c, Room{x, y, int(cp932.size()) * font.height / 2, font.height});
    }
}

}  // namespace draw
}  // namespace assetgen
