// The browser's names of a key in the front's key terms (front/keys.h): the page's listeners
// (web/page.js) ask kelpo_web_key_code for each key event and hand the code on to
// kelpo_web_key, so the page's script holds no key table of its own. Plain C++ (the unit tests
// build it on the desktop too).
#pragma once

#include <string_view>

namespace web {

// The virtual-key code of a key event with KeyboardEvent.code `code` (the key's place on the
// keyboard: "Enter", "ArrowLeft", "KeyA", "Digit1", "F5") and KeyboardEvent.key `key` (what the
// layout gives: "a", "Q", "é"), or 0 for keys the game never hears of. Letters and digits are
// named as the layout gives them, else by their place on the keyboard, as on the desktop.
int BrowserKeyCode(std::string_view code, std::string_view key);

}  // namespace web
