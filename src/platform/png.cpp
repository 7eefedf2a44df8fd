/*
 * Encodes a surface with libpng one row at a time, so only a single packed RGB row is held beside
 * the surface. The path overload opens and closes the file around the stream overload, which does
 * all the encoding.
 */
#include "platform/png.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace plat {

bool WritePng(std::FILE* f, const Surface& s) {
    // Made before the setjmp: a write error jumps back there, past anything made after it.
    std::vector<png_byte> row(size_t(s.width) * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp returns 0 at first; a later libpng error comes back here with a nonzero value, so one
    // branch frees the structs after a failed creation and after a failed write.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < s.height; ++y) {
        const uint32_t* p = s.Row(y);
        for (int x = 0; x < s.width; ++x) {
            // The top byte is dropped: 0x00FF8040 becomes FF, 80, 40.
            row[size_t(x) * 3] = png_byte(p[x] >> 16);
            row[size_t(x) * 3 + 1] = png_byte(p[x] >> 8);
            row[size_t(x) * 3 + 2] = png_byte(p[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fflush(f) == 0 && !std::ferror(f);
}

bool WritePng(const std::string& path, const Surface& s) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = WritePng(f, s);
    // fclose stands first so that the file is closed even when the encoding failed.
    return std::fclose(f) == 0 && written;
}

}  // namespace plat
