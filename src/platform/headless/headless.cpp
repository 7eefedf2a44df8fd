// The headless backend's seam functions (see headless.h).
#include "platform/headless/headless.h"

#include <utility>

namespace headless {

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

// Media commands are logged as they are and answered by the media book, as every backend's are;
// the simulator makes no sound, so its device refuses nothing.
int HeadlessBackend::MediaCommand(std::string_view command) {
    Log("media " + std::string(command));
    return book_.Command(command);
}

}  // namespace headless
