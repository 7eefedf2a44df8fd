// The game in a browser page: the seam (plat::Backend) over the browser's own interfaces. The
// 512 x 288 client surface (plat::Window()) is shown on the page's canvas, which the page scales
// to fit with sharp pixels; the tick comes from a browser timeout at the period the game asked
// for (or from the page's end-to-end test, on its test clock); keys (the keyboard's and the
// touch controls' alike) and the mouse arrive from the page's listeners (web/page.js) through the
// kelpo_web_* functions below, and so do the game controllers' buttons and sticks, read by the
// page's frame loop (browser_pads.h); sound goes through web_media.h; messages are shown in the page.
// The window rules it shares with the desktop (window keys, command keys, the volume steps, the
// tick schedule, the pointer and the focus) are the front's (src/platform/front/): this file
// hands the page's events to the front and carries out what it asks.
//
// Who calls what: main() (app/kelpo_web.cpp) calls Open(), installs the backend, constructs the
// view and calls Run(), which delivers the first paint and sets the first tick's timeout.
// The game calls the other methods through the plat:: functions while a handler runs.
//
// This file knows nothing of the game: it calls the view only through plat::ViewHandlers.
#pragma once

#include <string>
#include <vector>
#include <sys/stat.h>

#include "platform/front/keys.h"
#include "platform/front/pad_keys.h"
#include "platform/front/pointer.h"
#include "platform/front/tick_schedule.h"
#include "platform/front/volume.h"
#include "platform/platform.h"
#include "platform/web/web_media.h"

namespace web {

class WebBackend : public plat::Backend {
public:
    // `savePath`: the saved game's file; the page's persistent storage is written through after
    // every change of it. `testClock`: the page's end-to-end test runs the ticks itself (Step),
    // one per step whatever period the game asked for, as the simulator does; the animation frames
    // then only show what keys and clicks drew.
    void Open(const std::string& savePath, bool testClock);
    void Run(const plat::ViewHandlers& handlers);

    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override;
    void ShowMessage(std::string_view cp932Text) override;
    void SetWaitCursor(bool on) override;
    void OpenHelp() override;
    [[noreturn]] void ExitProcess(int code) override;
    plat::LocalTimeValue LocalTime() override;
    int MediaCommand(std::string_view command) override;
    // Kept in the page (window.kelpoScene) for its end-to-end test; the player never sees it.
    void ReportScene(int scene) override;

    // From the page's listeners. `vk`: the platform's virtual-key code the page made of the key.
    void Key(bool down, int vk, bool ctrl, bool alt, bool repeat);
    void Mouse(int kind, int x, int y);  // 0 move, 1 left button, 2 right button
    // A change of a standard-mapped controller's button or axis, by its index on the standard
    // layout (`pad`: Gamepad.index), and a controller unplugged.
    void PadButtonChanged(int pad, int index, bool down);
    void PadAxisMoved(int pad, int index, double value);
    void PadUnplugged(int pad);
    void FocusLost();
    void MessageClosed();
    // The test clock's ticks: `count` ticks at once, the picture shown after them.
    void Step(int count);

private:
    void ScheduleTick();
    void TickTimeout();
    void WarmUpAfterTick();
    void RequestPresent();
    void DeliverTick();
    void DeliverCommand(int id);
    void AfterDelivery();
    void Present();
    void VolumeKey(front::WindowKey key);
    void HandPadKeysOn(const std::vector<front::PadKeys::Change>& changes);
    bool Held() const { return !firstPaintDone_ || messageOpen_ || ended_; }

    plat::ViewHandlers handlers_{};
    WebMedia media_;
    std::string savePath_;
    struct stat saved_ {};  // the saved game's file as last written through
    bool firstPaintDone_ = false;
    bool messageOpen_ = false;  // a message is shown: the game waits for its OK
    bool ended_ = false;
    bool wholeFrame_ = true;
    std::vector<uint32_t> shown_;    // the picture on the canvas, as Present last drew it
    bool presentRequested_ = false;  // an animation frame will show what changed
    long tickTimeout_ = 0;           // the next tick's timeout, 0 when none is set
    front::TickSchedule timer_;  // timer 1, in milliseconds of the page's clock
    long ticks_ = 0;
    bool warmUpWanted_ = true;  // plat::WarmUpWhileIdle may have work left
    static constexpr double kWarmUpPerTickMs = 2;
    front::WindowKeys windowKeys_;
    front::PointerMoves pointer_;
    front::PadKeys padKeys_;
    front::VolumeControl volumes_{100, 100};
    bool testClock_ = false;
};

}  // namespace web
