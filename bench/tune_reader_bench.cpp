// The tune reader's timed cases: the game's longest tune, a file at every limit a tune may reach
// (the most a hostile file can make the game's thread wait at an open) and a file of 65,535
// tracks and two million events, which the reader refuses at its 1,025th track.
//
// Who calls it: kelpo_bench, with the other timed cases; bench_main.cpp prints their rows.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bench.h"
#include "platform/audio/midi_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Be32(Bytes& b, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(uint8_t(v >> shift));
}

// `tracks` tracks that share `events` notes between them, one a tick in running status.
Bytes ManyTracks(int tracks, long events) {
    Bytes b{'M', 'T', 'h', 'd'};
    Be32(b, 6);
    b.insert(b.end(), {0, 1, uint8_t(tracks >> 8), uint8_t(tracks & 255), 0x01, 0xE0});
    for (int t = 0; t < tracks; ++t) {
        const long n = events / tracks + (t < events % tracks ? 1 : 0);
        Bytes e;
        for (long i = 0; i < n; ++i) {
            e.push_back(i ? 1 : 0);
            if (i == 0) e.push_back(0x90);
            e.insert(e.end(), {60, 100});
        }
        e.insert(e.end(), {0, 0xFF, 0x2F, 0});
        b.insert(b.end(), {'M', 'T', 'r', 'k'});
        Be32(b, uint32_t(e.size()));
        b.insert(b.end(), e.begin(), e.end());
    }
    return b;
}

void Parse(benchmark::State& state, const Bytes& bytes, bool read) {
    for (auto _ : state) {
        std::optional<audio::MidiTune> tune = audio::ParseMidiFile(bytes);
        if (tune.has_value() != read) state.SkipWithError(read ? "the file was refused" : "the file was read");
        benchmark::DoNotOptimize(tune);
    }
}

}  // namespace

static void ParseLongestTune(benchmark::State& state) {
    std::ifstream in(BenchDataDir() + "/Kelpo3.mid", std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Parse(state, bytes, true);
}
BENCHMARK(ParseLongestTune)->Unit(benchmark::kMillisecond);

static void ParseTuneAtTheLimits(benchmark::State& state) {
    Parse(state, ManyTracks(int(audio::kMaxTuneTracks), long(audio::kMaxTuneEvents)), true);
}
BENCHMARK(ParseTuneAtTheLimits)->Unit(benchmark::kMillisecond);

static void ParseManyTrackFile(benchmark::State& state) { Parse(state, ManyTracks(65535, 2'000'000), false); }
BENCHMARK(ParseManyTrackFile)->Unit(benchmark::kMillisecond);
