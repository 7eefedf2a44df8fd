// Missing and broken data files: each of the game's files in turn is removed, cut to nothing or
// cut to half its size in a copy of the generated data directory, and the part of the game that
// reads it runs. Text, day and save files that cannot be opened end the program with the game's
// message; a day file without a byte does too; a short save shows "FileReadError" and play goes
// on; pictures show their message and the sheet keeps the pixels it had; sounds say nothing, and
// a missing one is tried once more after "close all". Nothing crashes and nothing ends the
// program except the game's own end.
//
// Every kind of file is also replaced by what is no file (a FIFO, a socket, a directory, a
// device), which is taken as a file that cannot be opened, and grown with a hole to one byte past
// its reader's limit, which is taken as a broken file without a byte of it read; at the limit it
// is read as ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../soak/bot.h"
#include "counter/cockroach.h"
#include "customers/day_data.h"
#include "customers/guest.h"
#include "customers/seating.h"
#include "media/data_files.h"
#include "media/pictures.h"
#include "platform/media_command.h"
#include "platform/platform.h"
#include "screens/day.h"
#include "screens/ending.h"
#include "screens/game_over.h"
#include "screens/melon.h"
#include "screens/save_file.h"
#include "shell/game_state.h"
#include "shell/scene.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using plat::ScriptEvent;
using testing_support::ReadFile;

const std::string kData = KELPO_DATA_DIR;
constexpr int kShopOpens = 69;  // 40 ticks of day card and 29 of the opening shutter
constexpr int kStayingEffects = 12;

enum class Damage { Intact, Missing, Empty, Half, Fifo, Socket, Directory, Device, OverLimit, AtLimit };

bool NoFile(Damage d) { return d == Damage::Fifo || d == Damage::Socket || d == Damage::Directory || d == Damage::Device; }
// Missing, or something there that is no file: either way the reader cannot open it.
bool Unopenable(Damage d) { return d == Damage::Missing || NoFile(d); }

// The parts of the game that read files, each with what follows it, so a test sees the game go on.
enum class Moment {
    Title,         // the first paint, then the way back to the title from the pause menu
    DayStart,      // a new game's story skipped into day 1 (the shop sheets)
    DayFile,       // the start of day N, then its shop
    Story,         // a new game: the story picture and text, then a key into day 1
    GameOver,      // game over, then continue
    Melon,         // the bonus game, to the tally
    Ending1,       // the first ending, to the title
    Ending2,       // the second ending, to the title
    Pause,         // the pause menu over the shop (it reads the save), back, and again
    TitleToStory,  // sounds: the title menu, the cursor, a new game
    ShopDay,       // sounds: the bot plays a shop day
    Cockroach,     // sounds: the cockroach comes out (Ctrl+G) and is sprayed
    Shelf,         // sounds: the shelf item's bell
    PayNothing,    // sounds: a payment of zero or less
    Melon3Up,      // sounds: the bonus game won with the 3UP melon
    MelonMiss,     // sounds: the bonus game lost
    Guest,         // sounds: the guest comes in
};

enum class Kind { Picture, Text, Day, Save, Effect, Tune };

struct Row {
    std::string file;
    Kind kind = Kind::Picture;
    Moment moment = Moment::Title;
    Damage damage = Damage::Intact;
    int day = 3;             // the day the moment plays on (the day file's own for Kind::Day)
    bool whiteSheet = true;  // pictures: the sheet it is painted into
    std::string alias;       // effects: the alias of one that stays open, else empty
};

Row MakeRow(std::string file, Kind kind, Moment moment) {
    Row r;
    r.file = std::move(file);
    r.kind = kind;
    r.moment = moment;
    r.damage = Damage::Intact;
    return r;
}

const char* DamageName(Damage d) {
    switch (d) {
    case Damage::Intact: return "Intact";
    case Damage::Missing: return "Missing";
    case Damage::Empty: return "Empty";
    case Damage::Half: return "Half";
    case Damage::Fifo: return "Fifo";
    case Damage::Socket: return "Socket";
    case Damage::Directory: return "Directory";
    case Damage::Device: return "Device";
    case Damage::OverLimit: return "OverLimit";
    case Damage::AtLimit: return "AtLimit";
    }
    return "";
}

