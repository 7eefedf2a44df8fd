// main() of the game in a browser page: the page's data (the game's data directory at /data, the
// faces, cut to the game's characters, at /fonts) is in the page's file system before main runs, and so is the player's
// persistent storage at /persist (web/page.js mounts it and reads it back first). main makes
// /data the working directory, keeps the saved game in /persist/kelpo, chooses the language,
// constructs the view and hands it to the browser's frame loop, then returns: the page runs on.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "language_choice.h"
#include "media/data_files.h"
#include "platform/platform.h"
#include "platform/web/web_backend.h"
#include "save_directory.h"
#include "shell/game_state.h"
#include "shell/view.h"
#include "view_handlers.h"

namespace {

// The page's language: ?lang=ja or ?lang=en in its address, else the browser's language, read
// as the desktop reads the locale (a value starting with "ja" gives Japanese, any other English).
EM_JS(void, kelpo_page_language, (char* out, int size), {
    const asked = new URLSearchParams(location.search).get('lang');
    const value = asked || navigator.language || "";
    stringToUTF8(value.toLowerCase(), out, size);
});

// The language chosen, for the page's own words and its lang attribute (web/page.js).
EM_JS(void, kelpo_page_language_chosen, (int japanese), { Module.kelpoPage.language(japanese ? 'ja' : 'en'); });

// ?clock=test in the page's address: its end-to-end test runs the ticks (WebBackend::Step).
EM_JS(int, kelpo_page_test_clock, (), { return new URLSearchParams(location.search).get('clock') === 'test' ? 1 : 0; });

web::WebBackend gBackend;

}  // namespace

int main() {
    if (chdir("/data") != 0) {
        std::puts("kelpo: the page's data is missing");
        return 1;
    }
    char name[] = "SaveData.txt";
    ResolveDataFileName(name);  // the name the game will save under
    const SaveDirectoryChoice choice = ChooseSaveDirectory("/data", false, false, "/persist", nullptr, ResolvedFileName);
    if (!choice.note.empty()) std::printf("%s\n", choice.note.c_str());
    G.SaveDirectory = choice.directory;

    char language[64] = {};
    kelpo_page_language(language, int(sizeof language));
    const std::string asked = language;
    plat::SetLanguage(ChooseLanguage(ParseLanguage(asked.substr(0, 2)), nullptr, nullptr, asked.c_str()));
    kelpo_page_language_chosen(plat::CurrentLanguage() == plat::Language::Japanese ? 1 : 0);
    plat::UseFaceFiles("/fonts/kelpo-mincho.ttf", "/fonts/kelpo-gothic.ttf", "/fonts/kelpo-pmincho.ttf",
                       "/fonts/kelpo-pgothic.ttf");

    gBackend.Open(G.SaveDirectory + ResolvedFileName, kelpo_page_test_clock() != 0);
    FrameCreationHook();
    plat::SetBackend(&gBackend);
    ConstructView();

    gBackend.Run(GameViewHandlers());
    return 0;
}
