// kelpo-audio-check: reads what the game wrote through SDL's disk audio driver (raw signed
// 16-bit stereo) and the time-stamps it wrote beside it (KELPO_AUDIO_PROBE, see
// src/platform/audio/audio_mix.h), and checks the mix as a listener would hear it:
//
//   - no sample anywhere at full scale;
//   - every effect plainly audible over the music at its moment: over its first quarter of a
//     second it is at least as loud as the music just before it;
//   - music while a tune should play, silence (but for effects) once the game has stopped it;
//   - every effect's first sample out no later than one audio buffer plus one tick (50 ms)
//     after the game sent its play.
//
//   kelpo-audio-check AUDIO.raw PROBE.txt [--music-from SERIAL | --no-music]
//
// --music-from names the play (its serial in the probe) from which on music must be heard
// until the next stop; without it the last tune played is taken. With --no-music (the game had
// no soundfont) nothing but the effects may be heard anywhere. Prints one line per effect and a
// summary; exits 1 when a check fails, 2 when the files cannot be read.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kTickSeconds = 0.050;
constexpr double kEffectWindow = 0.25;  // the part of an effect that must stand out
constexpr double kMusicWindow = 0.30;   // the music measured just before an effect
constexpr double kStopGrace = 0.25;     // a stopped tune has faded out within this
constexpr double kSilentDb = -60.0;     // music below this is silence
constexpr double kHeardDb = -45.0;      // music above this is heard

struct Effect {
    uint64_t serial = 0;
    std::string alias;
    int64_t commandNs = 0;
    int64_t frame = -1;
    int64_t length = 0;
};

struct Buffer {
    int64_t frame;
    int64_t ns;
};

std::vector<int16_t> gSamples;  // interleaved stereo
int gRate = 44100;

double PowerOf(int64_t from, int64_t to) {
    const int64_t frames = int64_t(gSamples.size() / 2);
    from = std::clamp<int64_t>(from, 0, frames);
    to = std::clamp<int64_t>(to, 0, frames);
    if (to <= from) return 0;
    double sum = 0;
    for (int64_t i = 2 * from; i < 2 * to; ++i) sum += double(gSamples[size_t(i)]) * double(gSamples[size_t(i)]);
    return sum / double(2 * (to - from)) / (32768.0 * 32768.0);
}

