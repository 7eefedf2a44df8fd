/*
 * Chooses a folder for screenshots and writes a frame there as one or two PNG files.
 * PicturesFolder takes the first usable answer of three: the environment's folder, the entry
 * FromUserDirs finds under the config folder, and Pictures under the home directory. Its empty
 * string means there is none, and SaveScreenshots turns that into an error before touching the
 * disk. Failures come back as text in the result, and no state is kept between calls.
 */
#include "platform/sdl/screenshot.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <system_error>

#include "platform/platform.h"
#include "platform/png.h"

namespace sdl {

namespace {

// A lone "/" stays, since stripping it would leave the empty string that stands for no folder;
// "/a//" becomes "/a".
std::string WithoutTrailingSlashes(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: XDG_PICTURES_DIR="$HOME/Pictures",
// the value either absolute or starting with $HOME/.
std::string FromUserDirs(const std::string& file, const std::string& home) {
    // Opened as every file the program reads is, so that a FIFO in its place cannot hold F12 up.
    const plat::ReadableFile opened = plat::OpenForReading(file, 64 * 1024);
    if (!opened.file) return "";
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, opened.file)) > 0;) text.append(buffer, n);
    std::fclose(opened.file);
    std::istringstream in(text);
    // The first line that begins with the key decides, even when its value turns out unusable. An
    // indented or commented-out line does not match, as the key must stand at column 0.
    for (std::string line; std::getline(in, line);) {
        const std::string_view key = "XDG_PICTURES_DIR=\"";
        if (line.rfind(key, 0) != 0) continue;
        const size_t end = line.find('"', key.size());
        if (end == std::string::npos) return "";
        std::string value = line.substr(key.size(), end - key.size());
        if (value.rfind("$HOME/", 0) == 0) {
            if (home.empty()) return "";
            // substr(5) drops "$HOME" but keeps the slash: with home "/home/a", "$HOME/Pics"
            // becomes "/home/a/Pics".
            value = home + value.substr(5);
        }
        return value.size() > 1 && value[0] == '/' ? WithoutTrailingSlashes(value) : "";
    }
    return "";
}

}  // namespace

std::string PicturesFolder(const char* xdgPicturesDir, const char* xdgConfigHome, const char* home) {
    if (xdgPicturesDir && xdgPicturesDir[0] == '/') return WithoutTrailingSlashes(xdgPicturesDir);
    // A relative home counts as none, which also rules out the .config fallback and any listed
    // value that starts with $HOME/.
    const std::string h = home && home[0] == '/' ? WithoutTrailingSlashes(home) : "";
    std::string config;
    if (xdgConfigHome && xdgConfigHome[0] == '/') config = WithoutTrailingSlashes(xdgConfigHome);
    else if (!h.empty()) config = h + "/.config";
    if (!config.empty()) {
        const std::string listed = FromUserDirs(config + "/user-dirs.dirs", h);
        if (!listed.empty()) return listed;
    }
    return h.empty() ? "" : h + "/Pictures";
}

ScreenshotResult SaveScreenshots(const plat::Surface& frame, int scale, const std::string& folder, const int when[6]) {
    namespace fs = std::filesystem;
    ScreenshotResult result;
    if (folder.empty()) {
        result.error = "there is no pictures folder (no home directory)";
        return result;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        result.error = "cannot make " + folder + ": " + ec.message();
        return result;
    }
    char stem[64];
    std::snprintf(stem, sizeof stem, "kelpo-%04d%02d%02d-%02d%02d%02d", when[0], when[1], when[2], when[3], when[4],
                  when[5]);
    // Two presses within one second keep both pictures.
    std::string base = folder + "/" + stem;
    // n is the suffix to try next, so a second press gets "-2". When exists() fails it returns
    // false, which ends the search and leaves WritePng to report the trouble.
    for (int n = 2; fs::exists(base + ".png", ec) && n < 1000; ++n)
        base = folder + "/" + stem + "-" + std::to_string(n);
    result.oneTimes = base + ".png";
    if (!plat::WritePng(result.oneTimes, frame)) {
        result.error = "cannot write " + result.oneTimes;
        result.oneTimes.clear();
        return result;
    }
    if (scale > 1) {
        plat::Surface big(frame.width * scale, frame.height * scale);
        for (int y = 0; y < big.height; ++y) {
            // Integer division repeats each source pixel: at scale 3, rows 6, 7 and 8 of the big
            // picture all copy row 2 of the frame, and columns go the same way.
            const uint32_t* src = frame.pixels.data() + size_t(y / scale) * size_t(frame.width);
            uint32_t* dst = big.pixels.data() + size_t(y) * size_t(big.width);
            for (int x = 0; x < big.width; ++x) dst[x] = src[x / scale];
        }
        result.scaled = base + "-" + std::to_string(scale) + "x.png";
        if (!plat::WritePng(result.scaled, big)) {
            // The unscaled picture stays on disk and in oneTimes, so an error here does not mean
            // that nothing was written.
            result.error = "cannot write " + result.scaled;
            result.scaled.clear();
        }
    }
    return result;
}

}  // namespace sdl
