// A Standard MIDI File taken apart into the channel messages a synthesiser needs, each at its
// time from the start of the tune, with the tempo changes already applied.
//
// Who calls it: the media layer's "open sequencer!" (sdl_media.cpp), on the game's thread, once
// per tune opened; the music synthesiser (music_synth.h) then plays the events on the audio
// thread. Pure byte work, no sound, so a broken tune file is caught here, at the open, and never
// reaches the audio thread.
//
// The reader accepts formats 0, 1 and 2 (2 is played as if its tracks were one song), both kinds
// of time division, running status, system-exclusive and meta events (only the tempo is used).
// Anything it cannot make sense of (a chunk that runs past the end, a data byte where a status
// belongs, a varying-length number of more than four bytes) makes the whole file unreadable:
// a half-read tune would play wrong notes. So does a file larger than any tune (the limits
// below): a file of that many tracks, events or presets is no tune, and reading it on would only
// hold up the game's thread, and the loader that selects its presets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace audio {

// The most a tune may have. The game's own tunes have at most 17 tracks, 24,782 events (a tune
// of seven minutes) and 16 presets; the limits leave any tune a sequencer writes far inside them.
// Tracks: a score of one track per part, sixty times the game's busiest. Events: the channel
// messages and tempo changes of every track together, forty times the game's longest, hours of
// its densest. Presets: the different ones its notes sound on, twice the 128 programs of
// General MIDI, while a tune plays on 16 channels at a time.
constexpr size_t kMaxTuneTracks = 1024;
constexpr size_t kMaxTuneEvents = 1'000'000;
constexpr size_t kMaxTunePresets = 256;
// A time further from the start of the tune than this (some 285,000 years) is held at it.
constexpr int64_t kLatestTuneMicros = 9'000'000'000'000'000'000;

struct MidiEvent {
    int64_t micros = 0;  // from the start of the tune
    uint8_t status = 0;  // a channel message, 0x80 .. 0xEF
    uint8_t data1 = 0;
    uint8_t data2 = 0;  // 0 for the two messages that have one data byte
};

// A soundfont preset as a tune selects it: bank 128 is the percussion of channel 10.
struct MidiPreset {
    int bank = 0;
    int program = 0;
    bool operator==(const MidiPreset&) const = default;
};

struct MidiTune {
    std::vector<MidiEvent> events;  // in the order they are played
    int64_t lengthMicros = 0;       // the time of the last event of any track, end of track included
    // The presets its notes sound on, each once, in the order they are first heard, so the
    // synthesiser can load their samples before the tune starts.
    std::vector<MidiPreset> presets;
};

// A tune file's bytes in one read; false when it cannot be read or is larger than a tune can be.
bool ReadTuneFile(const std::string& path, std::vector<uint8_t>& bytes);

// Reads a whole file's bytes. Returns nothing for bytes that are not a playable Standard MIDI
// File, with the reason in `error` when it is given.
std::optional<MidiTune> ParseMidiFile(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

}  // namespace audio
