// main() of the game on the real window: reads the command line, makes the data directory the
// working directory, opens the SDL window and hands the game's view to the loop.
//
// This is the one place where the platform layer and the game meet: the view's handlers (the
// paint, the tick, keys, commands, mouse, activation and the orderly end) are wired into
// plat::ViewHandlers here, so nothing under src/platform needs a game header.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/input.h"
#include "shell/scene.h"
#include "shell/view.h"

#ifndef KELPO_VERSION
#define KELPO_VERSION "1.0.0"
#endif

namespace {

constexpr int kMaxScale = 16;

void PrintHelp() {
    std::printf(
        "Usage: kelpo [--data DIR] [--scale N] [--mute] [--record FILE]\n"
        "       kelpo --help | --version\n"
        "\n"
        "Run the noodle shop through the days of one August.\n"
        "\n"
        "Options:\n"
        "  --data DIR     read the game's files from DIR (default: the build's data\n"
        "                 directory when it exists, else the current directory)\n"
        "  --scale N      show every game pixel as N x N screen pixels, 1 to %d\n"
        "                 (default: the largest that fits the desktop)\n"
        "  --mute         play without sound\n"
        "  --record FILE  write every key, command, mouse event, repaint and clock\n"
        "                 change the game receives to FILE, one a line, for replays\n"
        "  --help         show this text and exit\n"
        "  --version      show the version and exit\n"
        "\n"
        "Keys:\n"
        "  Left, Right    walk along the counter; in menus, move the highlight\n"
        "  Up, Down       turn toward the kitchen counter or the tables; in menus, move\n"
        "                 the highlight\n"
        "  Space          take a bowl, add toppings, hold to charge and release to throw;\n"
        "                 in menus, choose\n"
        "  Enter          choose a menu item, skip a screen\n"
        "  Esc            pause menu during play; skip a screen elsewhere\n"
        "  Left button    choose a menu item; during play, make a waiting customer\n"
        "                 show their order again\n"
        "  Right button   as Esc\n"
        "  Ctrl+C         in the pause menu: quit at once\n"
        "  Ctrl+N         make the current day the last one\n"
        "  Ctrl+G         bring out the cockroach often, until the next day\n"
        "  Alt+Enter, F11 switch between window and fullscreen\n",
        kMaxScale);
}

[[noreturn]] void BadUsage(const std::string& message) {
    std::fprintf(stderr, "kelpo: %s\nTry 'kelpo --help' for the options.\n", message.c_str());
    std::exit(2);
}

bool ParseScale(const std::string& text, int& scale) {
    if (text.empty() || text.size() > 3) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > kMaxScale) return false;
    scale = value;
    return true;
}

struct CommandLine {
    std::string dataDir;  // empty: not given
    sdl::Options options;
};

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine line;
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
        } else if (arg == "--scale") {
            const std::string text = takeValue("a number");
            if (!ParseScale(text, line.options.scale))
                BadUsage("--scale wants a whole number from 1 to " + std::to_string(kMaxScale) + ", not '" + text + "'");
        } else if (arg == "--mute") {
            noValue();
            line.options.mute = true;
        } else if (arg == "--record") {
            line.options.recordPath = takeValue("a file name");
            if (line.options.recordPath.empty()) BadUsage("option --record needs a file name");
        } else if (arg.rfind("-", 0) == 0) {
            BadUsage("unknown option '" + arg + "'");
        } else {
            BadUsage("unexpected argument '" + arg + "'");
        }
    }
    return line;
}

// --data DIR, else the build's data directory when it is there, else the current directory.
std::string ChooseDataDirectory(const std::string& given) {
    if (!given.empty()) return given;
#ifdef KELPO_BUILD_DATA_DIR
    std::error_code ec;
    if (std::filesystem::is_directory(KELPO_BUILD_DATA_DIR, ec)) return KELPO_BUILD_DATA_DIR;
#endif
    return ".";
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line = ParseCommandLine(argc, argv);

    // A recording named relative to where the player started us stays there, not in the data
    // directory we are about to move into.
    if (!line.options.recordPath.empty()) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(line.options.recordPath, ec);
        if (!ec) line.options.recordPath = absolute.string();
    }

    // The game reads every file relative to its working directory.
    const std::string dataDir = ChooseDataDirectory(line.dataDir);
    if (chdir(dataDir.c_str()) != 0) {
        std::fprintf(stderr, "kelpo: cannot use the data directory %s: %s\n", dataDir.c_str(), std::strerror(errno));
        return 1;
    }

    static sdl::SdlBackend backend;
    std::string error;
    if (!backend.Open(line.options, error)) {
        std::fprintf(stderr, "kelpo: %s\n", error.c_str());
        return 1;
    }

    FrameCreationHook();
    plat::SetBackend(&backend);
    ConstructView();

    plat::ViewHandlers handlers;
    handlers.paint = PaintView;
    handlers.timer = OnTick;
    handlers.keyDown = OnKeyDown;
    handlers.keyUp = OnKeyUp;
    handlers.command = OnCommand;
    handlers.mouseMove = OnMouseMove;
    handlers.leftButton = OnLeftButton;
    handlers.rightButton = OnRightButton;
    handlers.activate = ActivateView;
    handlers.quit = FatalShutdown;
    backend.Run(handlers);
}
