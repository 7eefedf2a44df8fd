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

#include "command_line.h"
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
#include "settings_table.h"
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

// SDL's render drivers in this build, "opengl, opengles2, software".
std::string RendererNames() {
    std::string names;
    for (const std::string& name : sdl::RenderDriverNames()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

// The usage lines: the options that are no settings, and every setting's option from the table.
std::string UsageLines() {
    std::vector<std::string> words = {"[--data DIR]"};
    for (const std::string& w : SettingsUsage()) words.push_back(w);
    words.push_back("[--record FILE]");
    words.push_back("[--continue]");
    std::string out = "Usage: kelpo", line = out;
    for (const std::string& w : words) {
        if (line.size() + 1 + w.size() > 79) {
            out += "\n             ";
            line = "            ";
        }
        out += " " + w;
        line += " " + w;
    }
    return out + "\n       kelpo --help | --version\n";
}

// The window's keys, from the table the help page lists them from too.
std::string WindowKeysHelp() {
    std::string out;
    for (const WindowKey& k : WindowKeys()) {
        std::string head = std::string("  ") + k.keys;
        head.resize(std::max<size_t>(head.size() + 1, 17), ' ');
        const std::string body = WrapHelp(k.help, std::string(17, ' '));
        out += head + body.substr(17);
    }
    return out;
}

void PrintHelp() {
    std::printf(
        "%s"
        "\n"
        "Run the noodle shop through the days of one August.\n"
        "\n"
        "Options:\n"
        "  --data DIR     read the game's files from DIR\n"
        "  --record FILE  write every key, command, mouse event, repaint and clock\n"
        "                 change the game receives to FILE, one a line, for replays\n"
        "  --continue     go straight back to the saved game: its day starts from its\n"
        "                 card, as the pause menu's LOAD DATA does (without a saved\n"
        "                 game, a message and exit status 2)\n"
        "  --help         show this text and exit\n"
        "  --version      show the version and exit\n"
        "  (--name=VALUE is the same as --name VALUE)\n"
        "  and every setting's option below.\n"
        "\n"
        "Settings, each a line 'name = value' of the settings file and most of them an\n"
        "option too (an option given overrides the file):\n"
        "%s"
        "  The renderers of this build of SDL: %s.\n"
        "  Switches take on or off (also yes/no, true/false, 1/0); numbers are decimal.\n"
        "  Keys are SDL key names, comma-separated (key.space = Space, Z); a key bound\n"
        "  elsewhere stops meaning its own game key unless listed.\n"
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
        "The window's own keys, which the game never sees:\n"
        "%s"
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
        "  skipped; of a name given twice, the later line that can be used wins. The\n"
        "  volumes (F5 to F8), fullscreen and the scale of a resized window are written\n"
        "  back into it, every other line kept as it was.\n"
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
        "  F12 saves kelpo-DATE-TIME.png (and kelpo-DATE-TIME-Nx.png at the window's\n"
        "  scale) in $XDG_PICTURES_DIR, else the desktop's user directories' pictures\n"
        "  folder, else ~/Pictures.\n"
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
        UsageLines().c_str(), SettingsHelp().c_str(), RendererNames().c_str(), WindowKeysHelp().c_str(),
        kInstalledData);
}

[[noreturn]] void BadUsage(const std::string& message) {
    std::fprintf(stderr, "kelpo: %s\nTry 'kelpo --help' for the options.\n", message.c_str());
    std::exit(2);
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

// The backend's settingChanged: the change holds for the run whatever happens to the file, and
// a file that does not take it is said once.
void RememberSetting(const sdl::SettingChange& change) {
    const std::string error = WriteBackChange(gSettingsPath, gSettings, change);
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

// The environment as the desktop's window and sound need it; this program reads the environment
// here and in the few places above (the settings, the save and the language), never below the
// seam. A variable that is set but empty counts as not set, as it did where each was read.
void ReadWindowEnvironment(sdl::Options& options) {
    auto value = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    sdl::WindowEnvironment& env = options.environment;
    env.videoDriver = value("SDL_VIDEODRIVER");
    env.picturesDir = value("XDG_PICTURES_DIR");
    env.configHome = value("XDG_CONFIG_HOME");
    env.glForcedSoftware = sdl::SoftwareGlForced(std::getenv("LIBGL_ALWAYS_SOFTWARE"));
    env.startupProbe = !value("KELPO_STARTUP_PROBE").empty();
    env.presentCheck = !value("KELPO_PRESENT_CHECK").empty();
    env.presentLog = value("KELPO_PRESENT_LOG");
    options.audio.environmentSoundfont = value("KELPO_SOUNDFONT");
    options.audio.sdlSoundfonts = value("SDL_SOUNDFONTS");
    options.audio.probe = value("KELPO_AUDIO_PROBE");
}

// The program's start, as main() runs it inside its guard against failed allocations.
int RunGame(int argc, char** argv) {
    // The player's settings first (a line that cannot be used is said and skipped), then the
    // command line over them.
    GameSettings settings;
    const char* home = HomeDirectory();
    if (home) settings.options.home = home;
    gSettingsPath = SettingsPath(std::getenv("XDG_CONFIG_HOME"), home);
    if (!gSettingsPath.empty()) {
        std::vector<SettingsProblem> problems;
        gSettings = ReadSettingsFile(gSettingsPath, problems);
        ApplySettings(gSettings, settings, problems);
        for (const SettingsProblem& p : problems) {
            if (p.line > 0) std::fprintf(stderr, "kelpo: %s:%d: %s\n", gSettingsPath.c_str(), p.line, p.message.c_str());
            else std::fprintf(stderr, "kelpo: %s: %s\n", gSettingsPath.c_str(), p.message.c_str());
        }
        settings.options.controllerMappings =
            std::filesystem::path(gSettingsPath).parent_path().string() + "/gamecontrollerdb.txt";
        settings.options.settingChanged = RememberSetting;
    }
    CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), settings);
    if (!line.error.empty()) BadUsage(line.error);
    if (line.help) {
        PrintHelp();
        return 0;
    }
    if (line.version) {
        std::printf("kelpo %s\n", KELPO_VERSION);
        return 0;
    }
    sdl::Options& options = line.settings.options;
    if (options.scale > 0 && options.scale == settings.options.scale)  // the file's, not --scale's
        options.scaleAskedAs = gSettingsPath + ": scale = " + std::to_string(settings.options.scale);
    // The end-to-end tests' virtual controllers (platform/sdl/scripted_pads.h): no player's setting.
    if (const char* pads = std::getenv("KELPO_TEST_PADS")) options.padScript = pads;
    ReadWindowEnvironment(options);

    // A recording, a soundfont or a pad script named relative to where the player started us
    // stays there, not in the data directory we are about to move into.
    for (std::string* path : {&options.recordPath, &options.audio.soundfont, &options.padScript}) {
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
    plat::SetLanguage(ChooseLanguage(line.settings.language, std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                     std::getenv("LANG")));

    // The window's own words, in the language just chosen.
    const GameStrings& strings = Strings();
    options.texts = {strings.musicVolume,   strings.effectsVolume,   strings.soundOn,         strings.soundOff,
                     strings.helpNotOpened, strings.screenshotSaved, strings.screenshotFailed};
    plat::SetFontMissingTexts(strings.fontMissing, strings.twinFontMissing);

    static sdl::SdlBackend backend;
    std::string error;
    if (!backend.Open(options, error)) {
        std::fprintf(stderr, "kelpo: %s\n", error.c_str());
        return 1;
    }

    FrameCreationHook();
    plat::SetBackend(&backend);
    ConstructView();

    plat::ViewHandlers handlers = GameViewHandlers();
    gRecordPath = options.recordPath;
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
