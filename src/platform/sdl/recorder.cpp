// The session recorder (see recorder.h).
#include "platform/sdl/recorder.h"

#include <cerrno>
#include <cstring>

namespace sdl {

bool Recorder::Open(const std::string& path, std::string& error) {
    Close();
    // "e": close-on-exec, so the help viewer we start does not inherit the file.
    file_ = std::fopen(path.c_str(), "we");
    if (!file_) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

void Recorder::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void Recorder::Clock(int ticks, const plat::LocalTimeValue& t) {
    char text[64];
    std::snprintf(text, sizeof text, "clock %04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    Line(ticks, text);
}

void Recorder::Line(int ticks, const std::string& text) {
    if (!file_) return;
    std::fprintf(file_, "%d %s\n", ticks, text.c_str());
    std::fflush(file_);
}

}  // namespace sdl
