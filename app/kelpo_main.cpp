// main() of the game on the real window: reads the command line, makes the data directory the
// working directory, chooses where the saved game is kept, opens the SDL window and hands the
// game's view to the loop.
//
// This is the one place where the platform layer and the game meet: the view's handlers (the
// paint, the tick, keys, commands, mouse, activation and the orderly end) are wired into
// plat::ViewHandlers here, so nothing under src/platform needs a game header.
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "continue_game.h"
#include "data_directory.h"
#include "language_choice.h"
#include "media/data_files.h"
#include "media/game_strings.h"
#include "platform/platform.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/sdl_backend.h"
#include "screens/save_file.h"
#include "game_settings.h"
#include "save_directory.h"
#include "settings_file.h"
#include "view_handlers.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/scene.h"
#include "shell/state_dump.h"
#include "shell/view.h"

#ifndef KELPO_VERSION
#define KELPO_VERSION "1.0.0"
#endif

namespace {

using sdl::kMaxScale;

// SDL's render drivers in this build, "opengl, opengles2, software".
std::string RendererNames() {
    std::string names;
    for (const std::string& name : sdl::RenderDriverNames()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

void PrintHelp() {
    std::printf(
        "Usage: kelpo [--data DIR] [--lang ja|en] [--scale N] [--mute] [--no-auto-pause]\n"
        "             [--no-rumble] [--soundfont FILE] [--music-volume N]\n"
        "             [--effects-volume N] [--record FILE] [--renderer NAME]\n"
        "             [--continue]\n"
        "       kelpo --help | --version\n"
        "\n"
        "Run the noodle shop through the days of one August.\n"
        "\n"
        "Options:\n"
        "  --data DIR     read the game's files from DIR\n"
        "  --lang ja|en   play in Japanese or in English (default: the locale, see\n"
        "                 Environment)\n"
        "  --scale N      show every game pixel as N x N screen pixels, 1 to %d\n"
        "                 (default: the largest that fits the desktop; resizing the\n"
        "                 window changes it, and the new scale is kept)\n"
        "  --mute         play without sound\n"
        "  --no-auto-pause  keep playing when the window loses the keyboard focus\n"
        "                 (by default play opens the pause menu then, as Esc does)\n"
        "  --no-rumble    no rumble of the game controllers on the blast\n"
        "  --soundfont FILE  play the tunes through this General MIDI soundfont\n"
        "                 (.sf2 or .sf3; default: see Environment)\n"
        "  --music-volume N    the tunes' volume, 0 (silent) to 100 (default)\n"
        "  --effects-volume N  the sound effects' volume, 0 to 100 (default)\n"
        "  --record FILE  write every key, command, mouse event, repaint and clock\n"
        "                 change the game receives to FILE, one a line, for replays\n"
        "  --continue     go straight back to the saved game: its day starts from its\n"
        "                 card, as the pause menu's LOAD DATA does (without a saved\n"
        "                 game, a message and exit status 2)\n"
        "  --renderer NAME\n"
        "                 draw with SDL's renderer NAME: %s.\n"
        "                 By default the accelerated one, or software when there is no\n"
        "                 graphics device or the accelerated one runs in software\n"
        "  --help         show this text and exit\n"
        "  --version      show the version and exit\n"
        "  (--name=VALUE is the same as --name VALUE)\n"
        "\n"
        "Keys:\n"
        "  Left, Right    walk along the counter (the first press turns); in menus,\n"
        "                 move the highlight\n"
        "  Up, Down       turn toward the kitchen counter or the tables; in menus, move\n"
        "                 the highlight\n"
        "  Space          take a bowl, add toppings, hold to charge and release to throw,\n"
        "                 spray the cockroach; in menus, choose; skip a screen\n"
        "  Enter          choose a menu item, skip a screen\n"
        "  Esc            during play, the pause menu (return, load, save, help, exit);\n"
        "                 in the pause menu, back to play; elsewhere, skip a screen\n"
        "  Left button    choose a menu item, skip a screen; during play, make a waiting\n"
        "                 customer show their order again\n"
        "  Right button   as Esc\n"
        "  Ctrl+C         in the pause menu: quit at once\n"
        "  Ctrl+N         make the current day the last one\n"
        "  Ctrl+G         bring out the cockroach often, until the next day\n"
        "  F1             open the help page\n"
        "  F5, F6         music volume down, up (kept in the settings file)\n"
        "  F7, F8         effects volume down, up\n"
        "  F9             all sound off, on\n"
        "  F12            save a screenshot (at 1x and at the window's scale) in\n"
        "                 $XDG_PICTURES_DIR, else ~/Pictures\n"
        "  Alt+Enter, F11 switch between window and fullscreen (kept in the settings\n"
        "                 file)\n"
        "\n"
        "Game controllers (plugged in or out while the game runs, several at once):\n"
        "  D-pad, left stick         the arrow keys (the stick counts from about\n"
        "                            half-way), held and let go like keys\n"
        "  south button (A, Cross)   Space, which also does all that Enter does\n"
        "  east button (B, Circle), Start\n"
        "                            Esc\n"
        "  A controller with a motor gives a short rumble when a bomb goes off and when\n"
        "  the game-over screen is blown away (the rumble setting, --no-rumble).\n"
        "  SDL's own controller database is used, with SDL_GAMECONTROLLERCONFIG and the\n"
        "  file gamecontrollerdb.txt beside the settings file on top.\n"
        "\n"
        "Settings file:\n"
        "  $XDG_CONFIG_HOME/kelpo/kelpo.conf (~/.config/kelpo/kelpo.conf), read at start;\n"
        "  the command line overrides it. One 'name = value' a line; lines starting with\n"
        "  # or ; are comments. A line that cannot be used is said with its number and\n"
        "  skipped. The volumes (F5 to F8), fullscreen and the scale of a resized window\n"
        "  are written back into it, every other line kept as it was. Switches take on\n"
        "  or off (also yes/no, true/false, 1/0).\n"
        "    scale = 1 .. 16           default: the largest that fits the desktop\n"
        "    fullscreen = on | off     default: off\n"
        "    renderer = NAME           default: chosen as --renderer says\n"
        "    language = ja | en        default: the locale\n"
        "    music-volume = 0 .. 100   default: 100\n"
        "    effects-volume = 0 .. 100 default: 100\n"
        "    mute = on | off           default: off\n"
        "    auto-pause = on | off     default: on\n"
        "    rumble = on | off         default: on\n"
        "    soundfont = FILE          default: see Environment\n"
        "    key.left, key.up, key.right, key.down, key.space, key.enter, key.escape\n"
        "                   = SDL key names, comma-separated (key.space = Space, Z);\n"
        "                   default: Left, Up, Right, Down, Space, Return, Escape. A key\n"
        "                   bound elsewhere stops meaning its own game key unless listed.\n"
        "\n"
        "Files:\n"
        "  The data directory is the first of: --data DIR; the build's data directory\n"
        "  when this is the game the build wrote; %s;\n"
        "  the current directory.\n"
        "  The English edition's own files are in the folder en of the data directory,\n"
        "  which holds only the files that differ; the rest come from the data directory.\n"
        "  The saved game, SaveData.txt, the same file in both languages, is kept in\n"
        "  $XDG_DATA_HOME/kelpo (~/.local/share/kelpo when XDG_DATA_HOME is not set),\n"
        "  where the data directory's SaveData.txt is copied the first time; a save\n"
        "  there is never overwritten. A writable data directory named with --data\n"
        "  keeps its own save instead, as a portable copy of the game does.\n"
        "\n"
        "Environment:\n"
        "  LC_ALL, LC_MESSAGES, LANG\n"
        "                  the language, when --lang is not given: the first of them\n"
        "                  that is set decides; a value starting with ja (ja_JP.UTF-8)\n"
        "                  gives Japanese, any other value or none English\n"
        "  XDG_CONFIG_HOME where the settings file is (default ~/.config)\n"
        "  XDG_DATA_HOME   where the user's data directory is (default ~/.local/share)\n"
        "  XDG_PICTURES_DIR where F12 puts the screenshots (default ~/Pictures)\n"
        "  SDL_GAMECONTROLLERCONFIG extra controller mappings, in SDL's format\n"
        "  SDL_AUDIODRIVER the sound driver (dummy: no sound device at all)\n"
        "  SDL_VIDEODRIVER the window system (x11, wayland); the game runs without a\n"
        "                  display (dummy, offscreen) only when that is named here\n"
        "  SDL_RENDER_DRIVER the renderer, as --renderer (which wins when both are given)\n"
        "  KELPO_SOUNDFONT the soundfont for the tunes, when --soundfont is not given\n"
        "  SDL_SOUNDFONTS  soundfonts for the tunes, separated by ':', the first that\n"
        "                  loads, when neither of the above is given (default: the\n"
        "                  system's General MIDI soundfont,\n"
        "                  /usr/share/sounds/sf3/default-GM.sf3, else\n"
        "                  /usr/share/sounds/sf2/default-GM.sf2). When the chosen one\n"
        "                  does not load, the game says so and plays only its effects.\n"
        "\n"
        "Exit status: 0 when the game ends (also after one of its own error messages),\n"
        "1 when it cannot start (no data directory, no window), 2 for a bad command line\n"
        "or --continue without a saved game.\n",
        kMaxScale, RendererNames().c_str(), kInstalledData);
}

[[noreturn]] void BadUsage(const std::string& message) {
    std::fprintf(stderr, "kelpo: %s\nTry 'kelpo --help' for the options.\n", message.c_str());
    std::exit(2);
}

// A whole number from `low` to `high`, written in decimal digits only.
bool ParseWholeNumber(const std::string& text, int low, int high, int& out) {
    if (text.empty() || text.size() > 3) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return false;
    out = value;
    return true;
}

struct CommandLine {
    std::string dataDir;  // empty: not given
    std::optional<plat::Language> language;  // not given: the locale decides
    sdl::Options options;
    bool continueGame = false;  // --continue: the saved game right after the first paint
};

// `settings`: what the player's settings file said; the command line overrides it.
CommandLine ParseCommandLine(int argc, char** argv, const sdl::Options& settings) {
    CommandLine line;
    line.options = settings;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        // --name=value is the same as --name value.
        if (arg.rfind("--", 0) == 0) {
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg.resize(eq);
                hasValue = true;
            }
        }
        auto takeValue = [&](const char* what) {
            if (hasValue) return value;
            if (i + 1 >= argc) BadUsage("option " + arg + " needs " + what);
            return std::string(argv[++i]);
        };
        auto noValue = [&]() {
            if (hasValue) BadUsage("option " + arg + " takes no value");
        };
        if (arg == "--help" || arg == "-h") {
            noValue();
            PrintHelp();
            std::exit(0);
        } else if (arg == "--version") {
            noValue();
            std::printf("kelpo %s\n", KELPO_VERSION);
            std::exit(0);
        } else if (arg == "--data") {
            line.dataDir = takeValue("a directory");
            if (line.dataDir.empty()) BadUsage("option --data needs a directory");
        } else if (arg == "--lang") {
            const std::string text = takeValue("ja or en");
            line.language = ParseLanguage(text);
            if (!line.language) BadUsage("--lang wants ja or en, not '" + text + "'");
        } else if (arg == "--scale") {
            const std::string text = takeValue("a number");
            if (!ParseWholeNumber(text, 1, kMaxScale, line.options.scale))
                BadUsage("--scale wants a whole number from 1 to " + std::to_string(kMaxScale) + ", not '" + text + "'");
        } else if (arg == "--mute") {
            noValue();
            line.options.mute = true;
        } else if (arg == "--continue") {
            noValue();
            line.continueGame = true;
        } else if (arg == "--no-auto-pause") {
            noValue();
            line.options.autoPause = false;
        } else if (arg == "--no-rumble") {
            noValue();
            line.options.rumble = false;
        } else if (arg == "--soundfont") {
            line.options.audio.soundfont = takeValue("a file name");
            if (line.options.audio.soundfont.empty()) BadUsage("option --soundfont needs a file name");
        } else if (arg == "--music-volume" || arg == "--effects-volume") {
            const std::string text = takeValue("a number");
            int& volume = arg == "--music-volume" ? line.options.audio.musicVolume : line.options.audio.effectsVolume;
            if (!ParseWholeNumber(text, 0, 100, volume))
                BadUsage(arg + " wants a whole number from 0 to 100, not '" + text + "'");
        } else if (arg == "--record") {
            line.options.recordPath = takeValue("a file name");
            if (line.options.recordPath.empty()) BadUsage("option --record needs a file name");
        } else if (arg == "--renderer") {
            line.options.renderer = takeValue("a renderer's name");
            bool known = false;
            for (const std::string& name : sdl::RenderDriverNames()) known = known || name == line.options.renderer;
            if (!known) BadUsage("--renderer wants one of " + RendererNames() + ", not '" + line.options.renderer + "'");
        } else if (arg.rfind("-", 0) == 0) {
            BadUsage("unknown option '" + arg + "'");
        } else {
            BadUsage("unexpected argument '" + arg + "'");
        }
    }
    return line;
}

// $HOME, else the home directory of the user's account.
const char* HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return home;
    const passwd* account = getpwuid(getuid());
    return account ? account->pw_dir : nullptr;
}

