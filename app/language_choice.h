// Which language the game on the real window speaks. main() calls ChooseLanguage once, before it
// constructs the view, and hands the answer to the platform (plat::SetLanguage); the game itself
// never looks at the command line or the environment.
//
// --lang ja|en decides when given. Otherwise the locale does, as the C library reads it for
// messages: the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty; a value that
// starts with "ja" (ja_JP.UTF-8, ja) gives Japanese, any other value, or none at all (the plain C
// locale), English.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

// "ja" or "en" as --lang takes them; nothing for any other text.
inline std::optional<plat::Language> ParseLanguage(const std::string& text) {
    if (text == "ja") return plat::Language::Japanese;
    if (text == "en") return plat::Language::English;
    return std::nullopt;
}

inline plat::Language ChooseLanguage(std::optional<plat::Language> option, const char* lcAll, const char* lcMessages,
                                     const char* lang) {
    if (option) return *option;
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value && value[0] != '\0') {
            return std::string(value).rfind("ja", 0) == 0 ? plat::Language::Japanese : plat::Language::English;
        }
    }
    return plat::Language::English;
}
