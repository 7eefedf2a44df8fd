// The fuzz targets' entries (see fuzz_entries.h).
#include "fuzz_entries.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <string_view>
#include <vector>

#include "customers/day_data.h"
#include "media/data_files.h"
#include "media/pictures.h"
#include "platform/event_script.h"
#include "platform/headless/headless.h"
#include "platform/media_book.h"
#include "platform/media_command.h"
#include "platform/audio/midi_file.h"
#include "platform/platform.h"
#include "screens/day.h"
#include "screens/game_over.h"
#include "screens/save_file.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/random.h"
#include "shell/scene.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace fuzz {
namespace {

// The names the readers open. The game upper-cases every name before it opens it, so the files
// are written under the upper-case names and found at once, without a directory search.
constexpr const char* DayFileName = "DAT1.DAT";
constexpr const char* PictureFileName = "DEMO.BMP";
constexpr const char* SaveFileName = "SAVEDATA.TXT";
constexpr const char* StoryFileName = "STORY.TXT";

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();  // the session's own directory: nothing the input can cause
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// Every run starts in the session's directory, from an empty log, and with the surfaces that
// FatalShutdown may have deleted in an earlier run made again.
class Run {
public:
    explicit Run(Session& session) : session_(session) { session_.Enter(); }
    ~Run() { session_.Leave(); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

private:
    Session& session_;
};

headless::HeadlessBackend& Begin(Session& session) {
    headless::HeadlessBackend& backend = session.sim().backend();
    backend.log.clear();
    if (BackgroundSurface.Empty()) CreateSurfaces();
    return backend;
}

bool Logged(const headless::HeadlessBackend& backend, const std::string& text) {
    return std::any_of(backend.log.begin(), backend.log.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Calls a reader; true when it ended the program instead of returning.
template <class F> bool EndsProgram(F&& reader) {
    try {
        reader();
        return false;
    } catch (const headless::ProcessExit&) {
        return true;
    }
}

bool InTwoByteRange(int32_t v) { return v >= -9 && v <= 99; }

// Every message shown is a missing picture's (the session's directory holds no pictures, so each
// day start and each screen that paints one says so) or `also`. Any other message is the
// reader's or the play's, which a test asks about on its own.
std::string UnexpectedMessage(const headless::HeadlessBackend& backend, const std::string& also = "") {
    for (const std::string& line : backend.log) {
        const size_t at = line.find(" message ");
        if (at == std::string::npos) continue;
        const std::string text = line.substr(at + 9);
        const bool picture = text.rfind("FileOpenError[", 0) == 0 && text.size() > 5 &&
                             text.compare(text.size() - 5, 5, ".BMP]") == 0;
        if (!picture && (also.empty() || text != also)) return text;
    }
    return {};
}

// The keys a byte stands for in the played days: one key-down or key-up a tick, of the keys the
// shop and the screens after it answer to (arrows, space, Enter), or nothing.
void SendKeyByte(uint8_t b) {
    constexpr int Keys[8] = {0, plat::vk::Left, plat::vk::Right, plat::vk::Up, plat::vk::Down, plat::vk::Space,
                             plat::vk::Return, 0};
    const int key = Keys[b % 8];
    if (key == 0) return;
    if (b & 0x80) {
        OnKeyUp(key);
    } else {
        OnKeyDown(key);
    }
}

void ReleaseKeys() {
    for (int key : {plat::vk::Left, plat::vk::Right, plat::vk::Up, plat::vk::Down, plat::vk::Space}) OnKeyUp(key);
}

// Plays on from a day card StartDay has just drawn: the card's end opens the shop at once (what
// its 40th tick would do), then `ticks` ticks with one byte of `keys` after each, while there are
// bytes. Every run starts from the same random sequence, so an input always plays the same way.
void PlayFromDayCard(int ticks, const uint8_t* keys, size_t keyCount) {
    if (G.CurrentScene == DayIntro) PrepareShop();
    for (int t = 0; t < ticks; ++t) {
        OnTick();
        if (size_t(t) < keyCount) SendKeyByte(keys[t]);
    }
    ReleaseKeys();
}

// Puts the game back to a new game's score and strikes with the generator at its paint seed, so
// that what one run leaves behind (a score grown over a million runs) never reaches the next.
void NewGameState() {
    ResetGame();
    SeedRandom(10000);
}

}  // namespace

Session::Session() : dir_(std::make_unique<testing_support::TempDir>()) {
    std::error_code ec;
    home_ = std::filesystem::current_path(ec).string();
    testing_support::MakeSoundFiles(dir_->path());
    // A day file for every day, so that a saved day in the month and the day after a played one
    // are there; the day file target writes its input over day 1's.
    testing_support::DayFileSpec day;
    day.customers = {0, 3, 7, 12};
    for (int d = 1; d <= 31; ++d) {
        testing_support::WriteFile(*dir_ / ("DAT" + std::to_string(d) + ".DAT"), testing_support::DayFileBytes(day));
    }
    sim_ = std::make_unique<Simulation>(dir_->path());  // makes the directory the working one
    CreateSurfaces();
    Leave();
}

Session::~Session() {
    FreePictureSlots();
    DeleteSurfaces();
    Enter();
    sim_.reset();  // puts the working directory back as it was before the session
}

std::string Session::Path(const std::string& name) const { return *dir_ / name; }

void Session::Enter() {
    std::error_code ec;
    std::filesystem::current_path(dir_->path(), ec);
}

void Session::Leave() {
    std::error_code ec;
    std::filesystem::current_path(home_, ec);
}

// The day file: any bytes give a record whose arrivals stay inside their list and table, and
// whose title is the file's 80 bytes (blanks past a short file's end); only an empty file ends
// the program, with its read message. The title is then drawn as the day card draws it, and the
// day is played for a while from what was read: StartDay reads the file again, the shop opens,
// and the bytes after offset 265, which the reader never looks at, are the player's keys.
std::string RunDayFile(Session& session, const uint8_t* data, size_t size) {
    const Run run(session);
    headless::HeadlessBackend& backend = Begin(session);
    WriteBytes(session.Path(DayFileName), data, size);
    DayData = DayDataRecord{};
    const bool ended = EndsProgram([] { LoadDayData(1); });
    if (size == 0) {
        if (!ended) return "an empty day file did not end the program";
        if (!Logged(backend, "message FileReadError[DAT1.DAT]")) return "an empty day file ended without its message";
        return {};
    }
    if (ended) return "a day file of " + std::to_string(size) + " bytes ended the program";
    if (DayData.customerCount > 50 || !InTwoByteRange(DayData.customerCount))
        return "customerCount " + std::to_string(DayData.customerCount);
    for (int32_t type : DayData.customerTypes) {
        if (type < 0 || type > 17) return "customer type " + std::to_string(type);
    }
    for (int32_t v : {DayData.layout, DayData.guest, DayData.guestPicture, DayData.guestDishes,
                      DayData.slowArrivalLimit, DayData.fastArrivalLimit, DayData.cockroachChance}) {
        if (!InTwoByteRange(v)) return "a two-byte field read as " + std::to_string(v);
    }
    if (DayData.dayText[80] != '\0') return "the day text is not terminated";
    for (size_t i = 0; i < 80; ++i) {
        const char want = 180 + i < size ? char(data[180 + i]) : ' ';
        if (DayData.dayText[i] != want) return "day text byte " + std::to_string(i) + " differs from the file";
    }
    // The day card: every ASCII blank ends the title, which is drawn in 25-pixel Mincho.
    char title[81];
    std::memcpy(title, DayData.dayText, sizeof title);
    for (char& c : title) {
        if (c == ' ') c = '\0';
    }
    plat::DrawText(BackgroundSurface, 0, 144, std::string_view(title, strnlen(title, 80)),
                   plat::Font{plat::Face::Mincho, 25, 400, false}, 0xFFFFFF);

    constexpr size_t KeysAt = 266;
    constexpr int DayTicks = 29 + 240;  // the opening shutter, then the shop
    NewGameState();
    backend.log.clear();
    const bool endedInPlay = EndsProgram([&] {
        StartDay(1);
        if (G.CurrentScene != DayIntro) return;
        PlayFromDayCard(DayTicks, size > KeysAt ? data + KeysAt : nullptr, size > KeysAt ? size - KeysAt : 0);
    });
    if (endedInPlay) return "playing the day ended the program";
    if (G.CurrentScene == DayIntro || G.CurrentScene == ShutterOpen) return "the shop did not open";
    if (G.CurrentScene < 0 || G.CurrentScene > 12) return "the scene is " + std::to_string(G.CurrentScene);
    if (const std::string m = UnexpectedMessage(backend); !m.empty()) return "playing the day showed " + m;
    return {};
}

// The bitmap reader: never ends the program; a file that is not a bitmap ("BM" and a whole file
// header) gives "Dib Initialize Error" and an empty slot; a slot that holds a picture has a size
// the painter can trust. The slot is then painted into the white sheet as LoadSheet paints it.
std::string RunBitmap(Session& session, const uint8_t* data, size_t size) {
    const Run run(session);
    headless::HeadlessBackend& backend = Begin(session);
    WriteBytes(session.Path(PictureFileName), data, size);
    FreePictureSlots();
    const bool ended = EndsProgram([] {
        LoadPictureFile(PictureFileName, 0);
        G.LoadedSet = 0;  // set 0 is Demo.bmp's: LoadSheet paints slot 0 without reading again
        LoadSheet(WhiteSheet, 0);
    });
    if (ended) return "a bitmap file ended the program";
    const PictureSlot& slot = PictureSlots[0];
    const bool notABitmap = size < 14 || data[0] != 'B' || data[1] != 'M';
    if (notABitmap && (slot.hasBytes || !Logged(backend, "message Dib Initialize Error")))
        return "a file that is not a bitmap was not refused with its message";
    if (slot.hasBytes) {
        if (slot.width < 0 || slot.height < 0 || slot.width > 16384 || slot.height > 16384)
            return "a picture of " + std::to_string(slot.width) + " x " + std::to_string(slot.height);
        if (slot.fileBytes->size() != size - 14) return "the slot does not hold the file after its header";
        if (slot.hasPalette == slot.palette.empty()) return "the palette flag disagrees with the palette";
        if (Logged(backend, "message Dib Initialize Error")) return "a picture that was kept also showed an error";
    } else if (slot.width != 1 || slot.height != 1 || slot.hasPalette) {
        return "an empty slot is not 1 x 1 without a palette";
    }
    return {};
}

// The save file: never ends the program once it opens; a file with five line ends is read
// without a message, an empty one shows "FileReadError"; the stamp is at most 11 characters
// without a line end. The pause menu's LOAD DATA line is then drawn from what was read, and the
// save is loaded into the game as LOAD DATA loads it: a saved day of the month is started with
// the saved score and strikes and played for a few ticks; any other day ends the program with
// that day file's "FileOpenError[%s]".
std::string RunSaveFile(Session& session, const uint8_t* data, size_t size) {
    const Run run(session);
    headless::HeadlessBackend& backend = Begin(session);
    WriteBytes(session.Path(SaveFileName), data, size);
    SavedGame = SavedGameRecord{};
    const bool ended = EndsProgram([] { ReadSaveFile(); });
    if (ended) return "a save file ended the program";
    const bool readError = Logged(backend, "message FileReadError");
    if (std::count(data, data + size, uint8_t('\n')) >= 5 && readError)
        return "a file of five lines showed FileReadError";
    if (size == 0 && !readError) return "an empty save file showed no FileReadError";
    if (SavedGame.stamp[11] != '\0') return "the stamp is not terminated";
    for (char c : SavedGame.stamp) {
        if (c == '\n' || c == '\r') return "the stamp keeps a line end";
    }
    const std::string line = "LOAD DATA [STAGE" + std::to_string(SavedGame.day) + " " + SavedGame.stamp + "]";
    plat::DrawText(plat::Window(), 256 - 5 * int(line.size()), 112, line,
                   plat::Font{plat::Face::Mincho, 20, 400, false}, 0xFFFFFF, 0x000000);

    const SavedGameRecord saved = SavedGame;
    NewGameState();
    backend.log.clear();
    const bool endedLoading = EndsProgram([] { LoadGame(); });
    const std::string day = std::to_string(saved.day);
    if (saved.day < 1 || saved.day > 31) {
        const std::string want = "message FileOpenError[DAT" + day + ".DAT]";
        if (!endedLoading) return "a save of day " + day + " was played";
        if (backend.log.size() < 3 || backend.log[backend.log.size() - 3].find(want) == std::string::npos)
            return "a save of day " + day + " did not end with " + want;
        return {};
    }
    if (endedLoading) return "loading a save of day " + day + " ended the program";
    if (G.CurrentDay != saved.day || G.Score != saved.score || G.UnhappyCount != saved.unhappy ||
        G.UnhappyLimit != saved.limit)
        return "the loaded game is not the saved one";
    if (G.CurrentScene != DayIntro) return "the loaded day shows scene " + std::to_string(G.CurrentScene);
    if (EndsProgram([] { PlayFromDayCard(29 + 60, nullptr, 0); })) return "playing the loaded day ended the program";
    if (G.CurrentScene == DayIntro || G.CurrentScene == ShutterOpen) return "the shop did not open";
    // LoadGame reads the save again: a short one says so again.
    if (const std::string m = UnexpectedMessage(backend, readError ? "FileReadError" : ""); !m.empty())
        return "loading and playing the saved day showed " + m;
    return {};
}

// The save writer: any game in range (the numbers the reader gives back whole, a local time
// of the calendar) is written as the five lines and reads back to the same values; a write that
// fails part-way (as on a full disk, after as many bytes as the input says) ends the program
// with "FileOpenError[%s]" and leaves the save that was there before as it was, byte for byte.
//
// The input: four 32-bit numbers (day, score, unhappy count and limit, each taken into
// -1000000000 .. 1000000000), four bytes of the clock (month, day, hour, minute), and one byte
// that makes the write fail after (byte - 1) % 64 bytes, or not at all when it is 0 or missing.
std::string RunSaveWriter(Session& session, const uint8_t* data, size_t size) {
    const Run run(session);
    headless::HeadlessBackend& backend = Begin(session);
    auto byte = [&](size_t i) { return i < size ? data[i] : uint8_t(0); };
    auto number = [&](size_t at) {
        const uint32_t u = uint32_t(byte(at)) | uint32_t(byte(at + 1)) << 8 | uint32_t(byte(at + 2)) << 16 |
                           uint32_t(byte(at + 3)) << 24;
        return int32_t(int64_t(int32_t(u)) % 1000000001);
    };
    G.CurrentDay = number(0);
    G.Score = number(4);
    G.UnhappyCount = number(8);
    G.UnhappyLimit = number(12);
    backend.clock = {2026, 1 + byte(16) % 12, 1 + byte(17) % 31, byte(18) % 24, byte(19) % 60};
    const long failAfter = byte(20) == 0 ? -1 : long((byte(20) - 1) % 64);

    const std::string previous = "7\n123500\n2\n5\n08/15 21:05\n";
    testing_support::WriteFile(session.Path(SaveFileName), previous);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d %02d:%02d", backend.clock.month, backend.clock.day,
                  backend.clock.hour, backend.clock.minute);
    const std::string expected = std::to_string(G.CurrentDay) + "\n" + std::to_string(G.Score) + "\n" +
                                 std::to_string(G.UnhappyCount) + "\n" + std::to_string(G.UnhappyLimit) + "\n" +
                                 stamp + "\n";
    const int32_t day = G.CurrentDay, score = G.Score, unhappy = G.UnhappyCount, limit = G.UnhappyLimit;

    plat::ReplaceFileFailAfterBytes = failAfter;
    const bool ended = EndsProgram([] { SaveGame(); });
    plat::ReplaceFileFailAfterBytes = -1;
    const std::string onDisk = testing_support::ReadFile(session.Path(SaveFileName));
    if (std::filesystem::exists(session.Path(std::string(SaveFileName) + ".new"))) return "a .new file was left";
    if (failAfter >= 0 && size_t(failAfter) < expected.size()) {
        if (!ended) return "a save that could not be written whole did not end the program";
        if (!Logged(backend, "message FileOpenError[SAVEDATA.TXT]")) return "a failed save ended without its message";
        if (onDisk != previous) return "a failed save changed the save that was there";
        return {};
    }
    if (ended) return "a save that could be written ended the program";
    if (onDisk != expected) return "the save holds '" + onDisk + "'";
    SavedGame = SavedGameRecord{};
    if (EndsProgram([] { ReadSaveFile(); })) return "reading the new save ended the program";
    if (!backend.log.empty()) return "writing and reading the save showed " + backend.log.front();
    if (SavedGame.day != day || SavedGame.score != score || SavedGame.unhappy != unhappy || SavedGame.limit != limit)
        return "the save read back other numbers";
    if (std::string(SavedGame.stamp) != stamp) return "the stamp read back as '" + std::string(SavedGame.stamp) + "'";
    return {};
}

// The text-line reader, with the story's line limit of 100: never a message, every row ends
// inside its 100 bytes, and (for a file without NUL bytes) the rows hold the file's bytes in
// order, a CR LF pair as one LF, up to the 250th row. Each row is then drawn as the story's
// scroll draws it.
std::string RunTextLines(Session& session, const uint8_t* data, size_t size) {
    const Run run(session);
    headless::HeadlessBackend& backend = Begin(session);
    WriteBytes(session.Path(StoryFileName), data, size);
    const bool ended = EndsProgram([] { ReadTextLines("Story.txt", 100); });
    if (ended) return "a text file ended the program";
    if (!backend.log.empty()) return "reading a text file showed " + backend.log.front();
    std::string rows;
    for (const auto& row : ::TextLines) {
        const void* end = std::memchr(row, 0, TextLineSize);
        if (!end) return "a row runs past its 100 bytes";
        rows.append(row, static_cast<const char*>(end) - row);
    }
    if (std::find(data, data + size, uint8_t(0)) == data + size) {
        std::string file;
        for (size_t i = 0; i < size; ++i) {
            if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') continue;
            file.push_back(char(data[i]));
        }
        const bool allRows = ::TextLines[TextLineRows - 1][0] != '\0';
        if (allRows ? file.compare(0, rows.size(), rows) != 0 : file != rows)
            return "the rows do not hold the file's bytes";
    }
    const plat::Font storyFont{plat::Face::Gothic, 25, 400, false};
    for (const auto& row : ::TextLines) {
        std::string line(row, strnlen(row, TextLineSize));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (!line.empty()) plat::DrawText(BackgroundSurface, 0, 288, line, storyFont, 0x000000, 0xFFFFFF);
    }
    return {};
}

// The event-script reader: a script is read whole or refused with "line N: ..."; the events it
// gives keep their ticks in order, and writing them back and reading that again gives the same
// events (what a recording followed by a replay relies on).
std::string RunEventScript(Session&, const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<plat::ScriptEvent> events;
    std::string error;
    if (!plat::ParseEventScript(text, events, error)) {
        if (error.rfind("line ", 0) != 0) return "a refused script says '" + error + "'";
        return {};
    }
    if (!error.empty()) return "a script that was read says '" + error + "'";
    std::string written;
    for (size_t i = 0; i < events.size(); ++i) {
        if (i > 0 && events[i].t < events[i - 1].t) return "the ticks go backwards";
        written += plat::FormatScriptEvent(events[i]) + "\n";
    }
    std::vector<plat::ScriptEvent> again;
    if (!plat::ParseEventScript(written, again, error)) return "a written script is refused: " + error;
    if (again.size() != events.size()) return "a written script gives another number of events";
    for (size_t i = 0; i < events.size(); ++i) {
        const plat::ScriptEvent& a = events[i];
        const plat::ScriptEvent& b = again[i];
        const bool same = a.t == b.t && a.kind == b.kind && a.a == b.a && a.b == b.b && a.clock.year == b.clock.year &&
                          a.clock.month == b.clock.month && a.clock.day == b.clock.day &&
                          a.clock.hour == b.clock.hour && a.clock.minute == b.clock.minute;
        if (!same) return "event " + std::to_string(i) + " reads back as '" + plat::FormatScriptEvent(b) + "'";
    }
    return {};
}

namespace {

// One command through the parser: a known result code, and for a command it understands, the
// fields written back as a command parse to the same fields.
std::string CheckParsedCommand(std::string_view command) {
    const plat::ParsedMediaCommand parsed = plat::ParseMediaCommand(command);
    namespace media = plat::media;
    if (parsed.error != media::Ok && parsed.error != media::UnknownCommand && parsed.error != media::Malformed)
        return "the parser answered " + std::to_string(parsed.error);
    if (parsed.error != media::Ok) return {};
    const plat::MediaCommandParts& p = parsed.parts;
    if (p.alias.empty() && !(p.verb == plat::MediaVerb::Close && p.all)) return "a command without an alias";
    std::string written;
    switch (p.verb) {
    case plat::MediaVerb::Open: written = "open " + p.device + "!" + p.path + " alias " + p.alias; break;
    case plat::MediaVerb::Close: written = p.all ? "close all" : "close " + p.alias; break;
    case plat::MediaVerb::Play: written = "play " + p.alias + (p.wait ? " wait" : ""); break;
    case plat::MediaVerb::Seek: written = "seek " + p.alias + " to " + std::to_string(p.position); break;
    }
    const plat::ParsedMediaCommand again = plat::ParseMediaCommand(written);
    const plat::MediaCommandParts& q = again.parts;
    if (again.error != media::Ok || q.verb != p.verb || q.device != p.device || q.path != p.path ||
        q.alias != p.alias || q.all != p.all || q.wait != p.wait || q.position != p.position)
        return "'" + written + "' parses to other fields";
    return {};
}

// A player that holds the media book to its promises (media_book.h): an alias is opened once
// before it is sought, played or closed, and closed once. It makes no sound and refuses nothing,
// as the simulator's and a silent desktop's players do, so a book over it must answer exactly
// as the headless backend does.
struct PromiseCheckingDevice : plat::MediaDevice {
    std::map<std::string, bool> open;
    std::string broken;  // the first promise broken
    int Open(const std::string& alias, bool sequencer, const std::string&) override {
        if (!open.emplace(alias, sequencer).second && broken.empty()) broken = "opened twice: " + alias;
        return plat::media::Ok;
    }
    void Seek(const std::string& alias) override { Need(alias, "sought"); }
    void Play(const std::string& alias, bool) override { Need(alias, "played"); }
    void Close(const std::string& alias) override {
        Need(alias, "closed");
        open.erase(alias);
    }
    void Need(const std::string& alias, const char* what) {
        if (!open.count(alias) && broken.empty()) broken = std::string(what) + " while not open: " + alias;
    }
};

}  // namespace

// The media command parser on the whole input, then each line of the input in turn through the
// parser, the headless backend and a second media book over a player that checks its promises,
// with one effect already open as the game leaves them: both answer every command alike and
// leave the same aliases open.
std::string RunMediaCommand(Session& session, const uint8_t* data, size_t size) {
    const Run run(session);
    headless::HeadlessBackend& backend = Begin(session);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (std::string problem = CheckParsedCommand(text); !problem.empty()) return problem;
    PromiseCheckingDevice device;
    plat::MediaBook book(device);
    backend.MediaCommand("open waveaudio!Pon.wav alias Pon");
    book.Command("open waveaudio!Pon.wav alias Pon");
    std::string problem;
    size_t start = 0;
    for (int line = 0; line < 16 && start <= text.size() && problem.empty(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view command = text.substr(start, end - start);
        start = end + 1;
        problem = CheckParsedCommand(command);
        if (!problem.empty()) break;
        const int code = backend.MediaCommand(command);
        if (code != 0 && code != 261 && code != 263 && code != 266 && code != 274 && code != 275 && code != 289 &&
            code != 296)
            problem = "the headless backend answered " + std::to_string(code);
        else if (const int other = book.Command(command); other != code)
            problem = "the headless backend answered " + std::to_string(code) + ", the other book " + std::to_string(other);
        else if (!device.broken.empty())
            problem = "the book broke a promise: " + device.broken;
        else if (book.Open() != backend.OpenAliases() || book.Open() != device.open)
            problem = "the books hold other aliases";
    }
    backend.MediaCommand("close all");
    backend.log.clear();
    return problem;
}

// The tune reader: bytes it refuses come with their reason; a tune it reads has no more events
// and presets than a tune may, only channel messages of data bytes up to 127 (a note-on of
// velocity 0 made a note-off), in time order from 0 to the tune's length, and each preset of
// its list once, of a bank up to the drums' 128 and a program up to 127.
std::string RunMidiFile(Session&, const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    const std::optional<audio::MidiTune> tune = audio::ParseMidiFile(bytes, &error);
    if (!tune) return error.empty() ? "a file refused without a reason" : std::string();
    if (tune->events.size() > audio::kMaxTuneEvents + 16) return "more events than a tune may have";
    if (tune->presets.size() > audio::kMaxTunePresets) return "more presets than a tune may sound on";
    if (tune->lengthMicros < 0 || tune->lengthMicros > audio::kLatestTuneMicros) return "a length out of range";
    int64_t last = 0;
    for (const audio::MidiEvent& e : tune->events) {
        const uint8_t kind = e.status & 0xF0;
        if (e.status < 0x80 || e.status > 0xEF) return "an event that is no channel message";
        if (e.data1 > 127 || e.data2 > 127) return "a data byte above 127";
        if ((kind == 0xC0 || kind == 0xD0) && e.data2 != 0) return "a second data byte on a one-byte message";
        if (kind == 0x90 && e.data2 == 0) return "a note-on of velocity 0";
        if (e.micros < last || e.micros > tune->lengthMicros) return "an event out of time order or past the end";
        last = e.micros;
    }
    for (size_t i = 0; i < tune->presets.size(); ++i) {
        const audio::MidiPreset& p = tune->presets[i];
        if (p.bank < 0 || p.bank > 128 || p.program < 0 || p.program > 127) return "a preset out of range";
        if (std::find(tune->presets.begin(), tune->presets.begin() + long(i), p) != tune->presets.begin() + long(i))
            return "a preset listed twice";
    }
    return {};
}

const Target Targets[TargetCount] = {
    {"fuzz_day_file", RunDayFile},         {"fuzz_bitmap", RunBitmap},
    {"fuzz_save_file", RunSaveFile},       {"fuzz_save_writer", RunSaveWriter},
    {"fuzz_text_lines", RunTextLines},     {"fuzz_event_script", RunEventScript},
    {"fuzz_media_command", RunMediaCommand}, {"fuzz_midi_file", RunMidiFile},
};

int RunFuzzInput(Entry entry, const uint8_t* data, size_t size) {
    static Session session;
    const std::string problem = entry(session, data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

}  // namespace fuzz
