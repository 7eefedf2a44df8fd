// The ending (see ending.h). It cannot be skipped: input stays off and the busy cursor on for
// the whole ending.
#include "screens/ending.h"

#include "media/data_files.h"
#include "media/pictures.h"
#include "media/sound.h"
#include "screens/scroll_text.h"
#include "shell/game_state.h"
#include "shell/scene.h"

int32_t EndingCounter = 0;

namespace {

struct EndingChoice {
    const char* file;
    int lines;  // lines shown
    bool good;
};

// Chosen afresh on every tick; neither the score nor the target changes during the ending.
EndingChoice ChooseEnding() {
    if (G.Score >= G.DailyTarget) return {"Ending1.txt", 225, true};
    return {"Ending2.txt", 72, false};
}

}  // namespace

void StartEnding() {
    SetBusyCursor(true);
    G.InputEnabled = 0;
    ClearPhaseFlags();
    EndingCounter = 0;
    SetScene(EndingScreen);
    PlayMusic(7, "O");
    PlayMusic(7, "P");
}

void EndingTick() {
    const EndingChoice e = ChooseEnding();
    const int c = EndingCounter;
    if (c < 25 * e.lines) {
        if (c == 0) {
            ReadTextLines(e.file, TextLineSize);
            ClearTextLayers();
            LoadSheet(WhiteSheet, 8);
        }
        // The good ending changes its picture when line 112 enters (half of its 225 lines).
        const int frame = e.good ? ((c / 25) / 112 < 1 ? 0 : 1) : 2;
        ScrollTextFrame(c, 288 * frame);
        if (c == 25 * e.lines - 1) WriteBackTextLayers();  // as the story's last scroll does
    } else if (c >= 25 * e.lines + 60) {
        SetBusyCursor(false);
        G.InputEnabled = 1;
        GoToTitle(1);
    }
    EndingCounter += 1;
}
