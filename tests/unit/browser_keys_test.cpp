// The browser's key names in the front's key terms (web/browser_keys.h), as the page's
// listeners hand them to the game: the same codes the desktop makes of the same keys.
#include "platform/web/browser_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowserKeys, NamesBecomeVirtualKeyCodes) {
    const struct {
        const char* code;
        const char* key;
        int vk;
    } cases[] = {
        {"Enter", "Enter", 13},         {"NumpadEnter", "Enter", 13}, {"Space", " ", 32},
        {"ArrowLeft", "ArrowLeft", 37}, {"ArrowUp", "ArrowUp", 38},   {"ArrowRight", "ArrowRight", 39},
        {"ArrowDown", "ArrowDown", 40}, {"Escape", "Escape", 27},     {"Backspace", "Backspace", 8},
        {"ShiftRight", "Shift", 16},    {"ControlLeft", "Control", 17}, {"AltLeft", "Alt", 18},
        {"Delete", "Delete", 46},
        {"KeyA", "a", 'A'},             // the layout's letter
        {"KeyQ", "A", 'A'},             // a French layout: the key at Q gives A
        {"KeyA", "ф", 'A'},             // a Cyrillic layout: named by its place
        {"Digit1", "&", '1'},           // a French layout's digit row
        {"Digit0", "0", '0'},
        {"F1", "F1", 112},              {"F9", "F9", 120},            {"F12", "F12", 123},
        {"F13", "F13", 0},              {"F0", "", 0},                {"Fx", "", 0},
        {"MetaLeft", "Meta", 0},        {"", "", 0},                  {"Numpad4", "4", '4'},
        {"Key", "", 0},                 {"Keya", "", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(web::BrowserKeyCode(c.code, c.key), c.vk) << c.code << " " << c.key;
}

}  // namespace
