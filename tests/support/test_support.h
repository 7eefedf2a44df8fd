// Small helpers the tests share: a temporary directory that removes itself, and file writing.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace testing_support
