// The one audio stream of the game: the effects and the music mixed in floating point, the
// two volumes applied, and a limiter at the end, so that no combination of sounds reaches full
// scale.
//
// Who calls what: the media layer (sdl_media.cpp) sends the effect and tune commands from the
// game's thread; they are queued and taken up at the start of the next buffer, so the game's
// thread never waits for the audio thread. The audio device's callback calls Render for every
// buffer. Effects are started at the first frame of that buffer: an effect is late by at most
// one buffer after the tick that played it, plus what the device holds.
//
// With a probe asked for (for the tests and the benchmarks, not for players) the stream is
// time-stamped: every buffer's first frame with the monotonic clock when it was made, and every
// effect with the frame it starts at, so that the time from a tick to an effect's first sample
// can be measured in the written audio.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/midi_file.h"
#include "platform/front/volume.h"

namespace audio {

class MusicSynth;

// One decoded wave: mono samples at the stream's rate.
struct Wave {
    std::vector<float> samples;
};

// The amplitude a volume setting of 0 to 100 gives is the front's (front/volume.h), which the
// page's audio graph uses too.
using front::VolumeGain;

// A look-ahead peak limiter: the gain is lowered smoothly before a peak arrives, so the output
// never goes past `ceiling` and nothing below it is touched. Delays the stream by kLookAhead - 1
// frames (about 0.7 ms at 44.1 kHz).
class Limiter {
public:
    static constexpr int kLookAhead = 32;
    Limiter(int rate, float ceiling);
    void Process(float* stereo, int frames);
    float ceiling() const { return ceiling_; }

private:
    float ceiling_;
    float release_;  // how much the gain may rise again per frame
    std::array<float, 2 * kLookAhead> delay_{};
    std::array<float, kLookAhead> need_{};  // the gain each of the last frames needs
    std::array<float, kLookAhead> held_{};  // the envelope over the same frames
    float envelope_ = 1.0f;
    int at_ = 0;
    // Frames in a row whose need and envelope were both 1: from kLookAhead on, the gain is 1
    // without looking at the window.
    int settled_ = 0;
};

class Mixer {
public:
    static constexpr int kVoices = 64;

    Mixer(int rate, MusicSynth* music);

    // ---- Game thread ----
    void StartEffect(int voice, std::shared_ptr<const Wave> wave, uint64_t serial);
    void StopEffect(int voice);
    void OpenTune(std::shared_ptr<const MidiTune> tune);
    void PlayTune(uint64_t serial);
    void StopTune();
    void CloseTune();
    void SetVolumes(int music, int effects);  // 0 .. 100 each, applied from the next buffer
    // The serial of the last play of `voice` that has been mixed to its end, or stopped.
    uint64_t FinishedEffect(int voice) const { return finished_[size_t(voice)].load(); }

    // Probe records since the last call, one line each (see the header comment).
    void EnableProbe() { probe_.store(true); }
    std::vector<std::string> TakeProbeLines();

    // ---- Audio thread ----
    // Fills `frames` stereo frames of signed 16-bit samples.
    void Render(int16_t* out, int frames);
    // The same in floating point, before the conversion: for tests and offline rendering.
    void RenderFloat(float* out, int frames);

    int rate() const { return rate_; }
    int64_t FramesMade() const { return framesMade_.load(); }

private:
    enum class Kind { StartEffect, StopEffect, OpenTune, PlayTune, StopTune, CloseTune };
    struct Command {
        Kind kind;
        int voice = -1;
        uint64_t serial = 0;
        std::shared_ptr<const Wave> wave;
        std::shared_ptr<const MidiTune> tune;
    };
    struct Voice {
        std::shared_ptr<const Wave> wave;
        size_t position = 0;
        uint64_t serial = 0;
    };
    void Push(Command c);
    void Apply(Command& c, int64_t frame);
    void Probe(std::string line);

    int rate_;
    MusicSynth* music_;
    Limiter limiter_;

    std::mutex queueMutex_;
    std::vector<Command> pending_;  // filled by the game's thread
    std::vector<Command> working_;  // taken by the audio thread, emptied, handed back

    std::array<Voice, kVoices> voices_{};
    std::array<std::atomic<uint64_t>, kVoices> finished_{};
    std::atomic<int> musicVolume_{100};
    std::atomic<int> effectsVolume_{100};
    float musicGain_ = 1.0f, effectsGain_ = 1.0f;  // audio thread: the gains of the last buffer
    std::vector<float> mix_;
    std::atomic<int64_t> framesMade_{0};

    std::atomic<bool> probe_{false};
    std::mutex probeMutex_;
    std::vector<std::string> probeLines_;
};

}  // namespace audio
