// The title's timeline and the story's, run tick by tick on the simulator with sheets painted
// in plain colours so that every full-screen step can be told apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "media/pictures.h"
#include "platform/platform.h"
#include "screens/title.h"
#include "shell/game_state.h"
#include "shell/scene.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

using plat::ScriptEvent;

constexpr uint32_t Red = 0xC00000, Green = 0x00C000, Blue = 0x0000C0, Yellow = 0xC0C000, Menu = 0x800080,
                   Grey = 0x202020, Highlight = 0x008080, Sprite = 0xE0E0E0;

class TitleTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::MakeSoundFiles(dir.path());
        testing_support::WriteFile(dir / "Dat1.dat", testing_support::DayFileBytes({}));
        sim = std::make_unique<Simulation>(dir.path());
        sim->Start();
        PaintTitleSheets();
    }
    // The four opening pictures, the menu and its highlights, the attract frames and the black
    // attract background, each in its own colour.
    static void PaintTitleSheets() {
        plat::Fill(WhiteSheet, 0, 0, 512, 288, Red);
        plat::Fill(WhiteSheet, 512, 0, 512, 288, Green);
        plat::Fill(WhiteSheet, 0, 288, 512, 288, Blue);
        plat::Fill(WhiteSheet, 512, 288, 512, 288, Yellow);
        plat::Fill(WhiteSheet, 660, 516, 220, 60, Menu);
        plat::Fill(WhiteSheet, 0, 580, 220, 60, Highlight);
        plat::Fill(WhiteSheet, 0, 672, 768, 96, Sprite);
        plat::Fill(BlackSheet, 0, 0, 512, 288, Grey);
    }
    uint32_t At(int x, int y) { return plat::Window().At(x, y); }
    int Count(const std::string& text) {
        const auto& log = sim->backend().log;
        return int(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    void RunTo(int tick) {
        while (sim->ticks() < tick && !sim->exited()) sim->Tick();
    }
    void Key(int code) { sim->Deliver({sim->ticks(), ScriptEvent::KeyDown, code}); }

    testing_support::TempDir dir;
    std::unique_ptr<Simulation> sim;
};

TEST_F(TitleTest, OpeningPicturesChangeEverySecondAndTheMenuComesWithItsTuneAtTick60) {
    const std::pair<int, uint32_t> steps[] = {{1, Red}, {20, Red}, {21, Green}, {41, Blue}, {60, Blue}};
    for (auto [tick, colour] : steps) {
        RunTo(tick);
        EXPECT_EQ(At(256, 100), colour) << "tick " << tick;
    }
    EXPECT_EQ(G.InputEnabled, 1);
    EXPECT_EQ(Count("play BgmMidi"), 0);
    RunTo(61);
    EXPECT_EQ(At(256, 100), Yellow);
    EXPECT_EQ(At(148, 270), Menu);
    EXPECT_EQ(At(148, 230), Highlight);  // item 0 highlighted
    EXPECT_EQ(At(148, 250), Menu);
    EXPECT_EQ(Count("open sequencer!" + G.DataDirectory + "KELPO1.MID alias BgmMidi"), 1);
    EXPECT_EQ(Count("play BgmMidi"), 1);
    EXPECT_EQ(G.TitleCursor, 0);
}

TEST_F(TitleTest, AKeyDuringTheOpeningPicturesBringsTheMenuOnTheNextTick) {
    RunTo(10);
    Key(plat::vk::Space);
    EXPECT_EQ(G.InputEnabled, 0);
    RunTo(11);
    EXPECT_EQ(At(256, 100), Yellow);
    EXPECT_EQ(G.InputEnabled, 1);
    EXPECT_EQ(Count("play BgmMidi"), 1);
}

TEST_F(TitleTest, LeftAloneTheTitlePlaysTheAttractAnimationAndComesBack) {
    RunTo(500);
    EXPECT_EQ(At(256, 100), Yellow);  // 440 ticks of menu
    RunTo(501);
    EXPECT_EQ(At(256, 100), Grey);  // the black attract background
    // Eight crossings, a new frame on each, then the menu with its tune again.
    int lastPasses = 0;
    bool sawSprite = false;
    while (G.TitleTimer >= 500 && sim->ticks() < 3000) {
        sim->Tick();
        EXPECT_GE(AttractSprite.passes, lastPasses);
        lastPasses = AttractSprite.passes;
        sawSprite = sawSprite || At(std::clamp(AttractSprite.x + 48, 0, 511), 144) == Sprite;
    }
    EXPECT_TRUE(sawSprite);
    EXPECT_EQ(AttractSprite.passes, 8);
    EXPECT_EQ(G.TitleTimer, 60);
    sim->Tick();
    EXPECT_EQ(At(256, 100), Yellow);
    EXPECT_EQ(Count("play BgmMidi"), 2);
}

TEST_F(TitleTest, AKeyDuringTheAttractAnimationReturnsToTheMenuWithTheMusicRestarted) {
    RunTo(700);
    Key(plat::vk::Left);
    EXPECT_EQ(G.TitleCursor, 0);  // the key only brings the menu back
    RunTo(701);
    EXPECT_EQ(At(256, 100), Yellow);
    EXPECT_EQ(Count("play BgmMidi"), 2);
}

class StoryTest : public TitleTest {
protected:
    void StartStory(const std::string& storyText) {
        testing_support::WriteFile(dir / "Story.txt", storyText);
        RunTo(61);
        Key(plat::vk::Return);  // item 0: a new game
        ASSERT_EQ(G.CurrentScene, StoryScreen);
        // Story.bmp is not in the test directory: paint the three story frames ourselves.
        plat::Fill(WhiteSheet, 0, 0, 512, 288, Red);
        plat::Fill(WhiteSheet, 0, 288, 512, 288, Green);
        plat::Fill(WhiteSheet, 0, 576, 512, 288, Blue);
        start = sim->ticks();
    }
    void RunStoryTo(int storyTick) { RunTo(start + storyTick); }
    int start = 0;
};

TEST_F(StoryTest, ANewGameResetsTheGameAndShowsTheStoryWithItsTune) {
    G.Score = 777;
    G.UnhappyCount = 3;
    StartStory("one\n");
    EXPECT_EQ(G.Score, 0);
    EXPECT_EQ(G.UnhappyCount, 0);
    EXPECT_EQ(G.UnhappyLimit, 5);
    EXPECT_EQ(G.CurrentDay, 1);
    EXPECT_EQ(sim->backend().timerPeriod, 100);
    EXPECT_EQ(Count("KELPO5.MID alias BgmMidi"), 1);
}

TEST_F(StoryTest, ThePictureChangesAtTicks1175And2350AndDayOneStartsAt3715) {
    StartStory("a\nb\n");
    const std::tuple<int, uint32_t> frames[] = {{1175, Red}, {1176, Green}, {2350, Green}, {2351, Blue}, {3715, Blue}};
    for (auto [tick, colour] : frames) {
        RunStoryTo(tick);  // story tick t runs in the (t + 1)-th tick of the scene
        EXPECT_EQ(At(500, 5), colour) << "story tick " << tick - 1;
        EXPECT_EQ(G.CurrentScene, StoryScreen);
    }
    RunStoryTo(3716);
    EXPECT_EQ(G.CurrentScene, DayIntro);
    EXPECT_EQ(G.CurrentDay, 1);
}

TEST_F(StoryTest, ALineEntersEvery25TicksAndScrollsUpOnePixelPerTick) {
    std::string text;
    for (int i = 0; i < 5; ++i) text += "\x82\x60\x82\x60\n";  // ＡＡ
    StartStory(text);
    RunStoryTo(100);  // story ticks 0..99: lines 0..3 written at ticks 0, 25, 50, 75
    WriteBackSurfaces();  // the layers are kept aside while the text scrolls
    // The top of line k sits at row 288 - (100 - 25k); its white text is in BlackSheet's layer.
    for (int k = 0; k < 4; ++k) {
        const int top = 288 - (100 - 25 * k);
        int ink = 0;
        for (int y = top; y < top + 25; ++y) {
            for (int x = 0; x < 50; ++x) ink += BlackSheet.At(x, y) == 0xFFFFFF;
        }
        EXPECT_GT(ink, 20) << "line " << k;
        int between = 0;
        for (int x = 0; x < 512; ++x) between += BlackSheet.At(x, top - 1) != 0;
        EXPECT_EQ(between, 0) << "the row above line " << k << " is empty";
    }
}

TEST_F(StoryTest, AFrameIsThePictureWithTheShadowAndTheTextOverIt) {
    StartStory("\x82\x72\x82\x73\x82\x6E\x82\x71\x82\x78 Story\n");  // ＳＴＯＲＹ Story
    RunStoryTo(60);
    WriteBackSurfaces();  // the layers are kept aside while the text scrolls
    int white = 0, shadow = 0;
    for (int y = 1; y < 287; ++y) {
        for (int x = 1; x < 512; ++x) {
            const uint32_t text = BlackSheet.At(x, y);                  // white where the text is
            const uint32_t shade = BackgroundSurface.At(x - 1, y - 1);  // black under the shadow
            const uint32_t expected = (Red & shade) | text;
            ASSERT_EQ(At(x, y), expected) << x << ", " << y;
            white += expected == 0xFFFFFF;
            shadow += expected == 0;
        }
    }
    EXPECT_GT(white, 50);
    EXPECT_GT(shadow, 50);
}

TEST_F(StoryTest, AKeyOnTheVeryFirstStoryTickStillGoesToDayOne) {
    StartStory("x\n");
    RunStoryTo(1);
    Key(plat::vk::Space);
    EXPECT_EQ(G.CurrentScene, DayIntro);
    EXPECT_EQ(G.CurrentDay, 1);
}

TEST_F(StoryTest, AMissingStoryEndsTheProgramWithItsMessage) {
    RunTo(61);
    Key(plat::vk::Return);
    RunTo(sim->ticks() + 1);
    EXPECT_TRUE(sim->exited());
    EXPECT_EQ(Count("message FileOpenError[STORY.TXT]"), 1);
}

}  // namespace