double Db(double power) { return power > 1e-14 ? 10.0 * std::log10(power) : -140.0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kelpo-audio-check AUDIO.raw PROBE.txt [--music-from SERIAL]\n");
        return 2;
    }
    uint64_t musicFrom = 0;
    bool noMusic = false;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--music-from" && i + 1 < argc) musicFrom = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--no-music") noMusic = true;
    }

    std::ifstream raw(argv[1], std::ios::binary);
    if (!raw) {
        std::fprintf(stderr, "audio-check: cannot read %s\n", argv[1]);
        return 2;
    }
    raw.seekg(0, std::ios::end);
    const std::streamoff bytes = raw.tellg();
    raw.seekg(0);
    gSamples.resize(size_t(bytes / 2));
    raw.read(reinterpret_cast<char*>(gSamples.data()), std::streamsize(gSamples.size() * 2));

    std::ifstream probe(argv[2]);
    if (!probe) {
        std::fprintf(stderr, "audio-check: cannot read %s\n", argv[2]);
        return 2;
    }
    int bufferFrames = 512;
    std::map<uint64_t, Effect> effects;
    std::vector<Buffer> buffers;
    std::vector<std::pair<int64_t, bool>> music;             // frame, true = play / false = stop
    std::vector<uint64_t> musicSerials;
    std::string line;
    while (std::getline(probe, line)) {
        std::istringstream in(line);
        std::string what;
        in >> what;
        if (what == "rate") {
            std::string word;
            in >> gRate >> word >> bufferFrames;
        } else if (what == "buffer") {
            Buffer b{};
            in >> b.frame >> b.ns;
            buffers.push_back(b);
        } else if (what == "command") {
            int64_t ns = 0;
            uint64_t serial = 0;
            std::string alias;
            in >> ns >> serial >> alias;
            if (alias == "bgmmidi") {
                musicSerials.push_back(serial);
            } else {
                effects[serial].serial = serial;
                effects[serial].alias = alias;
                effects[serial].commandNs = ns;
            }
        } else if (what == "effect") {
            uint64_t serial = 0;
            int64_t frame = 0, length = 0;
            in >> serial >> frame >> length;
            effects[serial].frame = frame;
            effects[serial].length = length;
        } else if (what == "music-play" || what == "music-stop") {
            int64_t frame = 0;
            in >> frame;
            music.push_back({frame, what == "music-play"});
        }
    }
    const int64_t totalFrames = int64_t(gSamples.size() / 2);
    std::printf("audio: %.1f s at %d Hz, buffer %d frames; %zu effects, %zu tune plays\n",
                double(totalFrames) / gRate, gRate, bufferFrames, effects.size(), musicSerials.size());
    int failures = 0;
    auto fail = [&](const std::string& what) {
        std::printf("FAIL: %s\n", what.c_str());
        ++failures;
    };

    // ---- No sample at full scale.
    int peak = 0;
    int64_t atFull = 0;
    for (int16_t s : gSamples) {
        const int a = std::abs(int(s));
        peak = std::max(peak, a);
        if (a >= 32767) ++atFull;
    }
    std::printf("peak %.2f dBFS, %lld samples at full scale\n", 20.0 * std::log10(std::max(1, peak) / 32768.0),
                (long long)atFull);
    if (atFull > 0) fail("samples at full scale");

    // Frames where an effect may be sounding: from its start for its whole length, and a little
    // longer, since the limiter holds the stream back by a fraction of a millisecond.
    std::vector<std::pair<int64_t, int64_t>> busy;
    for (const auto& [serial, e] : effects)
        if (e.frame >= 0) busy.push_back({e.frame, e.frame + e.length + gRate / 50});
    auto clean = [&](int64_t from, int64_t to) {
        for (const auto& [a, b] : busy)
            if (a < to && b > from) return false;
        return true;
    };
    // The power of the music alone just before `frame`: the nearest stretch before it that no
    // effect sounds in, within two seconds; negative when there is none.
    auto musicBefore = [&](int64_t frame) -> double {
        const int64_t w = int64_t(kMusicWindow * gRate);
        for (int64_t end = frame; end - w >= 0 && frame - end < 2 * gRate; end -= gRate / 20)
            if (clean(end - w, end)) return PowerOf(end - w, end);
        return -1.0;
    };

    // ---- Effects: audible, and on time.
    double worstLateMs = 0;
    const double allowedMs = 1000.0 * bufferFrames / gRate + 1000.0 * kTickSeconds;
    for (const auto& [serial, e] : effects) {
        if (e.frame < 0) {
            fail("effect " + std::to_string(serial) + " (" + e.alias + ") was sent but never started");
            continue;
        }
        // The time its first frame was made: the buffer it is in, made at a known moment.
        const Buffer* in = nullptr;
        for (const Buffer& b : buffers)
            if (b.frame <= e.frame) in = &b;
        const double lateMs =
            in ? (double(in->ns - e.commandNs) / 1e6 + 1000.0 * double(e.frame - in->frame) / gRate) : 1e9;
        worstLateMs = std::max(worstLateMs, lateMs);
        // Its own stretch ends where the next effect starts (every effect call rewinds the rest).
        int64_t end = e.frame + std::min<int64_t>(e.length, int64_t(kEffectWindow * gRate));
        for (const auto& [s2, other] : effects)
            if (other.frame > e.frame && other.frame < end) end = other.frame;
        const double with = PowerOf(e.frame, end);
        const double musicAlone = musicBefore(e.frame);
        std::string verdict = "ok";
        double margin = 99;
        if (end - e.frame < gRate / 50) {
            verdict = "cut off at once by the next effect (not judged)";
        } else if (musicAlone < 0) {
            verdict = "no stretch of music alone before it (not judged)";
        } else {
            const double effectAlone = std::max(with - musicAlone, 1e-14);
            margin = Db(effectAlone) - Db(std::max(musicAlone, 1e-14));
            if (Db(effectAlone) < kHeardDb) verdict = "not heard";
            else if (musicAlone > 1e-14 && margin < 0) verdict = "under the music";
        }
        std::printf("effect %-8s at %7.3f s: %6.1f dBFS, music %6.1f dBFS, %s%s; out %.1f ms after its tick\n",
                    e.alias.c_str(), double(e.frame) / gRate, Db(std::max(with - std::max(musicAlone, 0.0), 1e-14)),
                    musicAlone < 0 ? -999.0 : Db(musicAlone), verdict.c_str(),
                    margin < 99 ? (" (" + std::to_string(int(std::lround(margin))) + " dB over it)").c_str() : "",
                    lateMs);
        if (verdict == "not heard" || verdict == "under the music")
            fail("effect " + e.alias + " at " + std::to_string(double(e.frame) / gRate) + " s is " + verdict);
        if (lateMs > allowedMs)
            fail("effect " + e.alias + " came out " + std::to_string(lateMs) + " ms after its tick (allowed " +
                 std::to_string(allowedMs) + ")");
    }
    std::printf("latency: the latest effect came out %.1f ms after its tick (allowed %.1f ms)\n", worstLateMs,
                allowedMs);

    // ---- Music: heard while the chosen tune plays, silent after every stop until the next play.
    if (musicFrom == 0 && !musicSerials.empty()) musicFrom = musicSerials.back();
    // The play commands reach the mix in the order they were sent: the n-th tune play is the
    // n-th "music-play".
    int64_t playFrom = -1;
    {
        size_t n = 0;
        for (size_t i = 0; i < musicSerials.size(); ++i)
            if (musicSerials[i] == musicFrom) n = i + 1;
        size_t seen = 0;
        for (const auto& [frame, play] : music)
            if (play && ++seen == n) playFrom = frame;
    }
    const int64_t win = gRate / 2;
    if (noMusic) {
        double loudest = -140;
        for (int64_t a = 0; a + win / 5 <= totalFrames; a += win / 5)
            if (clean(a, a + win / 5)) loudest = std::max(loudest, Db(PowerOf(a, a + win / 5)));
        std::printf("without music: loudest tenth of a second without effects %.1f dBFS\n", loudest);
        if (loudest > kSilentDb) fail("something but the effects is heard");
    } else if (playFrom >= 0) {
        int64_t until = totalFrames;
        for (const auto& [frame, play] : music)
            if (!play && frame > playFrom) {
                until = frame;
                break;
            }
        int heard = 0, judged = 0;
        // The tune's first second is left out: its first notes may come a little late.
        for (int64_t a = playFrom + gRate; a + win <= until; a += win) {
            if (!clean(a, a + win)) continue;
            ++judged;
            if (Db(PowerOf(a, a + win)) > kHeardDb) ++heard;
        }
        std::printf("music from %.2f s to %.2f s: heard in %d of %d half-seconds without effects\n",
                    double(playFrom) / gRate, double(until) / gRate, heard, judged);
        if (judged == 0) fail("no stretch of the tune without effects to judge");
        else if (heard * 10 < judged * 9) fail("the tune is not heard where it should play");
    } else {
        fail("the tune that should be heard was never played");
    }
    for (size_t i = 0; i < music.size(); ++i) {
        if (music[i].second) continue;
        const int64_t from = music[i].first + int64_t(kStopGrace * gRate);
        int64_t until = totalFrames;
        for (size_t j = i + 1; j < music.size(); ++j)
            if (music[j].second) {
                until = music[j].first;
                break;
            }
        double loudest = -140;
        int judged = 0;
        for (int64_t a = from; a + win / 5 <= until; a += win / 5) {
            if (!clean(a, a + win / 5)) continue;
            ++judged;
            loudest = std::max(loudest, Db(PowerOf(a, a + win / 5)));
        }
        if (judged == 0) continue;
        std::printf("stopped from %.2f s to %.2f s: loudest tenth of a second without effects %.1f dBFS\n",
                    double(music[i].first) / gRate, double(until) / gRate, loudest);
        if (loudest > kSilentDb) fail("music is heard after the game stopped it at " +
                                      std::to_string(double(music[i].first) / gRate) + " s");
    }
    std::printf(failures ? "audio-check: %d check(s) failed\n" : "audio-check: ok\n", failures);
    return failures ? 1 : 0;
}
