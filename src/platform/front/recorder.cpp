// The session recorder (see recorder.h).
#include "platform/front/recorder.h"

#include <cerrno>
#include <cstring>

namespace front {

bool Recorder::Open(const std::string& path, std::string& error) {
    Close();
    // "e": close-on-exec, so the help viewer we start does not inherit the file.
    file_ = std::fopen(path.c_str(), "we");
    if (!file_) {
        error = std::strerror(errno);
        return false;
    }
    path_ = path;
    // The simulator plays Japanese unless told otherwise: an English session says how it
    // replays (a comment, which the event format skips).
    if (plat::CurrentLanguage() == plat::Language::English) {
        std::fputs("# recorded in English: replay it with kelpo-sim --lang en\n", file_);
        std::fflush(file_);
    }
    return true;
}

void Recorder::Close() {
    if (!file_) return;
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0) Fail(errno);
}

// Says once that the recording could not be written, and stops it.
void Recorder::Fail(int error) {
    std::fprintf(stderr, "kelpo: cannot write the recording %s: %s; it stops here\n", path_.c_str(),
                 std::strerror(error));
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void Recorder::Event(const plat::ScriptEvent& event) {
    if (!file_) return;
    const std::string line = plat::FormatScriptEvent(event);
    if (std::fprintf(file_, "%s\n", line.c_str()) < 0 || std::fflush(file_) != 0) Fail(errno);
}

}  // namespace front
