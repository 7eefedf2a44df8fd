// The window rules every real backend shares (src/platform/front/): what a run of key events
// asks of the backend, the volume steps, the tick schedule, the pointer's mapping and moves, and
// the focus rule with the game's own view.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/front/focus.h"
#include "platform/front/keys.h"
#include "platform/front/pointer.h"
#include "platform/front/tick_schedule.h"
#include "platform/front/volume.h"
#include "platform/platform.h"
#include "shell/game_state.h"
#include "view_handlers.h"

namespace {

using front::FunctionKey;

// One key event as a backend reports it, in the front's terms.
struct KeyEvent {
    int vk;
    bool down;
    bool ctrl = false, alt = false, repeat = false;
};

// What the front asks for one key event, as one word: the window's action, "kept" (the window
// keeps the key and does nothing), or what the game gets.
std::string Ask(front::WindowKeys& keys, const KeyEvent& e) {
    front::WindowKey act;
    if (keys.Take(e.vk, e.down, e.alt, e.repeat, act)) {
        switch (act) {
        case front::WindowKey::None: return "kept";
        case front::WindowKey::Help: return "help";
        case front::WindowKey::MusicDown: return "music-down";
        case front::WindowKey::MusicUp: return "music-up";
        case front::WindowKey::EffectsDown: return "effects-down";
        case front::WindowKey::EffectsUp: return "effects-up";
        case front::WindowKey::SoundOnOff: return "sound-on-off";
        case front::WindowKey::Fullscreen: return "fullscreen";
        case front::WindowKey::Screenshot: return "screenshot";
        }
    }
    const front::GameKeyAction a = front::GameKeyActionOf(e.vk, e.down, e.ctrl, e.alt);
    switch (a.kind) {
    case front::GameKeyAction::Nothing: return "nothing";
    case front::GameKeyAction::Command: return "command " + std::to_string(a.value);
    case front::GameKeyAction::KeyDown: return "key-down " + std::to_string(a.value);
    case front::GameKeyAction::KeyUp: return "key-up " + std::to_string(a.value);
    }
    return "?";
}

struct KeyCase {
    const char* what;
    std::vector<KeyEvent> events;
    std::vector<std::string> asked;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class FrontKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(FrontKeys, AskWhatTheWindowAndTheGameAreToDo) {
    const KeyCase& c = GetParam();
    front::WindowKeys keys;
    std::vector<std::string> asked;
    for (const KeyEvent& e : c.events) asked.push_back(Ask(keys, e));
    EXPECT_EQ(asked, c.asked) << c.what;
}

constexpr int kReturn = plat::vk::Return, kEsc = plat::vk::Escape;

INSTANTIATE_TEST_SUITE_P(
    Cases, FrontKeys,
    ::testing::Values(
        KeyCase{"a game key goes down and up", {{'Z', true}, {'Z', false}}, {"key-down 90", "key-up 90"}},
        KeyCase{"the arrows and Space are game keys",
                {{plat::vk::Left, true}, {plat::vk::Space, true}, {plat::vk::Space, false}},
                {"key-down 37", "key-down 32", "key-up 32"}},
        KeyCase{"Esc is a command, again on auto-repeat, and its key-up is nothing",
                {{kEsc, true}, {kEsc, true, false, false, true}, {kEsc, false}},
                {"command 32771", "command 32771", "nothing"}},
        KeyCase{"Ctrl+letters of the accelerator table are commands; their key-ups reach the game",
                {{'C', true, true}, {'N', true, true}, {'G', true, true}, {'M', true, true}, {'P', true, true},
                 {'P', false, true}},
                {"command 32772", "command 32782", "command 32783", "command 32776", "command 32775", "key-up 80"}},
        KeyCase{"Ctrl with another letter, and Ctrl+Alt+C, are key-downs",
                {{'X', true, true}, {'C', true, true, true}}, {"key-down 88", "key-down 67"}},
        KeyCase{"a key the game never hears of", {{0, true}, {0, false}}, {"nothing", "nothing"}},
        KeyCase{"F1 opens the help once a press; its key-up stays with the window",
                {{FunctionKey(1), true}, {FunctionKey(1), true, false, false, true}, {FunctionKey(1), false}},
                {"help", "kept", "kept"}},
        KeyCase{"F5 .. F9 step on while held",
                {{FunctionKey(5), true},
                 {FunctionKey(5), true, false, false, true},
                 {FunctionKey(6), true},
                 {FunctionKey(7), true},
                 {FunctionKey(8), true},
                 {FunctionKey(9), true},
                 {FunctionKey(9), true, false, false, true},
                 {FunctionKey(9), false}},
                {"music-down", "music-down", "music-up", "effects-down", "effects-up", "sound-on-off", "sound-on-off",
                 "kept"}},
        KeyCase{"F11 toggles fullscreen once a press",
                {{FunctionKey(11), true}, {FunctionKey(11), true, false, false, true}, {FunctionKey(11), false}},
                {"fullscreen", "kept", "kept"}},
        KeyCase{"F12 takes one screenshot a press", {{FunctionKey(12), true}, {FunctionKey(12), true, false, false, true}},
                {"screenshot", "kept"}},
        KeyCase{"the Enter of Alt+Enter stays with the window, Alt let go first or not",
                {{kReturn, true, false, true}, {kReturn, false}, {kReturn, true, false, true}, {kReturn, false, false, true},
                 {kReturn, true}, {kReturn, false}},
                {"fullscreen", "kept", "fullscreen", "kept", "key-down 13", "key-up 13"}},
        KeyCase{"a key-up of a window key the window never saw go down stays with it",
                {{FunctionKey(5), false}, {FunctionKey(2), true}, {FunctionKey(2), false}},
                {"kept", "key-down 113", "key-up 113"}}));

// ---- Volumes -------------------------------------------------------------------------------

struct VolumeCase {
    int music, effects;  // as the settings start them
    std::vector<front::WindowKey> keys;
    // After the last key:
    int appliedMusic, appliedEffects;
    front::VolumeChange::Kept kept;
    int keptVolume;
    const char* indicator;
};

class VolumeSteps : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeSteps, ApplyKeepAndShow) {
    const VolumeCase& c = GetParam();
    front::VolumeControl control(c.music, c.effects);
    const front::VolumeTexts texts{"Music", "Effects", "Sound on", "Sound off"};
    front::VolumeChange change;
    for (front::WindowKey k : c.keys) change = control.Key(k, texts);
    EXPECT_EQ(change.music, c.appliedMusic);
    EXPECT_EQ(change.effects, c.appliedEffects);
    EXPECT_EQ(change.kept, c.kept);
    if (c.kept != front::VolumeChange::Kept::None) {
        EXPECT_EQ(change.keptVolume, c.keptVolume);
    }
    EXPECT_EQ(change.indicator, c.indicator);
}

using W = front::WindowKey;
using Kept = front::VolumeChange::Kept;

INSTANTIATE_TEST_SUITE_P(
    Cases, VolumeSteps,
    ::testing::Values(
        VolumeCase{100, 100, {W::MusicDown}, 90, 100, Kept::Music, 90, "Music 90 %"},
        VolumeCase{100, 100, {W::MusicUp}, 100, 100, Kept::Music, 100, "Music 100 %"},  // at the top
        VolumeCase{75, 75, {W::MusicUp}, 80, 75, Kept::Music, 80, "Music 80 %"},        // to the next ten
        VolumeCase{75, 75, {W::EffectsDown}, 75, 70, Kept::Effects, 70, "Effects 70 %"},
        VolumeCase{5, 5, {W::EffectsDown}, 5, 0, Kept::Effects, 0, "Effects 0 %"},
        VolumeCase{0, 0, {W::EffectsDown}, 0, 0, Kept::Effects, 0, "Effects 0 %"},      // at the bottom
        VolumeCase{0, 100, {W::EffectsUp, W::MusicUp}, 10, 100, Kept::Music, 10, "Music 10 %"},
        VolumeCase{150, -3, {W::MusicDown}, 90, 0, Kept::Music, 90, "Music 90 %"},      // settings clamped
        VolumeCase{70, 40, {W::SoundOnOff}, 0, 0, Kept::None, 0, "Sound off"},          // not kept
        VolumeCase{70, 40, {W::SoundOnOff, W::SoundOnOff}, 70, 40, Kept::None, 0, "Sound on"},
        // A volume key while the sound is off turns it on at the new volume.
        VolumeCase{70, 40, {W::SoundOnOff, W::EffectsUp}, 70, 50, Kept::Effects, 50, "Effects 50 %"},
        VolumeCase{70, 40, {W::SoundOnOff, W::MusicDown, W::SoundOnOff}, 0, 0, Kept::None, 0, "Sound off"}));

// What the indicator shows, for a backend that says it in its own words (the page).
TEST(VolumeSteps, SayWhatTheIndicatorShows) {
    using Shown = front::VolumeChange::Shown;
    front::VolumeControl control(50, 50);
    const std::vector<std::pair<front::WindowKey, Shown>> steps = {
        {W::MusicUp, Shown::Music},      {W::EffectsDown, Shown::Effects}, {W::SoundOnOff, Shown::SoundOff},
        {W::SoundOnOff, Shown::SoundOn}, {W::SoundOnOff, Shown::SoundOff}, {W::MusicDown, Shown::Music},
    };
    for (const auto& [key, shown] : steps) EXPECT_EQ(control.Key(key, {}).shown, shown);
}

TEST(VolumeGain, IsTheSquareOfTheVolumeClamped) {
    EXPECT_FLOAT_EQ(front::VolumeGain(100), 1.0f);
    EXPECT_FLOAT_EQ(front::VolumeGain(50), 0.25f);
    EXPECT_FLOAT_EQ(front::VolumeGain(0), 0.0f);
    EXPECT_FLOAT_EQ(front::VolumeGain(130), 1.0f);
    EXPECT_FLOAT_EQ(front::VolumeGain(-5), 0.0f);
}

// ---- The tick schedule ---------------------------------------------------------------------

// A tick run by the schedule's rule: begun at its due time, with the handler taking `busyMs`
// and calling `handler` (which may re-arm the timer) at the clock it starts at.
template <class F> double RunTick(front::TickSchedule& s, double busyMs, F handler) {
    const double start = s.due();
    const front::TickSchedule::Tick tick = s.BeginTick();
    handler(start);
    s.EndTick(tick, start + busyMs);
    return start + busyMs;
}

TEST(TickSchedule, DueAPeriodAfterArming) {
    front::TickSchedule s;
    EXPECT_FALSE(s.IsDue(1e9));  // never armed
    s.Arm(50, 1000);
    EXPECT_FALSE(s.IsDue(1049));
    EXPECT_TRUE(s.IsDue(1050));
    s.Arm(0, 2000);  // a period of at least 1 ms
    EXPECT_EQ(s.due(), 2001);
    s.Disarm();
    EXPECT_FALSE(s.IsDue(1e9));
}

TEST(TickSchedule, TicksKeepTheirPeriodAndAreNotMadeUp) {
    front::TickSchedule s;
    s.Arm(50, 0);
    RunTick(s, 1, [](double) {});
    EXPECT_EQ(s.due(), 100);  // a period after the tick just run, not after it ended
    // A tick that took 180 ms: the ticks due at 150, 200 and 250 are not made up; the next is
    // due at once and the schedule goes on from there.
    const double ended = RunTick(s, 180, [](double) {});
    EXPECT_EQ(s.due(), ended);
    RunTick(s, 2, [](double) {});
    EXPECT_EQ(s.due(), ended + 50);
}

TEST(TickSchedule, AHandlerThatReArmsSetsTheNextDueTime) {
    front::TickSchedule s;
    s.Arm(50, 0);
    // The scene switches in the tick at 50, 10 ms into it, to a period of 100.
    RunTick(s, 30, [&](double now) { s.Arm(100, now + 10); });
    EXPECT_EQ(s.due(), 160);
    // A handler that kills the timer leaves it dead.
    RunTick(s, 1, [&](double) { s.Disarm(); });
    EXPECT_FALSE(s.armed());
}

// ---- The pointer ---------------------------------------------------------------------------

TEST(Pointer, WindowPositionsMapToClientPixels) {
    const struct {
        int wx, wy, winW, winH, outW, outH;
        front::Rect picture;
        bool on;
        int x, y;
    } cases[] = {
        {0, 0, 512, 288, 512, 288, {0, 0, 512, 288}, true, 0, 0},
        {511, 287, 512, 288, 512, 288, {0, 0, 512, 288}, true, 511, 287},
        {1535, 863, 1536, 864, 1536, 864, {0, 0, 1536, 864}, true, 511, 287},  // at 3x
        {5, 8, 1536, 864, 1536, 864, {0, 0, 1536, 864}, true, 1, 2},
        // Fullscreen 1920 x 1080 at 3x: bars of 192 left and right, 108 above and below.
        {191, 500, 1920, 1080, 1920, 1080, {192, 108, 1536, 864}, false, 0, 0},
        {192, 108, 1920, 1080, 1920, 1080, {192, 108, 1536, 864}, true, 0, 0},
        {1727, 971, 1920, 1080, 1920, 1080, {192, 108, 1536, 864}, true, 511, 287},
        {1728, 500, 1920, 1080, 1920, 1080, {192, 108, 1536, 864}, false, 0, 0},
        // A high-density screen: the pointer in points, the drawing in twice as many pixels.
        {256, 144, 512, 288, 1024, 576, {0, 0, 1024, 576}, true, 256, 144},
        {10, 10, 0, 0, 512, 288, {0, 0, 512, 288}, false, 0, 0},  // a window of no size
    };
    for (const auto& c : cases) {
        int x = -1, y = -1;
        EXPECT_EQ(front::WindowToClient(c.wx, c.wy, c.winW, c.winH, c.outW, c.outH, c.picture, x, y), c.on)
            << c.wx << "," << c.wy;
        if (c.on) {
            EXPECT_EQ(x * 1000 + y, c.x * 1000 + c.y) << c.wx << "," << c.wy;
        }
    }
}

// At 3x the pointer crosses three window pixels for each game pixel: the game hears of each
// game pixel once, and again after the pointer left the picture and came back.
TEST(Pointer, MovesWithinOneGamePixelAreNotReported) {
    front::PointerMoves moves;
    std::vector<int> heard;
    for (int wx : {0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2}) {
        int x = 0, y = 0;
        ASSERT_TRUE(front::WindowToClient(wx, 0, 1536, 864, 1536, 864, {0, 0, 1536, 864}, x, y));
        if (moves.Moved(x, y)) heard.push_back(x);
    }
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 2, 1, 0}));
    moves.Forget();
    EXPECT_TRUE(moves.Moved(0, 0));
    EXPECT_FALSE(moves.Moved(0, 0));
    EXPECT_TRUE(moves.Moved(0, 1));
    EXPECT_TRUE(front::OnClient(511, 287));
    EXPECT_FALSE(front::OnClient(512, 0));
    EXPECT_FALSE(front::OnClient(0, -1));
}

// ---- The focus -----------------------------------------------------------------------------

// With the game's own view: losing the focus opens the pause menu in play only, and only with
// auto-pause on.
TEST(Focus, LossPausesOnlyInPlayWithAutoPauseOn) {
    const plat::ViewHandlers view = GameViewHandlers();
    const Scene was = Scene(G.CurrentScene);
    const struct {
        Scene scene;
        bool autoPause, pauses;
    } cases[] = {
        {ShopPlay, true, true},    {ShopPlay, false, false}, {TitleMenu, true, false},
        {PauseMenu, true, false},  {DayIntro, true, false},  {MelonGame, true, false},
    };
    for (const auto& c : cases) {
        G.CurrentScene = c.scene;
        EXPECT_EQ(front::FocusLossPauses(view, c.autoPause), c.pauses) << c.scene << " " << c.autoPause;
    }
    G.CurrentScene = was;
    EXPECT_FALSE(front::FocusLossPauses(plat::ViewHandlers{}, true));  // a view that does not say
}

}  // namespace
