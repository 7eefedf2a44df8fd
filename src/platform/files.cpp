// Case-blind lookup of data files. The game upper-cases every name it asks for ("STORY.TXT")
// because its home file system ignores case; here the data directory keeps its files under
// their mixed-case names, so the last path component is matched without regard to ASCII case.
#include <filesystem>
#include <system_error>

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

std::string FindFileCaseless(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.empty() || fs::exists(path, ec)) return path;
    const fs::path p(path);
    const std::string wanted = p.filename().string();
    fs::path dir = p.parent_path();
    if (dir.empty()) dir = ".";
    std::string found;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (SameIgnoringCase(name, wanted)) {
            // Prefer the lexically first match so the choice is the same on every run.
            if (found.empty() || name < found) found = name;
        }
    }
    if (found.empty()) return path;
    return (p.parent_path().empty() ? fs::path(found) : p.parent_path() / found).string();
}

}  // namespace plat
