// The real window over SDL2 (see sdl_backend.h).
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/screenshot.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/front/focus.h"
#include "platform/front/message.h"
#include "platform/media_command.h"

extern char** environ;

namespace sdl {
namespace {

constexpr int kW = plat::kClientWidth;
constexpr int kH = plat::kClientHeight;

// Room left around the window for its frame and the desktop's panels when the default scale is
// chosen.
constexpr int kFrameAllowance = 64;

// Without an expose from the window system (some drivers send none) the window is taken as on
// the screen this long after it was shown.
constexpr Uint64 kExposeFallbackMs = 500;
constexpr Uint64 kIndicatorMs = 1000;  // how long a volume change is shown
constexpr Uint64 kNoticeMs = 2500;     // and F12's file name, which takes longer to read

// The platform's virtual-key code of a key, or 0 for keys the game never hears of.
int VirtualKey(const SDL_Keysym& key) {
    const SDL_Keycode k = key.sym;
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return front::LetterOrDigitKey(char(k));
    if (k >= SDLK_F1 && k <= SDLK_F12) return front::FunctionKey(1 + int(k - SDLK_F1));
    switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return plat::vk::Return;
    case SDLK_SPACE: return plat::vk::Space;
    case SDLK_LEFT: return plat::vk::Left;
    case SDLK_UP: return plat::vk::Up;
    case SDLK_RIGHT: return plat::vk::Right;
    case SDLK_DOWN: return plat::vk::Down;
    case SDLK_ESCAPE: return plat::vk::Escape;
    case SDLK_BACKSPACE: return front::key::Backspace;
    case SDLK_TAB: return front::key::Tab;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return front::key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return front::key::Control;
    case SDLK_LALT:
    case SDLK_RALT: return front::key::Alt;
    case SDLK_PAGEUP: return front::key::PageUp;
    case SDLK_PAGEDOWN: return front::key::PageDown;
    case SDLK_END: return front::key::End;
    case SDLK_HOME: return front::key::Home;
    case SDLK_INSERT: return front::key::Insert;
    case SDLK_DELETE: return front::key::Delete;
    default: break;
    }
    // On layouts whose letter and digit keys give no Latin character, the key's place on the
    // keyboard names it, as the platform's virtual-key codes do.
    const SDL_Scancode s = key.scancode;
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return front::LetterOrDigitKey(char('A' + (s - SDL_SCANCODE_A)));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return front::LetterOrDigitKey(char('1' + (s - SDL_SCANCODE_1)));
    if (s == SDL_SCANCODE_0) return '0';
    return 0;
}

plat::LocalTimeValue ReadLocalClock() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    plat::LocalTimeValue t;
    if (!localtime_r(&now, &tm)) return t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    return t;
}

bool SameMinute(const plat::LocalTimeValue& a, const plat::LocalTimeValue& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute;
}

// The process's peak resident set in KiB (VmHWM), or 0 when /proc does not say.
long PeakResidentKb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

// The largest scale whose window, with its frame, fits the desktop's usable part (the screen
// less its panels); 0 when SDL cannot say how large that is.
int LargestScaleThatFits() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 0;
    const int scale = std::min((usable.w - kFrameAllowance) / kW, (usable.h - kFrameAllowance) / kH);
    return std::max(scale, 1);
}

// The end of a screenshot's error, its reason ("Permission denied"), without the paths before it.
std::string ShortReason(const std::string& error) {
    const size_t colon = error.rfind(": ");
    return colon == std::string::npos ? error : error.substr(colon + 2);
}

// Runs `f` with standard error going into a file of its own, and returns what was written there
// meanwhile; where no such file can be made, `f` writes to standard error as ever.
template <class F> std::string WithStderrHeld(F&& f) {
    std::fflush(stderr);
    std::FILE* held = std::tmpfile();
    const int saved = held ? ::dup(STDERR_FILENO) : -1;
    if (saved < 0 || ::dup2(::fileno(held), STDERR_FILENO) < 0) {
        if (saved >= 0) ::close(saved);
        if (held) std::fclose(held);
        f();
        return "";
    }
    f();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string text;
    std::rewind(held);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, held)) > 0;) text.append(buf, n);
    std::fclose(held);
    return text;
}

int DefaultScale() { return std::max(LargestScaleThatFits(), 1); }

}  // namespace

