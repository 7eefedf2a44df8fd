// Input routing: held keys, the cursor rules and wrap-arounds of both menus, pointer hover,
// clicks, Esc and the accelerator commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "customers/customer_slots.h"
#include "platform/platform.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/scene.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

using plat::vk::Down;
using plat::vk::Left;
using plat::vk::Return;
using plat::vk::Right;
using plat::vk::Space;
using plat::vk::Up;

// Calls the input handlers directly and checks what they leave in the global game state and in the
// backend's log, where sounds and the exit show up as text lines. A simulation is started for
// every test, then a helper or the test itself puts the globals into the wanted scene, cursor and
// timer before the key, command or mouse event. The helpers also empty the log, so a count covers
// just the events sent after them. The last test goes through the simulation's own event delivery,
// because it needs the exit to be caught and recorded.
class InputTest : public ::testing::Test {
protected:
    // The sound and save files are written before the simulation is built on their directory, and
    // the log is emptied last so that start-up entries do not enter a test's counts.
    void SetUp() override {
        testing_support::MakeSoundFiles(dir.path());
        testing_support::WriteFile(dir / "SaveData.txt", "1\n0\n0\n5\n08/01 00:00\n");  // read by the pause menu
        sim = std::make_unique<Simulation>(dir.path());
        sim->Start();
        log().clear();
    }
    std::vector<std::string>& log() { return sim->backend().log; }
    // Counts log lines containing the text, not exact matches, so entries with a leading time
    // still match. A line that contains it twice counts once.
    int Count(const std::string& text) {
        return int(std::count_if(log().begin(), log().end(),
                                 [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    void InPauseMenu(int cursor) {
        ClearPhaseFlags();
        SetScene(PauseMenu);
        G.MenuCursor = cursor;
        log().clear();
    }
    // Sets the globals directly instead of going through SetScene, so the timer stays at the value
    // asked for. The default of 100 lies in the range where the menu is up and takes keys.
    void OnTitleMenu(int cursor, int timer = 100) {
        G.CurrentScene = TitleMenu;
        G.TitleTimer = timer;
        G.TitleCursor = cursor;
        G.InputEnabled = 1;
        log().clear();
    }
    // Declared before the simulation that is built on its path: members are destroyed in reverse
    // order, so the simulation goes first and the directory outlives it.
    testing_support::TempDir dir;
    std::unique_ptr<Simulation> sim;
};

struct CursorCase {
    int from;
    int key;
    int to;
};

// The items run from 0 to 4, and 999 means nothing is highlighted. From 999 a step back lands on
// the last item and a step forward on the first, just as wrapping does: Up gives 4, Down gives 0.
TEST_F(InputTest, PauseMenuCursorMovesAndWrapsWithASoundEachStep) {
    const CursorCase cases[] = {
        {0, Up, 4},    {0, Left, 4},  {4, Down, 0},  {4, Right, 0}, {2, Up, 1},
        {2, Down, 3},  {999, Up, 4},  {999, Left, 4}, {999, Down, 0}, {999, Right, 0},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " key " + std::to_string(c.key));
        InPauseMenu(c.from);
        OnKeyDown(c.key);
        EXPECT_EQ(G.MenuCursor, c.to);
        EXPECT_EQ(Count("media play Pon"), 1);
    }
}

TEST_F(InputTest, TitleMenuCursorMovesTheOtherWayRound) {
    // On the title, left and down go to the next item, up and right to the previous one.
    const CursorCase cases[] = {
        {2, Left, 0},  {2, Down, 0},  {0, Up, 2},     {0, Right, 2},  {1, Down, 2},
        {1, Up, 0},    {999, Down, 0}, {999, Left, 0}, {999, Up, 2},  {999, Right, 2},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " key " + std::to_string(c.key));
        // Starts the timer at 300, well away from 61, so the check below can pass only if the key
        // really reset it.
        OnTitleMenu(c.from, 300);
        OnKeyDown(c.key);
        EXPECT_EQ(G.TitleCursor, c.to);
        EXPECT_EQ(G.TitleTimer, 61);  // every key restarts the wait before the attract animation
        EXPECT_EQ(Count("media play Pon"), 1);
    }
}

TEST_F(InputTest, EnterWithNothingHighlightedDoesNothingAndIsSilent) {
    InPauseMenu(999);
    OnKeyDown(Return);
    EXPECT_EQ(G.CurrentScene, PauseMenu);
    EXPECT_TRUE(log().empty());

    OnTitleMenu(999);
    OnKeyDown(Space);
    EXPECT_EQ(G.CurrentScene, TitleMenu);
    EXPECT_EQ(G.TitleTimer, 61);
    EXPECT_TRUE(log().empty());
}

TEST_F(InputTest, AKeyDuringTheOpeningPicturesOrTheAttractAnimationBringsTheMenuUp) {
    // 0 and 59 lie before the menu's first tick at 60, 500 and 900 in the attract animation. In
    // each case the key is used up by the jump to 60: the cursor stays at 0 and no sound plays.
    for (int timer : {0, 59, 500, 900}) {
        SCOPED_TRACE(timer);
        OnTitleMenu(0, timer);
        G.InputEnabled = 1;
        OnKeyDown(Down);
        EXPECT_EQ(G.TitleTimer, 60);
        EXPECT_EQ(G.InputEnabled, 0);
        EXPECT_EQ(G.TitleCursor, 0);
        EXPECT_EQ(Count("play Pon"), 0);
    }
}

TEST_F(InputTest, HeldKeysAreSetInEveryScene_AndOnlyWhileInputIsEnabled) {
    G.CurrentScene = ShopPlay;
    OnKeyDown(Space);
    OnKeyDown(Left);
    OnKeyDown(Up);
    OnKeyDown(Right);
    OnKeyDown(Down);
    // With each flag being 0 or 1, a sum of 5 means that all five keys are held at once.
    EXPECT_EQ(G.SpaceHeld + G.LeftHeld + G.UpHeld + G.RightHeld + G.DownHeld, 5);
    G.InputEnabled = 0;
    OnKeyUp(Left);  // key-up does not look at InputEnabled
    EXPECT_EQ(G.LeftHeld, 0);
    OnKeyDown(Left);  // but a key-down is ignored entirely
    EXPECT_EQ(G.LeftHeld, 0);
    G.InputEnabled = 1;
    G.CurrentScene = MelonGame;
    OnKeyDown(Left);
    EXPECT_EQ(G.LeftHeld, 1);
}

// Opening the menu puts the cursor back to 0 and clears every phase flag; closing it sets the
// player and cockroach phases again and plays the tune once.
TEST_F(InputTest, EscOpensAndClosesThePauseMenuAndRestartsTheShopTune) {
    ClearPhaseFlags();
    SetScene(ShopPlay);
    G.MenuCursor = 3;
    log().clear();
    OnCommand(plat::cmd::Escape);
    EXPECT_EQ(G.CurrentScene, PauseMenu);
    EXPECT_EQ(G.MenuCursor, 0);
    for (int32_t f : G.PhaseFlags) EXPECT_EQ(f, 0);
    OnRightButton(10, 10);  // the right button is Esc
    EXPECT_EQ(G.CurrentScene, ShopPlay);
    EXPECT_EQ(PhaseFlag(PlayerPhase), 1);
    EXPECT_EQ(PhaseFlag(CockroachPhase), 1);
    EXPECT_EQ(Count("media play BgmMidi"), 1);
}

TEST_F(InputTest, EscElsewhereIsKeyCode255) {
    OnTitleMenu(0, 10);
    OnCommand(plat::cmd::Escape);
    EXPECT_EQ(G.TitleTimer, 60);  // the opening pictures give way to the menu
    OnTitleMenu(1, 100);
    OnCommand(plat::cmd::Escape);  // on the menu 255 is no item key: only the wait restarts
    EXPECT_EQ(G.TitleCursor, 1);
    EXPECT_EQ(G.TitleTimer, 61);
    EXPECT_TRUE(log().empty());
}

TEST_F(InputTest, AcceleratorCommands) {
    G.CurrentDay = 12;
    G.CurrentScene = ShopPlay;
    OnCommand(plat::cmd::CtrlN);
    EXPECT_EQ(G.LastDay, 12);
    OnCommand(plat::cmd::CtrlG);
    EXPECT_EQ(G.CockroachOdds, 50);
    OnCommand(plat::cmd::CtrlM);
    OnCommand(plat::cmd::CtrlP);
    EXPECT_NO_THROW(OnCommand(plat::cmd::CtrlC));  // outside the pause menu: nothing
    InPauseMenu(0);
    // The headless platform reports the end of the process as an exception, so the test can go on
    // and see that the media were closed before it was thrown.
    EXPECT_THROW(OnCommand(plat::cmd::CtrlC), headless::ProcessExit);
    EXPECT_EQ(Count("media close all"), 1);
}

TEST_F(InputTest, PauseMenuHoverFindsItemsFromYAloneAndIsSilentOverTheGaps) {
    struct Hover {
        int y;
        int item;
    };
    // Items are 20 pixels high and start every 28 pixels from 84: item i covers 84 + 28i to 103 +
    // 28i. Item 1 is thus 112 to 131, and the 8 pixels from 104 to 111 are a gap that gives 999.
    const Hover rows[] = {{83, 999}, {84, 0}, {103, 0}, {104, 999}, {111, 999}, {112, 1}, {131, 1},
                          {140, 2},  {168, 3}, {187, 3}, {196, 4},  {215, 4},   {216, 999}};
    for (const Hover& h : rows) {
        SCOPED_TRACE(h.y);
        InPauseMenu(h.item == 0 ? 1 : 0);  // start elsewhere so that every row is a change
        OnMouseMove(1000, h.y);            // x is not looked at
        EXPECT_EQ(G.MenuCursor, h.item);
        EXPECT_EQ(Count("play Pon"), h.item == 999 ? 0 : 1);
    }
    InPauseMenu(2);
    OnMouseMove(5, 141);
    OnMouseMove(6, 150);  // still the same item: no sound
    EXPECT_EQ(Count("play Pon"), 0);
}

// At timer 60 the pointer is ignored, at 61 it counts. Moving to 250, 227 and 287 gives item 1, a
// gap and item 2, hence two sounds, the gap being silent. With input disabled the last move
// changes nothing.
TEST_F(InputTest, TitleHoverOnlyWhileTheMenuShowsAndNotOnItsFirstTick) {
    OnTitleMenu(0, 60);
    OnMouseMove(0, 250);
    EXPECT_EQ(G.TitleCursor, 0);
    OnTitleMenu(0, 61);
    OnMouseMove(0, 250);
    EXPECT_EQ(G.TitleCursor, 1);
    OnMouseMove(0, 227);
    EXPECT_EQ(G.TitleCursor, 999);
    OnMouseMove(0, 287);
    EXPECT_EQ(G.TitleCursor, 2);
    EXPECT_EQ(Count("play Pon"), 2);
    G.InputEnabled = 0;
    OnMouseMove(0, 230);
    EXPECT_EQ(G.TitleCursor, 2);
}

TEST_F(InputTest, AClickIsEnterOffThePlayFloor) {
    InPauseMenu(4);
    OnLeftButton(3, 3);
    EXPECT_EQ(G.CurrentScene, TitleMenu);
    EXPECT_EQ(G.TitleTimer, 60);  // straight to the menu
    OnTitleMenu(1);
    OnLeftButton(3, 3);
    EXPECT_EQ(Count("help"), 1);
    EXPECT_EQ(G.CurrentScene, TitleMenu);
}

TEST_F(InputTest, AClickDuringPlayCallsBackEveryWaitingCustomerWithin31Pixels) {
    G.CurrentScene = ShopPlay;
    G.InputEnabled = 0;  // not looked at
    seatCount = 8;
    struct Seat {
        int state, x, y;
        bool called;
    };
    // The reach is a square, tested on each axis: (69, 131) is 31 off both ways and is called,
    // though about 44 pixels away in a straight line. 68 and 132 are 32 off on one axis and miss.
    // The eating customer right under the click is left alone because of its state.
    const Seat seats[] = {{Waiting, 100, 100, true},  {Waiting, 69, 131, true},  {Waiting, 68, 100, false},
                          {Waiting, 100, 132, false}, {Eating, 100, 100, false}, {Waiting, 131, 69, true}};
    for (size_t i = 0; i < std::size(seats); ++i) {
        CustomerSlot[i] = CustomerSlotRecord{};
        CustomerSlot[i].state = seats[i].state;
        CustomerSlot[i].x = seats[i].x;
        CustomerSlot[i].y = seats[i].y;
        // A nonzero clock makes the reset visible: called customers go back to 0, the others keep
        // 7.
        CustomerSlot[i].clock = 7;
    }
    OnLeftButton(100, 100);
    for (size_t i = 0; i < std::size(seats); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CustomerSlot[i].state, seats[i].called ? int(Ordering) : seats[i].state);
        EXPECT_EQ(CustomerSlot[i].clock, seats[i].called ? 0 : 7);
    }
}

TEST_F(InputTest, QuitFromTheTitleEndsTheProgramInOrder) {
    OnTitleMenu(2);
    sim->Deliver({0, plat::ScriptEvent::KeyDown, Return});
    EXPECT_TRUE(sim->exited());
    EXPECT_EQ(sim->exitCode(), 0);
    // Stops the test if the log is too short, since size() - 2 is unsigned and would wrap round to
    // a huge index.
    ASSERT_GE(log().size(), 2u);
    EXPECT_NE(log()[log().size() - 2].find("media close all"), std::string::npos);
    EXPECT_EQ(log().back(), "0 exit 0");
}

}  // namespace
