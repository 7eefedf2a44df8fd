// The player's settings file, $XDG_CONFIG_HOME/kelpo/kelpo.conf (~/.config/kelpo/kelpo.conf when
// XDG_CONFIG_HOME is not set): plain "name = value" lines, with blank lines and lines whose first
// character that is not a blank is '#' or ';' kept as comments. main() reads it once at start,
// before the command line is applied over it, and writes it back (WriteBackSetting) when the
// player changes a setting in the game (volume, fullscreen, scale).
//
// The file is the player's own: a line this program cannot read is reported with its number and
// skipped, never fatal, and writing a value back changes only the line that holds it (or adds
// one at the end), so comments, order, line ends and unknown names survive. The file is replaced
// atomically (a temporary file in the same folder, flushed, then renamed over it), so a crash
// or a full disk leaves the old file whole. A write-back never replaces what it did not read
// whole: a file that could not be read, a symbolic link (to /dev/null, to a dotfiles folder) or
// anything but a regular file stays as it is, and the change holds only for the run. Nor does it
// widen who may read the file: the new file has the old one's permissions, or 0600 under the
// umask when there was none.
//
// Only the reading and writing of lines is here; what each name means is main()'s business.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/platform.h"

struct SettingsProblem {
    int line = 0;         // 1-based line number in the file
    std::string message;  // what is wrong, for standard error
};

class SettingsFile {
public:
    // Takes the file's text apart; problems are appended to `problems`. A name given twice keeps
    // its last value.
    static SettingsFile Parse(std::string_view text, std::vector<SettingsProblem>& problems) {
        SettingsFile file;
        int number = 0;
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string_view::npos) end = text.size();
            std::string_view raw = text.substr(at, end - at);
            at = end + 1;
            ++number;
            Line line;
            if (!raw.empty() && raw.back() == '\r') {
                raw.remove_suffix(1);
                line.end = "\r\n";
            }
            line.text = std::string(raw);
            const std::string_view body = Trim(raw);
            if (body.empty() || body[0] == '#' || body[0] == ';') {
                file.lines_.push_back(std::move(line));
                continue;
            }
            const size_t eq = body.find('=');
            const std::string_view name = eq == std::string_view::npos ? body : Trim(body.substr(0, eq));
            if (eq == std::string_view::npos) {
                problems.push_back({number, Quoted("expected 'name = value', found ", body)});
            } else if (name.empty()) {
                problems.push_back({number, "a value without a name"});
            } else if (!IsName(name)) {
                problems.push_back({number, Quoted("not a setting's name: ", name)});
            } else {
                line.name = std::string(name);
                line.value = std::string(Trim(body.substr(eq + 1)));
                line.entry = true;
            }
            // A line that cannot be read stays in the file as it was, so a write-back keeps it.
            file.lines_.push_back(std::move(line));
        }
        return file;
    }

    // The value of `name`, or nothing when no line sets it.
    std::optional<std::string> Get(std::string_view name) const {
        for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
            if (it->entry && it->name == name) return it->value;
        return std::nullopt;
    }

    // The line number (1-based) of the line that gives `name` its value, 0 when none does: for
    // messages about a value that is there but wrong.
    int LineOf(std::string_view name) const {
        for (size_t i = lines_.size(); i-- > 0;)
            if (lines_[i].entry && lines_[i].name == name) return int(i + 1);
        return 0;
    }

    // The names set, in the order of their lines (a name given twice, once per line).
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Line& l : lines_)
            if (l.entry) names.push_back(l.name);
        return names;
    }

    // Gives `name` the value `value`: the line that holds it now is rewritten as
    // "name = value" (its indentation kept), or a line is added at the end.
    void Set(std::string_view name, std::string_view value) {
        for (size_t i = lines_.size(); i-- > 0;) {
            Line& l = lines_[i];
            if (!l.entry || l.name != name) continue;
            const size_t indent = l.text.find_first_not_of(" \t");
            l.value = std::string(value);
            l.text = l.text.substr(0, indent == std::string::npos ? 0 : indent) + l.name + " = " + l.value;
            return;
        }
        Line l;
        l.entry = true;
        l.name = std::string(name);
        l.value = std::string(value);
        l.text = l.name + " = " + l.value;
        // A new line ends as the file's first line does, so a file written on Windows stays CR LF.
        if (!lines_.empty()) l.end = lines_.front().end;
        lines_.push_back(std::move(l));
    }

    // The file's text, one line each, every line ended as it was in the file (CR LF or LF; a last
    // line without one gets LF).
    std::string Text() const {
        std::string text;
        for (const Line& l : lines_) text += l.text + l.end;
        return text;
    }

    // Why this file must never be written back, "" when it may be. ReadSettingsFile sets it for a
    // file it could not read whole: writing back the empty file it stands for would lose every
    // line the player has in it.
    const std::string& NotWritable() const { return notWritable_; }
    void KeepFromWriting(std::string why) { notWritable_ = std::move(why); }

