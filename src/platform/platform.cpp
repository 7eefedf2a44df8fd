// The seam's free functions: each one hands the call to the backend that main() installed.
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace plat {
namespace {
Backend* gBackend = nullptr;

Backend& B() {
    if (!gBackend) {
        std::fputs("kelpo: no platform backend installed\n", stderr);
        std::abort();
    }
    return *gBackend;
}
}  // namespace

void SetBackend(Backend* backend) { gBackend = backend; }
Backend* CurrentBackend() { return gBackend; }

Surface& Window() {
    static Surface window(kClientWidth, kClientHeight, 0);
    return window;
}

void SetTimer(int id, int periodMs) { B().SetTimer(id, periodMs); }
void KillTimer(int id) { B().KillTimer(id); }
void ShowMessage(std::string_view cp932Text) { B().ShowMessage(cp932Text); }
void SetWaitCursor(bool on) { B().SetWaitCursor(on); }
void OpenHelp() { B().OpenHelp(); }
void ExitProcess(int code) {
    B().ExitProcess(code);
    std::abort();  // a backend's ExitProcess never returns
}
LocalTimeValue LocalTime() { return B().LocalTime(); }
int MediaCommand(std::string_view command) { return B().MediaCommand(command); }
void ReportScene(int scene) { B().ReportScene(scene); }

}  // namespace plat
