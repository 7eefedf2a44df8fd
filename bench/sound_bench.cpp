// The sound's measurements: the loudness of every tune and effect as the game mixes them, what
// the music costs the processor, and how long the game's thread is held at a tune's open and at
// an effect's play, beside the same through SDL_mixer's MIDI decoder and wave loading (what the
// game used before), measured in the same run.
//
// Who calls it: kelpo_bench --sound SOUNDFONT (scripts/bench), which prints the table rows.
#include <SDL.h>
#include <SDL_mixer.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <cstring>
#include <optional>
#include <thread>

#include "bench.h"
#include "platform/audio/audio_mix.h"
#include "platform/audio/midi_file.h"
#include "platform/audio/music_synth.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_media.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFrames = 512;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Db(double power) { return power > 1e-14 ? 10.0 * std::log10(power) : -140.0; }

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const char* const kTunes[] = {"Kelpo1.mid", "Kelpo2.mid", "Kelpo3.mid", "Kelpo4.mid",
                              "Kelpo5.mid", "Kelpo6.mid", "Kelpo7.mid", "Kelpo8.mid"};
const char* const kEffects[] = {"Jyu.wav",    "Pon.wav",      "Kan.wav",  "GaraGara.wav", "Zan.wav",
                                "Doon.wav",   "Tyarin.wav",   "Bi.wav",   "Pan.wav",      "Pyun.wav",
                                "Wah.wav",    "Byon.wav",     "Duon.wav", "Boooh.wav",    "Zuru.wav",
                                "GokiStar.wav", "GokiEnd.wav", "Splay.wav", "Bell.wav"};

}  // namespace

// Each tune rendered whole through the game's own mixer (music volume 100, no effects), with
// its loudness over its length, its peak after the limiter, and the processor time the
// synthesiser took for it.
SoundFigures MeasureSound(const std::string& dataDir, const std::string& soundfont) {
    SoundFigures f;
    audio::MusicSynth synth;
    std::string why;
    // As the game loads it: cut down to the presets of the data directory's tunes.
    synth.Start(kRate, {{soundfont, "--soundfont"}}, [&](const std::string& line) { why = line; }, true, dataDir);
    if (!synth.SoundfontLoaded()) {
        f.error = why;
        return f;
    }
    audio::Mixer mixer(kRate, &synth);
    std::vector<float> buffer(2 * kFrames);
    double cpu = 0, audio = 0;
    for (const char* name : kTunes) {
        std::optional<audio::MidiTune> tune = audio::ParseMidiFile(ReadAll(dataDir + "/" + name));
        TuneLevel level;
        level.file = name;
        if (!tune) {
            f.tunes.push_back(level);
            continue;
        }
        mixer.OpenTune(std::make_shared<const audio::MidiTune>(std::move(*tune)));
        mixer.RenderFloat(buffer.data(), kFrames);  // takes the open to the synthesiser
        synth.WaitUntilPrepared();
        const uint64_t serial = f.tunes.size() + 1;
        mixer.PlayTune(serial);
        double sum = 0, peak = 0;
        int64_t frames = 0;
        const double before = ThreadCpuSeconds();
        while (synth.FinishedPlays() < serial) {
            mixer.RenderFloat(buffer.data(), kFrames);
            f.mostVoices = std::max(f.mostVoices, synth.ActiveVoices());
            for (float s : buffer) {
                sum += double(s) * double(s);
                peak = std::max(peak, double(std::fabs(s)));
            }
            frames += kFrames;
        }
        cpu += ThreadCpuSeconds() - before;
        audio += double(frames) / kRate;
        level.seconds = double(frames) / kRate;
        level.rmsDb = Db(sum / double(2 * std::max<int64_t>(frames, 1)));
        level.peakDb = Db(peak * peak);
        f.tunes.push_back(level);
        mixer.CloseTune();
        for (int i = 0; i < kRate / kFrames; ++i) mixer.RenderFloat(buffer.data(), kFrames);  // the fade
    }
    f.musicCpuPercent = audio > 0 ? 100.0 * cpu / audio : 0;
    synth.Shutdown();

    // The effects: their loudness over their first quarter of a second, where they must stand
    // out, and their peak, as the files hold them (the mixer plays them at volume 100 as they are).
    for (const char* name : kEffects) {
        SDL_AudioSpec wav{};
        Uint8* data = nullptr;
        Uint32 length = 0;
        EffectLevel e;
        e.file = name;
        if (SDL_LoadWAV((dataDir + "/" + name).c_str(), &wav, &data, &length)) {
            const int16_t* s = reinterpret_cast<const int16_t*>(data);
            const size_t n = length / 2, loud = std::min<size_t>(n, size_t(wav.freq / 4));
            double sum = 0, peak = 0;
            for (size_t i = 0; i < n; ++i) {
                const double x = s[i] / 32768.0;
                if (i < loud) sum += x * x;
                peak = std::max(peak, std::fabs(x));
            }
            e.rmsDb = Db(sum / double(std::max<size_t>(loud, 1)));
            e.peakDb = Db(peak * peak);
            SDL_FreeWAV(data);
        }
        f.effects.push_back(e);
    }
    return f;
}