bool SdlBackend::Open(const Options& options, std::string& error) {
    autoPause_ = options.autoPause;
    if (!options.padScript.empty()) {
        scriptedPads_ = std::make_unique<ScriptedPads>();
        std::string why;
        if (!scriptedPads_->Load(options.padScript, why)) {
            error = "cannot use the test pads of KELPO_TEST_PADS: " + why;
            return false;
        }
    }
    rumble_ = options.rumble;
    if (!options.recordPath.empty()) {
        std::string why;
        if (!recorder_.Open(options.recordPath, why)) {
            error = "cannot write the recording " + options.recordPath + ": " + why;
            return false;
        }
    }
    // SDL's events first: from here on the desktop's request to end (SIGTERM, SIGINT) waits in
    // the queue as the close button does, for the game's own orderly end, however early it comes.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    scaleAsked_ = options.scale;
    scaleAskedAs_ = options.scaleAskedAs;
    rendererAsked_ = options.renderer;
    fullscreenAsked_ = options.fullscreen;
    // The sound comes before the window: the game's first paint opens the effects. What the
    // sound libraries write meanwhile (on a machine without a sound card, a dozen lines) waits
    // until the display is found (OpenDisplay), so that without one the reason comes first.
    startupLines_ = WithStderrHeld([&] { media_.Start(options.mute, options.audio); });
    keys_ = options.keys;
    volumes_ = front::VolumeControl(options.audio.musicVolume, options.audio.effectsVolume);
    controllerMappings_ = options.controllerMappings;
    texts_ = options.texts;
    settingChanged_ = options.settingChanged;
    home_ = options.home;
    environment_ = options.environment;
    return true;
}

// Called once, by OpenWindow: SDL's video, that is the display. Without one the player is to
// read why first, not after the sound libraries' complaints about a machine without a sound card
// (held since Open) nor after the window systems' own (the Wayland library says it has no
// runtime directory while SDL looks for a display, held here): the reason is the first line,
// and what the libraries wrote follows it. With a display their lines go out as they came.
bool SdlBackend::OpenDisplay(std::string& error) {
    // Nearest-neighbour scaling keeps every game pixel a sharp square.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // A click that brings the window to the front is also a click in the game, as on the
    // platform the game was made for.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    bool started = false;
    const std::string said = WithStderrHeld([&] { started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; });
    if (started) {
        // Without a display SDL falls back to drawing into memory, where nobody could see or
        // play the game. That is only wanted when asked for by name (SDL_VIDEODRIVER=offscreen).
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string& asked = environment_.videoDriver;
        if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
            asked.find(driver) == std::string::npos) {
            error = "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY lead nowhere)";
            started = false;
        }
    } else {
        error = std::string("cannot open a window: ") + SDL_GetError();
    }
    std::string lines = startupLines_ + said;
    startupLines_.clear();
    if (!started) {
        // The caller prints the reason as the first line; the libraries' lines come after it.
        if (!lines.empty() && lines.back() == '\n') lines.pop_back();
        if (!lines.empty()) error += "\n" + lines;
        return false;
    }
    std::fputs(lines.c_str(), stderr);
    return true;
}

