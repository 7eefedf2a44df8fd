// The browser's key names (see browser_keys.h).
#include "platform/web/browser_keys.h"

#include "platform/front/keys.h"
#include "platform/platform.h"

namespace web {
namespace {

struct NamedKey {
    std::string_view code;
    int vk;
};

// Left and right variants of a modifier, and both Enter keys, share one code, so callers cannot
// tell them apart.
constexpr NamedKey kNamed[] = {
    {"Enter", plat::vk::Return},        {"NumpadEnter", plat::vk::Return},   {"Space", plat::vk::Space},
    {"ArrowLeft", plat::vk::Left},      {"ArrowUp", plat::vk::Up},           {"ArrowRight", plat::vk::Right},
    {"ArrowDown", plat::vk::Down},      {"Escape", plat::vk::Escape},        {"Backspace", front::key::Backspace},
    {"Tab", front::key::Tab},           {"ShiftLeft", front::key::Shift},    {"ShiftRight", front::key::Shift},
    {"ControlLeft", front::key::Control}, {"ControlRight", front::key::Control}, {"AltLeft", front::key::Alt},
    {"AltRight", front::key::Alt},      {"PageUp", front::key::PageUp},      {"PageDown", front::key::PageDown},
    {"End", front::key::End},           {"Home", front::key::Home},          {"Insert", front::key::Insert},
    {"Delete", front::key::Delete},
};

// substr clamps the length, so a string shorter than the prefix just compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

// Tries the named keys, then the typed character, then the key's position; 0 means no match.
int BrowserKeyCode(std::string_view code, std::string_view key) {
    for (const NamedKey& k : kNamed)
        if (code == k.code) return k.vk;
    // The character goes before the position so that the keyboard layout counts: on a French
    // layout, code "KeyQ" with key "a" is looked up as 'a'. A non-ASCII letter in UTF-8 has
    // several bytes and falls through to the position.
    if (key.size() == 1)
        if (const int vk = front::LetterOrDigitKey(key[0])) return vk;
    if (code.size() == 4 && StartsWith(code, "Key") && code[3] >= 'A' && code[3] <= 'Z') return code[3];
    if (code.size() == 6 && StartsWith(code, "Digit") && code[5] >= '0' && code[5] <= '9') return code[5];
    // "F12" gives 1, then 1 * 10 + 2 = 12; "F13" passes the loop but not the range check, and "Fn"
    // stops at 'n'.
    if (StartsWith(code, "F") && (code.size() == 2 || code.size() == 3)) {
        int n = 0;
        for (char c : code.substr(1)) {
            if (c < '0' || c > '9') return 0;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12) return front::FunctionKey(n);
    }
    return 0;
}

}  // namespace web
