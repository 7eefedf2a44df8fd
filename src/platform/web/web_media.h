// The game's media commands in the browser: effects as decoded waves played through the page's
// audio graph, and each tune as the recording of it that the web build made with the desktop's
// synthesiser and soundfont (scripts/web renders every tune of the data directory into
// music/NAME.ogg beside the page).
//
// Who calls what: WebBackend::MediaCommand hands every command the game sends to Command(). The
// page's script (web/page.js) owns the audio graph: this layer only tells it which wave or tune
// to start and stop, through the functions declared in web_media.cpp.
//
// The books are kept as the desktop's player keeps them (sdl/sdl_media.cpp): an open looks for
// its file (275 when it is not there), aliases are opened and closed, a second open of an alias
// fails, so the game sees the same results in the page as on the desktop, with sound or without.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/media_command.h"

namespace web {

class WebMedia {
public:
    // Called once before the first paint, with the sample rate of the page's audio graph.
    void Start(int sampleRate);
    int Command(std::string_view command);

private:
    struct Device {
        bool sequencer = false;
        int wave = -1;       // waveaudio: the page's buffer of the decoded wave
        int voice = -1;      // waveaudio: the page's voice of this alias (one sound at a time)
        double seconds = 0;  // waveaudio: its length
        std::string tune;    // sequencer: the recording's address, relative to the page
    };

    int Open(const plat::MediaCommandParts& p);
    int Play(Device& d, bool wait);
    void Stop(Device& d);
    int LoadWave(const std::string& path, double& seconds);

    std::map<std::string, Device> devices_;  // by lower-cased alias
    std::map<std::string, std::pair<int, double>> waves_;  // a file's path -> its buffer, length
    int rate_ = 48000;
    int nextWave_ = 0;
    int nextVoice_ = 0;
};

}  // namespace web
