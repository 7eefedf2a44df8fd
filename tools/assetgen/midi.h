// Writing of the game's tunes: Standard MIDI Files, format 1, General MIDI.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen::midi {

// One track of a MIDI file. Events are added at absolute ticks in any order; Bytes() sorts them
// (at one tick: meta events, then controls and program changes, then note-offs, then note-ons)
// and writes the delta times and the end-of-track event.
class Track {
public:
    void Meta(uint32_t tick, uint8_t type, const std::string& data);
    void Name(const std::string& name) { Meta(0, 0x03, name); }
    void Tempo(uint32_t tick, double bpm);
    void TimeSignature(uint32_t tick, int numerator, int denominatorPower);
    void Program(uint32_t tick, int channel, int program);
    void Control(uint32_t tick, int channel, int controller, int value);
    // A note of `length` ticks. A note that would still sound when the same key starts again on
    // the same channel is shortened to end there, so no note-off ever cuts a later note short.
    void Note(uint32_t tick, uint32_t length, int channel, int key, int velocity);

    std::vector<uint8_t> Bytes() const;  // the whole "MTrk" chunk

private:
    struct Event {
        uint32_t tick;
        int rank;
        std::vector<uint8_t> data;
    };
    struct Sounding {
        uint32_t tick, length;
        int channel, key, velocity;
    };
    std::vector<Event> events_;
    std::vector<Sounding> notes_;
};

// Writes a format-1 file with `ticksPerBeat` ticks to the quarter note. Throws
// std::runtime_error when the file cannot be written.
void WriteFile(const std::string& path, int ticksPerBeat, const std::vector<Track>& tracks);

}  // namespace assetgen::midi
