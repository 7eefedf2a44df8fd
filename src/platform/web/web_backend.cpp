// The game in a browser page (see web_backend.h).
#include "platform/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/front/focus.h"
#include "platform/front/message.h"
#include "platform/web/browser_keys.h"
#include "platform/web/browser_pads.h"

// The page's side (web/page.js, Module.kelpoPage).
// `rects`: `count` rectangles as x, y, w, h, the parts of the picture whose pixels changed.
EM_JS(void, kelpo_page_present, (const uint32_t* pixels, int width, int height, const int* rects, int count, int ticks), {
    Module.kelpoPage.present(HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height), width, height,
                             HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * count), ticks);
});
EM_JS(void, kelpo_page_message, (const char* text), { Module.kelpoPage.message(UTF8ToString(text)); });
EM_JS(void, kelpo_page_cursor, (int wait), { Module.kelpoPage.cursor(wait); });
EM_JS(void, kelpo_page_help, (), { Module.kelpoPage.help(); });
EM_JS(void, kelpo_page_fullscreen, (), { Module.kelpoPage.toggleFullscreen(); });
// The volume indicator, in the page's words: `what` 0 music, 1 effects, 2 all sound (`value` 0
// off, 1 on).
EM_JS(void, kelpo_page_volume, (int what, int value), { Module.kelpoPage.volume(what, value); });
EM_JS(void, kelpo_page_ended, (int code), { Module.kelpoPage.ended(code); });
EM_JS(void, kelpo_page_scene, (int scene), { Module.kelpoPage.scene(scene); });
EM_JS(void, kelpo_page_ticks, (int ticks), { window.kelpoStats.ticks = ticks; });
EM_JS(void, kelpo_page_warmed_up, (int ticks), { window.kelpoStats.warmedUpAtTick = ticks; });
EM_JS(void, kelpo_page_persist, (), { Module.kelpoPage.persist(); });
EM_JS(void, kelpo_page_pad_key, (int vk, int down), { Module.kelpoPage.padKey(vk, down); });
EM_JS(void, kelpo_audio_volumes, (double musicGain, double effectsGain), {
    Module.kelpoAudio.volumes(musicGain, effectsGain);
});
EM_JS(int, kelpo_audio_rate, (), { return Module.kelpoAudio.rate(); });
EM_JS(void, kelpo_page_local_time, (int* out), {
    const now = new Date();
    HEAP32[out >> 2] = now.getFullYear();
    HEAP32[(out >> 2) + 1] = now.getMonth() + 1;
    HEAP32[(out >> 2) + 2] = now.getDate();
    HEAP32[(out >> 2) + 3] = now.getHours();
    HEAP32[(out >> 2) + 4] = now.getMinutes();
});

namespace web {
namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtime == b.st_mtime;
}

WebBackend* gBackend = nullptr;

}  // namespace

void WebBackend::Open(const std::string& savePath, bool testClock) {
    gBackend = this;
    savePath_ = savePath;
    testClock_ = testClock;
    if (::stat(plat::FindFileCaseless(savePath_).c_str(), &saved_) != 0) saved_ = {};
    media_.Start(kelpo_audio_rate());
}

// The first paint, at once (the page is already on the screen), then the ticks on the browser's
// timers. Nothing runs at the display's rate: a tick is a timeout set for its due time, and a
// picture is shown in the animation frame after a delivery that drew on the window.
void WebBackend::Run(const plat::ViewHandlers& handlers) {
    handlers_ = handlers;
    firstPaintDone_ = true;
    if (handlers_.paint) handlers_.paint();
    AfterDelivery();
    Present();
    ScheduleTick();
}

// Sets the one timeout for the next tick (none while the timer is off, the game is held or the
// test runs the clock). Called after every tick and whenever the due time or Held() changes.
void WebBackend::ScheduleTick() {
    if (tickTimeout_ != 0) emscripten_clear_timeout(tickTimeout_);
    tickTimeout_ = 0;
    if (testClock_ || Held() || !timer_.armed()) return;
    // In whole milliseconds, rounded up: the browser drops the fraction of a timeout's delay, and
    // a timeout a fraction early would come twice for one tick.
    const double wait = std::max(0.0, std::ceil(timer_.due() - emscripten_get_now()));
    tickTimeout_ = emscripten_set_timeout([](void*) { gBackend->TickTimeout(); }, wait, nullptr);
}

