/*
 * Drives the game's own handlers on the headless backend by swapping process-wide state: the
 * working directory, the platform backend and the language. The constructor records the old values
 * and the destructor puts them back, so simulators alive at the same time would disturb each
 * other. Start or StartSavedGame makes the first paint, then Run alternates Tick and Deliver, and
 * Guard turns the game's exit into exited_ and exitCode_.
 */
#include "sim/simulation.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "media/game_strings.h"
#include "platform/platform.h"
#include "screens/day.h"
#include "screens/game_over.h"
#include "screens/save_file.h"
#include "shell/input.h"
#include "shell/reset.h"
#include "shell/scene.h"
#include "shell/view.h"

Simulation::Simulation(const std::string& dataDir, plat::Language language) {
    std::error_code ec;
    previousDirectory_ = std::filesystem::current_path(ec).string();
    previousBackend_ = plat::CurrentBackend();
    previousLanguage_ = plat::CurrentLanguage();
    plat::SetBackend(&backend_);
    plat::SetLanguage(language);
    plat::SetFontMissingTexts(Strings().fontMissing, Strings().twinFontMissing);
    ResetProgramState();
    std::filesystem::current_path(dataDir, ec);
    if (ec) {
        error_ = "cannot enter the data directory " + dataDir + ": " + ec.message();
        exited_ = true;  // nothing may run in the wrong directory
    }
    FrameCreationHook();
    ConstructView();
}

Simulation::~Simulation() {
    std::error_code ec;
    if (!previousDirectory_.empty()) std::filesystem::current_path(previousDirectory_, ec);
    // Done in the body because backend_ is destroyed after it, and the platform must not be left
    // pointing at a dead backend.
    plat::SetBackend(previousBackend_);
    plat::SetLanguage(previousLanguage_);
}

// Game code ends the process through plat::ExitProcess; on this backend that arrives here as
// ProcessExit, and the run is over.
template <class F> void Simulation::Guard(F&& f) {
    if (exited_) return;
    try {
        // Two nested blocks, because a ProcessExit thrown by FatalShutdown inside the bad_alloc
        // handler would not be caught by a sibling handler of the same try.
        try {
            f();
        } catch (const std::bad_alloc&) {
            plat::ShowMessage("Out of memory");
            FatalShutdown();
        }
    } catch (const headless::ProcessExit& e) {
        exited_ = true;
        exitCode_ = e.code;
    }
}

void Simulation::Start(int startDay) {
    backend_.ticks = 0;
    Guard([&] {
        PaintView();
        if (startDay > 0) {
            ResetGame();
            StartDay(startDay);
        }
    });
}

void Simulation::StartSavedGame() {
    backend_.ticks = 0;
    Guard([] {
        PaintView();
        LoadGame();
    });
}

void Simulation::Deliver(const plat::ScriptEvent& e) {
    using K = plat::ScriptEvent;
    // Setting the clock runs no game code, so it bypasses Guard and takes effect even after the
    // run has ended.
    if (e.kind == K::Clock) {
        backend_.clock = e.clock;
        return;
    }
    Guard([&] {
        switch (e.kind) {
        case K::KeyDown: OnKeyDown(e.a); break;
        case K::KeyUp: OnKeyUp(e.a); break;
        case K::Command: OnCommand(e.a); break;
        case K::MouseMove: OnMouseMove(e.a, e.b); break;
        case K::LeftClick: OnLeftButton(e.a, e.b); break;
        case K::RightClick: OnRightButton(e.a, e.b); break;
        case K::Paint: PaintView(); break;
        case K::Clock: break;
        }
    });
}

void Simulation::Tick() {
    // Guard would also refuse to run, but only after the count had advanced; returning here keeps
    // ticks_ at the tick that ended the game.
    if (exited_) return;
    ++ticks_;
    backend_.ticks = ticks_;
    Guard([] { OnTick(); });
}

void Simulation::Run(const std::vector<plat::ScriptEvent>& script, int ticks, const std::function<void(int)>& after) {
    size_t next = 0;
    // The script must be sorted by t, since a later event at the front holds back those behind it.
    // From a fresh start with ticks = 3, events at 0, 2, 2 and 5 arrive before tick 1, both after
    // tick 2, and not at all.
    auto deliverUpTo = [&](int t) {
        while (next < script.size() && script[next].t <= t) Deliver(script[next++]);
    };
    if (ticks_ == 0) {
        deliverUpTo(0);
        if (after) after(0);
    }
    // `ticks` is a total since construction, not an increment: a second Run to 10 after reaching
    // 10 runs no tick.
    while (ticks_ < ticks && !exited_) {
        Tick();
        deliverUpTo(ticks_);
        if (after) after(ticks_);
    }
}
