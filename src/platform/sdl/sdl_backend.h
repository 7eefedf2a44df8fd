// The real window: the seam (plat::Backend) over SDL2. One window titled "Kelpo" shows the
// 512 x 288 client surface (plat::Window()) through the presenter (presenter.h), scaled up by a
// whole number with nearest-neighbour sampling and black bars around it in fullscreen. It owns
// the message loop, the tick timer, keyboard and mouse translation, message boxes, the cursor,
// the help viewer, the media player (sdl_media.h) and the session recorder (front/recorder.h).
// The window rules it shares with the page (window keys, command keys, the volume steps, the
// tick schedule, the pointer and the focus) are the front's (src/platform/front/): this file
// translates SDL's events into the front's calls and carries out what it asks.
//
// Who calls what: main() (app/kelpo_main.cpp) calls Open(), installs the backend with
// plat::SetBackend, constructs the view and then calls Run(), which never returns: the process
// ends through ExitProcess, which the game reaches through its FatalShutdown (the title's quit
// item, Ctrl+C in the pause menu, a fatal file error, or the desktop asking the window to close).
// The game calls the other methods through the plat:: functions while a handler runs.
//
// This file knows nothing of the game: Run() calls the view only through plat::ViewHandlers.
#pragma once

#include <SDL.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/front/keys.h"
#include "platform/front/pad_keys.h"
#include "platform/front/pointer.h"
#include "platform/front/recorder.h"
#include "platform/front/tick_schedule.h"
#include "platform/front/volume.h"
#include "platform/platform.h"
#include "platform/sdl/controls.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/scripted_pads.h"
#include "platform/sdl/sdl_media.h"

namespace sdl {

// The largest scale a window is made at, or kept at when the player resizes it.
constexpr int kMaxScale = 16;

// A setting the player changed in play, as the backend tells main() (Options::settingChanged),
// which keeps it in the settings file under the name its table gives it.
struct SettingChange {
    enum class Which { Scale, Fullscreen, MusicVolume, EffectsVolume };
    Which which;
    int value;  // the scale (1 .. kMaxScale), a volume (0 .. 100), or fullscreen: 1 on, 0 off
};

// The words the window shows of its own, in the player's language (code page 932): main()
// takes them from the game's strings table, which this file does not know.
struct DesktopTexts {
    std::string musicVolume, effectsVolume;  // the volume indicator: "Music" then " 70 %"
    std::string soundOn, soundOff;           // F9's indicator
    std::string helpNotOpened;               // the box when no program opened the help page, above its path
    std::string screenshotSaved;             // F12's indicator, before the picture's file name
    std::string screenshotFailed;            // and before why no picture was written
};

// What the environment says to the window, read by main(), the one place that reads it: the
// variables whose meaning the window keeps, and the tests' and benchmarks' hooks.
struct WindowEnvironment {
    std::string videoDriver;     // SDL_VIDEODRIVER: a display driver asked for by name
    std::string picturesDir;     // XDG_PICTURES_DIR (F12's folder, screenshot.h)
    std::string configHome;      // XDG_CONFIG_HOME (where user-dirs.dirs is)
    bool glForcedSoftware = false;  // LIBGL_ALWAYS_SOFTWARE, as renderer_choice.h reads it
    bool startupProbe = false;   // KELPO_STARTUP_PROBE: the start-up benchmark's mark
    bool presentCheck = false;   // KELPO_PRESENT_CHECK: every present read back (presenter.h)
    std::string presentLog;      // KELPO_PRESENT_LOG: a line a present, for the benchmarks
};

struct Options {
    DesktopTexts texts;
    WindowEnvironment environment;
    int scale = 0;            // 0: the largest whole number that fits the desktop (1 .. kMaxScale)
    // How the player asked for `scale`, for the line said when it does not fit the screen and
    // the largest that does is taken: "--scale 16", or "FILE: scale = 16". Empty: "--scale N".
    std::string scaleAskedAs;
    bool mute = false;        // start silent, without a word about it
    AudioSettings audio;      // soundfont and volumes (sdl_media.h)
    std::string recordPath;   // empty: no recording
    bool autoPause = true;    // losing the focus in play opens the pause menu
    bool rumble = true;       // controllers that can rumble do on the blast (controls.h)
    std::string renderer;     // empty: chosen by renderer_choice.h; else an SDL render driver's name
    bool fullscreen = false;  // start in desktop fullscreen
    KeyBindings keys;         // the player's keys for the game's keys (controls.h)
    // A file of game-controller mappings in SDL's format, read besides SDL's own database and
    // SDL_GAMECONTROLLERCONFIG when it is there; empty: none.
    std::string controllerMappings;
    // The script of virtual controllers to play (scripted_pads.h), from KELPO_TEST_PADS, for the
    // end-to-end tests; empty: none.
    std::string padScript;
    // Told when the player changes a setting in the game (fullscreen, the volumes, the scale by
    // resizing the window), to keep it for the next run; not set: changes are not kept.
    void (*settingChanged)(const SettingChange& change) = nullptr;
    // The account's home directory as main() found it ($HOME, else the password database's),
    // for the pictures folder of F12; empty: none.
    std::string home;
};

class SdlBackend : public plat::Backend {
public:
    // Opens the recording and the audio device, and keeps what the window is to be; the window
    // itself is made by Run. On failure returns false with a message for the user in `error`.
    bool Open(const Options& options, std::string& error);

