// Sound effects and music over media command strings (see sound.h).
#include "media/sound.h"

#include <string>

#include "media/data_files.h"
#include "platform/platform.h"
#include "shell/game_state.h"

namespace {

// The staysOpen flag decides who opens the file. True entries are opened by OpenStayingEffects and
// afterwards only rewound and played under their alias; false entries are opened by PlayEffect
// each time they are played.
struct Effect {
    char file[DataFileNameSize];  // writable: ResolveDataFileName upper-cases it in place
    const char* alias;
    bool staysOpen;
};

// The position here is the index PlayEffect takes: index 4 with "P" reaches Zan and sends "seek
// Zan to 0", then "play Zan". Reordering entries changes what every caller plays.
Effect Effects[EffectCount] = {
    {"Jyu.wav", "Jyu", false},         {"Pon.wav", "Pon", true},         {"Kan.wav", "Kan", false},
    {"GaraGara.wav", "GaraGara", false}, {"Zan.wav", "Zan", true},       {"Doon.wav", "Doon", true},
    {"Tyarin.wav", "Tyarin", true},    {"Bi.wav", "Bi", true},           {"Pan.wav", "Pan", true},
    {"Pyun.wav", "Pyun", true},        {"Wah.wav", "Wah", false},        {"Byon.wav", "Byon", false},
    {"Duon.wav", "Duon", true},        {"Boooh.wav", "Boooh", false},    {"Zuru.wav", "Zuru", true},
    {"GokiStar.wav", "GokiStar", true}, {"GokiEnd.wav", "GokiEnd", true}, {"Splay.wav", "Splay", true},
    {"Bell.wav", "Bell", false},
};

char Tunes[TuneCount][DataFileNameSize] = {"Kelpo1.mid", "Kelpo2.mid", "Kelpo3.mid", "Kelpo4.mid",
                                           "Kelpo5.mid", "Kelpo6.mid", "Kelpo7.mid", "Kelpo8.mid"};

// A file's place in a command: the data directory followed by the resolved name.
std::string MediaPath(char* file) {
    // The resolved name comes back through the shared ResolvedFileName, so it is read at once,
    // before another lookup can replace it.
    ResolveDataFileName(file);
    return G.DataDirectory + ResolvedFileName;
}

// Opens the effects that stay open. The retry rule calls it too; `retry` is false there so that
// a missing effect file cannot make the retries go on without end.
void OpenStayingEffects(bool retry) {
    SetBusyCursor(true);
    for (Effect& e : Effects) {
        if (!e.staysOpen) continue;
        const std::string path = MediaPath(e.file);
        const std::string command = "open waveaudio!" + path + " alias " + e.alias;
        if (retry) {
            SendMediaCommand(command);
        } else {
            plat::MediaCommand(command);
        }
    }
    SetBusyCursor(false);
}

}  // namespace

void SetBusyCursor(bool on) { plat::SetWaitCursor(on); }

void SendMediaCommand(std::string_view command) {
    // Success and every code but 275 end here, so callers never learn the outcome.
    if (plat::MediaCommand(command) != 275) return;
    // This closes the music and Comm as well, and only the staying effects are opened again below.
    // The second try's result is dropped, so there is no third.
    plat::MediaCommand("close all");
    OpenStayingEffects(false);
    plat::MediaCommand(command);
}

void OpenEffects() { OpenStayingEffects(true); }

void PlayEffect(int index, const char* mode) {
    // The rewinding comes before the argument check, so even a call with index -1 or a null mode
    // rewinds every staying effect.
    for (const Effect& e : Effects) {
        if (e.staysOpen) SendMediaCommand(std::string("seek ") + e.alias + " to 0");
    }
    if (index < 0 || index >= EffectCount || mode == nullptr) return;
    Effect& e = Effects[index];
    const std::string m = mode;
    if (e.staysOpen) {
        if (m == "P") {
            SendMediaCommand(std::string("seek ") + e.alias + " to 0");
            SendMediaCommand(std::string("play ") + e.alias);
        } else if (m == "W") {
            SetBusyCursor(true);
            SendMediaCommand(std::string("seek ") + e.alias + " to 0");
            SendMediaCommand(std::string("play ") + e.alias + " wait");
            SetBusyCursor(false);
        }
        return;
    }
    if (m == "P") {
        SetBusyCursor(true);
        // All the effects that do not stay open share the alias Comm here. It is left open because
        // "play" returns at once, so the next such effect closes it first and cuts off whatever it
        // was still playing.
        SendMediaCommand("close Comm ");
        SendMediaCommand("open waveaudio!" + MediaPath(e.file) + " alias Comm");
        SendMediaCommand("play Comm");
        SetBusyCursor(false);
    } else if (m == "W") {
        SetBusyCursor(true);
        // The effect's own alias is used here, leaving Comm alone. With "wait" the play command
        // returns at the end of the sound, so the close that follows cuts nothing off.
        SendMediaCommand("open waveaudio!" + MediaPath(e.file) + " alias " + e.alias);
        SendMediaCommand(std::string("play ") + e.alias + " wait");
        SendMediaCommand(std::string("close ") + e.alias + " ");
        SetBusyCursor(false);
    }
}

void PlayMusic(int index, const char* command) {
    if (command == nullptr) return;
    // Only the first character counts; an empty string gives the terminating zero and does
    // nothing.
    switch (command[0]) {
    case 'O':
        SetBusyCursor(true);
        // Closing first frees the alias for the new tune. An index outside 0 to 7 therefore just
        // leaves no tune open.
        SendMediaCommand("close BgmMidi");
        if (index >= 0 && index < TuneCount) {
            SendMediaCommand("open sequencer!" + MediaPath(Tunes[index]) + " alias BgmMidi");
        }
        SetBusyCursor(false);
        break;
    case 'P':
        SendMediaCommand("seek BgmMidi to 0");
        SendMediaCommand("play BgmMidi");
        break;
    case 'S':
        SendMediaCommand("seek BgmMidi to 0");
        break;
    case 'C':
        SendMediaCommand("close BgmMidi");
        break;
    default:
        break;
    }
}
