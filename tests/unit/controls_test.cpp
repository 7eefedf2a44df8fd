// The player's key bindings and game controllers, as the SDL backend hands them on to the game:
// which game key a pressed key stands for, and which key-downs and key-ups a controller's
// buttons and stick make, with one controller or several, plugged in and out while held.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/controls.h"

namespace front {
// Readable failures: "37 down" rather than the bytes of the record.
inline void PrintTo(const PadKeys::Change& c, std::ostream* os) { *os << c.code << (c.down ? " down" : " up"); }
}  // namespace front

namespace {

using sdl::GameKey;
using sdl::KeyBindings;
using Change = front::PadKeys::Change;

// One row of the key-binding table. `bindings` are applied in the order listed, which matters when
// the same game key appears twice; each string may name several keys separated by commas.
struct BindingCase {
    const char* what;
    std::vector<std::pair<GameKey, const char*>> bindings;
    SDL_Keycode pressed;
    SDL_Keycode expected;
};

class Bindings : public ::testing::TestWithParam<BindingCase> {};

// Bind answers with an empty string when it took the names and with a message when it did not. The
// ASSERT stops at a refused binding, so Translate is not judged on a half-filled table.
TEST_P(Bindings, TranslateThePressedKey) {
    const BindingCase& c = GetParam();
    KeyBindings b;
    for (const auto& [key, names] : c.bindings) ASSERT_EQ(b.Bind(key, names), "") << names;
    EXPECT_EQ(b.Translate(c.pressed), c.expected) << c.what;
}

// Binding a game key replaces its whole set of keys, the default included. With Space on "Z", z
// gives SDLK_SPACE and the space bar gives SDLK_UNKNOWN; "Left,A" keeps the left arrow because it
// is listed again. In the swap, the left arrow gives Right and not UNKNOWN, since it was taken up
// by another game key. After Up goes from "W" to "I", w means plain w once more.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bindings,
    ::testing::Values(
        BindingCase{"no bindings: keys mean themselves", {}, SDLK_LEFT, SDLK_LEFT},
        BindingCase{"a bound key stands for its game key", {{GameKey::Space, "Z"}}, SDLK_z, SDLK_SPACE},
        BindingCase{"the moved key no longer means it", {{GameKey::Space, "Z"}}, SDLK_SPACE, SDLK_UNKNOWN},
        BindingCase{"several keys for one game key", {{GameKey::Left, "A, Keypad 4"}}, SDLK_KP_4, SDLK_LEFT},
        BindingCase{"the default listed again still works", {{GameKey::Left, "Left,A"}}, SDLK_LEFT, SDLK_LEFT},
        BindingCase{"two game keys swapped", {{GameKey::Left, "Right"}, {GameKey::Right, "Left"}}, SDLK_LEFT, SDLK_RIGHT},
        BindingCase{"Esc moved to Q", {{GameKey::Escape, "Q"}}, SDLK_q, SDLK_ESCAPE},
        BindingCase{"a binding replaces the earlier one", {{GameKey::Up, "W"}, {GameKey::Up, "I"}}, SDLK_w, SDLK_w},
        BindingCase{"unbound keys are untouched", {{GameKey::Up, "W"}}, SDLK_n, SDLK_n}));

// A list is taken whole or not at all. Z is a good name and comes first in both lists, yet after
// each refusal z still means itself and the space bar still means Space, so Bind may not store
// keys while it is still reading names. An empty entry between two commas is refused like an
// unknown name.
TEST(Bindings, UnknownNamesChangeNothing) {
    KeyBindings b;
    EXPECT_NE(b.Bind(GameKey::Space, "Z, NoSuchKey"), "");
    EXPECT_NE(b.Bind(GameKey::Space, "Z,,X"), "");
    EXPECT_EQ(b.Translate(SDLK_SPACE), SDLK_SPACE);
    EXPECT_EQ(b.Translate(SDLK_z), SDLK_z);
    // No starting value: k is read only after the lookup that returned true has filled it. The
    // lower-case "escape" must find the key too.
    GameKey k;
    EXPECT_TRUE(sdl::GameKeyByName("escape", k));
    EXPECT_EQ(k, GameKey::Escape);
    EXPECT_FALSE(sdl::GameKeyByName("jump", k));
}