// Called once, by Run after the first paint (or by a message box wanted before then): SDL's
// video, the window (hidden), its renderer.
bool SdlBackend::OpenWindow(std::string& error) {
    if (!OpenDisplay(error)) return false;
    scale_ = scaleAsked_ > 0 ? std::min(scaleAsked_, kMaxScale) : DefaultScale();
    // A scale asked for that would put the window off the desktop is brought down to the largest
    // that fits, for this run only: the settings file keeps what the player wrote, for a larger
    // screen another day.
    if (const int fits = LargestScaleThatFits(); scaleAsked_ > 0 && fits > 0 && scale_ > fits) {
        const std::string asked = scaleAskedAs_.empty() ? "--scale " + std::to_string(scaleAsked_) : scaleAskedAs_;
        std::fprintf(stderr, "kelpo: %s does not fit this screen: %d is the largest that does\n", asked.c_str(), fits);
        scale_ = fits;
    }
    // The player may drag the window's edges: the picture then fills it by the largest whole
    // scale that fits, with bars around (presenter.h), and that scale is kept (WindowResized).
    window_ = SDL_CreateWindow("Kelpo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW * scale_, kH * scale_,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kW, kH);
    if (!presenter_.Open(window_, rendererAsked_, error,
                         {environment_.presentCheck, environment_.glForcedSoftware})) {
        error = "cannot open a window: " + error;
        return false;
    }
    // A renderer asked for by name that could not be made is said once; the game goes on with
    // the one it got.
    if (!rendererAsked_.empty() && SDL_strcasecmp(rendererAsked_.c_str(), presenter_.name().c_str()) != 0)
        std::fprintf(stderr, "kelpo: cannot draw with the renderer %s; drawing with %s\n", rendererAsked_.c_str(),
                     presenter_.name().c_str());
    // The game reads keys, never text: no input method window.
    SDL_StopTextInput();
    if (fullscreenAsked_) ToggleFullscreen();
    if (waitWanted_) SetWaitCursor(true);
    if (!environment_.presentLog.empty()) {
        presentLog_ = std::fopen(environment_.presentLog.c_str(), "w");
        if (presentLog_) std::fprintf(presentLog_, "# renderer %s (%s)\n", presenter_.name().c_str(), presenter_.why().c_str());
    }
    return true;
}

// The window made and shown, once; a window that cannot be made ends the program.
void SdlBackend::OpenAndShowWindow() {
    if (window_) return;
    std::string error;
    if (!OpenWindow(error)) {
        std::fprintf(stderr, "kelpo: %s\n", error.c_str());
        ExitProcess(1);
    }
    SDL_ShowWindow(window_);
    shownAt_ = SDL_GetTicks64();
}

void SdlBackend::Run(const plat::ViewHandlers& handlers) {
    handlers_ = handlers;
    // The view's first paint comes before the window is made. It draws only into the game's own
    // window surface, loads the title's pictures and the effects, and arms the game's timer; so
    // the timer's first period runs while SDL opens the display, which takes about as long,
    // and the title's first picture is ready when the window is first exposed instead of one
    // period later. Nothing is shown, and no tick is run, before that expose.
    DeliverFirstPaint();
    OpenAndShowWindow();
    // Controllers come after the window is up: looking for them must not hold up the title.
    // SDL reads its own mapping database and SDL_GAMECONTROLLERCONFIG; the player's file is
    // read on top. Controllers already plugged in arrive as SDL_CONTROLLERDEVICEADDED.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        AddControllerMappings();
    } else {
        std::fprintf(stderr, "kelpo: no game controllers: %s\n", SDL_GetError());
        scriptedPads_.reset();  // nothing to plug them into
    }
    RunPadScript();  // the test pads' steps of tick 0
    for (;;) {
        ReapHelpViewers();
        if (exposed_ && (wholeFrame_ || plat::ChangedOnWindow().Any())) Present();
        const Uint64 now = SDL_GetTicks64();
        Uint64 wait = 1000;  // nothing due: wake now and then to reap help viewers
        if (!exposed_) {
            wait = now >= shownAt_ + kExposeFallbackMs ? 0 : shownAt_ + kExposeFallbackMs - now;
        } else if (timer_.armed()) {
            const Uint64 due = Uint64(timer_.due());
            wait = due > now ? std::min<Uint64>(due - now, 1000) : 0;
        }
        if (indicatorUntil_) wait = indicatorUntil_ > now ? std::min<Uint64>(wait, indicatorUntil_ - now) : 0;
        // Idle until the next tick with time to spare, and no event waiting: a piece of the work
        // that would make a later tick wait (plat::WarmUpWhileIdle) is done now, then the loop
        // looks again. Not before the first tick's picture has been shown, which comes first,
        // and once there is nothing left, not again until the next tick. The events are pumped
        // before each piece, so that a key pressed meanwhile waits for one piece at most.
        if (warmUpWanted_ && ticks_ >= 1 && wait >= front::TickSchedule::kWarmUpLeadMs) {
            SDL_PumpEvents();
            if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
                warmUpWanted_ = plat::WarmUpWhileIdle();
                continue;
            }
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, int(wait))) HandleEvent(event);
        if (indicatorUntil_ && SDL_GetTicks64() >= indicatorUntil_) {
            indicatorUntil_ = 0;
            presenter_.SetOverlay(nullptr, 0, 0);
            wholeFrame_ = true;
        }
        // A window system that never says the window is exposed: it is taken as shown.
        if (!exposed_ && SDL_GetTicks64() >= shownAt_ + kExposeFallbackMs) {
            exposed_ = true;
            wholeFrame_ = true;
        }
        if (exposed_ && timer_.IsDue(double(SDL_GetTicks64()))) DeliverTick();
    }
}

