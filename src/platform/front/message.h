// The message box's text, for every real backend (ShowMessage).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace front {

// The game's message (code page 932) as the box shows it (UTF-8); also written, after
// "Kelpo: ", to `log` (the desktop's standard error, the page's console).
std::string MessageText(std::string_view cp932Text, std::FILE* log);

}  // namespace front
