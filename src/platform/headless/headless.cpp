// The headless backend's seam functions (see headless.h).
#include "platform/headless/headless.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/media_command.h"

namespace headless {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Splits off the first blank-separated word of `s`.
std::string_view Word(std::string_view& s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    size_t end = s.find(' ');
    std::string_view w = s.substr(0, end);
    s.remove_prefix(end == std::string_view::npos ? s.size() : end);
    return w;
}

}  // namespace

void HeadlessBackend::Log(const std::string& line) {
    std::string text = std::to_string(ticks) + " " + line;
    if (logFile) {
        text.push_back('\n');
        std::fwrite(text.data(), 1, text.size(), logFile);
        text.pop_back();
    }
    if (keepLog) log.push_back(std::move(text));
}

void HeadlessBackend::SetTimer(int, int periodMs) { timerPeriod = periodMs; }
void HeadlessBackend::KillTimer(int) { timerPeriod = 0; }

void HeadlessBackend::ShowMessage(std::string_view cp932Text) { Log("message " + plat::Cp932ToUtf8(cp932Text)); }

void HeadlessBackend::SetWaitCursor(bool on) { waitCursor = on; }

void HeadlessBackend::OpenHelp() { Log("help"); }

void HeadlessBackend::ExitProcess(int code) {
    Log("exit " + std::to_string(code));
    throw ProcessExit{code};
}

plat::LocalTimeValue HeadlessBackend::LocalTime() { return clock; }

void HeadlessBackend::ReportScene(int scene) { Log("scene " + std::to_string(scene)); }

// Media commands are logged as they are and checked just far enough for the game's own rules to
// see the same results as on the real window: an open of a missing file (or of one that is not a
// regular file) gives 275, of one too large for a sound 296, a command on an alias that is not
// open gives 263, an alias opened twice 289.
int HeadlessBackend::MediaCommand(std::string_view command) {
    Log("media " + std::string(command));
    std::string_view rest = command;
    const std::string verb = Lower(Word(rest));
    if (verb == "open") {
        const size_t bang = rest.find('!');
        const size_t aliasAt = rest.rfind(" alias ");
        if (bang == std::string_view::npos || aliasAt == std::string_view::npos || aliasAt < bang) return 274;
        const std::string path(rest.substr(bang + 1, aliasAt - bang - 1));
        std::string_view aliasPart = rest.substr(aliasAt + 7);
        const std::string alias = Lower(Word(aliasPart));
        if (const int code = plat::CheckMediaFile(plat::FindFileCaseless(path)); code != 0) return code;
        if (aliases_.count(alias)) return 289;
        aliases_.insert(alias);
        return failingAliases.count(alias) ? 263 : 0;
    }
    const std::string alias = Lower(Word(rest));
    if (verb == "close") {
        if (alias == "all") {
            aliases_.clear();
            return 0;
        }
        return aliases_.erase(alias) ? 0 : 263;
    }
    if (verb == "seek" || verb == "play") {
        if (!aliases_.count(alias) || failingAliases.count(alias)) return 263;
        return 0;
    }
    return 261;  // unknown command
}

}  // namespace headless