// The player's file of controller mappings, when there is one, on top of SDL's own; called by
// Run once the controllers are up. SDL takes what it can use of the file without a word, so the
// first line it would pass over is said here, with the file's name and the line's number.
void SdlBackend::AddControllerMappings() {
    std::error_code ec;
    if (controllerMappings_.empty() || !std::filesystem::is_regular_file(controllerMappings_, ec)) return;
    // SDL's own database is some hundred kilobytes; a file far beyond that is no list of mappings.
    constexpr std::uintmax_t kLargest = 16u << 20;
    if (const std::uintmax_t size = std::filesystem::file_size(controllerMappings_, ec); ec || size > kLargest) {
        std::fprintf(stderr, "kelpo: the controller mappings %s are not read: %s\n", controllerMappings_.c_str(),
                     ec ? ec.message().c_str() : "larger than 16 MB");
        return;
    }
    std::ifstream in(controllerMappings_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        std::fprintf(stderr, "kelpo: cannot read the controller mappings %s\n", controllerMappings_.c_str());
        return;
    }
    const MappingsCheck check = CheckMappings(text);
    if (check.badLines > 0) {
        // The line as the player can find it in the file: no control bytes on the terminal, and
        // no more of a long line than fits on one of it.
        std::string shown;
        for (char c : check.firstLine.substr(0, 60)) shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        if (check.firstLine.size() > 60) shown += "...";
        const std::string more =
            check.badLines > 1 ? " (and " + std::to_string(check.badLines - 1) + " more such lines)" : "";
        std::fprintf(stderr, "kelpo: %s:%d: not a controller mapping SDL can use (%s): '%s'%s\n",
                     controllerMappings_.c_str(), check.firstBadLine, check.problem.c_str(), shown.c_str(),
                     more.c_str());
    }
    if (SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(text.data(), int(text.size())), 1) < 0)
        std::fprintf(stderr, "kelpo: cannot read the controller mappings %s: %s\n", controllerMappings_.c_str(),
                     SDL_GetError());
}

// ---- Delivery to the game ------------------------------------------------------------------

// Called before every event the game receives: the recording gets the local time whenever its
// minute has changed, and LocalTime() answers with this reading for the whole handler, so a
// replay that sets the clock from the recording gives the game the very same time.
void SdlBackend::BeforeDelivery() {
    const plat::LocalTimeValue now = ReadLocalClock();
    if (!clockRecorded_ || !SameMinute(now, clock_)) recorder_.Clock(ticks_, now);
    clockRecorded_ = true;
    clock_ = now;
}

void SdlBackend::DeliverFirstPaint() {
    BeforeDelivery();
    if (handlers_.paint) handlers_.paint();
    wholeFrame_ = true;
}

// Every later expose is a paint of the view, which also reseeds the game's random numbers: the
// game's own rule for a window that is uncovered.
void SdlBackend::DeliverPaint() {
    BeforeDelivery();
    recorder_.Paint(ticks_);
    if (handlers_.paint) handlers_.paint();
    wholeFrame_ = true;
}

// One tick, and the next due time by the front's schedule (front/tick_schedule.h): ticks missed
// while a handler ran are not made up.
void SdlBackend::DeliverTick() {
    BeforeDelivery();
    const front::TickSchedule::Tick tick = timer_.BeginTick();
    if (handlers_.timer) handlers_.timer();
    ++ticks_;
    warmUpWanted_ = true;  // the tick may have drawn at a new height: the warm-up looks again
    timer_.EndTick(tick, double(SDL_GetTicks64()));
    RunPadScript();
}

void SdlBackend::DeliverCommand(int id) {
    BeforeDelivery();
    recorder_.Command(ticks_, id);
    if (handlers_.command) handlers_.command(id);
}

