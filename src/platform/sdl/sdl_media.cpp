// The game's media commands over one SDL audio stream (see sdl_media.h).
#include "platform/sdl/sdl_media.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"

namespace sdl {
namespace {

namespace media = plat::media;

constexpr int kRate = 44100;
// 512 frames: 11.6 ms at 44.1 kHz, the most an effect waits for the buffer it starts in.
constexpr int kBufferFrames = 512;

int64_t MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool StatFile(const std::string& path, struct stat& st) {
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void AudioCallback(void* userdata, Uint8* stream, int len) {
    static_cast<audio::Mixer*>(userdata)->Render(reinterpret_cast<int16_t*>(stream), len / int(2 * sizeof(int16_t)));
}

// Waits, a few milliseconds at a time, until `done` or until `limitMs` have passed, so that a
// device that stops taking samples cannot hold the game forever.
template <typename Done>
void WaitUntil(Done done, uint64_t limitMs) {
    const Uint64 limit = SDL_GetTicks64() + limitMs;
    while (!done() && SDL_GetTicks64() < limit) SDL_Delay(2);
}

}  // namespace

void SdlMedia::Start(bool mute, const AudioSettings& settings) {
    musicVolume_ = std::clamp(settings.musicVolume, 0, 100);
    effectsVolume_ = std::clamp(settings.effectsVolume, 0, 100);
    if (mute) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "kelpo: no audio device (%s); the game runs silent\n", SDL_GetError());
        return;
    }
    music_ = std::make_unique<audio::MusicSynth>();
    mixer_ = std::make_unique<audio::Mixer>(kRate, music_.get());
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = AudioCallback;
    want.userdata = mixer_.get();
    // No changes allowed: SDL converts to whatever the device wants, and the mix stays ours.
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audioDevice_ == 0) {
        std::fprintf(stderr, "kelpo: no audio device (%s); the game runs silent\n", SDL_GetError());
        mixer_.reset();
        music_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    rate_ = have.freq;
    bufferFrames_ = have.samples;
    mixer_->SetVolumes(musicVolume_, effectsVolume_);
    // Started at once: a paused device plays silence buffers of SDL's own, which the mixer does
    // not count, so the probe's frames would no longer be those of the stream. Until the
    // synthesiser is started below, the mixer renders it as silent.
    SDL_PauseAudioDevice(audioDevice_, 0);
    if (!settings.probe.empty()) {
        probe_ = std::fopen(settings.probe.c_str(), "w");
        if (probe_) {
            std::fprintf(probe_, "rate %d buffer %d\n", rate_, bufferFrames_);
            mixer_->EnableProbe();
        }
    }
    // The game opens its tunes from its data directory, which is the working directory.
    music_->Start(double(rate_),
                  audio::SoundfontCandidates(settings.soundfont, settings.environmentSoundfont.c_str(),
                                             settings.sdlSoundfonts.c_str()),
                  [](const std::string& line) { std::fprintf(stderr, "kelpo: %s\n", line.c_str()); }, false, ".");
    audible_ = true;
}

void SdlMedia::Shutdown() {
    // The tune loader first: it may be loading a tune's presets, and it ends after the one at hand
    // while the rest is closed.
    if (music_) music_->RequestStop();
    book_.Command("close all");
    if (converter_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(conversionsMutex_);
            converterQuits_ = true;
        }
        conversionsReady_.notify_all();
        converter_.join();
        conversions_.clear();
        converterQuits_ = false;
    }
    if (audible_) {
        SDL_CloseAudioDevice(audioDevice_);  // the callback has run for the last time
        FlushProbe();
        music_->Shutdown();
        mixer_.reset();
        music_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audible_ = false;
    }
    if (probe_) std::fclose(probe_);
    probe_ = nullptr;
}

void SdlMedia::SetMusicVolume(int volume) {
    musicVolume_ = std::clamp(volume, 0, 100);
    if (mixer_) mixer_->SetVolumes(musicVolume_, effectsVolume_);
}