// One controller event of a sequence: a button (down or up), an axis value, or an unplug.
struct Step {
    // Unplug uses only `pad`; its rows fill `what` and `value` with zeros.
    enum Kind { Button, Axis, Unplug } kind;
    SDL_JoystickID pad;
    int what;   // button or axis
    int value;  // 1/0 for a button, the axis value
    // The changes this step alone must make, in this order. An empty list means that the event
    // must change no key.
    std::vector<Change> expected;
};

// The steps of a case run on one ControllerKeys, so what an earlier step left held decides what a
// later one reports.
struct ControllerCase {
    const char* what;
    std::vector<Step> steps;
};

class Controllers : public ::testing::TestWithParam<ControllerCase> {};

TEST_P(Controllers, MakeKeyDownsAndUps) {
    front::PadKeys keys;
    int n = 0;
    for (const Step& s : GetParam().steps) {
        std::vector<Change> out;
        if (s.kind == Step::Button) keys.Button(s.pad, sdl::PadButtonOf(s.what), s.value != 0, out);
        if (s.kind == Step::Axis) keys.Axis(s.pad, sdl::PadAxisOf(s.what), s.value, out);
        if (s.kind == Step::Unplug) keys.Removed(s.pad, out);
        EXPECT_EQ(out, s.expected) << GetParam().what << ", step " << n;
        ++n;
    }
}

constexpr int kX = SDL_CONTROLLER_AXIS_LEFTX, kY = SDL_CONTROLLER_AXIS_LEFTY;

INSTANTIATE_TEST_SUITE_P(
    Cases, Controllers,
    ::testing::Values(
        ControllerCase{"each button",
                       {{Step::Button, 0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1, {{plat::vk::Left, true}}},
                        {Step::Button, 0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, {{plat::vk::Left, false}}},
                        {Step::Button, 0, SDL_CONTROLLER_BUTTON_DPAD_UP, 1, {{plat::vk::Up, true}}},
                        {Step::Button, 0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1, {{plat::vk::Right, true}}},
                        {Step::Button, 0, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1, {{plat::vk::Down, true}}},
                        {Step::Button, 0, SDL_CONTROLLER_BUTTON_A, 1, {{plat::vk::Space, true}}},
                        {Step::Button, 0, SDL_CONTROLLER_BUTTON_A, 0, {{plat::vk::Space, false}}},
                        {Step::Button, 0, SDL_CONTROLLER_BUTTON_B, 1, {{plat::vk::Escape, true}}},
                        {Step::Button, 0, SDL_CONTROLLER_BUTTON_B, 0, {{plat::vk::Escape, false}}},
                        {Step::Button, 0, SDL_CONTROLLER_BUTTON_START, 1, {{plat::vk::Escape, true}}},
                        {Step::Button, 0, SDL_CONTROLLER_BUTTON_Y, 1, {}}}},
        ControllerCase{"the stick's dead zone",
                       {{Step::Axis, 0, kX, 9000, {}},
                        {Step::Axis, 0, kX, -15999, {}},
                        {Step::Axis, 0, kX, -16000, {{plat::vk::Left, true}}},
                        {Step::Axis, 0, kX, -12000, {}},  // inside the gap: still held
                        {Step::Axis, 0, kX, -10000, {{plat::vk::Left, false}}},
                        {Step::Axis, 0, kX, 32767, {{plat::vk::Right, true}}},
                        {Step::Axis, 0, kX, -32768, {{plat::vk::Right, false}, {plat::vk::Left, true}}},
                        {Step::Axis, 0, SDL_CONTROLLER_AXIS_RIGHTX, 32767, {}}}},
        ControllerCase{"a diagonal holds two arrows",
                       {{Step::Axis, 0, kX, 30000, {{plat::vk::Right, true}}},
                        {Step::Axis, 0, kY, 30000, {{plat::vk::Down, true}}},
                        {Step::Axis, 0, kY, -30000, {{plat::vk::Down, false}, {plat::vk::Up, true}}},
                        {Step::Axis, 0, kX, 0, {{plat::vk::Right, false}}}}},
        ControllerCase{"the D-pad and the stick on one key",
                       {{Step::Button, 0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1, {{plat::vk::Left, true}}},
                        {Step::Axis, 0, kX, -30000, {}},
                        {Step::Button, 0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, {}},
                        {Step::Axis, 0, kX, 0, {{plat::vk::Left, false}}}}},
        ControllerCase{"B and Start are one Esc",
                       {{Step::Button, 0, SDL_CONTROLLER_BUTTON_B, 1, {{plat::vk::Escape, true}}},
                        {Step::Button, 0, SDL_CONTROLLER_BUTTON_START, 1, {}},
                        {Step::Button, 0, SDL_CONTROLLER_BUTTON_B, 0, {}},
                        {Step::Button, 0, SDL_CONTROLLER_BUTTON_START, 0, {{plat::vk::Escape, false}}}}},
        ControllerCase{"two controllers at once",
                       {{Step::Button, 1, SDL_CONTROLLER_BUTTON_A, 1, {{plat::vk::Space, true}}},
                        {Step::Button, 2, SDL_CONTROLLER_BUTTON_A, 1, {}},
                        {Step::Button, 1, SDL_CONTROLLER_BUTTON_A, 0, {}},
                        {Step::Button, 2, SDL_CONTROLLER_BUTTON_A, 0, {{plat::vk::Space, false}}}}},
        ControllerCase{"unplugged while held",
                       {{Step::Button, 1, SDL_CONTROLLER_BUTTON_A, 1, {{plat::vk::Space, true}}},
                        {Step::Axis, 1, kX, 30000, {{plat::vk::Right, true}}},
                        {Step::Button, 2, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1, {}},
                        {Step::Unplug, 1, 0, 0, {{plat::vk::Space, false}}},
                        {Step::Unplug, 2, 0, 0, {{plat::vk::Right, false}}},
                        {Step::Unplug, 3, 0, 0, {}}}}));