void SdlBackend::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        // The window's close button, SIGTERM or SIGINT: the game's own orderly end.
        if (handlers_.quit) handlers_.quit();
        ExitProcess(0);
        return;
    case SDL_WINDOWEVENT:
        if (event.window.windowID == SDL_GetWindowID(window_)) HandleWindowEvent(event.window);
        return;
    case SDL_KEYDOWN: HandleKeyDown(event.key); return;
    case SDL_KEYUP: HandleKeyUp(event.key); return;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: HandleController(event); return;
    case SDL_MOUSEMOTION: {
        int x = 0, y = 0;
        if (!ToClient(event.motion.x, event.motion.y, x, y)) {
            pointer_.Forget();
            return;
        }
        if (!pointer_.Moved(x, y)) return;
        BeforeDelivery();
        recorder_.MouseMove(ticks_, x, y);
        if (handlers_.mouseMove) handlers_.mouseMove(x, y);
        return;
    }
    case SDL_MOUSEBUTTONDOWN: {
        int x = 0, y = 0;
        if (!ToClient(event.button.x, event.button.y, x, y)) return;
        if (event.button.button == SDL_BUTTON_LEFT) {
            BeforeDelivery();
            recorder_.LeftClick(ticks_, x, y);
            if (handlers_.leftButton) handlers_.leftButton(x, y);
        } else if (event.button.button == SDL_BUTTON_RIGHT) {
            BeforeDelivery();
            recorder_.RightClick(ticks_, x, y);
            if (handlers_.rightButton) handlers_.rightButton(x, y);
        }
        return;
    }
    default: return;
    }
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        // The first expose shows what the first paint (and any tick since) drew; every later
        // one is a paint of the view.
        if (exposed_) {
            DeliverPaint();
        } else {
            exposed_ = true;
            wholeFrame_ = true;
        }
        return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (handlers_.activate) handlers_.activate(true);
        return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (handlers_.activate) handlers_.activate(false);
        // The player went to another window: in play, the pause menu opens exactly as Esc opens
        // it (and is recorded as Esc), so no customer walks out unserved meanwhile.
        if (front::FocusLossPauses(handlers_, autoPause_)) DeliverCommand(plat::cmd::Escape);
        return;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        pointer_.Forget();
        wholeFrame_ = true;
        WindowResized();
        return;
    default: return;
    }
}

// A key from the keyboard: the window's own keys first (front/keys.h), which are never moved by
// the player's bindings and never reach the game; then the player's own keys stand for the
// game's (controls.h), and a game key moved elsewhere no longer means it.
void SdlBackend::HandleKeyDown(const SDL_KeyboardEvent& event) {
    const SDL_Keysym& key = event.keysym;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    front::WindowKey act;
    if (windowKeys_.Take(VirtualKey(key), true, alt, event.repeat != 0, act)) {
        WindowKeyAction(act);
        return;
    }
    SDL_Keysym bound = key;
    bound.sym = keys_.Translate(key.sym);
    if (bound.sym == SDLK_UNKNOWN) return;
    DeliverGameKey(VirtualKey(bound), true, ctrl, alt);
}

void SdlBackend::HandleKeyUp(const SDL_KeyboardEvent& event) {
    const SDL_Keysym& key = event.keysym;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    front::WindowKey act;
    if (windowKeys_.Take(VirtualKey(key), false, alt, false, act)) return;
    SDL_Keysym bound = key;
    bound.sym = keys_.Translate(key.sym);
    if (bound.sym == SDLK_UNKNOWN) return;
    DeliverGameKey(VirtualKey(bound), false, (key.mod & KMOD_CTRL) != 0, alt);
}

// What a window key asks: F11 and Alt+Enter toggle desktop fullscreen (kept in the settings
// file); F5 .. F9 the volumes; F1 opens the help page, as the menus' help items do; F12 takes a
// screenshot.
void SdlBackend::WindowKeyAction(front::WindowKey act) {
    switch (act) {
    case front::WindowKey::None: return;
    case front::WindowKey::Fullscreen:
        ToggleFullscreen();
        if (settingChanged_) settingChanged_({SettingChange::Which::Fullscreen, fullscreen_ ? 1 : 0});
        return;
    case front::WindowKey::Help: OpenHelp(); return;
    case front::WindowKey::Screenshot: TakeScreenshot(); return;
    default: VolumeKey(act); return;
    }
}

// A key as the game is to get it, from the keyboard (already translated through the player's
// bindings) or from a controller (pad_keys.h), by the front's rule: Esc and the Ctrl keys as
// commands, the rest as key-downs and key-ups with their virtual-key codes.
void SdlBackend::DeliverGameKey(int vk, bool down, bool ctrl, bool alt) {
    const front::GameKeyAction action = front::GameKeyActionOf(vk, down, ctrl, alt);
    switch (action.kind) {
    case front::GameKeyAction::Nothing: return;
    case front::GameKeyAction::Command: DeliverCommand(action.value); return;
    case front::GameKeyAction::KeyDown:
        BeforeDelivery();
        recorder_.KeyDown(ticks_, action.value);
        if (handlers_.keyDown) handlers_.keyDown(action.value);
        return;
    case front::GameKeyAction::KeyUp:
        BeforeDelivery();
        recorder_.KeyUp(ticks_, action.value);
        if (handlers_.keyUp) handlers_.keyUp(action.value);
        return;
    }
}

