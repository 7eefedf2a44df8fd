// The mix of effects and music (see audio_mix.h).
#include "platform/audio/audio_mix.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/audio/music_synth.h"

namespace audio {
namespace {

constexpr float kCeiling = 0.891f;          // -1 dBFS: the limiter's ceiling
constexpr double kReleaseSeconds = 0.2;     // the limiter's gain climbs back to 1 in this time

int64_t MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// ---- Limiter ------------------------------------------------------------------------------------

Limiter::Limiter(int rate, float ceiling) : ceiling_(ceiling), release_(float(1.0 / (kReleaseSeconds * rate))) {
    need_.fill(1.0f);
    held_.fill(1.0f);
}

// Each frame's needed gain is the ceiling over its peak (1 when below). The envelope is the least
// need over the look-ahead window, allowed to rise only slowly, and the gain applied to a frame
// leaving the delay line is the envelope's mean over the window: every envelope value in that
// mean was at most the need of the frame leaving, so the frame ends at or under the ceiling.
void Limiter::Process(float* stereo, int frames) {
    for (int i = 0; i < frames; ++i) {
        float* s = stereo + 2 * i;
        const float peak = std::max(std::fabs(s[0]), std::fabs(s[1]));
        const float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        need_[size_t(at_)] = need;
        float gain = 1.0f;
        if (need == 1.0f && settled_ >= kLookAhead) {
            // The whole window needs no lowering and the envelope is at 1: the loops below would
            // give exactly 1. The music sits far below the ceiling, so this is nearly every frame.
            held_[size_t(at_)] = 1.0f;
            ++settled_;
        } else {
            float least = 1.0f;
            for (float n : need_) least = std::min(least, n);
            envelope_ = std::min(least, envelope_ + release_);
            held_[size_t(at_)] = envelope_;
            float sum = 0.0f;
            for (float h : held_) sum += h;
            gain = sum / float(kLookAhead);
            settled_ = need == 1.0f && envelope_ == 1.0f ? settled_ + 1 : 0;
        }

        delay_[size_t(2 * at_)] = s[0];
        delay_[size_t(2 * at_ + 1)] = s[1];
        at_ = (at_ + 1) % kLookAhead;
        // The oldest frame of the window leaves now (rounding may not push it past the ceiling).
        s[0] = std::clamp(delay_[size_t(2 * at_)] * gain, -ceiling_, ceiling_);
        s[1] = std::clamp(delay_[size_t(2 * at_ + 1)] * gain, -ceiling_, ceiling_);
    }
}

// ---- Mixer ----------------------------------------------------------------------------------------

Mixer::Mixer(int rate, MusicSynth* music) : rate_(rate), music_(music), limiter_(rate, kCeiling) {
    pending_.reserve(64);
    working_.reserve(64);
}

void Mixer::Push(Command c) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    pending_.push_back(std::move(c));
}

void Mixer::StartEffect(int voice, std::shared_ptr<const Wave> wave, uint64_t serial) {
    Push({Kind::StartEffect, voice, serial, std::move(wave), nullptr});
}
void Mixer::StopEffect(int voice) { Push({Kind::StopEffect, voice, 0, nullptr, nullptr}); }
void Mixer::OpenTune(std::shared_ptr<const MidiTune> tune) { Push({Kind::OpenTune, -1, 0, nullptr, std::move(tune)}); }
void Mixer::PlayTune(uint64_t serial) { Push({Kind::PlayTune, -1, serial, nullptr, nullptr}); }
void Mixer::StopTune() { Push({Kind::StopTune, -1, 0, nullptr, nullptr}); }
void Mixer::CloseTune() { Push({Kind::CloseTune, -1, 0, nullptr, nullptr}); }

void Mixer::SetVolumes(int music, int effects) {
    musicVolume_.store(std::clamp(music, 0, 100));
    effectsVolume_.store(std::clamp(effects, 0, 100));
}

void Mixer::Probe(std::string line) {
    std::lock_guard<std::mutex> lock(probeMutex_);
    probeLines_.push_back(std::move(line));
}

std::vector<std::string> Mixer::TakeProbeLines() {
    std::lock_guard<std::mutex> lock(probeMutex_);
    std::vector<std::string> out;
    out.swap(probeLines_);
    return out;
}

void Mixer::Apply(Command& c, int64_t frame) {
    switch (c.kind) {
    case Kind::StartEffect: {
        Voice& v = voices_[size_t(c.voice)];
        if (v.wave) finished_[size_t(c.voice)].store(v.serial);  // cut off by its own next play
        v.wave = std::move(c.wave);
        v.position = 0;
        v.serial = c.serial;
        if (probe_.load() && v.wave)
            Probe("effect " + std::to_string(c.serial) + " " + std::to_string(frame) + " " +
                  std::to_string(v.wave->samples.size()));
        break;
    }
    case Kind::StopEffect: {
        Voice& v = voices_[size_t(c.voice)];
        if (v.wave) finished_[size_t(c.voice)].store(v.serial);
        v.wave.reset();
        break;
    }
    case Kind::OpenTune:
        if (music_) music_->Open(std::move(c.tune));
        break;
    case Kind::PlayTune:
        if (music_) music_->Play(c.serial);
        if (probe_.load()) Probe("music-play " + std::to_string(frame));
        break;
    case Kind::StopTune:
        if (music_) music_->Stop();
        if (probe_.load()) Probe("music-stop " + std::to_string(frame));
        break;
    case Kind::CloseTune:
        if (music_) music_->Close();
        if (probe_.load()) Probe("music-stop " + std::to_string(frame));
        break;
    }
}

void Mixer::RenderFloat(float* out, int frames) {
    const int64_t first = framesMade_.load();
    if (probe_.load()) Probe("buffer " + std::to_string(first) + " " + std::to_string(MonotonicNs()));
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        working_.swap(pending_);
    }
    for (Command& c : working_) Apply(c, first);
    working_.clear();  // frees the last references to what was stopped; keeps the capacity