void SdlMedia::SetEffectsVolume(int volume) {
    effectsVolume_ = std::clamp(volume, 0, 100);
    if (mixer_) mixer_->SetVolumes(musicVolume_, effectsVolume_);
}

void SdlMedia::WriteProbe(const std::string& line) {
    if (!probe_) return;
    FlushProbe();
    std::fprintf(probe_, "%s\n", line.c_str());
}

void SdlMedia::FlushProbe() {
    if (!probe_ || !mixer_) return;
    for (const std::string& line : mixer_->TakeProbeLines()) std::fprintf(probe_, "%s\n", line.c_str());
    std::fflush(probe_);
}

// The decoded wave of a file: kept from the last open while the file is the same one (same
// inode, size and modification time), decoded again when it has been replaced. The file is read
// and checked here, at the open; its conversion to the mixer's rate (a resampling of about a
// millisecond an effect) is left to the converter thread, because the game opens all its effects
// in its first paint, before its window is made. A play waits for it (Play). Null when the file
// is no sound SDL can read or convert.
const SdlMedia::CachedWave* SdlMedia::LoadWave(const std::string& path) {
    struct stat st {};
    if (!StatFile(path, st)) return nullptr;
    auto cached = waves_.find(path);
    if (cached != waves_.end()) {
        const CachedWave& c = cached->second;
        if (c.device == st.st_dev && c.inode == st.st_ino && c.size == st.st_size &&
            c.modified.tv_sec == st.st_mtim.tv_sec && c.modified.tv_nsec == st.st_mtim.tv_nsec)
            return &c;
    }
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &data, &length)) return nullptr;
    auto cvt = std::make_shared<SDL_AudioCVT>();
    if (SDL_BuildAudioCVT(cvt.get(), wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 1, rate_) < 0) {
        SDL_FreeWAV(data);
        return nullptr;
    }
    auto buffer = std::make_shared<std::vector<Uint8>>(size_t(length) * size_t(cvt->len_mult));
    std::copy(data, data + length, buffer->begin());
    SDL_FreeWAV(data);
    auto wave = std::make_shared<audio::Wave>();
    // A conversion that fails (it only can for want of memory) leaves the effect silent.
    std::shared_future<void> converted = Convert([cvt, buffer, wave, length] {
        cvt->buf = buffer->data();
        cvt->len = int(length);
        if (cvt->needed && SDL_ConvertAudio(cvt.get()) != 0) return;
        const int bytes = cvt->needed ? cvt->len_cvt : int(length);
        wave->samples.resize(size_t(bytes) / sizeof(float));
        std::copy(buffer->data(), buffer->data() + wave->samples.size() * sizeof(float),
                  reinterpret_cast<Uint8*>(wave->samples.data()));
    });
    return &(waves_[path] = CachedWave{st.st_dev, st.st_ino, st.st_size, st.st_mtim, wave, converted});
}

// Queues `job` for the converter thread, which is started with the first.
std::shared_future<void> SdlMedia::Convert(std::function<void()> job) {
    std::packaged_task<void()> task(std::move(job));
    std::shared_future<void> done = task.get_future().share();
    {
        std::lock_guard<std::mutex> lock(conversionsMutex_);
        conversions_.push_back(std::move(task));
    }
    conversionsReady_.notify_one();
    if (!converter_.joinable()) {
        // A job's own failure (for want of memory) is kept in its future and leaves that effect
        // silent; whatever else is thrown here is caught at the thread's top, so that it never
        // ends the game, and the jobs after it still run.
        converter_ = std::thread([this] {
            for (;;) {
                try {
                    std::packaged_task<void()> next;
                    {
                        std::unique_lock<std::mutex> lock(conversionsMutex_);
                        conversionsReady_.wait(lock, [&] { return converterQuits_ || !conversions_.empty(); });
                        if (converterQuits_) return;  // what is left is never played
                        next = std::move(conversions_.front());
                        conversions_.pop_front();
                    }
                    next();
                } catch (...) {
                    std::fputs("kelpo: an effect could not be converted; it is silent\n", stderr);
                }
            }
        });
    }
    return done;
}

