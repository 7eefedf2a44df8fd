// The platform's file layer: case-blind lookup of data files, the one way every reader opens
// them, and the save's replacement that a crash cannot tear.
//
// The game upper-cases every name it asks for ("STORY.TXT") because its home file system ignores
// case; here the data directory keeps its files under their mixed-case names, so the last path
// component is matched without regard to ASCII case.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "platform/platform.h"

namespace plat {
namespace {
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'a' && ca <= 'z') ca = static_cast<unsigned char>(ca - 32);
        if (cb >= 'a' && cb <= 'z') cb = static_cast<unsigned char>(cb - 32);
        if (ca != cb) return false;
    }
    return true;
}
}  // namespace

namespace {

// The names in one directory, as read when its modification and change times were these. Every
// effect the game plays looks its file up again, and the data directory never changes while it
// plays: a directory whose times are as they were holds the same names (making, removing or
// renaming an entry sets both to the time of the change). A listing is kept only when the
// directory's modification time was some seconds old when it was read, so that a change in the
// same tick of a coarse clock cannot hide.
struct Listing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{}, changed{};
    std::vector<std::string> names;
};

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The names of `dir`, from the kept listing when the directory is as it was then.
const std::vector<std::string>& NamesIn(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    static std::map<std::string, Listing> kept;
    static std::vector<std::string> fresh;
    struct stat st {};
    const bool known = ::stat(dir.c_str(), &st) == 0;
    auto it = kept.find(dir.string());
    if (known && it != kept.end() && it->second.device == st.st_dev && it->second.inode == st.st_ino &&
        SameTime(it->second.modified, st.st_mtim) && SameTime(it->second.changed, st.st_ctim))
        return it->second.names;
    if (it != kept.end()) kept.erase(it);
    fresh.clear();
    std::error_code ec;
    for (fs::directory_iterator entry(dir, ec), end; !ec && entry != end; entry.increment(ec))
        fresh.push_back(entry->path().filename().string());
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    constexpr time_t SettledSeconds = 3;
    if (!known || ec || st.st_mtim.tv_sec + SettledSeconds > now.tv_sec) return fresh;
    Listing& l = kept[dir.string()];
    l.device = st.st_dev;
    l.inode = st.st_ino;
    l.modified = st.st_mtim;
    l.changed = st.st_ctim;
    l.names = fresh;
    return l.names;
}

}  // namespace

std::string FindFileCaseless(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.empty() || fs::exists(path, ec)) return path;
    const fs::path p(path);
    const std::string wanted = p.filename().string();
    fs::path dir = p.parent_path();
    if (dir.empty()) dir = ".";
    std::string found;
    for (const std::string& name : NamesIn(dir)) {
        if (SameIgnoringCase(name, wanted)) {
            // Prefer the lexically first match so the choice is the same on every run.
            if (found.empty() || name < found) found = name;
        }
    }
    if (found.empty()) return path;
    return (p.parent_path().empty() ? fs::path(found) : p.parent_path() / found).string();
}

ReadableFile OpenForReading(const std::string& path, int64_t maxBytes) {
    ReadableFile r;
    // A look at the name first, so that nothing but a regular file is ever opened: opening a
    // device can do things of its own (a tape rewinds, a terminal becomes ours).
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        r.error = errno;
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.refusal = ReadRefusal::NotRegular;
        return r;
    }
    // The name may have been given to something else since: the open does not wait whatever it
    // finds (O_NONBLOCK), and what was opened is looked at again.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        r.error = errno;
        return r;
    }
    auto refuse = [&](ReadRefusal why) {
        r.error = why == ReadRefusal::CannotOpen ? errno : 0;
        ::close(fd);
        r.refusal = why;
        return r;
    };
    if (::fstat(fd, &st) != 0) return refuse(ReadRefusal::CannotOpen);
    if (!S_ISREG(st.st_mode)) return refuse(ReadRefusal::NotRegular);
    if (st.st_size > maxBytes) return refuse(ReadRefusal::TooLarge);
    // Reads of what is now known to be a regular file block as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return refuse(ReadRefusal::CannotOpen);
    r.file = ::fdopen(fd, "rb");
    if (!r.file) return refuse(ReadRefusal::CannotOpen);
    r.refusal = ReadRefusal::None;
    r.size = int64_t(st.st_size);
    return r;
}

std::string FindDataFile(const std::string& name) {
    const std::string folder = LanguageFolder(CurrentLanguage());
    if (!folder.empty() && !name.empty() && name.front() != '/') {
        const std::string own = FindFileCaseless(folder + "/" + name);
        std::error_code ec;
        // Whatever stands there is the language's file: a FIFO or a directory in its place is
        // refused by the reader, as it would be in the data directory itself.
        if (std::filesystem::exists(own, ec)) return own;
    }
    return FindFileCaseless(name);
}

long ReplaceFileFailAfterBytes = -1;

namespace {
bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        size_t chunk = bytes.size() - done;
        if (ReplaceFileFailAfterBytes >= 0) {
            if (done >= size_t(ReplaceFileFailAfterBytes)) {
                errno = ENOSPC;
                return false;
            }
            chunk = std::min(chunk, size_t(ReplaceFileFailAfterBytes) - done);
        }
        const ssize_t n = ::write(fd, bytes.data() + done, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}
}  // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    const std::string fresh = path + ".new";
    // A new file left by an earlier attempt that was cut off is of no use: start again. The
    // exclusive, no-follow open makes sure the bytes go into a file of our own and nowhere else.
    ::unlink(fresh.c_str());
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(fresh.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(fresh.c_str());
        return false;
    }
    // The rename itself is made lasting by flushing the directory that holds both names.
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) dir = ".";
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace plat