    std::fill(out, out + 2 * frames, 0.0f);
    // The gains move from the last buffer's to this one's across the buffer, without a step.
    const float musicTo = VolumeGain(musicVolume_.load());
    const float effectsTo = VolumeGain(effectsVolume_.load());
    if (music_) {
        music_->Render(out, frames, 1.0f);
        if (musicTo != musicGain_) {
            for (int i = 0; i < frames; ++i) {
                const float g = musicGain_ + (musicTo - musicGain_) * float(i) / float(frames);
                out[2 * i] *= g;
                out[2 * i + 1] *= g;
            }
        } else if (musicTo != 1.0f) {
            // A steady volume: the ramp above would give this gain at every frame.
            for (int i = 0; i < 2 * frames; ++i) out[i] *= musicTo;
        }
    }
    musicGain_ = musicTo;
    for (int vi = 0; vi < kVoices; ++vi) {
        Voice& v = voices_[size_t(vi)];
        if (!v.wave) continue;
        const std::vector<float>& s = v.wave->samples;
        const int n = int(std::min<size_t>(size_t(frames), s.size() - std::min(v.position, s.size())));
        for (int i = 0; i < n; ++i) {
            const float g = effectsGain_ + (effectsTo - effectsGain_) * float(i) / float(frames);
            const float x = s[v.position + size_t(i)] * g;
            out[2 * i] += x;
            out[2 * i + 1] += x;
        }
        v.position += size_t(n);
        if (v.position >= s.size()) {
            finished_[size_t(vi)].store(v.serial);
            v.wave.reset();
        }
    }
    effectsGain_ = effectsTo;
    limiter_.Process(out, frames);
    framesMade_.store(first + frames);
}

void Mixer::Render(int16_t* out, int frames) {
    if (mix_.size() < size_t(2 * frames)) mix_.resize(size_t(2 * frames));
    RenderFloat(mix_.data(), frames);
    // Rounded to nearest in the processor's own mode (one instruction, where std::lround is a
    // library call); the limiter keeps every sample inside the range.
    for (int i = 0; i < 2 * frames; ++i) out[i] = int16_t(std::lrintf(mix_[size_t(i)] * 32767.0f));
}

}  // namespace audio