// Called with the data directory as the working directory: keeps the save in the user's data
// directory, or in the data directory itself when the player named a writable one with --data
// (see save_directory.h), and tells the player where.
void SetSaveDirectory(bool explicitData) {
    char name[] = "SaveData.txt";
    ResolveDataFileName(name);  // the name the game will save under ("SAVEDATA.TXT")
    std::error_code ec;
    std::string here = std::filesystem::current_path(ec).string();
    if (ec) here.assign(1, '.');  // not = ".": GCC 12 warns falsely of an overlap there
    const bool writable = access(".", W_OK) == 0;
    const SaveDirectoryChoice choice =
        ChooseSaveDirectory(here, writable, explicitData, std::getenv("XDG_DATA_HOME"), HomeDirectory(), ResolvedFileName);
    if (!choice.note.empty()) std::fprintf(stderr, "%s\n", choice.note.c_str());
    G.SaveDirectory = choice.directory;
}

// The player's settings file, kept as read so that a change made in the game (fullscreen, the
// volumes, the scale of a resized window) is written back into it with the player's other lines
// and comments as they were.
std::string gSettingsPath;
SettingsFile gSettings;
std::optional<plat::Language> gSettingsLanguage;  // the file's language = line, if any

// The backend's settingChanged: the change holds for the run whatever happens to the file, and
// a file that does not take it is said once.
void RememberSetting(const char* name, const char* value) {
    const std::string error = WriteBackSetting(gSettingsPath, gSettings, name, value);
    static bool said = false;
    if (!error.empty() && !said) {
        std::fprintf(stderr, "kelpo: cannot keep the settings: %s; changes made in play hold until the game ends\n",
                     error.c_str());
        said = true;
    }
}