int SdlMedia::Open(const std::string& alias, bool sequencer, const std::string& path) {
    if (!audible_) return media::Ok;
    Device d;
    d.sequencer = sequencer;
    if (sequencer) {
        // Read and parsed here, at once: the synthesiser loads what the tune needs on a
        // thread of its own, so the open holds the game up for no more than this.
        std::vector<uint8_t> bytes;
        if (!audio::ReadTuneFile(path, bytes)) return media::BadFile;
        std::optional<audio::MidiTune> tune = audio::ParseMidiFile(bytes);
        if (!tune) return media::BadFile;
        d.tune = std::make_shared<const audio::MidiTune>(std::move(*tune));
        mixer_->OpenTune(d.tune);
        tuneOwner_ = alias;
    } else {
        const CachedWave* loaded = LoadWave(path);
        if (!loaded) return media::BadFile;
        d.wave = loaded->wave;
        d.converted = loaded->converted;
        d.voice = FreeVoice();
        if (d.voice < 0) return media::DeviceError;
    }
    devices_.emplace(alias, d);
    return media::Ok;
}

// The lowest mixer voice no open alias holds, or -1 when all are taken.
int SdlMedia::FreeVoice() const {
    for (int v = 0; v < audio::Mixer::kVoices; ++v) {
        bool taken = false;
        for (const auto& [alias, d] : devices_) taken = taken || d.voice == v;
        if (!taken) return v;
    }
    return -1;
}

// "seek NAME to 0": stops the sound and puts it back at its start. An effect always starts
// from its beginning when played again, so only a position of 0 is meaningful; others do the
// same.
void SdlMedia::Seek(const std::string& alias) {
    auto it = devices_.find(alias);
    if (it == devices_.end()) return;
    const Device& d = it->second;
    if (d.wave) mixer_->StopEffect(d.voice);
    if (d.tune && tuneOwner_ == alias) mixer_->StopTune();
}

void SdlMedia::Play(const std::string& alias, bool wait) {
    auto it = devices_.find(alias);
    if (it == devices_.end()) return;
    Device& d = it->second;
    const uint64_t serial = ++serial_;
    if (d.wave) {
        d.converted.wait();  // at once but for an effect played the moment it was first opened
        if (probe_) WriteProbe("command " + std::to_string(MonotonicNs()) + " " + std::to_string(serial) + " " + alias);
        mixer_->StartEffect(d.voice, d.wave, serial);
        if (wait) {
            const uint64_t ms = uint64_t(d.wave->samples.size()) * 1000 / uint64_t(rate_);
            WaitUntil([&] { return mixer_->FinishedEffect(d.voice) >= serial; }, ms + 2000);
        }
    } else if (d.tune) {
        // A second tune opened under another alias took the synthesiser: this one takes it back.
        if (tuneOwner_ != alias) {
            mixer_->OpenTune(d.tune);
            tuneOwner_ = alias;
        }
        if (probe_) WriteProbe("command " + std::to_string(MonotonicNs()) + " " + std::to_string(serial) + " " + alias);
        // Played once: nothing starts the tune again when it ends.
        mixer_->PlayTune(serial);
        if (wait) {
            const uint64_t ms = uint64_t(d.tune->lengthMicros / 1000);
            WaitUntil([&] { return music_->FinishedPlays() >= serial; }, ms + 2000);
        }
    }
}

void SdlMedia::Close(const std::string& alias) {
    auto it = devices_.find(alias);
    if (it == devices_.end()) return;
    const Device& d = it->second;
    if (d.wave) mixer_->StopEffect(d.voice);
    if (d.tune && tuneOwner_ == alias) {
        mixer_->CloseTune();
        tuneOwner_.clear();
    }
    devices_.erase(it);
}

}  // namespace sdl