// The tick's timeout: the tick when it is due (a timeout may come a little early), then the next
// one's. A tick that fell due while the page was held up is not made up, as on the desktop: the
// next one is due a period after this one.
void WebBackend::TickTimeout() {
    tickTimeout_ = 0;
    if (!testClock_ && !Held() && timer_.IsDue(emscripten_get_now())) {
        DeliverTick();
        WarmUpAfterTick();
    }
    ScheduleTick();
}

// After a tick, while the next one is far enough off, pieces of the idle warm-up
// (plat::WarmUpWhileIdle: the faces opened, glyphs rendered and large stores made ready that a
// later tick would otherwise wait for), as the desktop does while it waits. For 2 ms after a tick
// at most, since the page takes no key and draws no frame meanwhile; once nothing is left, never
// again.
void WebBackend::WarmUpAfterTick() {
    const double until = emscripten_get_now() + kWarmUpPerTickMs;
    if (!warmUpWanted_) return;
    while (warmUpWanted_ && !Held() && timer_.RoomToWarmUp(emscripten_get_now()) && emscripten_get_now() < until)
        warmUpWanted_ = plat::WarmUpWhileIdle();
    if (!warmUpWanted_) kelpo_page_warmed_up(int(ticks_));  // for the end-to-end test
}

// Asks for the animation frame that shows what a delivery drew; several deliveries before it
// share it.
void WebBackend::RequestPresent() {
    if (presentRequested_ || ended_) return;
    presentRequested_ = true;
    emscripten_request_animation_frame(
        [](double, void*) -> EM_BOOL {
            gBackend->presentRequested_ = false;
            if (gBackend->wholeFrame_ || plat::ChangedOnWindow().Any()) gBackend->Present();
            return EM_FALSE;
        },
        nullptr);
}

void WebBackend::Step(int count) {
    if (!testClock_) return;
    for (int i = 0; i < count && !Held(); ++i) DeliverTick();
    if (wholeFrame_ || plat::ChangedOnWindow().Any()) Present();
}

void WebBackend::DeliverTick() {
    const front::TickSchedule::Tick tick = timer_.BeginTick();
    if (handlers_.timer) handlers_.timer();
    ++ticks_;
    kelpo_page_ticks(int(ticks_));
    timer_.EndTick(tick, emscripten_get_now());
    AfterDelivery();
}

void WebBackend::DeliverCommand(int id) {
    if (handlers_.command) handlers_.command(id);
    AfterDelivery();
}

// After every delivery: what the handler drew on the window is shown in the next animation frame,
// and a saved game the handler wrote is written through to the page's persistent storage. The
// save itself is already whole (plat::ReplaceFileContents writes a new file and renames it over
// the old one); the storage then takes the new file in one transaction.
void WebBackend::AfterDelivery() {
    if (wholeFrame_ || plat::ChangedOnWindow().Any()) RequestPresent();
    // The game asks for the name upper-cased; the file keeps its own spelling.
    struct stat now {};
    if (::stat(plat::FindFileCaseless(savePath_).c_str(), &now) != 0) return;
    if (SameFile(now, saved_)) return;
    saved_ = now;
    kelpo_page_persist();
}

// Shows on the canvas what changed since the last picture shown: of each rectangle noted on the
// window, the rows whose pixels differ from shown_ (the game often draws the same pixels again:
// the cards and the tally write their lines anew every tick). The page is called whenever
// something was noted, with no rectangle when nothing differs, and draws only those rows.
void WebBackend::Present() {
    const plat::Surface& w = plat::Window();
    const size_t size = size_t(w.width) * size_t(w.height);
    if (shown_.size() != size) {
        shown_.assign(size, 0);
        wholeFrame_ = true;
    }
    std::vector<int> rects;
    if (wholeFrame_) {
        std::memcpy(shown_.data(), w.pixels.data(), size * sizeof(uint32_t));
        rects = {0, 0, w.width, w.height};
    } else {
        const plat::WindowChanges& changes = plat::ChangedOnWindow();
        for (int i = 0; i < changes.count; ++i) {
            const plat::Rect& r = changes.rects[i];
            int first = -1, last = -1;
            for (int y = r.y; y < r.y + r.h; ++y) {
                const size_t at = size_t(y) * size_t(w.width) + size_t(r.x);
                if (std::memcmp(&shown_[at], &w.pixels[at], size_t(r.w) * sizeof(uint32_t)) == 0) continue;
                std::memcpy(&shown_[at], &w.pixels[at], size_t(r.w) * sizeof(uint32_t));
                if (first < 0) first = y;
                last = y;
            }
            if (first >= 0) rects.insert(rects.end(), {r.x, first, r.w, last - first + 1});
        }
    }
    wholeFrame_ = false;
    plat::ClearWindowChanges();
    kelpo_page_present(w.pixels.data(), w.width, w.height, rects.data(), int(rects.size() / 4), int(ticks_));
}

