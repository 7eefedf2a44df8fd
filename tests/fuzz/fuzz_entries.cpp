// The fuzz targets' entries (see fuzz_entries.h).
#include "fuzz_entries.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <string_view>
#include <vector>

#include "customers/day_data.h"
#include "media/data_files.h"
#include "media/pictures.h"
#include "platform/event_script.h"
#include "platform/headless/headless.h"
#include "platform/media_command.h"
#include "platform/platform.h"
#include "screens/save_file.h"
#include "shell/game_state.h"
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

}  // namespace

Session::Session() : dir_(std::make_unique<testing_support::TempDir>()) {
    std::error_code ec;
    home_ = std::filesystem::current_path(ec).string();
    testing_support::MakeSoundFiles(dir_->path());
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
// the program, with its read message. The title is then drawn as the day card draws it.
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
        if (slot.fileBytes.size() != size - 14) return "the slot does not hold the file after its header";
        if (slot.hasPalette == slot.palette.empty()) return "the palette flag disagrees with the palette";
        if (Logged(backend, "message Dib Initialize Error")) return "a picture that was kept also showed an error";
    } else if (slot.width != 1 || slot.height != 1 || slot.hasPalette) {
        return "an empty slot is not 1 x 1 without a palette";
    }
    return {};
}

// The save file: never ends the program once it opens; a file with five line ends is read
// without a message, an empty one shows "FileReadError"; the stamp is at most 11 characters
// without a line end. The pause menu's LOAD DATA line is then drawn from what was read.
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

}  // namespace

// The media command parser on the whole input, then each line of the input in turn through the
// parser and the headless backend, with one effect already open as the game leaves them.
std::string RunMediaCommand(Session& session, const uint8_t* data, size_t size) {
    const Run run(session);
    headless::HeadlessBackend& backend = Begin(session);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (std::string problem = CheckParsedCommand(text); !problem.empty()) return problem;
    backend.MediaCommand("open waveaudio!Pon.wav alias Pon");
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
        if (code != 0 && code != 261 && code != 263 && code != 274 && code != 275 && code != 289)
            problem = "the headless backend answered " + std::to_string(code);
    }
    backend.MediaCommand("close all");
    backend.log.clear();
    return problem;
}

const Target Targets[TargetCount] = {
    {"fuzz_day_file", RunDayFile},   {"fuzz_bitmap", RunBitmap},
    {"fuzz_save_file", RunSaveFile}, {"fuzz_text_lines", RunTextLines},
    {"fuzz_event_script", RunEventScript}, {"fuzz_media_command", RunMediaCommand},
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