// The game's thread at the media commands, with SDL's dummy audio device: the longest "open
// sequencer!" and "play" of the eight tunes, and an effect's second open and play, against
// SDL_mixer's Mix_LoadMUS of the same tunes and Mix_LoadWAV of the same effect.
StallFigures MeasureStalls(const std::string& dataDir, const std::string& soundfont) {
    StallFigures f;
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        sdl::SdlMedia media;
        sdl::AudioSettings settings;
        settings.soundfont = soundfont;
        media.Start(false, settings);
        if (!media.Audible()) {
            f.error = "no audio device";
            return f;
        }
        std::this_thread::sleep_for(std::chrono::seconds(3));  // the soundfont loads meanwhile
        for (int round = 0; round < 3; ++round) {
            for (const char* name : kTunes) {
                const std::string open = "open sequencer!" + dataDir + "/" + name + " alias BgmMidi";
                double t0 = NowMs();
                media.Command("close BgmMidi");
                media.Command(open);
                double t1 = NowMs();
                media.Command("seek BgmMidi to 0");
                media.Command("play BgmMidi");
                double t2 = NowMs();
                f.tuneOpenMs = std::max(f.tuneOpenMs, t1 - t0);
                f.tunePlayMs = std::max(f.tunePlayMs, t2 - t1);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            // An effect that does not stay open, the way the game plays one ("P"): after its
            // first open the wave is kept, and the open is a look at the file.
            for (int i = 0; i < 10; ++i) {
                const double t0 = NowMs();
                media.Command("close Comm ");
                media.Command("open waveaudio!" + dataDir + "/GARAGARA.WAV alias Comm");
                media.Command("play Comm");
                const double ms = NowMs() - t0;
                if (round > 0 || i > 0) f.effectPlayMs = std::max(f.effectPlayMs, ms);
            }
        }
        media.Shutdown();
    }
    // The same through SDL_mixer, as the game did it before.
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
        Mix_SetSoundFonts(soundfont.c_str());
        Mix_Init(MIX_INIT_MID);
        for (int round = 0; round < 3; ++round) {
            for (const char* name : kTunes) {
                const double t0 = NowMs();
                Mix_Music* m = Mix_LoadMUS((dataDir + "/" + name).c_str());
                const double t1 = NowMs();
                if (m) {
                    Mix_PlayMusic(m, 0);
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    Mix_HaltMusic();
                    Mix_FreeMusic(m);
                }
                f.mixerTuneOpenMs = std::max(f.mixerTuneOpenMs, t1 - t0);
            }
            for (int i = 0; i < 10; ++i) {
                const double t0 = NowMs();
                // The directory search the old open made, then the decode.
                Mix_Chunk* c = Mix_LoadWAV(plat::FindFileCaseless(dataDir + "/GARAGARA.WAV").c_str());
                f.mixerEffectPlayMs = std::max(f.mixerEffectPlayMs, NowMs() - t0);
                if (c) Mix_FreeChunk(c);
            }
        }
        Mix_CloseAudio();
        Mix_Quit();
    }
    f.ok = true;
    return f;
}

