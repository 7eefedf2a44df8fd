// The player's settings file, $XDG_CONFIG_HOME/kelpo/kelpo.conf (~/.config/kelpo/kelpo.conf when
// XDG_CONFIG_HOME is not set): plain "name = value" lines, with blank lines and lines whose first
// character that is not a blank is '#' or ';' kept as comments. main() reads it once at start,
// before the command line is applied over it, and writes it back when the player changes a
// setting in the game (volume, fullscreen, scale).
//
// The file is the player's own: a line this program cannot read is reported with its number and
// skipped, never fatal, and writing a value back changes only the line that holds it (or adds
// one at the end), so comments, order and unknown names survive. The file is replaced
// atomically (a temporary file in the same folder, flushed, then renamed over it), so a crash
// or a full disk leaves the old file whole.
//
// Only the reading and writing of lines is here; what each name means is main()'s business.
#pragma once

#include <fcntl.h>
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
            if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
            Line line;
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
        lines_.push_back(std::move(l));
    }

    // The file's text, one line each, every line ended by a newline.
    std::string Text() const {
        std::string text;
        for (const Line& l : lines_) text += l.text + "\n";
        return text;
    }

private:
    struct Line {
        std::string text;  // the line as it stands in the file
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
// line 0 and read as empty. It is opened as every file the program reads is (plat::OpenForReading):
// the open does not wait, and a FIFO in its place is no settings file.
inline SettingsFile ReadSettingsFile(const std::string& path, std::vector<SettingsProblem>& problems) {
    constexpr int64_t kLargest = 1 << 20;
    const plat::ReadableFile opened = plat::OpenForReading(path, kLargest);
    switch (opened.refusal) {
    case plat::ReadRefusal::None: break;
    case plat::ReadRefusal::CannotOpen:
        if (opened.error != ENOENT && opened.error != ENOTDIR)
            problems.push_back({0, "cannot read it: " + std::string(std::strerror(opened.error))});
        return {};
    case plat::ReadRefusal::NotRegular: problems.push_back({0, "it is not a regular file"}); return {};
    case plat::ReadRefusal::TooLarge: problems.push_back({0, "it is larger than a settings file can be"}); return {};
    }
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, opened.file)) > 0;) {
        text.append(buffer, n);
        if (text.size() > size_t(kLargest)) {  // it grew after it was opened
            problems.push_back({0, "it is larger than a settings file can be"});
            text.clear();
            break;
        }
    }
    if (std::ferror(opened.file)) {
        problems.push_back({0, "cannot read it: " + std::string(std::strerror(errno))});
        text.clear();
    }
    std::fclose(opened.file);
    return SettingsFile::Parse(text, problems);
}

// Writes `file` to `path` atomically, making its folder when needed. Returns "" on success, else
// what went wrong; the old file is then untouched.
inline std::string WriteSettingsFile(const std::string& path, const SettingsFile& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) return "cannot make " + target.parent_path().string() + ": " + ec.message();
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return "cannot write " + path + ": " + std::strerror(errno);
    const std::string text = file.Text();
    size_t done = 0;
    std::string error;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + path + ": " + std::strerror(n < 0 ? errno : ENOSPC);
            break;
        }
        done += size_t(n);
    }
    if (error.empty() && fsync(fd) != 0) error = "cannot write " + path + ": " + std::strerror(errno);
    // The player's own file keeps the player's permissions; a new one is private to the player.
    struct stat st {};
    fchmod(fd, stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600);
    if (close(fd) != 0 && error.empty()) error = "cannot write " + path + ": " + std::strerror(errno);
    if (error.empty() && rename(temporary.c_str(), path.c_str()) != 0)
        error = "cannot write " + path + ": " + std::strerror(errno);
    if (!error.empty()) unlink(temporary.c_str());
    return error;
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
