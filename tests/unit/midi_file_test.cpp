// The tune reader's merge of tracks and its limits: hand-made files whose merged order is
// written out, the game's own tunes against the events they were recorded to parse to, and
// hostile files (many tracks, too many events, a delta time that runs past any clock, more
// presets than any tune sounds on).
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/midi_file.h"
#include "test_support.h"
#include "tune_bytes.h"

namespace {

using testing_support::Append;
using testing_support::Be32;
using testing_support::Bytes;
using testing_support::Header;
using testing_support::Track;
// A varying-length number, as a delta time is written.
void VarLen(Bytes& b, uint32_t v) {
    Bytes groups{uint8_t(v & 0x7F)};
    while (v >>= 7) groups.insert(groups.begin(), uint8_t(0x80 | (v & 0x7F)));
    b.insert(b.end(), groups.begin(), groups.end());
}

// One event of a hand-made track: its delta time and its bytes.
struct Ev {
    uint32_t delta;
    Bytes bytes;
};
// A track's bytes followed by its end.
Bytes Ended(Bytes b) {
    Append(b, {0x00, 0xFF, 0x2F, 0x00});
    return b;
}
Bytes Events(const std::vector<Ev>& events) {
    Bytes b;
    for (const Ev& e : events) {
        VarLen(b, e.delta);
        b.insert(b.end(), e.bytes.begin(), e.bytes.end());
    }
    return Ended(b);
}
// A controller change that names where it came from: track `track`'s event number `n`.
Bytes Mark(int track, int n) { return {uint8_t(0xB0 | track), uint8_t(n), 0}; }
Bytes Tempo(uint32_t micros) { return {0xFF, 0x51, 0x03, uint8_t(micros >> 16), uint8_t(micros >> 8), uint8_t(micros)}; }

// A file of `tracks` at 500 ticks a beat: at the first tempo a tick is a millisecond.
Bytes File(int format, const std::vector<Bytes>& tracks) {
    Bytes b = Header(format, int(tracks.size()), 500);
    for (const Bytes& t : tracks) Track(b, t);
    return b;
}

// An event as the merge puts it out: when, and which mark.
struct At {
    int64_t micros;
    int track, n;
    bool operator==(const At&) const = default;
};
std::ostream& operator<<(std::ostream& out, const At& a) {
    return out << a.micros << "us:" << a.track << "." << a.n;
}
std::vector<At> Merged(const audio::MidiTune& tune) {
    std::vector<At> out;
    for (const audio::MidiEvent& e : tune.events) out.push_back({e.micros, e.status & 0x0F, e.data1});
    return out;
}

TEST(MidiFileTest, TracksMergeInTimeAndTiesKeepTrackOrder) {
    struct Case {
        const char* what;
        Bytes file;
        std::vector<At> merged;
    };
    Bytes unknownChunk = Header(1, 2, 500);
    Track(unknownChunk, Events({{0, Mark(0, 1)}, {4, Mark(0, 2)}}));
    Append(unknownChunk, {'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 7, 7});
    Track(unknownChunk, Events({{2, Mark(1, 1)}}));
    const Case cases[] = {
        {"ties at a time go in track order, and each track's own in its order",
         File(1, {Events({{0, Mark(0, 1)}, {0, Mark(0, 2)}, {10, Mark(0, 3)}}),
                  Events({{0, Mark(1, 1)}, {5, Mark(1, 2)}, {5, Mark(1, 3)}}),
                  Events({{10, Mark(2, 1)}, {0, Mark(2, 2)}})}),
         {{0, 0, 1}, {0, 0, 2}, {0, 1, 1}, {5000, 1, 2}, {10000, 0, 3}, {10000, 1, 3}, {10000, 2, 1}, {10000, 2, 2}}},
        {"a later track's early event goes before an earlier track's late one",
         File(1, {Events({{20, Mark(0, 1)}, {40, Mark(0, 2)}}), Events({{0, Mark(1, 1)}, {30, Mark(1, 2)}})}),
         {{0, 1, 1}, {20000, 0, 1}, {30000, 1, 2}, {60000, 0, 2}}},
        {"a tempo change in a later track times what follows it in every track",
         File(1, {Events({{0, Mark(0, 1)}, {100, Mark(0, 2)}, {100, Mark(0, 3)}}),
                  Events({{100, Tempo(1000000)}, {0, Mark(1, 1)}, {50, Mark(1, 2)}})}),
         {{0, 0, 1}, {100000, 0, 2}, {100000, 1, 1}, {200000, 1, 2}, {300000, 0, 3}}},
        {"an empty track and one of only its end take no place",
         File(1, {Bytes{}, Events({}), Events({{3, Mark(2, 1)}, {0, Mark(2, 2)}})}),
         {{3000, 2, 1}, {3000, 2, 2}}},
        {"format 2 is merged as one song",
         File(2, {Events({{7, Mark(0, 1)}}), Events({{0, Mark(1, 1)}, {7, Mark(1, 2)}})}),
         {{0, 1, 1}, {7000, 0, 1}, {7000, 1, 2}}},
        {"a chunk of another kind between two tracks is not one of them",
         unknownChunk, {{0, 0, 1}, {2000, 1, 1}, {4000, 0, 2}}},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<audio::MidiTune> tune = audio::ParseMidiFile(c.file, &error);
        ASSERT_TRUE(tune) << c.what << ": " << error;
        EXPECT_EQ(Merged(*tune), c.merged) << c.what;
    }
}

// A tune of `tracks` tracks, each with `perTrack` controller changes at ticks 0, 1, 2, ...
Bytes ManyTracks(int tracks, int perTrack) {
    Bytes b = Header(1, tracks, 500);
    for (int t = 0; t < tracks; ++t) {
        Bytes e;
        for (int i = 0; i < perTrack; ++i) Append(e, {i ? 1 : 0, 0xB0 | (t & 15), t >> 4 & 127, 0});
        Track(b, Ended(e));
    }
    return b;
}

// A track of `count` controller changes, all at the start, in running status.
Bytes ManyEvents(size_t count, size_t tempoChanges) {
    Bytes e;
    for (size_t i = 0; i < tempoChanges; ++i) Append(e, {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
    Append(e, {0x00, 0xB0, 0x07, 0x64});
    for (size_t i = 1; i < count; ++i) Append(e, {0x00, 0x07, 0x64});
    Bytes b = Header(0, 1, 500);
    Track(b, Ended(e));
    return b;
}

// A tune whose notes sound on `count` different presets: bank by bank, each program of it.
Bytes ManyPresets(int count) {
    Bytes e;
    for (int i = 0; i < count; ++i)
        Append(e, {0x00, 0xB0, 0x00, i / 128, 0x00, 0xC0, i % 128, 0x00, 0x90, 60, 100, 0x01, 0x80, 60, 0});
    Bytes b = Header(0, 1, 500);
    Track(b, Ended(e));
    return b;
}

// Files as large as a tune may be are read; one more track, event or preset than that and the
// file is refused, with its reason, without the time its size would take.
TEST(MidiFileTest, AFileLargerThanATuneIsRefused) {
    struct Case {
        const char* what;
        Bytes file;
        const char* refused;  // nullptr: read
    };
    const int tracks = int(audio::kMaxTuneTracks);
    const Case cases[] = {
        {"as many tracks as a tune may have", ManyTracks(tracks, 2), nullptr},
        {"one track more", ManyTracks(tracks + 1, 1), "more tracks than a tune can have"},
        {"65,535 tracks", ManyTracks(65535, 1), "more tracks than a tune can have"},
        {"as many events as a tune may have", ManyEvents(audio::kMaxTuneEvents, 0), nullptr},
        {"one event more", ManyEvents(audio::kMaxTuneEvents + 1, 0), "more events than a tune can have"},
        {"tempo changes count as events", ManyEvents(audio::kMaxTuneEvents - 1, 2), "more events than a tune can have"},
        {"as many presets as a tune may sound on", ManyPresets(int(audio::kMaxTunePresets)), nullptr},
        {"one preset more", ManyPresets(int(audio::kMaxTunePresets) + 1), "more presets than a tune can sound on"},
        {"every program of 128 banks", ManyPresets(128 * 128), "more presets than a tune can sound on"},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<audio::MidiTune> tune = audio::ParseMidiFile(c.file, &error);
        if (c.refused) {
            EXPECT_FALSE(tune) << c.what;
            EXPECT_EQ(error, c.refused) << c.what;
        } else {
            EXPECT_TRUE(tune) << c.what << ": " << error;
        }
    }
}

// At the limit, the tracks still merge as a few do: at each time, in track order.
TEST(MidiFileTest, AsManyTracksAsATuneMayHaveMergeInTrackOrder) {
    const int tracks = int(audio::kMaxTuneTracks);
    const std::optional<audio::MidiTune> tune = audio::ParseMidiFile(ManyTracks(tracks, 2));
    ASSERT_TRUE(tune);
    ASSERT_EQ(tune->events.size(), size_t(2 * tracks));
    for (int i = 0; i < 2 * tracks; ++i) {
        const int t = i % tracks;
        const audio::MidiEvent& e = tune->events[size_t(i)];
        EXPECT_EQ(e.micros, i < tracks ? 0 : 1000) << i;
        EXPECT_EQ(e.status, 0xB0 | (t & 15)) << i;
        EXPECT_EQ(e.data1, t >> 4) << i;
    }
}

// The longest delta times at the slowest tempo and a tick a beat: within a few thousand events
// the time is past what a number of microseconds holds, and is held at the latest a tune can
// have, in order, instead of being cast out of range (the sanitizers' build catches that).
TEST(MidiFileTest, ATimePastAnyClockIsHeldAtTheLatest) {
    Bytes e;
    Append(e, {0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF});
    for (int i = 0; i < 3000; ++i) Append(e, {0xFF, 0xFF, 0xFF, 0x7F, 0xB0, 0x07, 0x64});
    Bytes b = Header(0, 1, 1);
    Track(b, e);
    std::string error;
    const std::optional<audio::MidiTune> tune = audio::ParseMidiFile(b, &error);
    ASSERT_TRUE(tune) << error;
    ASSERT_EQ(tune->events.size(), 3000u);
    EXPECT_EQ(tune->events[0].micros, int64_t(0x0FFFFFFF) * 0xFFFFFF);
    for (size_t i = 1; i < tune->events.size(); ++i)
        ASSERT_LE(tune->events[i - 1].micros, tune->events[i].micros) << i;
    EXPECT_EQ(tune->events.back().micros, audio::kLatestTuneMicros);
    EXPECT_EQ(tune->lengthMicros, audio::kLatestTuneMicros);
}

// The game's tunes, each to one line: its name, how many events, its length and a hash of every
// event's time and bytes and of its presets in their order.
std::string Digest(const std::string& name, const audio::MidiTune& tune) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
    };
    for (const audio::MidiEvent& e : tune.events) {
        mix(uint64_t(e.micros), 8);
        mix(e.status, 1), mix(e.data1, 1), mix(e.data2, 1);
    }
    for (const audio::MidiPreset& p : tune.presets) mix(uint64_t(p.bank), 2), mix(uint64_t(p.program), 1);
    char line[160];
    std::snprintf(line, sizeof line, "%s events %zu length %" PRId64 " presets %zu digest %016" PRIx64, name.c_str(),
                  tune.events.size(), tune.lengthMicros, tune.presets.size(), h);
    return line;
}

// Every tune the data generator writes parses to the very events it parsed to when the line in
// the fixture was recorded: what the player hears does not change with the reader. After a
// change to the tunes themselves, the lines to put in the fixture are printed here.
TEST(MidiFileTest, TheGamesTunesParseToTheEventsRecorded) {
    const std::vector<std::string> expected = testing_support::SplitLines(
        testing_support::ReadFile(std::string(KELPO_FIXTURES_DIR) + "/midi/game-tunes.txt"));
    std::vector<std::string> actual;
    for (int n = 1; n <= 8; ++n) {
        const std::string name = "Kelpo" + std::to_string(n) + ".mid";
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(audio::ReadTuneFile(std::string(KELPO_DATA_DIR) + "/" + name, bytes)) << name;
        std::string error;
        const std::optional<audio::MidiTune> tune = audio::ParseMidiFile(bytes, &error);
        ASSERT_TRUE(tune) << name << ": " << error;
        actual.push_back(Digest(name, *tune));
    }
    std::string all;
    for (const std::string& line : actual) all += line + "\n";
    EXPECT_EQ(actual, expected) << "the tunes parse to:\n" << all;
}

}  // namespace
