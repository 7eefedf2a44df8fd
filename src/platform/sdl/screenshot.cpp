#include "platform/sdl/screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

// One line of user-dirs.dirs, if it sets the pictures folder: XDG_PICTURES_DIR="$HOME/Bilder" or
// XDG_PICTURES_DIR="/srv/pics". The file is made to be read by the shell, so the value is a
// double-quoted shell word: inside the quotes a backslash makes the next $, `, " or \ a plain
// character (and is itself kept before anything else), and only a leading $HOME is expanded. A
// value with any other $ or ` in it would be an expansion this reader does not do: it is not
// taken, and neither is a line whose quote is not closed. Returns "" for those and other lines.
std::string PicturesDirOfLine(std::string_view line, const std::string& home) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    const std::string_view key = "XDG_PICTURES_DIR=\"";
    if (line.substr(0, key.size()) != key) return "";
    line.remove_prefix(key.size());
    std::string value;
    if (line.substr(0, 5) == "$HOME" && (line.size() == 5 || line[5] == '/' || line[5] == '"')) {
        if (home.empty()) return "";
        value = home;
        line.remove_prefix(5);
    }
    constexpr std::string_view kEscaped = "$`\"\\";  // what a backslash in double quotes makes plain
    for (size_t i = 0;; ++i) {
        if (i == line.size()) return "";  // the quote is never closed
        const char c = line[i];
        if (c == '"') {
            // The word ends here; the shell would glue anything but a blank after it onto it.
            if (i + 1 < line.size() && line[i + 1] != ' ' && line[i + 1] != '\t') return "";
            break;
        }
        if (c == '$' || c == '`') return "";
        if (c == '\\' && i + 1 < line.size() && kEscaped.find(line[i + 1]) != kEscaped.npos) {
            value += line[++i];
            continue;
        }
        value += c;
    }
    return value.size() > 1 && value[0] == '/' ? WithoutTrailingSlashes(value) : "";
}

// The pictures folder that the desktop's user-dirs.dirs sets, "" when it sets none we can use. As
// when the shell reads the file, the last line that sets it wins.
std::string FromUserDirs(const std::string& file, const std::string& home) {
    // Opened as every file the program reads is, so that a FIFO in its place cannot hold F12 up.
    const plat::ReadableFile opened = plat::OpenForReading(file, 64 * 1024);
    if (!opened.file) return "";
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, opened.file)) > 0;) text.append(buffer, n);
    std::fclose(opened.file);
    std::istringstream in(text);
    std::string found;
    for (std::string line; std::getline(in, line);)
        if (std::string folder = PicturesDirOfLine(line, home); !folder.empty()) found = folder;
    return found;
}

// Whether anything has the name `path`: a file, a folder, or a link, even one to nothing (lstat
// looks at the link itself). A name that cannot be looked at counts as taken.
bool Taken(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// Gives the finished file `from` the name `to` in the same folder, unless something has that
// name already (then errno is EEXIST). A rename that never replaces is the one step that does
// both at once on the local filesystems; where the filesystem does not offer it (an NFS home,
// some FUSE ones: EINVAL), a hard link to the new name does the same, since link() never
// replaces or follows what is there either, and works on NFS. A filesystem with neither says so.
int NameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    ::unlink(from.c_str());
    return 0;
}

std::string Reason(int error) { return error ? std::strerror(error) : "a write failed"; }

// Writes `picture` as a PNG under `path`, a name nothing has. The bytes go first into a file of
// their own beside it (made new, so that no link there is followed), are flushed to the disk, and
// only a whole picture is then given its name. Returns "" or what went wrong; on failure nothing
// is left behind.
std::string WriteNewPng(const std::string& path, const plat::Surface& picture) {
    const size_t slash = path.rfind('/') + 1;
    const std::string part = path.substr(0, slash).append(".").append(path, slash).append(".part");
    ::unlink(part.c_str());  // left by a run that was cut off while writing
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return "cannot make " + part + ": " + Reason(errno);
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        const int error = errno;
        ::close(fd);
        ::unlink(part.c_str());
        return "cannot write " + path + ": " + Reason(error);
    }
    errno = 0;
    bool written = plat::WritePng(file, picture) && ::fsync(fd) == 0;
    int error = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(part.c_str());
        return "cannot write " + path + ": " + Reason(error);
    }
    if (NameWithoutReplacing(part, path) != 0) {
        error = errno;
        ::unlink(part.c_str());
        return "cannot name " + path + ": " + Reason(error);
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
    // Two presses within one second keep both pictures: the first name free for both of them.
    const std::string scaledEnding = "-" + std::to_string(scale) + "x.png";
    std::string base;
    for (int n = 1; n <= kScreenshotNamesPerSecond && base.empty(); ++n) {
        std::string name = folder + "/" + stem;
        if (n > 1) name.append("-").append(std::to_string(n));
        if (!Taken(name + ".png") && !(scale > 1 && Taken(name + scaledEnding))) base = name;
    }
    if (base.empty()) {
        result.error = "every name for a screenshot in this second is taken in " + folder + " (" + stem + ".png to " +
                       stem + "-" + std::to_string(kScreenshotNamesPerSecond) + ".png)";
        return result;
    }
    result.error = WriteNewPng(base + ".png", frame);
    if (!result.error.empty()) return result;
    result.oneTimes = base + ".png";
    if (scale > 1) {
        plat::Surface big(frame.width * scale, frame.height * scale);
        for (int y = 0; y < big.height; ++y) {
            const uint32_t* src = frame.pixels.data() + size_t(y / scale) * size_t(frame.width);
            uint32_t* dst = big.pixels.data() + size_t(y) * size_t(big.width);
            for (int x = 0; x < big.width; ++x) dst[x] = src[x / scale];
        }
        result.error = WriteNewPng(base + scaledEnding, big);
        if (result.error.empty()) result.scaled = base + scaledEnding;
    }
    return result;
}

}  // namespace sdl
