// The game's media commands carried out over SDL2_mixer.
//
// Every wave file opened under an alias ("waveaudio") becomes a Mix_Chunk with a mixer channel of
// its own, so rewinding one alias never cuts off another. The one MIDI tune ("sequencer") is
// Mix_Music, played through FluidSynth and the system's General MIDI soundfont.
//
// Who calls what: SdlBackend::MediaCommand hands every command the game sends to Command();
// SdlBackend opens the player before the first paint (Start) and ends it in ExitProcess
// (Shutdown).
//
// Without an audio device the player is silent but keeps its books: an open still looks for its
// file (275 when it is not there), aliases are still opened and closed, so the game sees the same
// results as with sound and its retry rule behaves the same.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/media_command.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace sdl {

class SdlMedia {
public:
    // Opens the audio device. With `mute`, or when there is no device, the player stays silent;
    // a missing device is reported once on standard error, a muted start says nothing.
    void Start(bool mute);

    // Carries out one command string; returns 0 or the failure code (see media_command.h).
    // "play ... wait" returns only when the sound has ended; the caller stands still meanwhile.
    int Command(std::string_view command);

    // Closes every device, then the audio device itself. Called once, at the end of the process.
    void Shutdown();

    bool Audible() const { return audible_; }

private:
    struct Device {
        bool sequencer = false;
        Mix_Chunk* chunk = nullptr;   // waveaudio, when there is sound
        Mix_Music* music = nullptr;   // sequencer, when there is sound
        int channel = -1;             // waveaudio: the mixer channel of this alias
    };

    int Open(const plat::MediaCommandParts& p);
    int Seek(Device& d);
    int Play(Device& d, bool wait);
    void Close(Device& d);
    void CloseAll();
    int FreeChannel();
    void WaitForChunk(const Device& d);
    void WaitForMusic(const Device& d);

    std::map<std::string, Device> devices_;  // by lower-cased alias
    bool audible_ = false;
    int channels_ = 0;
    Mix_Music* playingMusic_ = nullptr;  // the tune Mix_PlayMusic last started
};

}  // namespace sdl