// SDL's own game-controller layer with a virtual controller: the events it sends for a button
// and the stick reach the front's pad map as the table above expects.
TEST(Controllers, AVirtualControllerThroughSdl) {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_GameController* pad = SDL_GameControllerOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(pad);
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);

    front::PadKeys keys;
    std::vector<Change> out;
    auto pump = [&]() {
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP)
                keys.Button(e.cbutton.which, sdl::PadButtonOf(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN, out);
            if (e.type == SDL_CONTROLLERAXISMOTION) keys.Axis(e.caxis.which, sdl::PadAxisOf(e.caxis.axis), e.caxis.value, out);
        }
    };
    pump();
    out.clear();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    EXPECT_EQ(out, (std::vector<Change>{{plat::vk::Space, true}}));
    out.clear();
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pump();
    EXPECT_EQ(out, (std::vector<Change>{{plat::vk::Left, true}}));
    out.clear();
    SDL_GameControllerClose(pad);
    SDL_JoystickDetachVirtual(index);
    keys.Removed(id, out);
    EXPECT_EQ(out, (std::vector<Change>{{plat::vk::Left, false}, {plat::vk::Space, false}}));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace

namespace {

// The blast's boom is the one command that rumbles; the others the game sends around it do not.
TEST(Rumble, OnlyTheBlastsEffectRumbles) {
    // Case and extra blanks do not matter, and a trailing "wait" is allowed, but a second name
    // spoils the command. Both the verb and the name must fit: "seek", "open" and "close" on Doon
    // stay still, as does "play" on another sound.
    const struct {
        const char* command;
        bool blast;
    } cases[] = {
        {"play Doon", true},
        {"PLAY doon wait", true},
        {"  play   Doon ", true},
        {"seek Doon to 0", false},  // every effect rewinds every open one first
        {"open waveaudio!/data/Doon.wav alias Doon", false},
        {"close Doon ", false},
        {"play Zan", false},
        {"play Comm", false},
        {"play BgmMidi", false},
        {"play Doon Doon", false},  // not a command the player carries out
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(sdl::IsBlastEffect(plat::ParseMediaCommand(c.command)), c.blast) << "'" << c.command << "'";
}

plat::ParsedMediaCommand Parsed(const char* command) { return plat::ParseMediaCommand(command); }

// A virtual controller that counts the rumbles SDL asks of it.
struct RumblePad {
    int rumbles = 0;
    // The strengths of the last counted rumble, kept to show that the two motors' values arrive
    // unswapped.
    Uint16 low = 0, high = 0;
    int index = -1;
    SDL_GameController* pad = nullptr;

    // SDL calls this through a plain function pointer, so it is static and finds its pad through
    // `self`, the desc.userdata set in Attach. Returning 0 reports success.
    static int SDLCALL Rumble(void* self, Uint16 low, Uint16 high) {
        auto* p = static_cast<RumblePad*>(self);
        // SDL stops a rumble with a call of zeros when its time is up: not a rumble of ours.
        if (low == 0 && high == 0) return 0;
        ++p->rumbles;
        p->low = low;
        p->high = high;
        return 0;
    }
    // Returns void because the ASSERT macros need that. SDL keeps the `this` pointer, so the
    // object must stay where it is until its device is detached.
    void Attach(bool motor) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = motor ? "pad with a motor" : "pad without";
        desc.userdata = this;
        // Without this callback SDL reports that the controller cannot rumble, which is what sets
        // the two pads of the test apart.
        if (motor) desc.Rumble = Rumble;
        index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        pad = SDL_GameControllerOpen(index);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
    }
    // Valid only between a successful Attach and the closing of the pad.
    SDL_JoystickID Id() const { return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)); }
};

