// Small helpers the tests share: a temporary directory that removes itself, and file writing.
#pragma once

#include <cstdlib>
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

// Empty stand-ins for the game's 19 effects and 8 tunes: enough for the headless media layer,
// which only checks that a file is there.
inline void MakeSoundFiles(const std::string& dir) {
    for (const char* name : {"Jyu.wav", "Pon.wav", "Kan.wav", "GaraGara.wav", "Zan.wav", "Doon.wav", "Tyarin.wav",
                             "Bi.wav", "Pan.wav", "Pyun.wav", "Wah.wav", "Byon.wav", "Duon.wav", "Boooh.wav",
                             "Zuru.wav", "GokiStar.wav", "GokiEnd.wav", "Splay.wav", "Bell.wav", "Kelpo1.mid",
                             "Kelpo2.mid", "Kelpo3.mid", "Kelpo4.mid", "Kelpo5.mid", "Kelpo6.mid", "Kelpo7.mid",
                             "Kelpo8.mid"}) {
        WriteFile(dir + "/" + name, "");
    }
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