// gtest prints a row of the table by its name.
void PrintTo(const Row& r, std::ostream* os) { *os << r.file << " " << DamageName(r.damage); }

std::string Upper(std::string s) {
    for (char& c : s) c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    return s;
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name = info.param.file + "_" + DamageName(info.param.damage);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

// The first day of the month whose file names a special guest.
int GuestDay() {
    for (int d = 1; d <= 31; ++d) {
        const std::string bytes = ReadFile(kData + "/Dat" + std::to_string(d) + ".dat");
        if (bytes.size() >= 162 && std::atoi(bytes.substr(160, 2).c_str()) > 0) return d;
    }
    return 31;
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    const Damage broken[] = {Damage::Missing, Damage::Empty, Damage::Half};
    auto add = [&](Row r, bool withIntact) {
        if (withIntact) {
            r.damage = Damage::Intact;
            rows.push_back(r);
        }
        for (Damage d : broken) {
            r.damage = d;
            rows.push_back(r);
        }
    };
    // What is no file, and the reader's size limit, for every picture, text and the save, and for
    // a day file and sounds of each kind. A picture at its limit (a gigabyte) is not read here.
    auto addSpecial = [&](Row r) {
        for (Damage d : {Damage::Fifo, Damage::Socket, Damage::Directory, Damage::Device, Damage::OverLimit,
                         Damage::AtLimit}) {
            if (d == Damage::AtLimit && r.kind == Kind::Picture) continue;
            r.damage = d;
            rows.push_back(r);
        }
    };
    struct Pic {
        const char* file;
        Moment moment;
        bool white;
    };
    for (const Pic& p : {Pic{"Demo.bmp", Moment::Title, true}, Pic{"Black.bmp", Moment::Title, false},
                         Pic{"CharsW.bmp", Moment::DayStart, true}, Pic{"CharsB.bmp", Moment::DayStart, false},
                         Pic{"DCharW.bmp", Moment::Melon, true}, Pic{"DCharB.bmp", Moment::Melon, false},
                         Pic{"Story.bmp", Moment::Story, true}, Pic{"GameOver.bmp", Moment::GameOver, true},
                         Pic{"Ending.bmp", Moment::Ending2, true}}) {
        Row r = MakeRow(p.file, Kind::Picture, p.moment);
        r.whiteSheet = p.white;
        add(r, true);
        addSpecial(r);
    }
    for (Row r : {MakeRow("Story.txt", Kind::Text, Moment::Story), MakeRow("Ending1.txt", Kind::Text, Moment::Ending1),
                  MakeRow("Ending2.txt", Kind::Text, Moment::Ending2)}) {
        add(r, false);
        addSpecial(r);
    }
    add(MakeRow("SaveData.txt", Kind::Save, Moment::Pause), true);
    addSpecial(MakeRow("SaveData.txt", Kind::Save, Moment::Pause));
    for (int d = 1; d <= 31; ++d) {
        Row r = MakeRow("Dat" + std::to_string(d) + ".dat", Kind::Day, Moment::DayFile);
        r.day = d;
        add(r, false);
        if (d == 1 || d == 31) addSpecial(r);
    }
    struct Snd {
        const char* file;
        Moment moment;
        const char* alias;  // staying open: its alias
    };
    const Snd sounds[] = {
        {"Jyu.wav", Moment::TitleToStory, ""},       {"Pon.wav", Moment::TitleToStory, "Pon"},
        {"Kan.wav", Moment::TitleToStory, ""},       {"GaraGara.wav", Moment::DayStart, ""},
        {"Zan.wav", Moment::GameOver, "Zan"},        {"Doon.wav", Moment::GameOver, "Doon"},
        {"Tyarin.wav", Moment::ShopDay, "Tyarin"},   {"Bi.wav", Moment::PayNothing, "Bi"},
        {"Pan.wav", Moment::ShopDay, "Pan"},         {"Pyun.wav", Moment::ShopDay, "Pyun"},
        {"Wah.wav", Moment::MelonMiss, ""},          {"Byon.wav", Moment::Melon3Up, ""},
        {"Duon.wav", Moment::ShopDay, "Duon"},       {"Boooh.wav", Moment::MelonMiss, ""},
        {"Zuru.wav", Moment::ShopDay, "Zuru"},       {"GokiStar.wav", Moment::Cockroach, "GokiStar"},
        {"GokiEnd.wav", Moment::Cockroach, "GokiEnd"}, {"Splay.wav", Moment::Cockroach, "Splay"},
        {"Bell.wav", Moment::Shelf, ""},
    };
    for (const Snd& s : sounds) {
        Row r = MakeRow(s.file, Kind::Effect, s.moment);
        r.alias = s.alias;
        add(r, false);
        if (r.file == "Pon.wav" || r.file == "Kan.wav") addSpecial(r);  // one that stays open, one that does not
    }
    const std::pair<const char*, Moment> tunes[] = {
        {"Kelpo1.mid", Moment::TitleToStory}, {"Kelpo2.mid", Moment::MelonMiss}, {"Kelpo3.mid", Moment::DayStart},
        {"Kelpo4.mid", Moment::Guest},        {"Kelpo5.mid", Moment::TitleToStory}, {"Kelpo6.mid", Moment::GameOver},
        {"Kelpo7.mid", Moment::MelonMiss},    {"Kelpo8.mid", Moment::Ending2},
    };
    for (auto [file, moment] : tunes) {
        add(MakeRow(file, Kind::Tune, moment), false);
        if (std::string(file) == "Kelpo3.mid") addSpecial(MakeRow(file, Kind::Tune, moment));
    }
    for (Row& r : rows) {
        if (r.moment == Moment::Guest) r.day = GuestDay();
    }
    return rows;
}

// The largest file of each kind its reader takes.
int64_t Limit(Kind kind) {
    switch (kind) {
    case Kind::Picture: return MaxPictureFileBytes;
    case Kind::Text: return MaxTextFileBytes;
    case Kind::Day: return MaxDayFileBytes;
    case Kind::Save: return MaxSaveFileBytes;
    case Kind::Effect:
    case Kind::Tune: return plat::MaxSoundFileBytes;
    }
    return 0;
}

testing_support::SpecialFile SpecialKind(Damage d) {
    using testing_support::SpecialFile;
    return d == Damage::Fifo ? SpecialFile::Fifo
           : d == Damage::Socket ? SpecialFile::Socket
           : d == Damage::Directory ? SpecialFile::Directory
                                    : SpecialFile::Device;
}

class BrokenFileTest : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override {
        std::error_code ec;
        fs::copy(kData, dir.path(), fs::copy_options::recursive, ec);
        ASSERT_FALSE(ec) << ec.message();
        const Row& r = GetParam();
        const std::string path = dir / r.file;
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        if (r.damage == Damage::Missing) fs::remove(path);
        if (r.damage == Damage::Empty) fs::resize_file(path, 0);
        if (r.damage == Damage::Half) fs::resize_file(path, fs::file_size(path) / 2);
        if (NoFile(r.damage)) {
            fs::remove(path);
            ASSERT_TRUE(testing_support::MakeSpecialFile(path, SpecialKind(r.damage))) << path;
        }
        if (r.damage == Damage::OverLimit) fs::resize_file(path, Limit(r.kind) + 1);
        if (r.damage == Damage::AtLimit) fs::resize_file(path, Limit(r.kind));
        // Only the save's test looks at the bytes again (and a FIFO would never give them).
        if (r.kind == Kind::Save && !Unopenable(r.damage)) damagedBytes = ReadFile(path);
        sim = std::make_unique<Simulation>(dir.path());
    }

    // ---- Driving the game -------------------------------------------------------------------

    void Tick(int n = 1) {
        for (int i = 0; i < n && !sim->exited(); ++i) sim->Tick();
    }
    // Ticks until the scene is `scene`, at most `most` ticks.
    bool TickUntil(int scene, int most) {
        for (int i = 0; i < most && G.CurrentScene != scene && !sim->exited(); ++i) sim->Tick();
        return G.CurrentScene == scene && !sim->exited();
    }
    void Send(ScriptEvent::Kind kind, int a = 0, int b = 0) { sim->Deliver({sim->ticks(), kind, a, b}); }
    void Key(int code) {
        Send(ScriptEvent::KeyDown, code);
        Send(ScriptEvent::KeyUp, code);
    }
    void Hold(int code) { Send(ScriptEvent::KeyDown, code); }
    void Release(int code) { Send(ScriptEvent::KeyUp, code); }
    void Command(int id) { Send(ScriptEvent::Command, id); }
    // A day started the test's way, played on to the open shop.
    bool OpenShop(int day) {
        sim->Start(day);
        return TickUntil(ShopPlay, kShopOpens + 10);
    }
    // The title menu after the opening pictures (a key brings it up at once).
    bool TitleMenuShown() {
        sim->Start();
        Key(plat::vk::Return);
        Tick();
        return G.CurrentScene == TitleMenu && G.TitleTimer > 60 && G.TitleCursor == 0;
    }
    // The sheets as they are to anything that looks at them, the story's text layers included.
    void SnapshotBefore() {
        WriteBackSurfaces();
        whiteBefore = WhiteSheet.pixels;
        blackBefore = BlackSheet.pixels;
    }
    void SnapshotAfter() {
        whiteAfter = WhiteSheet.pixels;
        blackAfter = BlackSheet.pixels;
    }
    // The bot plays until `done` says so or `most` ticks have run.
    void Play(int most, const std::function<bool()>& done, uint64_t seed = 3) {
        soak::BotOptions options;
        options.pausePerMille = 0;  // the menu reads the save: not these tests' business
        soak::Bot bot(seed, options);
        for (int i = 0; i < most && !sim->exited() && !done(); ++i) {
            sim->Tick();
            bot.Act(*sim);
        }
    }
    // The bonus game from its title card, steered to the melon with `prize` (-1: to no melon).
    void PlayMelon(int prize) {
        if (!OpenShop(day())) return;
        SnapshotBefore();
        EnterMelonTitle();
        if (!TickUntil(MelonGame, 101)) return;
        SnapshotAfter();
        int target = 210;  // between the first two melons: a miss
        for (int j = 0; j < 3; ++j) {
            if (prize >= 0 && MelonPrizes[j] == prize) target = 170 + 85 * j;
        }
        while (G.CurrentScene == MelonGame && !sim->exited()) {
            if (Splitter.x < target - 2) Hold(plat::vk::Right); else Release(plat::vk::Right);
            if (Splitter.x > target + 2) Hold(plat::vk::Left); else Release(plat::vk::Left);
            sim->Tick();
        }
        reached = TickUntil(DayTally, 200);
    }
    int day() const { return GetParam().day; }

    // Runs the row's moment and notes whether the game got to where the moment ends.
    void RunMoment() {
        const Row& r = GetParam();
        switch (r.moment) {
        case Moment::Title:
            if (!OpenShop(3)) return;
            SnapshotBefore();
            Command(plat::cmd::Escape);
            for (int i = 0; i < 4; ++i) Key(plat::vk::Down);  // EXIT GAME
            Key(plat::vk::Return);
            if (G.CurrentScene != TitleMenu) return;
            SnapshotAfter();
            Tick(2);
            Key(plat::vk::Return);  // the menu's first item: a new game
            reached = G.CurrentScene == StoryScreen;
            break;
        case Moment::DayStart:
            if (!TitleMenuShown()) return;
            Key(plat::vk::Return);
            Tick(3);
            if (G.CurrentScene != StoryScreen) return;
            SnapshotBefore();
            Key(plat::vk::Space);  // into day 1
            SnapshotAfter();
            reached = TickUntil(ShopPlay, kShopOpens + 10);
            Tick(100);
            reached = reached && G.CurrentScene == ShopPlay;
            break;
        case Moment::DayFile:
            reached = OpenShop(day());
            Tick(300);
            reached = reached && G.CurrentScene == ShopPlay;
            break;
        case Moment::Story:
            if (!TitleMenuShown()) return;
            SnapshotBefore();
            Key(plat::vk::Return);
            SnapshotAfter();
            Tick(60);  // the text is read on the story's first tick
            if (G.CurrentScene != StoryScreen) return;
            Key(plat::vk::Return);
            reached = G.CurrentScene == DayIntro;
            break;
        case Moment::GameOver:
            if (!OpenShop(3)) return;
            SnapshotBefore();
            EnterGameOver();
            Tick();  // the screen draws itself and loads its picture
            SnapshotAfter();
            if (G.CurrentScene != GameOver) return;
            if (r.kind == Kind::Picture) {
                Key(plat::vk::Return);  // continue
                reached = TickUntil(ShopPlay, kShopOpens + 10);
            } else {
                reached = TickUntil(TitleMenu, 300);  // the countdown runs out: the blast, the title
            }
            break;
        case Moment::Melon: PlayMelon(1); break;
        case Moment::Melon3Up: PlayMelon(0); break;
        case Moment::MelonMiss: PlayMelon(-1); break;
        case Moment::Ending1:
        case Moment::Ending2: {
            if (!OpenShop(3)) return;
            G.Score = r.moment == Moment::Ending1 ? G.DailyTarget : 0;
            const int lines = r.moment == Moment::Ending1 ? 225 : 72;
            SnapshotBefore();
            ClearPhaseFlags();
            StartEnding();
            Tick();  // the ending's first tick reads the text and the picture
            SnapshotAfter();
            if (r.kind == Kind::Text) {
                reached = TickUntil(TitleMenu, 25 * lines + 70);  // every line of the text shown
            } else {
                Tick(100);  // the picture and the tune are taken at the start
                reached = G.CurrentScene == EndingScreen;
            }
            break;
        }
        case Moment::Pause:
            if (!OpenShop(3)) return;
            Command(plat::cmd::Escape);
            if (G.CurrentScene != PauseMenu) return;
            Key(plat::vk::Return);  // back to the game
            Tick(20);
            Command(plat::cmd::Escape);
            Command(plat::cmd::Escape);
            Tick(20);
            reached = G.CurrentScene == ShopPlay;
            break;
        case Moment::TitleToStory:
            if (!TitleMenuShown()) return;
            for (int i = 0; i < 3; ++i) Key(plat::vk::Down);  // round the menu, back to a new game
            Key(plat::vk::Return);
            Tick(30);
            reached = G.CurrentScene == StoryScreen;
            break;
        case Moment::ShopDay:
            if (!OpenShop(3)) return;
            Play(3000, [] { return G.CurrentScene == DayTally; });
            reached = G.CurrentScene == DayTally || G.CurrentScene == ShopPlay;
            break;
        case Moment::Cockroach: {
            // The player stands where the shop opens it, facing the tables, with nothing in hand:
            // a spray sent when the cockroach is 56 to 64 pixels to the left meets it.
            if (!OpenShop(3)) return;
            Command(plat::cmd::CtrlG);
            for (int i = 0; i < 5000 && Cockroach.state != 2 && !sim->exited(); ++i) {
                Tick();
                const int gap = PlayerState.x - Cockroach.x;
                if (Cockroach.state == 1 && gap >= 56 && gap <= 64) {
                    Hold(plat::vk::Space);  // the shop reads the key on its next tick
                    Tick();
                    Release(plat::vk::Space);
                }
            }
            Tick(10);
            reached = Cockroach.state == 0 && G.CurrentScene == ShopPlay;
            break;
        }
        case Moment::Shelf:
            if (!OpenShop(3)) return;
            Hold(plat::vk::Left);
            for (int i = 0; i < 100 && PlayerState.x != 64; ++i) Tick();
            Release(plat::vk::Left);
            Hold(plat::vk::Up);
            Tick(6);
            Release(plat::vk::Up);
            Hold(plat::vk::Space);
            Tick();
            Release(plat::vk::Space);
            Tick(20);
            reached = ShelfItemAvailable == 0 && G.CurrentScene == ShopPlay;
            break;
        case Moment::PayNothing:
            if (!OpenShop(3)) return;
            PayIn(-500);  // what the cook's complaint costs
            Tick(20);
            reached = G.CurrentScene == ShopPlay;
            break;
        case Moment::Guest:
            if (!OpenShop(day())) return;
            Play(30000, [] { return SpecialGuest.guestState != GuestNone || G.CurrentScene != ShopPlay; });
            reached = SpecialGuest.guestState != GuestNone;
            Tick(100);
            break;
        }
    }

    // ---- Reading the log ----------------------------------------------------------------------

    const std::vector<std::string>& Log() { return sim->backend().log; }
    int Count(const std::string& text) {
        return int(std::count_if(Log().begin(), Log().end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    static bool EndsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
    // The program ended through the game's own shutdown right after `message`: the message, the
    // media closed, exit 0, and nothing after.
    void ExpectFatal(const std::string& message) {
        EXPECT_TRUE(sim->exited());
        EXPECT_EQ(sim->exitCode(), 0);
        const auto& log = Log();
        ASSERT_GE(log.size(), 3u);
        EXPECT_TRUE(EndsWith(log[log.size() - 3], " message " + message)) << log[log.size() - 3];
        EXPECT_TRUE(EndsWith(log[log.size() - 2], " media close all")) << log[log.size() - 2];
        EXPECT_TRUE(EndsWith(log.back(), " exit 0")) << log.back();
        EXPECT_EQ(Count(" message "), 1);
    }
    // The game went on: no exit, the moment's end reached, and only `message` (if any) shown.
    void ExpectGoesOn(const std::string& message) {
        EXPECT_FALSE(sim->exited()) << Log().back();
        EXPECT_TRUE(reached) << "scene " << G.CurrentScene;
        if (message.empty()) {
            EXPECT_EQ(Count(" message "), 0);
        } else {
            EXPECT_GE(Count(" message " + message), 1);
            EXPECT_EQ(Count(" message "), Count(" message " + message));
        }
    }
    // Every "close all" follows an open of the missing file; then the effects that stay open are
    // opened again and the command is sent once more, and that second failure is left alone.
    void ExpectOneRetryPerFailure(const std::string& path) {
        const auto& log = Log();
        int retries = 0;
        for (size_t c = 0; c < log.size(); ++c) {
            if (!EndsWith(log[c], " media close all")) continue;
            ++retries;
            ASSERT_GE(c, 1u);
            EXPECT_NE(log[c - 1].find(" media open "), std::string::npos) << log[c - 1];
            EXPECT_NE(log[c - 1].find(path + " alias "), std::string::npos) << log[c - 1];
            ASSERT_LT(c + kStayingEffects + 1, log.size());
            for (size_t k = c + 1; k <= c + kStayingEffects; ++k) {
                EXPECT_NE(log[k].find(" media open waveaudio!"), std::string::npos) << log[k];
            }
            EXPECT_EQ(log[c + kStayingEffects + 1], log[c - 1]) << "the command once more";
            if (c + kStayingEffects + 2 < log.size()) {
                EXPECT_FALSE(EndsWith(log[c + kStayingEffects + 2], " media close all")) << "retried twice";
            }
        }
        EXPECT_GE(retries, 1);
    }

    testing_support::TempDir dir;
    std::unique_ptr<Simulation> sim;
    std::string damagedBytes;
    bool reached = false;
    plat::PixelStore whiteBefore, blackBefore, whiteAfter, blackAfter;
};

TEST_P(BrokenFileTest, TheGameSaysWhatTheFileSaysAndGoesOnOrEndsAsItShould) {
    const Row& r = GetParam();
    RunMoment();
    const std::string name = Upper(r.file);
    switch (r.kind) {
    case Kind::Picture: {
        const std::string message = r.damage == Damage::Intact ? ""
                                    : Unopenable(r.damage)     ? "FileOpenError[" + name + "]"
                                                               : "Dib Initialize Error";
        ExpectGoesOn(message);
        ASSERT_FALSE(whiteAfter.empty());
        const bool same = r.whiteSheet ? whiteAfter == whiteBefore : blackAfter == blackBefore;
        if (r.damage == Damage::Intact) {
            EXPECT_FALSE(same) << "the picture is painted into its sheet";
        } else {
            EXPECT_TRUE(same) << "the sheet keeps the pixels it had";
        }
        break;
    }
    case Kind::Text:
        if (Unopenable(r.damage)) {
            ExpectFatal("FileOpenError[" + name + "]");
        } else if (r.damage == Damage::OverLimit) {
            ExpectFatal("FileReadError[" + name + "]");
        } else {
            ExpectGoesOn("");  // a short text only shows empty lines
        }
        break;
    case Kind::Day:
        if (Unopenable(r.damage)) {
            ExpectFatal("FileOpenError[" + name + "]");
        } else if (r.damage == Damage::Empty || r.damage == Damage::OverLimit) {
            ExpectFatal("FileReadError[" + name + "]");
        } else {
            ExpectGoesOn("");  // the missing half reads as blanks
        }
        break;
    case Kind::Save: {
        if (Unopenable(r.damage)) {
            ExpectFatal("FileOpenError[" + name + "]");
            break;
        }
        // Lines the file still has: a save of fewer than five shows "FileReadError" on every
        // reading (the menu was drawn twice), and the game goes on. One past the limit is read
        // as one without lines.
        const long lines = damagedBytes.empty() || r.damage == Damage::OverLimit
                               ? 0
                               : std::count(damagedBytes.begin(), damagedBytes.end() - 1, '\n') + 1;
        ExpectGoesOn(lines < 5 ? "FileReadError" : "");
        if (lines < 5) {
            EXPECT_EQ(Count(" message FileReadError"), 2);
        }
        EXPECT_EQ(ReadFile(dir / r.file), damagedBytes) << "reading the save never writes it";
        EXPECT_FALSE(fs::exists(dir / (r.file + ".new")));
        break;
    }
    case Kind::Effect:
    case Kind::Tune: {
        ExpectGoesOn("");
        const std::string path = G.DataDirectory + name;
        if (r.file == "Jyu.wav") {
            EXPECT_EQ(Count(path), 0) << "nothing plays this effect";
        } else if (!r.alias.empty()) {
            EXPECT_GE(Count(" media play " + r.alias), 1) << "the moment it plays came";
        } else {
            EXPECT_GE(Count(path + " alias "), 1) << "the moment it plays came";
        }
        if (Unopenable(r.damage) && r.file != "Jyu.wav") {
            ExpectOneRetryPerFailure(path);
        } else {
            EXPECT_EQ(Count(" media close all"), 0) << "a file that is there is never retried";
        }
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, BrokenFileTest, ::testing::ValuesIn(Rows()), RowName);

// A save cut short keeps, on disk, every byte it still had through loading, the menu and a
// new save of the game going on; and the new save is whole.
TEST(BrokenSave, AShortSaveIsNeverRewrittenByReadingAndANewSaveIsWhole) {
    testing_support::TempDir dir;
    std::error_code ec;
    fs::copy(kData, dir.path(), fs::copy_options::recursive, ec);
    ASSERT_FALSE(ec);
    const std::string save = dir / "SaveData.txt";
    testing_support::WriteFile(save, "7\n123500\n2\n");
    Simulation sim(dir.path());
    sim.Start(3);
    for (int i = 0; i < kShopOpens + 5; ++i) sim.Tick();
    auto key = [&](int code) {
        sim.Deliver({sim.ticks(), ScriptEvent::KeyDown, code});
        sim.Deliver({sim.ticks(), ScriptEvent::KeyUp, code});
    };
    sim.Deliver({sim.ticks(), ScriptEvent::Command, plat::cmd::Escape});
    EXPECT_EQ(ReadFile(save), "7\n123500\n2\n");
    key(plat::vk::Down);
    key(plat::vk::Down);
    EXPECT_EQ(ReadFile(save), "7\n123500\n2\n") << "every drawing of the menu reads it, none writes it";
    const auto& log = sim.backend().log;
    auto complaints = [&] {
        return std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find(" message FileReadError") != std::string::npos; });
    };
    EXPECT_EQ(complaints(), 3) << "one for each drawing of the menu";
    sim.backend().clock = {2026, 8, 9, 10, 11};
    key(plat::vk::Return);  // SAVE DATA, and the menu drawn again from the new save
    EXPECT_FALSE(sim.exited());
    EXPECT_EQ(ReadFile(save), "3\n0\n0\n5\n08/09 10:11\n");
    EXPECT_EQ(complaints(), 3) << "the whole new save reads without a word";
}

}  // namespace