// Through SDL's own game-controller layer: two controllers plugged in, one with a motor. The
// blast rumbles the one that has it, once; with the setting off, or on any other sound, none.
TEST(Rumble, TheBlastRumblesTheControllersThatCan) {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    RumblePad motor, plain;
    motor.Attach(true);
    plain.Attach(false);
    // Both pads are handed over, so RumbleOnCommand itself must pass by the one that cannot
    // rumble.
    const std::map<SDL_JoystickID, SDL_GameController*> pads = {{motor.Id(), motor.pad}, {plain.Id(), plain.pad}};
    EXPECT_TRUE(SDL_GameControllerHasRumble(motor.pad));
    EXPECT_FALSE(SDL_GameControllerHasRumble(plain.pad));

    EXPECT_EQ(sdl::RumbleOnCommand(Parsed("play Zan"), true, pads), 0);
    EXPECT_EQ(sdl::RumbleOnCommand(Parsed("play Doon"), false, pads), 0);  // rumble = off
    // The returned zeros are not enough: this shows that the motor was not reached either.
    EXPECT_EQ(motor.rumbles, 0);
    // The result counts the controllers that rumbled: 1 of the 2 in the map.
    EXPECT_EQ(sdl::RumbleOnCommand(Parsed("play Doon"), true, pads), 1);
    EXPECT_EQ(motor.rumbles, 1);
    EXPECT_EQ(motor.low, sdl::kRumbleLow);
    EXPECT_EQ(motor.high, sdl::kRumbleHigh);
    // No controller at all: nothing to do, nothing fails.
    EXPECT_EQ(sdl::RumbleOnCommand(Parsed("play Doon"), true, {}), 0);

    SDL_GameControllerClose(motor.pad);
    SDL_GameControllerClose(plain.pad);
    // The later device goes first. Detaching shifts the device indexes after it: with motor at 0
    // and plain at 1, removing motor first would move plain to 0 and leave plain.index out of
    // date.
    SDL_JoystickDetachVirtual(plain.index);
    SDL_JoystickDetachVirtual(motor.index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace

namespace {

// The lines of a player's gamecontrollerdb.txt: which ones the check calls bad. A line called
// fine must be one SDL adds from a file on Linux; SDL itself adds some of the bad ones too (a
// GUID of any letters, an element of no known name, a binding left empty) without a word, and
// they then match no controller or do nothing, which is why the file is checked at all. Every
// mapping has a GUID of its own: SDL counts a second mapping for the same GUID as no new one.
enum class LineKind { Mapping, Passed, Bad };  // Passed: a comment, a blank, another platform's
struct MappingLineCase {
    const char* line;
    LineKind kind;
    const char* problem;  // for a bad line, a part of what is said
};

const MappingLineCase kMappingLines[] = {
    {"0300000034120000cdab000001000000,Pad One,a:b0,b:b1,leftx:a0,lefty:a1,platform:Linux,", LineKind::Mapping, ""},
    {"0300000034120000cdab000002000000,Pad Two,a:b0,dpup:h0.1,+lefty:+a1,platform:Linux,", LineKind::Mapping, ""},
    {"0300000034120000CDAB000003000000,Pad Three,platform:Linux,a:b0,b:b1\r", LineKind::Mapping, ""},
    {"  0300000034120000cdab000004000000,Indented,a:b0,platform:Linux,", LineKind::Mapping, ""},
    {"xinput,XInput Controller,a:b0,b:b1,platform:Linux,", LineKind::Mapping, ""},
    {"0300000034120000cdab000005000000,For Windows,a:b0,platform:Windows,", LineKind::Passed, ""},
    {"# a comment, a:b0, platform:Linux", LineKind::Passed, ""},
    {"", LineKind::Passed, ""},
    {"   \t", LineKind::Passed, ""},
    {"garbage", LineKind::Bad, "GUID"},
    {"this is not a mapping at all, platform:Linux,", LineKind::Bad, "GUID"},
    {"0300000034120000cdab00000600000,Short GUID,a:b0,platform:Linux,", LineKind::Bad, "GUID"},
    {"0300000034120000cdab000007000000xx,Long GUID,a:b0,platform:Linux,", LineKind::Bad, "GUID"},
    {"0300000034120000cdab000008000000", LineKind::Bad, "no name"},
    {"0300000034120000cdab000009000000,Name only", LineKind::Bad, "no name"},
    {"0300000034120000cdab000010000000,Pad,a:b0,b:b1", LineKind::Bad, "no platform"},
    {"0300000034120000cdab000013000000,Pad,a:b0,platform:Linux", LineKind::Bad, "comma"},
    {"0300000034120000cdab000011000000,Pad,a:b0,banana,platform:Linux,", LineKind::Bad, "'banana'"},
    {"0300000034120000cdab000012000000,Pad,a:,platform:Linux,", LineKind::Bad, "'a:'"},
    {"\x89PNG\r\n", LineKind::Bad, "GUID"},
};

TEST(ControllerMappings, EachLineIsJudged) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    for (const MappingLineCase& c : kMappingLines) {
        SCOPED_TRACE(c.line);
        const std::string problem = sdl::MappingLineProblem(c.line);
        if (c.kind == LineKind::Bad) EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        else EXPECT_EQ(problem, "");
        if (c.kind == LineKind::Bad) continue;
        const std::string text = std::string(c.line) + "\n";
        EXPECT_EQ(SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(text.data(), int(text.size())), 1),
                  c.kind == LineKind::Mapping ? 1 : 0);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A file: the first bad line is named by its number and given as it stands, and the rest are
// counted.
TEST(ControllerMappings, AFileNamesItsFirstBadLine) {
    const sdl::MappingsCheck good = sdl::CheckMappings(
        "# mine\n0300000034120000cdab000001000000,Pad,a:b0,platform:Linux,\n\n");
    EXPECT_EQ(good.badLines, 0);
    EXPECT_EQ(good.firstBadLine, 0);
    const sdl::MappingsCheck bad = sdl::CheckMappings(
        "# mine\r\n0300000034120000cdab000001000000,Pad,a:b0,platform:Linux,\r\nnot this\r\nnor this\r\n"
        "0300000034120000cdab000001000000,Pad,a:b0\r\nlast without an end");
    EXPECT_EQ(bad.badLines, 4);
    EXPECT_EQ(bad.firstBadLine, 3);
    EXPECT_EQ(bad.firstLine, "not this\r");
    EXPECT_NE(bad.problem.find("GUID"), std::string::npos);
    EXPECT_EQ(sdl::CheckMappings("").badLines, 0);
}

}  // namespace