// A key from the page, by the front's rules (front/keys.h): the window's keys first (fullscreen
// even while the game is held, since the page can always leave it), then the game's.
void WebBackend::Key(bool down, int vk, bool ctrl, bool alt, bool repeat) {
    front::WindowKey act;
    if (windowKeys_.Take(vk, down, alt, repeat, act)) {
        if (act == front::WindowKey::Fullscreen) kelpo_page_fullscreen();
        if (Held()) return;
        if (act == front::WindowKey::Help) OpenHelp();
        else if (act != front::WindowKey::Fullscreen && act != front::WindowKey::Screenshot) VolumeKey(act);
        return;
    }
    if (Held()) return;
    const front::GameKeyAction action = front::GameKeyActionOf(vk, down, ctrl, alt);
    switch (action.kind) {
    case front::GameKeyAction::Nothing: return;
    case front::GameKeyAction::Command: DeliverCommand(action.value); return;
    case front::GameKeyAction::KeyDown:
        if (handlers_.keyDown) handlers_.keyDown(action.value);
        break;
    case front::GameKeyAction::KeyUp:
        if (handlers_.keyUp) handlers_.keyUp(action.value);
        break;
    }
    AfterDelivery();
}

void WebBackend::Mouse(int kind, int x, int y) {
    if (Held()) return;
    if (!front::OnClient(x, y)) {
        pointer_.Forget();
        return;
    }
    if (kind == 0) {
        if (!pointer_.Moved(x, y)) return;
        if (handlers_.mouseMove) handlers_.mouseMove(x, y);
    } else if (kind == 1) {
        if (handlers_.leftButton) handlers_.leftButton(x, y);
    } else if (kind == 2) {
        if (handlers_.rightButton) handlers_.rightButton(x, y);
    }
    AfterDelivery();
}

// Game controllers, by the front's map (front/pad_keys.h) as on the desktop: the D-pad and the
// left stick as the arrows, the south button as Space, the east button and Start as Esc. Each
// change of a game key goes back to the page's one key entry (Module.kelpoPage.padKey), which
// hands it to Key() as the keyboard's key-down or key-up of that key: the game, the key log and
// the rules for the prompt, a message and the touch controls see a pad as they see the keyboard.
void WebBackend::PadButtonChanged(int pad, int index, bool down) {
    std::vector<front::PadKeys::Change> changes;
    padKeys_.Button(pad, StandardPadButton(index), down, changes);
    HandPadKeysOn(changes);
}

void WebBackend::PadAxisMoved(int pad, int index, double value) {
    std::vector<front::PadKeys::Change> changes;
    padKeys_.Axis(pad, StandardPadAxis(index), StandardAxisValue(value), changes);
    HandPadKeysOn(changes);
}

void WebBackend::PadUnplugged(int pad) {
    std::vector<front::PadKeys::Change> changes;
    padKeys_.Removed(pad, changes);
    HandPadKeysOn(changes);
}

// The changes are gathered before any is handed on: the page calls Key() back for each.
void WebBackend::HandPadKeysOn(const std::vector<front::PadKeys::Change>& changes) {
    for (const front::PadKeys::Change& c : changes) kelpo_page_pad_key(c.code, c.down ? 1 : 0);
}

// The page lost the focus (another tab, another window): the front's rule (front/focus.h), with
// auto-pause always on in the page.
void WebBackend::FocusLost() {
    if (handlers_.activate) handlers_.activate(false);
    if (Held()) return;
    if (front::FocusLossPauses(handlers_, true)) DeliverCommand(plat::cmd::Escape);
}

void WebBackend::MessageClosed() {
    messageOpen_ = false;
    ScheduleTick();
}