// Game controllers: plugged in and out while the game runs, any number at once. Their D-pad,
// stick and buttons become the game's keys (front/pad_keys.h) and go the keyboard's way from there,
// so the recording and the game see arrows, Space and Esc.
//
// What the backend keeps of a controller goes with its removal. SDL 2.26 itself keeps about
// 1.4 KB more at every plug of a controller that its mapping database does not know (the test
// pads are such): it adds a new copy of the mapping it makes up for it to its list each time,
// whether or not the controller is opened, and frees the list only at SDL_Quit.
void SdlBackend::HandleController(const SDL_Event& event) {
    std::vector<front::PadKeys::Change> changes;
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (controllers_.count(id)) SDL_GameControllerClose(pad);  // SDL reports some pads twice
            else controllers_[id] = pad;
        }
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = controllers_.find(event.cdevice.which); it != controllers_.end()) {
            SDL_GameControllerClose(it->second);
            controllers_.erase(it);
        }
        padKeys_.Removed(event.cdevice.which, changes);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        padKeys_.Button(event.cbutton.which, PadButtonOf(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN,
                        changes);
        break;
    case SDL_CONTROLLERAXISMOTION:
        padKeys_.Axis(event.caxis.which, PadAxisOf(event.caxis.axis), event.caxis.value, changes);
        break;
    default: return;
    }
    for (const front::PadKeys::Change& c : changes) DeliverGameKey(c.code, c.down, false, false);
}

// The test pads' steps due after the tick just run (scripted_pads.h). What each step makes SDL
// send (a controller plugged in, a button, the stick) is handed to the game at once, before the
// next tick and before any other event: a press and its release in the same tick are two events,
// and the game hears of them at the tick the script says, however busy the machine is.
void SdlBackend::RunPadScript() {
    if (!scriptedPads_) return;
    scriptedPads_->StepsDue(ticks_, [this] {
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0)
            HandleEvent(event);
    });
}

// ---- The picture on the screen -------------------------------------------------------------

// Maps a pointer position in window coordinates to client pixels; false in the black bars.
bool SdlBackend::ToClient(int windowX, int windowY, int& x, int& y) const {
    int winW = 0, winH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    if (!presenter_.OutputSize(outW, outH)) return false;
    const SDL_Rect r = Presenter::PictureRect(outW, outH);
    return front::WindowToClient(windowX, windowY, winW, winH, outW, outH, {r.x, r.y, r.w, r.h}, x, y);
}

// Called by the loop whenever the game drew on the window or the window system needs the whole
// picture again; the presenter shows only what really changed.
void SdlBackend::Present() {
    const bool whole = wholeFrame_;
    wholeFrame_ = false;
    const long uploadedBefore = presenter_.pixelsUploaded();
    const bool presented = presenter_.Present(plat::Window(), plat::ChangedOnWindow(), whole);
    plat::ClearWindowChanges();
    if (!presented) return;
    if (presentLog_) {
        std::fprintf(presentLog_, "%d %s %ld", ticks_, whole ? "whole" : "part",
                     presenter_.pixelsUploaded() - uploadedBefore);
        for (const SDL_Rect& r : presenter_.lastSent()) std::fprintf(presentLog_, " %d,%d,%d,%d", r.x, r.y, r.w, r.h);
        std::fputc('\n', presentLog_);
        std::fflush(presentLog_);
    }
    // The start-up benchmark (bench/startup.cpp) times exec to this moment, when the title's
    // first picture (drawn by the first tick) is on the screen, and takes the peak memory so far.
    if (environment_.startupProbe && ticks_ >= 1) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-frame-ns %lld peak-rss-kb %ld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec,
                    PeakResidentKb());
        ExitProcess(0);
    }
}

// The window has a new size: the player dragged its edges, or the window manager placed it. The
// largest whole scale that fits the window becomes the window's own (the screenshots' scale,
// and the size it takes back after fullscreen) and is kept in the settings file, as the volumes
// and fullscreen are. Only a plain window says what size the player wants: fullscreen, a
// maximized or a minimized window change nothing. The size is read from the window as it is now,
// not from the event, which may be older than a switch out of fullscreen that followed it.
void SdlBackend::WindowResized() {
    const Uint32 passing = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED;
    if (fullscreen_ || (SDL_GetWindowFlags(window_) & passing) != 0) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const int scale = std::clamp(std::min(w / kW, h / kH), 1, kMaxScale);
    if (scale == scale_) return;
    scale_ = scale;
    if (settingChanged_) settingChanged_({SettingChange::Which::Scale, scale});
}

