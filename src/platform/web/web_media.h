// The game's media commands in the browser: effects as decoded waves played through the page's
// audio graph, and each tune as the recording of it that the web build made with the desktop's
// synthesiser and soundfont (scripts/web renders every tune of the data directory into
// music/NAME.ogg beside the page).
//
// Who calls what: WebBackend::MediaCommand hands every command the game sends to Command(). The
// page's script (web/page.js) owns the audio graph: this layer only tells it which wave or tune
// to start and stop, through the functions declared in web_media.cpp.
//
// The books are the media book's (platform/media_book.h), as on the desktop and in the
// simulator: it decides every answer, so the game sees the same results in the page as on the
// desktop, and calls this player only to make the sound.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/media_book.h"

namespace web {

class WebMedia : private plat::MediaDevice {
public:
    // `firstId`: the number of its first wave and voice in the page's audio graph (the game's
    // player starts at 0).
    explicit WebMedia(int firstId = 0) : nextWave_(firstId), nextVoice_(firstId) {}

    // Called once before the first paint, with the sample rate of the page's audio graph.
    void Start(int sampleRate);
    int Command(std::string_view command) { return book_.Command(command); }

private:
    struct Device {
        bool sequencer = false;
        int wave = -1;       // waveaudio: the page's buffer of the decoded wave
        int voice = -1;      // waveaudio: the page's voice of this alias (one sound at a time)
        double seconds = 0;  // waveaudio: its length
        std::string tune;    // sequencer: the recording's address, relative to the page
    };

    // The sound of the book's commands (plat::MediaDevice).
    int Open(const std::string& alias, bool sequencer, const std::string& file) override;
    void Seek(const std::string& alias) override;
    void Play(const std::string& alias, bool wait) override;
    void Close(const std::string& alias) override;
    void Stop(const Device& d);
    int LoadWave(const std::string& path, double& seconds);

    plat::MediaBook book_{*this};
    std::map<std::string, Device> devices_;  // the open aliases' sounds
    std::map<std::string, std::pair<int, double>> waves_;  // a file's path -> its buffer, length
    int rate_ = 48000;
    int nextWave_;
    int nextVoice_;
};

}  // namespace web