// F5 .. F9 by the front's volume steps (front/volume.h); the page says them in its own words
// and keeps no settings.
void WebBackend::VolumeKey(front::WindowKey key) {
    using Shown = front::VolumeChange::Shown;
    const front::VolumeChange change = volumes_.Key(key, {});
    kelpo_audio_volumes(front::VolumeGain(change.music), front::VolumeGain(change.effects));
    switch (change.shown) {
    case Shown::Music: kelpo_page_volume(0, change.music); break;
    case Shown::Effects: kelpo_page_volume(1, change.effects); break;
    case Shown::SoundOn: kelpo_page_volume(2, 1); break;
    case Shown::SoundOff: kelpo_page_volume(2, 0); break;
    }
}

// ---- The seam ------------------------------------------------------------------------------

// Only timer 1 exists in the game; other ids are ignored.
void WebBackend::SetTimer(int id, int periodMs) {
    if (id != 1) return;
    timer_.Arm(periodMs, emscripten_get_now());
    ScheduleTick();
}

void WebBackend::KillTimer(int id) {
    if (id != 1) return;
    timer_.Disarm();
    ScheduleTick();
}

// The desktop's box is modal: the game goes on only when OK is pressed. The page cannot stop the
// script that called it without freezing the browser's tab, so the box is shown in the page and
// the game is held instead: no tick, key or click reaches it until the player presses OK.
void WebBackend::ShowMessage(std::string_view cp932Text) {
    const std::string text = front::MessageText(cp932Text, stdout);
    messageOpen_ = true;
    ScheduleTick();
    Present();
    kelpo_page_message(text.c_str());
}

void WebBackend::SetWaitCursor(bool on) { kelpo_page_cursor(on ? 1 : 0); }

// The page's own help, in the player's language, opens in a new tab of the browser (web/help-*.html:
// the page's keys, its touch controls, where the save is kept; it links to the game's help page).
void WebBackend::OpenHelp() { kelpo_page_help(); }

// The game ended (the title's quit item, Ctrl+C in the pause menu, a fatal file error): the page
// says so and stops; a reload starts the game again.
void WebBackend::ExitProcess(int code) {
    ended_ = true;
    Present();
    ScheduleTick();
    media_.Command("close all");
    kelpo_page_ended(code);
    std::fflush(nullptr);
    emscripten_force_exit(code);
}

plat::LocalTimeValue WebBackend::LocalTime() {
    int v[5] = {};
    kelpo_page_local_time(v);
    plat::LocalTimeValue t;
    t.year = v[0];
    t.month = v[1];
    t.day = v[2];
    t.hour = v[3];
    t.minute = v[4];
    return t;
}

int WebBackend::MediaCommand(std::string_view command) { return media_.Command(command); }

void WebBackend::ReportScene(int scene) { kelpo_page_scene(scene); }

}  // namespace web

// The page's listeners call these (web/page.js).
extern "C" {
EMSCRIPTEN_KEEPALIVE int kelpo_web_key_code(const char* code, const char* key) {
    return web::BrowserKeyCode(code ? code : "", key ? key : "");
}
EMSCRIPTEN_KEEPALIVE void kelpo_web_key(int down, int vk, int ctrl, int alt, int repeat) {
    if (web::gBackend) web::gBackend->Key(down != 0, vk, ctrl != 0, alt != 0, repeat != 0);
}
EMSCRIPTEN_KEEPALIVE void kelpo_web_mouse(int kind, int x, int y) {
    if (web::gBackend) web::gBackend->Mouse(kind, x, y);
}
EMSCRIPTEN_KEEPALIVE void kelpo_web_pad_button(int pad, int index, int down) {
    if (web::gBackend) web::gBackend->PadButtonChanged(pad, index, down != 0);
}
EMSCRIPTEN_KEEPALIVE void kelpo_web_pad_axis(int pad, int index, double value) {
    if (web::gBackend) web::gBackend->PadAxisMoved(pad, index, value);
}
EMSCRIPTEN_KEEPALIVE void kelpo_web_pad_removed(int pad) {
    if (web::gBackend) web::gBackend->PadUnplugged(pad);
}
EMSCRIPTEN_KEEPALIVE void kelpo_web_focus_lost() {
    if (web::gBackend) web::gBackend->FocusLost();
}
EMSCRIPTEN_KEEPALIVE void kelpo_web_message_closed() {
    if (web::gBackend) web::gBackend->MessageClosed();
}
EMSCRIPTEN_KEEPALIVE void kelpo_web_step(int count) {
    if (web::gBackend) web::gBackend->Step(count);
}
}