void SdlBackend::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "kelpo: cannot switch fullscreen: %s\n", SDL_GetError());
        fullscreen_ = !fullscreen_;
    }
    // Back in a window, say its size again: without a window manager nobody tells SDL that the
    // window has its old size back, and the picture would stay placed for the full screen.
    if (!fullscreen_) SDL_SetWindowSize(window_, kW * scale_, kH * scale_);
    pointer_.Forget();
    wholeFrame_ = true;
}

// ---- The seam ------------------------------------------------------------------------------

// Only timer 1 exists in the game; other ids are not used and are ignored.
void SdlBackend::SetTimer(int id, int periodMs) {
    if (id == 1) timer_.Arm(periodMs, double(SDL_GetTicks64()));
}

void SdlBackend::KillTimer(int id) {
    if (id == 1) timer_.Disarm();
}

void SdlBackend::ShowMessage(std::string_view cp932Text) {
    const std::string text = front::MessageText(cp932Text, stderr);
    // A message of the first paint (a picture or a sound that would not load) stands over the
    // game's window, as every later one does: the window is made for it.
    OpenAndShowWindow();
    // Let the player see what the game has drawn so far behind the box.
    if (wholeFrame_ || plat::ChangedOnWindow().Any()) Present();
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Kelpo", text.c_str(), window_) != 0)
        std::fprintf(stderr, "kelpo: cannot show the message box: %s\n", SDL_GetError());
}

void SdlBackend::SetWaitCursor(bool on) {
    waitWanted_ = on;
    if (!window_) return;  // OpenWindow sets it
    if (!on && !waitCursor_) return;  // never busy yet: the pointer is the arrow already
    if (!waitCursor_) waitCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    if (!arrowCursor_) arrowCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    SDL_Cursor* cursor = on ? waitCursor_ : arrowCursor_;
    if (cursor) SDL_SetCursor(cursor);
}

// The help page is "Kelpo.html" in the data directory, opened with the desktop's opener (the
// menus' help items and F1 come here). The viewer is started with an argument vector, never
// through a shell, and is not waited for; the loop reaps it when it ends. Where no opener can
// be started, or the one started fails, a box tells the player where the page is.
void SdlBackend::OpenHelp() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string page = plat::FindDataFile("Kelpo.html");
    if (!fs::is_regular_file(page, ec)) {
        std::fprintf(stderr, "kelpo: no help page Kelpo.html in the data directory\n");
        return;
    }
    std::string path = fs::absolute(page, ec).string();
    if (ec) return;
    // The desktop's opener first, then Debian's browser alternatives for a desktop without one.
    // The page's path is one argument of its own: no shell ever sees it.
    for (const char* opener : {"xdg-open", "x-www-browser", "sensible-browser"}) {
        std::string name = opener;
        char* argv[] = {name.data(), path.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) == 0) {
            helpViewers_.push_back({pid, path});
            return;
        }
    }
    HelpNotOpened(path);
}

// F5 .. F9 by the front's volume steps (front/volume.h); a stepped volume is kept in the
// settings file.
void SdlBackend::VolumeKey(front::WindowKey key) {
    const front::VolumeChange change =
        volumes_.Key(key, {texts_.musicVolume, texts_.effectsVolume, texts_.soundOn, texts_.soundOff});
    media_.SetMusicVolume(change.music);
    media_.SetEffectsVolume(change.effects);
    ShowIndicator(change.indicator, kIndicatorMs);
    if (!settingChanged_) return;
    if (change.kept == front::VolumeChange::Kept::Music)
        settingChanged_({SettingChange::Which::MusicVolume, change.keptVolume});
    else if (change.kept == front::VolumeChange::Kept::Effects)
        settingChanged_({SettingChange::Which::EffectsVolume, change.keptVolume});
}