// With --record FILE, the desktop's request to end (the close button, SIGTERM) also writes the
// game's state dump to FILE.state, headed by the number of ticks run: the simulator replaying
// FILE for that many ticks must reach the same state (the end-to-end test checks it).
std::string gRecordPath;
long gTicks = 0;

void CountedTick() {
    ++gTicks;
    OnTick();
}

// A failure to allocate, wherever it happens, ends the game as its fatal file errors do: a
// message box, then FatalShutdown; never an abort. Before the window is open there is no box to
// show, and a line on standard error says it.
[[noreturn]] void EndOutOfMemory() {
    if (plat::CurrentBackend()) {
        try {
            plat::ShowMessage("Out of memory");
            FatalShutdown();
        } catch (...) {
            // Not even the message could be shown: the line below is all there is.
        }
    }
    std::fputs("kelpo: out of memory\n", stderr);
    std::_Exit(1);
}

void Quit() {
    if (!gRecordPath.empty()) {
        if (std::FILE* f = std::fopen((gRecordPath + ".state").c_str(), "w")) {
            std::fprintf(f, "# after tick %ld\n%s", gTicks, DumpState().c_str());
            std::fclose(f);
        }
    }
    FatalShutdown();
}

}  // namespace

namespace {

// With --continue, the view's first paint is followed at once by loading the saved game, as the
// pause menu's LOAD DATA loads it: the title is drawn and its sounds opened first, as on every
// start, and the first picture the window shows is the saved day's card.
bool gContinueAfterFirstPaint = false;

void PaintThenContinue() {
    PaintView();
    if (!gContinueAfterFirstPaint) return;
    gContinueAfterFirstPaint = false;
    LoadGame();
}

// The program's start, as main() runs it inside its guard against failed allocations.
int RunGame(int argc, char** argv) {
    // The player's settings first (a line that cannot be used is said and skipped), then the
    // command line over them.
    sdl::Options settings;
    gSettingsPath = SettingsPath(std::getenv("XDG_CONFIG_HOME"), HomeDirectory());
    if (!gSettingsPath.empty()) {
        std::vector<SettingsProblem> problems;
        gSettings = ReadSettingsFile(gSettingsPath, problems);
        ApplySettings(gSettings, settings, gSettingsLanguage, problems);
        for (const SettingsProblem& p : problems) {
            if (p.line > 0) std::fprintf(stderr, "kelpo: %s:%d: %s\n", gSettingsPath.c_str(), p.line, p.message.c_str());
            else std::fprintf(stderr, "kelpo: %s: %s\n", gSettingsPath.c_str(), p.message.c_str());
        }
        settings.controllerMappings =
            std::filesystem::path(gSettingsPath).parent_path().string() + "/gamecontrollerdb.txt";
        settings.settingChanged = RememberSetting;
    }
    CommandLine line = ParseCommandLine(argc, argv, settings);
    if (line.options.scale > 0 && line.options.scale == settings.scale)  // the file's, not --scale's
        line.options.scaleAskedAs = gSettingsPath + ": scale = " + std::to_string(settings.scale);
    // The end-to-end tests' virtual controllers (platform/sdl/scripted_pads.h): no player's setting.
    if (const char* pads = std::getenv("KELPO_TEST_PADS")) line.options.padScript = pads;

    // A recording, a soundfont or a pad script named relative to where the player started us
    // stays there, not in the data directory we are about to move into.
    for (std::string* path : {&line.options.recordPath, &line.options.audio.soundfont, &line.options.padScript}) {
        if (path->empty()) continue;
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(*path, ec);
        if (!ec) *path = absolute.string();
    }

    // The game reads every file relative to its working directory.
    const std::string dataDir = ChooseDataDirectory(line.dataDir);
    if (chdir(dataDir.c_str()) != 0) {
        std::fprintf(stderr, "kelpo: cannot use the data directory %s: %s\n", dataDir.c_str(), std::strerror(errno));
        return 1;
    }
    SetSaveDirectory(!line.dataDir.empty());
    if (line.continueGame) {
        // Before the window: with nothing to continue the game does not start.
        const ContinueVerdict verdict = JudgeSaveToContinue(CheckSaveFile());
        if (!verdict.message.empty()) std::fprintf(stderr, "kelpo: %s\n", verdict.message.c_str());
        if (verdict.refused) return 2;
        gContinueAfterFirstPaint = true;
    }
    if (!line.language) line.language = gSettingsLanguage;  // --lang over the settings file
    plat::SetLanguage(
        ChooseLanguage(line.language, std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));

    // The window's own words, in the language just chosen.
    const GameStrings& strings = Strings();
    line.options.texts = {strings.musicVolume, strings.effectsVolume, strings.soundOn, strings.soundOff,
                          strings.helpNotOpened, strings.screenshotSaved, strings.screenshotFailed};
    plat::SetFontMissingTexts(strings.fontMissing, strings.twinFontMissing);

    static sdl::SdlBackend backend;
    std::string error;
    if (!backend.Open(line.options, error)) {
        std::fprintf(stderr, "kelpo: %s\n", error.c_str());
        return 1;
    }

    FrameCreationHook();
    plat::SetBackend(&backend);
    ConstructView();

    plat::ViewHandlers handlers = GameViewHandlers();
    gRecordPath = line.options.recordPath;
    handlers.paint = PaintThenContinue;
    handlers.timer = CountedTick;
    handlers.quit = Quit;
    backend.Run(handlers);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return RunGame(argc, argv);
    } catch (const std::bad_alloc&) {
        EndOutOfMemory();
    }
}