private:
    struct Line {
        std::string text;  // the line as it stands in the file, without its end
        std::string end = "\n";
        std::string name, value;
        bool entry = false;
    };

    // `what` followed by `text` in quotes. Built by appending: GCC 12 warns falsely of an
    // overlapping copy in "'" + std::string(text).
    static std::string Quoted(std::string_view what, std::string_view text) {
        std::string out(what);
        out += '\'';
        out.append(text);
        out += '\'';
        return out;
    }
    static std::string_view Trim(std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return s;
    }
    // Names are letters, digits, '-', '_' and '.' ("music-volume", "key.left").
    static bool IsName(std::string_view s) {
        for (char c : s)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                  c == '.'))
                return false;
        return true;
    }

    std::vector<Line> lines_;
    std::string notWritable_;
};

// $XDG_CONFIG_HOME/kelpo/kelpo.conf, else $HOME/.config/kelpo/kelpo.conf, else "" when neither
// is usable. A relative XDG_CONFIG_HOME is ignored, as the desktop's base-directory rules say.
inline std::string SettingsPath(const char* xdgConfigHome, const char* home) {
    std::string base;
    if (xdgConfigHome && xdgConfigHome[0] == '/') {
        base = xdgConfigHome;
    } else if (home && home[0] == '/') {
        std::string h = home;
        while (!h.empty() && h.back() == '/') h.pop_back();
        base = h + "/.config";
    } else {
        return "";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return (base == "/" ? "" : base) + "/kelpo/kelpo.conf";
}

// Reads the settings file at `path`. A missing file is an empty one; a file that cannot be read
// (not a regular file, no permission, larger than any settings file) is reported as a problem on
// line 0 and read as empty, kept from being written back (SettingsFile::NotWritable). It is
// opened as every file the program reads is (plat::OpenForReading): the open does not wait, and
// a FIFO in its place is no settings file.
inline SettingsFile ReadSettingsFile(const std::string& path, std::vector<SettingsProblem>& problems) {
    constexpr int64_t kLargest = 1 << 20;
    auto unreadable = [&](const std::string& why) {
        problems.push_back({0, why});
        SettingsFile file;
        file.KeepFromWriting(path + " could not be read at start, so it is left as it is");
        return file;
    };
    const plat::ReadableFile opened = plat::OpenForReading(path, kLargest);
    switch (opened.refusal) {
    case plat::ReadRefusal::None: break;
    case plat::ReadRefusal::CannotOpen:
        if (opened.error == ENOENT || opened.error == ENOTDIR) return {};
        return unreadable("cannot read it: " + std::string(std::strerror(opened.error)));
    case plat::ReadRefusal::NotRegular: return unreadable("it is not a regular file");
    case plat::ReadRefusal::TooLarge: return unreadable("it is larger than a settings file can be");
    }
    std::string text;
    std::string error;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, opened.file)) > 0;) {
        text.append(buffer, n);
        if (text.size() > size_t(kLargest)) {  // it grew after it was opened
            error = "it is larger than a settings file can be";
            break;
        }
    }
    if (error.empty() && std::ferror(opened.file)) error = "cannot read it: " + std::string(std::strerror(errno));
    std::fclose(opened.file);
    if (!error.empty()) return unreadable(error);
    return SettingsFile::Parse(text, problems);
}