// The indicator: a dark band with the text (code page 932), at the top left of the picture, for
// `ms`. It is drawn by the presenter over the presented image only; the game's window surface
// keeps its own pixels.
void SdlBackend::ShowIndicator(const std::string& text, Uint64 ms) {
    constexpr int kHeight = 16;
    const int width = int(text.size()) * kHeight / 2 + 12;
    indicator_ = plat::Surface(width, kHeight + 6, 0x202020);
    plat::Font font;
    font.face = plat::Face::Gothic;
    font.height = kHeight;
    plat::DrawText(indicator_, 6, 3, text, font, 0xFFFFFF);
    presenter_.SetOverlay(&indicator_, 8, 8);
    indicatorUntil_ = SDL_GetTicks64() + ms;
    wholeFrame_ = true;
}

// F12's word in the window, as the volume keys show theirs: `words` (code page 932) and `what`,
// the picture's file name or why there is none, cut to fit the picture's width. `what` comes
// from the file system in UTF-8, or in English from the C library: anything but ASCII in it is
// shown as '?', which code page 932 cannot mistake for half a character.
void SdlBackend::ShowScreenshotNotice(const std::string& words, const std::string& what) {
    constexpr size_t kFits = (kW - 8 - 12) / 8;  // bytes of 8 pixels: the indicator's 16-pixel face
    std::string text = words;
    const size_t room = kFits > text.size() + 1 ? kFits - text.size() - 1 : 0;
    std::string shown;
    for (char c : what) shown += static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E ? '?' : c;
    if (shown.size() > room) shown = room > 3 ? shown.substr(0, room - 3) + "..." : "";
    text += " " + shown;
    ShowIndicator(text, kNoticeMs);
}

// F12: the game's frame as it stands, at 1x and at the window's scale, into the pictures folder.
void SdlBackend::TakeScreenshot() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    const int when[6] = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    const std::string folder =
        PicturesFolder(environment_.picturesDir.c_str(), environment_.configHome.c_str(), home_.c_str());
    const ScreenshotResult shot = SaveScreenshots(plat::Window(), scale_, folder, when);
    if (shot.oneTimes.empty()) {
        std::fprintf(stderr, "kelpo: no screenshot: %s\n", shot.error.c_str());
        ShowScreenshotNotice(texts_.screenshotFailed, ShortReason(shot.error));
        return;
    }
    std::fprintf(stderr, "kelpo: screenshot %s%s%s\n", shot.oneTimes.c_str(), shot.scaled.empty() ? "" : " and ",
                 shot.scaled.c_str());
    ShowScreenshotNotice(texts_.screenshotSaved, shot.oneTimes.substr(shot.oneTimes.rfind('/') + 1));
    if (!shot.error.empty()) std::fprintf(stderr, "kelpo: no screenshot at the window's scale: %s\n", shot.error.c_str());
}

// Where nothing could show the help page, the player is told where it is, so it can be opened
// by hand.
void SdlBackend::HelpNotOpened(const std::string& path) {
    const std::string text = plat::Cp932ToUtf8(texts_.helpNotOpened) + "\n" + path;
    std::fprintf(stderr, "kelpo: %s\n", text.c_str());
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Kelpo", text.c_str(), window_) != 0)
        std::fprintf(stderr, "kelpo: cannot show the message box: %s\n", SDL_GetError());
}

// Called from the loop: an opener that has ended is reaped; one that ended in failure (xdg-open
// without any program for web pages) means the page was not shown.
void SdlBackend::ReapHelpViewers() {
    for (size_t i = 0; i < helpViewers_.size();) {
        int status = 0;
        const pid_t done = waitpid(helpViewers_[i].pid, &status, WNOHANG);
        if (done == 0) {
            ++i;
            continue;
        }
        const std::string path = helpViewers_[i].page;
        helpViewers_.erase(helpViewers_.begin() + long(i));
        if (done > 0 && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) HelpNotOpened(path);
    }
}

void SdlBackend::ExitProcess(int code) {
    std::fputs(startupLines_.c_str(), stderr);  // an end before the window: the lines held in Open
    recorder_.Close();
    media_.Shutdown();
    if (presentLog_) std::fclose(presentLog_);
    presentLog_ = nullptr;
    presenter_.Close();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    std::fflush(nullptr);
    std::_Exit(code);
}

plat::LocalTimeValue SdlBackend::LocalTime() {
    if (!clockRecorded_) return ReadLocalClock();
    return clock_;
}

// The blast's effect also rumbles the controllers (controls.h), whether or not the sound plays:
// a player without sound feels it all the same.
int SdlBackend::MediaCommand(std::string_view command) {
    RumbleOnCommand(plat::ParseMediaCommand(command), rumble_, controllers_);
    return media_.Command(command);
}

}  // namespace sdl
