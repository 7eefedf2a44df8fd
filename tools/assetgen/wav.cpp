// RIFF wave writer for the effect files.
#include "wav.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace assetgen {
namespace {

// Low byte first, as RIFF requires, whatever the host's byte order: 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}

}  // namespace

// Builds the whole file in memory, because the sizes precede the samples. Three samples give 6
// data bytes, a RIFF size of 42 and a 50-byte file; none gives the bare 44-byte header.
void WriteWav(const std::string& path, const std::vector<float>& samples, int rate) {
    const uint32_t dataBytes = uint32_t(samples.size()) * 2;
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, uint32_t(rate));
    Put32(b, uint32_t(rate) * 2);  // bytes per second
    Put16(b, 2);                   // block align
    Put16(b, 16);                  // bits per sample
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (float s : samples) {
        const float c = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
        // Scaling by 32767 keeps both ends symmetric, so -1 becomes -32767.
        const long v = std::lround(double(c) * 32767.0);
        Put16(b, uint32_t(int16_t(v)) & 0xFFFFu);
    }

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // fclose runs first, so the file is closed even after a short write, and errors in flushing
    // are caught.
    if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace assetgen