// The name of a temporary file WriteSettingsFile makes beside the settings file `fileName`:
// "kelpo.conf.partial-" and six letters or digits (mkstemp's). A name the player would not
// choose, so that RemoveLeftTemporaryFiles can know the files it removes for its own.
inline std::string TemporarySettingsTemplate(const std::string& fileName) { return fileName + ".partial-XXXXXX"; }
inline bool IsTemporarySettingsName(std::string_view name, const std::string& fileName) {
    const std::string prefix = fileName + ".partial-";
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) return false;
    for (char c : name.substr(prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Removes the temporary files that earlier write-backs of the settings file at `path` left when
// they were killed between making the file and renaming it. WriteSettingsFile calls it before
// it makes its own.
//
// A second game running at the same time may be in the middle of its own write-back, so a file
// is removed only when no one holds the lock every writer keeps on its temporary file until it
// is renamed (a lock ends with its process, so a killed writer's file is free): no clock decides.
// Only regular files of the player's own with the program's temporary name are touched.
inline void RemoveLeftTemporaryFiles(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string fileName = target.filename().string();
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsTemporarySettingsName(name, fileName)) continue;
        const std::string left = it->path().string();
        struct stat named {};
        if (lstat(left.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != geteuid()) continue;
        const int fd = open(left.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        // Removed only if the name still holds the file that was locked.
        if (fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && lstat(left.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino)
            unlink(left.c_str());
        close(fd);
    }
}

// Makes the folder `folder` and the ones above it that are missing, each 0700 (under the umask),
// as the desktop's base-directory rules ask of a folder made to write a file in; folders that
// exist keep their permissions. Returns "" on success, else what went wrong.
inline std::string MakeSettingsFolder(const std::filesystem::path& folder) {
    struct stat st {};
    if (folder.empty() || (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) return "";
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        if (mkdir(made.c_str(), 0700) == 0) continue;
        const int error = errno;
        if (error == EEXIST && stat(made.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        return "cannot make " + folder.string() + ": " + std::strerror(error == EEXIST ? ENOTDIR : error);
    }
    return "";
}

// Writes `file` to `path` atomically, making its folder when needed. Returns "" on success, else
// what went wrong; whatever was at `path` is then untouched. It refuses a file that could not be
// read (NotWritable), and anything at `path` but a regular file: a symbolic link (replacing it
// would cut the player's link to /dev/null or to a dotfiles folder) or a FIFO.
inline std::string WriteSettingsFile(const std::string& path, const SettingsFile& file) {
    struct stat old {};
    const bool hasOld = lstat(path.c_str(), &old) == 0;
    if (!hasOld && errno != ENOENT && errno != ENOTDIR) return "cannot write " + path + ": " + std::strerror(errno);
    if (hasOld && S_ISLNK(old.st_mode)) return path + " is a symbolic link, so it is left as it is";
    if (hasOld && !S_ISREG(old.st_mode)) return path + " is not a regular file, so it is left as it is";
    if (!file.NotWritable().empty()) return file.NotWritable();
    const std::filesystem::path target(path);
    if (std::string error = MakeSettingsFolder(target.parent_path()); !error.empty()) return error;
    RemoveLeftTemporaryFiles(path);

    // A temporary file of our own, locked until it is renamed (see RemoveLeftTemporaryFiles). A
    // second game may have found it unlocked in the moment between its making and its locking,
    // and removed it: then another is made.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = (target.parent_path() / TemporarySettingsTemplate(target.filename().string())).string();
        fd = mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) return "cannot write " + path + ": " + std::strerror(errno);
        // A file system without locks cannot be told apart from a killed writer's: the cleaner
        // cannot lock there either, and leaves the file be.
        const bool locked = flock(fd, LOCK_EX | LOCK_NB) == 0;
        struct stat mine {}, named {};
        if ((!locked && errno == EWOULDBLOCK) ||
            (locked && (fstat(fd, &mine) != 0 || lstat(temporary.c_str(), &named) != 0 || mine.st_ino != named.st_ino ||
                        mine.st_dev != named.st_dev))) {
            close(fd);
            fd = -1;
        }
    }
    if (fd < 0) return "cannot write " + path + ": no temporary file of its own could be kept";
    // mkstemp made the file 0600 under the umask, right for a new one. The player's own file
    // keeps its permissions, narrower or wider; the special bits are not carried over.
    std::string error;
    if (hasOld && fchmod(fd, old.st_mode & 0777) != 0) error = "cannot write " + path + ": " + std::strerror(errno);
    const std::string text = file.Text();
    size_t done = 0;
    while (error.empty() && done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + path + ": " + std::strerror(n < 0 ? errno : ENOSPC);
            break;
        }
        done += size_t(n);
    }
    if (error.empty() && fsync(fd) != 0) error = "cannot write " + path + ": " + std::strerror(errno);
    // Renamed while still open and locked, so no second game's RemoveLeftTemporaryFiles takes it.
    if (error.empty() && rename(temporary.c_str(), path.c_str()) != 0)
        error = "cannot write " + path + ": " + std::strerror(errno);
    if (!error.empty()) unlink(temporary.c_str());
    close(fd);
    // The rename itself is made lasting by flushing the folder that holds both names.
    if (error.empty()) {
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
        if (const int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
            fsync(dfd);
            close(dfd);
        }
    }
    return error;
}

// Called by main() whenever the player changes a setting in play (the volumes, fullscreen, the
// scale of a resized window): gives `name` the value `value` in `file`, the settings as read at
// start, and writes the file back to `path`. Returns "" when the file now holds the value (or
// already did), else why it does not; `file` keeps the value for the run either way.
inline std::string WriteBackSetting(const std::string& path, SettingsFile& file, std::string_view name,
                                    std::string_view value) {
    if (file.Get(name) == value) return "";
    file.Set(name, value);
    return WriteSettingsFile(path, file);
}

// "on"/"off", "yes"/"no", "true"/"false", "1"/"0", for the settings that are switches.
inline std::optional<bool> ParseSwitch(std::string_view s) {
    if (s == "on" || s == "yes" || s == "true" || s == "1") return true;
    if (s == "off" || s == "no" || s == "false" || s == "0") return false;
    return std::nullopt;
}

// A whole number from `low` to `high`, written in decimal digits only.
inline std::optional<int> ParseWhole(std::string_view s, int low, int high) {
    if (s.empty() || s.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}
