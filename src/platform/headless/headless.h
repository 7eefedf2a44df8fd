// The headless backend: the seam in memory, for the simulator and the tests. There is no window
// (plat::Window() is still the 512 x 288 surface the game draws into), no sound and no desktop:
// media commands, message boxes, scene switches and help requests are written to a log, a
// message box is answered OK at once, and ExitProcess hands control back to the driver by
// throwing ProcessExit, which the driver catches.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/media_book.h"
#include "platform/platform.h"

namespace headless {

// Thrown by ExitProcess; carries the exit code to the driver.
struct ProcessExit {
    int code;
};

class HeadlessBackend : public plat::Backend {
public:
    // The tick count that log lines carry (the driver keeps it up to date).
    int ticks = 0;
    // One line per observable effect: "T media COMMAND", "T message TEXT", "T scene N",
    // "T help", "T exit CODE". Message text is converted to UTF-8. Each line is kept in `log`
    // while keepLog is set (the tests read it), and written to logFile, with a line end, when
    // there is one: kelpo-sim streams its log so and keeps nothing, however long it runs.
    std::vector<std::string> log;
    bool keepLog = true;
    std::FILE* logFile = nullptr;
    // The local time that LocalTime reports; set by the script's clock events.
    plat::LocalTimeValue clock{};
    // Timer 1 as the game last armed it; 0 when killed.
    int timerPeriod = 0;
    bool waitCursor = false;

    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override;
    void ShowMessage(std::string_view cp932Text) override;
    void SetWaitCursor(bool on) override;
    void OpenHelp() override;
    [[noreturn]] void ExitProcess(int code) override;
    plat::LocalTimeValue LocalTime() override;
    int MediaCommand(std::string_view command) override;
    void ReportScene(int scene) override;

    // The open media aliases, as the commands so far left them (lower-cased), each true for a
    // tune.
    const std::map<std::string, bool>& OpenAliases() const { return book_.Open(); }

private:
    // The simulator's sound: none, so nothing is refused.
    struct SilentDevice : plat::MediaDevice {
        int Open(const std::string&, bool, const std::string&) override { return 0; }
        void Seek(const std::string&) override {}
        void Play(const std::string&, bool) override {}
        void Close(const std::string&) override {}
    };
    void Log(const std::string& line);
    SilentDevice silent_;
    plat::MediaBook book_{silent_};
};

}  // namespace headless
