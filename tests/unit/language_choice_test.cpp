// How the game on the real window picks its language: --lang, else the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty, Japanese only for a value starting with "ja".
#include <gtest/gtest.h>

#include <optional>

#include "language_choice.h"

namespace {

using plat::Language;

TEST(LanguageChoice, TheOptionThenTheFirstLocaleVariableThatIsSetDecides) {
    struct Case {
        std::optional<Language> option;
        const char *lcAll, *lcMessages, *lang;
        Language expected;
    };
    const Case cases[] = {
        {std::nullopt, nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
        {std::nullopt, nullptr, nullptr, "ja", Language::Japanese},
        {std::nullopt, nullptr, nullptr, "en_GB.UTF-8", Language::English},
        {std::nullopt, nullptr, nullptr, "C.UTF-8", Language::English},
        {std::nullopt, nullptr, nullptr, nullptr, Language::English},       // nothing set: the C locale
        {std::nullopt, "", "", "", Language::English},                      // set but empty counts as unset
        {std::nullopt, "en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", Language::English},  // LC_ALL first
        {std::nullopt, "", "ja_JP.UTF-8", "en_US.UTF-8", Language::Japanese},           // then LC_MESSAGES
        {std::nullopt, nullptr, "fr_FR.UTF-8", "ja_JP.UTF-8", Language::English},
        {std::nullopt, nullptr, nullptr, "jam", Language::Japanese},  // the rule is the prefix
        {std::nullopt, nullptr, nullptr, "JA_JP", Language::English},
        {Language::English, "ja_JP.UTF-8", nullptr, nullptr, Language::English},  // --lang wins
        {Language::Japanese, nullptr, nullptr, "en_US.UTF-8", Language::Japanese},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseLanguage(c.option, c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(LanguageChoice, TheOptionTakesJaOrEnOnly) {
    EXPECT_EQ(ParseLanguage("ja"), Language::Japanese);
    EXPECT_EQ(ParseLanguage("en"), Language::English);
    for (const char* bad : {"", "EN", "english", "fr", "ja_JP"}) EXPECT_FALSE(ParseLanguage(bad)) << bad;
}

}  // namespace