    // Delivers the first paint, opens and shows the window, then runs the loop for good. A
    // window that cannot be opened is said ("kelpo: cannot open a window: ...", the first line
    // the program prints after the settings file's) and ends the program with status 1.
    [[noreturn]] void Run(const plat::ViewHandlers& handlers);

    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override;
    void ShowMessage(std::string_view cp932Text) override;
    void SetWaitCursor(bool on) override;
    void OpenHelp() override;
    [[noreturn]] void ExitProcess(int code) override;
    plat::LocalTimeValue LocalTime() override;
    int MediaCommand(std::string_view command) override;

    // The frames presented so far: none while nothing on the window changes.
    long Presents() const { return presenter_.presents(); }

private:
    void HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void WindowResized();
    void HandleKeyDown(const SDL_KeyboardEvent& event);
    void HandleKeyUp(const SDL_KeyboardEvent& event);
    void HandleController(const SDL_Event& event);
    void RunPadScript();
    void AddControllerMappings();
    void DeliverGameKey(int vk, bool down, bool ctrl, bool alt);
    bool ToClient(int windowX, int windowY, int& x, int& y) const;
    bool OpenDisplay(std::string& error);
    bool OpenWindow(std::string& error);
    void OpenAndShowWindow();
    void DeliverFirstPaint();
    void DeliverPaint();
    void DeliverTick();
    void DeliverCommand(int id);
    void BeforeDelivery();
    void Present();
    void ToggleFullscreen();
    void ReapHelpViewers();
    void HelpNotOpened(const std::string& path);
    void TakeScreenshot();
    void WindowKeyAction(front::WindowKey act);
    void VolumeKey(front::WindowKey key);
    void ShowIndicator(const std::string& text, Uint64 ms);
    void ShowScreenshotNotice(const std::string& words, const std::string& what);

    plat::ViewHandlers handlers_{};
    SDL_Window* window_ = nullptr;
    Presenter presenter_;
    SDL_Cursor* waitCursor_ = nullptr;   // made when first needed: reading the cursor theme takes a while
    SDL_Cursor* arrowCursor_ = nullptr;
    bool waitWanted_ = false;            // the game's busy cursor, also while there is no window yet
    // What the window is to be, from Open's options, for Run to make it.
    int scaleAsked_ = 0;
    std::string scaleAskedAs_;
    std::string startupLines_;      // what the sound libraries wrote in Open, until OpenDisplay
    std::string rendererAsked_;
    bool fullscreenAsked_ = false;
    SdlMedia media_;
    front::Recorder recorder_;

    front::TickSchedule timer_;     // timer 1, the game's one tick, in SDL_GetTicks64 milliseconds
    int ticks_ = 0;                 // ticks delivered so far: the T of recorded events
    bool warmUpWanted_ = true;      // plat::WarmUpWhileIdle may have work left
    bool exposed_ = false;          // the window has been on the screen: presents and ticks may go
    uint64_t shownAt_ = 0;          // when the window was shown (SDL's milliseconds)
    bool wholeFrame_ = false;       // the window system lost the picture, or it moved: present all of it
    bool fullscreen_ = false;
    bool autoPause_ = true;
    bool rumble_ = true;
    int scale_ = 1;                 // the window's size is the client area times this
    front::WindowKeys windowKeys_;  // F1, F5 .. F9, F11, Alt+Enter, F12
    KeyBindings keys_;
    front::PadKeys padKeys_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    std::string controllerMappings_;
    DesktopTexts texts_;
    void (*settingChanged_)(const SettingChange& change) = nullptr;
    std::string home_;
    front::VolumeControl volumes_{100, 100};       // F5 .. F9
    plat::Surface indicator_;                      // the volume indicator's picture
    Uint64 indicatorUntil_ = 0;                    // when it goes; 0: not shown
    front::PointerMoves pointer_;
    plat::LocalTimeValue clock_{};  // the local time as of the event being handled
    bool clockRecorded_ = false;
    struct HelpViewer {
        pid_t pid;
        std::string page;
    };
    std::vector<HelpViewer> helpViewers_;
    // KELPO_STARTUP_PROBE in the environment (for the start-up benchmark, not for players): the
    // first present after the first tick, which shows the title picture, prints the monotonic
    // clock and the peak memory so far, and ends the program.
    WindowEnvironment environment_;
    // KELPO_PRESENT_LOG=FILE in the environment (for the benchmarks and the end-to-end test):
    // one line a present, "TICKS whole|part PIXELS X,Y,W,H...", the ticks delivered so far, the
    // pixels uploaded and the client rectangles sent on (bench/bare_sdl --replay sends the same).
    std::FILE* presentLog_ = nullptr;
    // Options::padScript (for the end-to-end tests, not for players): virtual controllers played
    // from that file (scripted_pads.h).
    std::unique_ptr<ScriptedPads> scriptedPads_;
};

}  // namespace sdl