// Reads what the real game wrote through SDL's disk audio driver (raw signed 16-bit stereo) and
// its KELPO_AUDIO_PROBE time stamps (audio_mix.h), and prints one line for every tune play:
//
//   tune SERIAL MS FRAMES [effect]
//
// MS is the time from the game's "play" to the first sample of the tune over -60 dBFS (the
// buffer it is in was made at a known moment, and the sample lies so many frames into it),
// FRAMES the frames from the buffer that took the play up to that sample, "-" for both when the
// tune was stopped first or never sounded. Frames where an effect sounds are passed over, and
// "effect" says there were some before the onset (the tune may have begun under the effect). Who calls it: scripts/bench, on a recording of the game going through
// its title, story and shop, of this build and of the baseline's.
int TuneOnsetsMain(const std::string& rawPath, const std::string& probePath) {
    std::ifstream raw(rawPath, std::ios::binary);
    std::ifstream probe(probePath);
    if (!raw || !probe) {
        std::fprintf(stderr, "kelpo_bench: cannot read %s or %s\n", rawPath.c_str(), probePath.c_str());
        return 2;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    int rate = 44100;
    struct Play {
        uint64_t serial = 0;
        int64_t commandNs = 0;
        int64_t frame = -1;
        int64_t until = -1;
    };
    std::vector<Play> plays;
    std::vector<std::pair<int64_t, int64_t>> buffers;  // first frame, made at (ns)
    std::vector<std::pair<int64_t, int64_t>> effectSpans;  // from its first frame to a little past its last
    size_t taken = 0;  // "music-play" lines matched to the tune commands so far
    std::string line;
    while (std::getline(probe, line)) {
        std::istringstream in(line);
        std::string what;
        in >> what;
        if (what == "rate") {
            in >> rate;
        } else if (what == "buffer") {
            int64_t frame = 0, ns = 0;
            in >> frame >> ns;
            buffers.push_back({frame, ns});
        } else if (what == "command") {
            Play p;
            std::string alias;
            in >> p.commandNs >> p.serial >> alias;
            if (alias == "bgmmidi") plays.push_back(p);
        } else if (what == "effect") {
            uint64_t serial = 0;
            int64_t frame = 0, length = 0;
            in >> serial >> frame >> length;
            effectSpans.push_back({frame, frame + length + rate / 50});
        } else if (what == "music-play" || what == "music-stop") {
            int64_t frame = 0;
            in >> frame;
            if (what == "music-play" && taken < plays.size()) plays[taken++].frame = frame;
            else if (what == "music-stop" && taken > 0 && plays[taken - 1].until < 0) plays[taken - 1].until = frame;
        }
    }
    const int64_t frames = int64_t(samples.size() / 2);
    for (const Play& p : plays) {
        if (p.frame < 0) continue;
        const int64_t until = p.until < 0 ? frames : std::min(p.until, frames);
        // Frames where an effect sounds are passed over: what is heard there need not be the tune.
        auto underEffect = [&](int64_t f) {
            return std::any_of(effectSpans.begin(), effectSpans.end(),
                               [&](const auto& e) { return e.first <= f && f < e.second; });
        };
        int64_t onset = -1;
        bool effect = false;
        for (int64_t f = p.frame; f < until && onset < 0; ++f) {
            if (underEffect(f)) {
                effect = true;
                continue;
            }
            if (std::abs(int(samples[size_t(2 * f)])) >= 33 || std::abs(int(samples[size_t(2 * f + 1)])) >= 33) onset = f;
        }
        if (onset < 0) {
            std::printf("tune %llu - -\n", (unsigned long long)p.serial);
            continue;
        }
        int64_t madeNs = 0, first = 0;
        for (const auto& [f, ns] : buffers)
            if (f <= onset) first = f, madeNs = ns;
        const double ms = double(madeNs - p.commandNs) / 1e6 + 1000.0 * double(onset - first) / rate;
        std::printf("tune %llu %.1f %lld%s\n", (unsigned long long)p.serial, ms, (long long)(onset - p.frame),
                    effect ? " effect" : "");
    }
    return 0;
}

namespace {

// FNV-1a over the bytes of the samples: two renders with the same digest are the same.
uint64_t Digest(const std::vector<float>& v) {
    uint64_t h = 1469598103934665603ull;
    const auto* b = reinterpret_cast<const unsigned char*>(v.data());
    for (size_t i = 0; i < v.size() * sizeof(float); ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

struct Loudness {
    double rmsDb = -140, peakDb = -140;
};

Loudness LoudnessOf(const std::vector<float>& v) {
    double sum = 0, peak = 0;
    for (float s : v) {
        sum += double(s) * double(s);
        peak = std::max(peak, double(std::fabs(s)));
    }
    return {Db(sum / double(std::max<size_t>(v.size(), 1))), Db(peak * peak)};
}

std::vector<float> ReadFloats(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadAll(path);
    std::vector<float> v(bytes.size() / sizeof(float));
    std::memcpy(v.data(), bytes.data(), v.size() * sizeof(float));
    return v;
}

// Stereo `in` at `from` Hz to `to` Hz (to > from), through a windowed-sinc filter of 2 x kHalf taps
// a phase (a Kaiser window, the pass band to 0.95 of the input's Nyquist): how well the music
// would do synthesised below the stream's rate. Offline, for the measurement only.
std::vector<float> Resampled(const std::vector<float>& in, int from, int to) {
    constexpr int kHalf = 24;
    const int g = std::gcd(from, to), up = to / g, down = from / g;  // output n at input n*down/up
    const double cutoff = 0.5 * 0.95, beta = 9.0;
    auto bessel0 = [](double x) {
        double sum = 1, term = 1;
        for (int k = 1; k < 30; ++k) {
            term *= (x / (2 * k)) * (x / (2 * k));
            sum += term;
        }
        return sum;
    };
    std::vector<float> table(size_t(up) * 2 * kHalf);
    for (int p = 0; p < up; ++p) {
        const double frac = double(p) / up;
        for (int k = 0; k < 2 * kHalf; ++k) {
            const double x = double(k - kHalf + 1) - frac;  // tap k is input floor(t) - kHalf + 1 + k
            const double w = std::fabs(x) >= kHalf ? 0.0 : bessel0(beta * std::sqrt(1 - (x / kHalf) * (x / kHalf))) / bessel0(beta);
            const double arg = 2 * cutoff * x;
            const double sinc = arg == 0 ? 1.0 : std::sin(M_PI * arg) / (M_PI * arg);
            table[size_t(p) * 2 * kHalf + size_t(k)] = float(2 * cutoff * sinc * w);
        }
    }
    const int64_t frames = int64_t(in.size() / 2);
    const int64_t outFrames = frames * up / down;
    std::vector<float> out(size_t(2 * outFrames));
    for (int64_t n = 0; n < outFrames; ++n) {
        const int64_t base = n * down / up, p = n * down % up;
        const float* h = table.data() + p * 2 * kHalf;
        float l = 0, r = 0;
        for (int k = 0; k < 2 * kHalf; ++k) {
            const int64_t i = base - kHalf + 1 + k;
            if (i < 0 || i >= frames) continue;
            l += in[size_t(2 * i)] * h[k];
            r += in[size_t(2 * i + 1)] * h[k];
        }
        out[size_t(2 * n)] = l;
        out[size_t(2 * n + 1)] = r;
    }
    return out;
}

}  // namespace

int RenderTunesMain(const std::string& dataDir, const std::string& soundfont, const std::string& outDir, int runs,
                    int synthRate) {
    audio::MusicSynth synth;
    std::string why;
    const int rate = synthRate;
    const int frames = kFrames * rate / kRate / 64 * 64;  // the buffer at that rate, whole blocks
    synth.Start(rate, {{soundfont, "--soundfont"}}, [&](const std::string& line) { why = line; }, true, dataDir);
    if (!synth.SoundfontLoaded()) {
        std::fprintf(stderr, "kelpo_bench: %s\n", why.c_str());
        return 1;
    }
    audio::Mixer mixer(rate, &synth);
    std::vector<float> buffer(2 * size_t(frames));
    std::vector<double> resampling(std::size(kTunes));
    std::vector<std::vector<double>> cpuOf(std::size(kTunes));
    std::vector<std::vector<float>> renders(std::size(kTunes));
    uint64_t serial = 0;
    for (int run = 0; run < runs; ++run) {
        for (size_t t = 0; t < std::size(kTunes); ++t) {
            std::optional<audio::MidiTune> tune = audio::ParseMidiFile(ReadAll(dataDir + "/" + kTunes[t]));
            if (!tune) {
                std::fprintf(stderr, "kelpo_bench: cannot read %s\n", kTunes[t]);
                return 1;
            }
            mixer.OpenTune(std::make_shared<const audio::MidiTune>(std::move(*tune)));
            mixer.RenderFloat(buffer.data(), frames);  // takes the open to the synthesiser
            synth.WaitUntilPrepared();
            mixer.PlayTune(++serial);
            std::vector<float>& all = renders[t];
            all.clear();
            const double before = ThreadCpuSeconds();
            int ringOut = rate / frames;  // buffers rendered after the end: its last notes and reverb
            while (ringOut > 0) {
                mixer.RenderFloat(buffer.data(), frames);
                all.insert(all.end(), buffer.begin(), buffer.end());
                if (synth.FinishedPlays() >= serial) --ringOut;
            }
            const double synthesised = ThreadCpuSeconds();
            if (rate != kRate) all = Resampled(all, rate, kRate);
            resampling[t] = ThreadCpuSeconds() - synthesised;
            cpuOf[t].push_back(synthesised - before);
            mixer.CloseTune();
            for (int i = 0; i < rate / frames; ++i) mixer.RenderFloat(buffer.data(), frames);  // the fade
        }
    }
    synth.Shutdown();
    double cpu = 0, seconds = 0;
    for (size_t t = 0; t < std::size(kTunes); ++t) {
        std::vector<double>& c = cpuOf[t];
        std::sort(c.begin(), c.end());
        const double median = c[c.size() / 2];
        const double length = double(renders[t].size() / 2) / kRate;
        cpu += median;
        seconds += length;
        const Loudness l = LoudnessOf(renders[t]);
        std::printf("%s %.2f s  RMS %.2f dBFS  peak %.2f dBFS  digest %016llx  %.3f %% of a core", kTunes[t], length,
                    l.rmsDb, l.peakDb, (unsigned long long)Digest(renders[t]), 100.0 * median / length);
        if (rate != kRate) std::printf(" (synthesis at %d Hz; the resampling offline: %.3f %%)", rate, 100.0 * resampling[t] / length);
        std::printf("\n");
        const std::string path = outDir + "/" + std::string(kTunes[t], std::strlen(kTunes[t]) - 4) + ".f32";
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(renders[t].data()), std::streamsize(renders[t].size() * sizeof(float)));
        if (!out) {
            std::fprintf(stderr, "kelpo_bench: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("all eight: %.1f s, %.3f %% of a core (the median of %d run%s of each)\n", seconds,
                100.0 * cpu / seconds, runs, runs == 1 ? "" : "s");
    return 0;
}

int CompareTunesMain(const std::string& beforeDir, const std::string& afterDir) {
    double worstDiff = -140, worstLevel = 0;
    bool allSame = true;
    for (const char* name : kTunes) {
        const std::string file = "/" + std::string(name, std::strlen(name) - 4) + ".f32";
        const std::vector<float> a = ReadFloats(beforeDir + file), b = ReadFloats(afterDir + file);
        if (a.empty() || b.empty()) {
            std::fprintf(stderr, "kelpo_bench: no render of %s in both\n", name);
            return 1;
        }
        const size_t n = std::max(a.size(), b.size());
        double diff = 0, music = 0;
        size_t differing = 0;
        for (size_t i = 0; i < n; ++i) {
            const double x = i < a.size() ? a[i] : 0.0, y = i < b.size() ? b[i] : 0.0;
            diff += (y - x) * (y - x);
            music += x * x;
            differing += x != y;
        }
        const Loudness la = LoudnessOf(a), lb = LoudnessOf(b);
        const double under = Db(music / double(n)) - Db(diff / double(n));
        allSame = allSame && differing == 0;
        worstDiff = differing ? std::max(worstDiff, -under) : worstDiff;
        worstLevel = std::max({worstLevel, std::fabs(lb.rmsDb - la.rmsDb), std::fabs(lb.peakDb - la.peakDb)});
        std::printf("%s  %zu of %zu samples differ  RMS %.2f -> %.2f dBFS  peak %.2f -> %.2f dBFS  difference %s\n",
                    name, differing, n, la.rmsDb, lb.rmsDb, la.peakDb, lb.peakDb,
                    differing ? (std::to_string(under).substr(0, 5) + " dB under the music").c_str() : "none");
    }
    if (allSame) std::printf("the same, sample for sample\n");
    else std::printf("the difference at least %.1f dB under the music; loudness within %.2f dB\n", -worstDiff, worstLevel);
    return 0;
}
