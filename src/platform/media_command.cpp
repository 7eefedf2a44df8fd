// Taking media command strings apart (see media_command.h).
#include "platform/media_command.h"

#include <vector>

namespace plat {
namespace {

// Turns a command string into a verb and its parts, or an error code, without looking at files or
// open aliases. ParseMediaCommand cuts off the verb and hands an open to ParseOpen as raw text;
// the other verbs are split into words and checked by count. Verbs, keywords, device types and
// aliases are matched or stored in lower case, while a path keeps its case.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = LowerAscii(c);
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The words are views into `s`, valid only while the text behind it lives. Runs of blanks yield no
// empty words.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i])) ++i;
        const size_t start = i;
        while (i < s.size() && !IsBlank(s[i])) ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The position of the last " alias " in s, the keyword matched without regard to case; npos if
// there is none.
size_t FindLastAliasKeyword(std::string_view s) {
    constexpr std::string_view kKeyword = " alias ";
    if (s.size() < kKeyword.size()) return std::string_view::npos;
    // Starts one past the last place the keyword fits, as the condition decrements before the body
    // runs: for 10 characters `at` starts at 4 and the first try is 3, where 3 + 7 reaches the
    // end. Going backward lets a path contain " alias " itself.
    for (size_t at = s.size() - kKeyword.size() + 1; at-- > 0;) {
        bool match = true;
        for (size_t k = 0; k < kKeyword.size() && match; ++k) match = LowerAscii(s[at + k]) == kKeyword[k];
        if (match) return at;
    }
    return std::string_view::npos;
}

bool ParseCount(std::string_view word, int& out) {
    // Nine digits at most, so the largest value, 999999999, fits a 32-bit int and the sum below
    // cannot overflow.
    if (word.empty() || word.size() > 9) return false;
    int value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

ParsedMediaCommand Fail(int code) {
    ParsedMediaCommand result;
    result.error = code;
    return result;
}

// "open DEVICE!PATH alias NAME": `rest` is everything after the verb.
ParsedMediaCommand ParseOpen(std::string_view rest) {
    ParsedMediaCommand result;
    MediaCommandParts& p = result.parts;
    p.verb = MediaVerb::Open;
    // The first '!' ends the device, so later ones stay in the path. "WaveAudio!My Song.wav alias
    // Se1" gives device "waveaudio", path "My Song.wav" and alias "se1".
    const size_t bang = rest.find('!');
    if (bang == std::string_view::npos) return Fail(media::Malformed);
    const std::string_view device = TrimBlanks(rest.substr(0, bang));
    if (device.empty() || Words(device).size() != 1) return Fail(media::Malformed);
    const std::string_view afterBang = rest.substr(bang + 1);
    const size_t aliasAt = FindLastAliasKeyword(afterBang);
    if (aliasAt == std::string_view::npos) return Fail(media::Malformed);
    // 7 is the length of " alias "; exactly one word may follow it.
    const std::vector<std::string_view> aliasWords = Words(afterBang.substr(aliasAt + 7));
    if (aliasWords.size() != 1) return Fail(media::Malformed);
    p.device = Lower(device);
    p.path = std::string(afterBang.substr(0, aliasAt));
    p.alias = Lower(aliasWords[0]);
    return result;
}

}  // namespace

ParsedMediaCommand ParseMediaCommand(std::string_view command) {
    std::string_view rest = command;
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    size_t verbEnd = 0;
    while (verbEnd < rest.size() && !IsBlank(rest[verbEnd])) ++verbEnd;
    const std::string verb = Lower(rest.substr(0, verbEnd));
    rest.remove_prefix(verbEnd);

    // Passed on before the split into words, which would lose the blanks inside a path.
    if (verb == "open") return ParseOpen(rest);

    const std::vector<std::string_view> words = Words(rest);
    ParsedMediaCommand result;
    MediaCommandParts& p = result.parts;
    if (verb == "close") {
        if (words.size() != 1) return Fail(media::Malformed);
        p.verb = MediaVerb::Close;
        p.alias = Lower(words[0]);
        // Compared after lowering, so "CLOSE ALL" counts too; the alias is then emptied, leaving
        // `all` alone to carry the meaning.
        p.all = p.alias == "all";
        if (p.all) p.alias.clear();
        return result;
    }
    if (verb == "play") {
        // A second word is accepted only if it is "wait"; anything else there makes the command
        // malformed.
        const bool wait = words.size() == 2 && Lower(words[1]) == "wait";
        if (words.size() != 1 && !wait) return Fail(media::Malformed);
        p.verb = MediaVerb::Play;
        p.alias = Lower(words[0]);
        p.wait = wait;
        return result;
    }
    if (verb == "seek") {
        if (words.size() != 3 || Lower(words[1]) != "to") return Fail(media::Malformed);
        int position = 0;
        // "start" skips ParseCount and leaves the position at 0, the same result as "to 0".
        if (Lower(words[2]) != "start" && !ParseCount(words[2], position)) return Fail(media::Malformed);
        p.verb = MediaVerb::Seek;
        p.alias = Lower(words[0]);
        p.position = position;
        return result;
    }
    return Fail(media::UnknownCommand);
}

}  // namespace plat
