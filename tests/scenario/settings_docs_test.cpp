// Every setting is said alike wherever a player reads of it: `kelpo --help`, the manual page,
// the README's table of settings and the help page agree with the table in app/ on each
// setting's values (its range), its default, its one line of help and its option, and name no
// setting the table does not have.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "settings_table.h"
#include "test_support.h"

namespace {

using testing_support::ReadFile;
using testing_support::SplitLines;
using testing_support::TempDir;

const std::string kSources = std::string(KELPO_FIXTURES_DIR) + "/../..";

// The text between the first line that starts with `from` and the next that starts with `to`.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    const size_t a = text.find("\n" + from);
    if (a == std::string::npos) return "";
    const size_t b = text.find("\n" + to, a + 1);
    return text.substr(a + 1, b == std::string::npos ? std::string::npos : b - a);
}

// How the manual page writes a word: every '-' as "\-".
std::string Roff(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
}

std::set<std::string> TableNames() {
    std::set<std::string> names;
    for (const SettingInfo& s : SettingsTable()) names.insert(s.name);
    return names;
}

TEST(SettingsDocs, TheHelpListsEverySettingFromTheTable) {
    TempDir out;
    ASSERT_EQ(std::system((std::string(KELPO_GAME) + " --help >" + out / "help").c_str()), 0);
    const std::string help = ReadFile(out / "help");
    // "  music-volume = 0 .. 100       --music-volume N", then its help indented by six.
    struct Entry {
        std::string values, options, body;
    };
    std::map<std::string, Entry> entries;
    std::string current;
    const std::regex head(R"(  ([a-z.-]+) = (.+?)(?: {2,}(.+))?)");
    for (const std::string& line : SplitLines(Between(help, "Settings,", "  The renderers"))) {
        std::smatch m;
        if (std::regex_match(line, m, head)) {
            current = m[1];
            EXPECT_EQ(entries.count(current), 0u) << current << " is listed twice";
            entries[current] = {m[2], m[3], ""};
        } else if (line.rfind("      ", 0) == 0 && !current.empty()) {
            std::string& body = entries[current].body;
            body += (body.empty() ? "" : " ") + line.substr(6);
        }
    }
    std::set<std::string> listed;
    for (const auto& [name, e] : entries) listed.insert(name);
    EXPECT_EQ(listed, TableNames());
    for (const SettingInfo& s : SettingsTable()) {
        SCOPED_TRACE(s.name);
        const Entry& e = entries[s.name];
        EXPECT_EQ(e.values, s.values);
        EXPECT_EQ(e.options, OptionForms(s));
        EXPECT_EQ(e.body, std::string(s.help) + " Default: " + s.byDefault + ".");
        // The usage lines name the option too.
        if (s.option) {
            EXPECT_NE(help.substr(0, help.find("\n\n")).find(std::string(s.option).substr(2)), std::string::npos);
        }
    }
}

TEST(SettingsDocs, TheManualPageDescribesEverySettingAsTheTableDoes) {
    const std::string manual = ReadFile(kSources + "/packaging/kelpo.6");
    const std::string section = Between(manual, ".SH SETTINGS", ".SH FILES");
    ASSERT_FALSE(section.empty());
    std::set<std::string> described;
    const std::regex head(R"re(\.BR ([a-z.\\-]+) " = .*")re");
    for (const std::string& line : SplitLines(section)) {
        std::smatch m;
        if (std::regex_match(line, m, head)) {
            std::string name = m[1];
            for (size_t at; (at = name.find("\\-")) != std::string::npos;) name.replace(at, 2, "-");
            described.insert(name);
        }
    }
    EXPECT_EQ(described, TableNames());
    for (const SettingInfo& s : SettingsTable()) {
        SCOPED_TRACE(s.name);
        const std::string entry = ".BR " + Roff(s.name) + " \" = " + s.values + "\"\n" + s.help + "\nDefault: " +
                                  s.byDefault + ".\n";
        EXPECT_NE(section.find(entry), std::string::npos) << "expected:\n" << entry;
        if (s.option) {
            EXPECT_NE(section.find(Roff(s.option)), std::string::npos);
        }
        if (s.type == SettingType::Switch) {
            EXPECT_NE(section.find(Roff(NegatedOption(s))), std::string::npos);
        }
    }
}

TEST(SettingsDocs, TheReadmesTableIsTheTable) {
    const std::string readme = ReadFile(kSources + "/README.md");
    const std::string section = Between(readme, "### Settings", "## ");
    ASSERT_FALSE(section.empty());
    int rows = 0;
    for (const std::string& line : SplitLines(section)) rows += line.rfind("| `", 0) == 0;
    EXPECT_EQ(rows, int(SettingsTable().size()));
    for (const SettingInfo& s : SettingsTable()) {
        std::string values;
        for (const char* c = s.values; *c; ++c) values += *c == '|' ? std::string("\\|") : std::string(1, *c);
        const std::string row = std::string("| `") + s.name + "` | " + values + " | " + s.byDefault + " | " + s.help + " |\n";
        EXPECT_NE(section.find(row), std::string::npos) << "expected:\n" << row;
    }
}

// The help page of each edition lists every setting with its help and default in its language,
// and every window key.
TEST(SettingsDocs, TheHelpPageListsEverySettingAndWindowKey) {
    const std::string both = ReadFile(std::string(KELPO_DATA_DIR) + "/Kelpo.html");
    const std::string english = ReadFile(std::string(KELPO_DATA_DIR) + "/en/Kelpo.html");
    ASSERT_FALSE(both.empty());
    ASSERT_FALSE(english.empty());
    for (const SettingInfo& s : SettingsTable()) {
        SCOPED_TRACE(s.name);
        const std::string name = std::string(">") + s.name + " = ";
        for (const std::string* page : {&both, &english}) {
            EXPECT_NE(page->find(name), std::string::npos);
            EXPECT_NE(page->find(s.help), std::string::npos);
        }
        EXPECT_NE(both.find(s.helpJa), std::string::npos);
        EXPECT_NE(both.find(s.byDefaultJa), std::string::npos);
        EXPECT_EQ(english.find(s.helpJa), std::string::npos);
    }
    for (const WindowKey& k : WindowKeys()) {
        EXPECT_NE(english.find(k.help), std::string::npos) << k.keys;
        EXPECT_NE(both.find(k.helpJa), std::string::npos) << k.keys;
    }
}

}  // namespace
