// Small helpers the tests share: a temporary directory that removes itself, and file writing.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <string>
#include <vector>

namespace testing_support {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelpo-test-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        if (made) path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a text file's bytes, without their line ends (CR LF or LF).
inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// What can stand where a reader expects a file and is none: a FIFO (which no one writes), a
// socket (bound, with no one listening), a directory, and a device (a link to /dev/zero, which
// reads without end: making a device node of one's own needs root).
enum class SpecialFile { Fifo, Socket, Directory, Device };
constexpr SpecialFile SpecialFiles[] = {SpecialFile::Fifo, SpecialFile::Socket, SpecialFile::Directory,
                                        SpecialFile::Device};

inline const char* SpecialFileName(SpecialFile kind) {
    switch (kind) {
    case SpecialFile::Fifo: return "Fifo";
    case SpecialFile::Socket: return "Socket";
    case SpecialFile::Directory: return "Directory";
    case SpecialFile::Device: return "Device";
    }
    return "";
}

// Puts `kind` at `path`, which must not exist. False when the system would not make it.
inline bool MakeSpecialFile(const std::string& path, SpecialFile kind) {
    switch (kind) {
    case SpecialFile::Fifo: return ::mkfifo(path.c_str(), 0644) == 0;
    case SpecialFile::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) return false;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0) return false;
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);  // the socket's name stays in the directory
        return bound;
    }
    case SpecialFile::Directory: return ::mkdir(path.c_str(), 0755) == 0;
    case SpecialFile::Device: return ::symlink("/dev/zero", path.c_str()) == 0;
    }
    return false;
}

// A file of `size` bytes that takes no room on the disk: all of it one hole, read as zeros.
inline bool MakeSparseFile(const std::string& path, int64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool sized = ::ftruncate(fd, off_t(size)) == 0;
    return ::close(fd) == 0 && sized;
}

// Empty stand-ins for the game's 19 effects and 8 tunes: enough for the headless media layer,
// which only checks that a file is there.
inline void MakeSoundFiles(const std::string& dir) {
    for (const char* name : {"Jyu.wav", "Pon.wav", "Kan.wav", "GaraGara.wav", "Zan.wav", "Doon.wav", "Tyarin.wav",
                             "Bi.wav", "Pan.wav", "Pyun.wav", "Wah.wav", "Byon.wav", "Duon.wav", "Boooh.wav",
                             "Zuru.wav", "GokiStar.wav", "GokiEnd.wav", "Splay.wav", "Bell.wav", "Kelpo1.mid",
                             "Kelpo2.mid", "Kelpo3.mid", "Kelpo4.mid", "Kelpo5.mid", "Kelpo6.mid", "Kelpo7.mid",
                             "Kelpo8.mid"}) {
        // Only the heads of their kinds: the media book reads no further than that, and the
        // simulator decodes nothing.
        const bool tune = std::string_view(name).ends_with(".mid");
        WriteFile(dir + "/" + name, tune ? std::string("MThd\0\0\0\6\0\0\0\1\0\x60", 14)
                                         : std::string("RIFF\4\0\0\0WAVE", 12));
    }
}

// A short wave file: `frames` frames of 16-bit mono silence at 22050 Hz, as SDL's loader and
// the media book take it.
inline std::string WaveFileBytes(uint32_t frames = 100) {
    std::string wav = "RIFF";
    auto le32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(char((v >> (8 * i)) & 255)); };
    auto le16 = [&](uint32_t v) { for (int i = 0; i < 2; ++i) wav.push_back(char((v >> (8 * i)) & 255)); };
    le32(36 + 2 * frames);
    wav += "WAVEfmt ";
    le32(16);
    le16(1);  // PCM
    le16(1);  // mono
    le32(22050);
    le32(44100);
    le16(2);
    le16(16);
    wav += "data";
    le32(2 * frames);
    wav.append(size_t(2) * frames, '\0');
    return wav;
}

// A MIDI file of one track that holds only its end.
inline std::string TuneFileBytes() {
    return std::string("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\0\xff\x2f\0", 26);
}

// A day file in the game's 266-byte layout: two-byte decimal fields, the day text at 180.
struct DayFileSpec {
    int layout = 0;
    std::vector<int> customers = {0};
    int guest = 0, guestPicture = 0, guestDishes = 0;
    int slowLimit = 2, fastLimit = 1;
    std::string text = "TEST";  // code page 932 bytes
    int cockroachChance = 0;
};

inline std::string DayFileBytes(const DayFileSpec& d) {
    std::string b(266, ' ');
    auto put = [&](size_t at, int v) {
        std::string f = std::to_string(v);
        if (f.size() == 1) f = " " + f;
        b.replace(at, 2, f.substr(0, 2));
    };
    put(0, d.layout);
    put(4, int(d.customers.size()));
    for (size_t i = 0; i < 50; ++i) put(8 + 3 * i, i < d.customers.size() ? d.customers[i] : 0);
    put(160, d.guest);
    put(164, d.guestPicture);
    put(168, d.guestDishes);
    put(172, d.slowLimit);
    put(176, d.fastLimit);
    b.replace(180, std::min<size_t>(d.text.size(), 80), d.text.substr(0, 80));
    put(262, d.cockroachChance);
    b[264] = '\r';
    b[265] = '\n';
    return b;
}

}  // namespace testing_support
