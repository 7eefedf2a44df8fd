// Standard MIDI File writer for the tunes.
#include "midi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <utility>

namespace assetgen::midi {
namespace {

// Splits v into groups of seven bits, lowest first, then emits them in reverse with the high bit
// set on all but the last: 200 gives 0x81 0x48. The do loop makes zero one byte, and five bytes
// are enough for 32 bits.
void PutVarLen(std::vector<uint8_t>& b, uint32_t v) {
    uint8_t bytes[5];
    int n = 0;
    do {
        bytes[n++] = uint8_t(v & 0x7F);
        v >>= 7;
    } while (v);
    while (n--) b.push_back(uint8_t(bytes[n] | (n ? 0x80 : 0)));
}

void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

// A data byte must keep its high bit clear, or a reader would take it for a status byte.
uint8_t Clamp7(int v) {
    return uint8_t(std::clamp(v, 0, 127));
}

}  // namespace

void Track::Meta(uint32_t tick, uint8_t type, const std::string& data) {
    std::vector<uint8_t> d{0xFF, type};
    PutVarLen(d, uint32_t(data.size()));
    d.insert(d.end(), data.begin(), data.end());
    events_.push_back({tick, 0, std::move(d)});
}

void Track::Tempo(uint32_t tick, double bpm) {
    // Microseconds per quarter note, stored in three bytes: 120 bpm gives 500000, written 07 A1
    // 20. A tempo below about 3.6 bpm would not fit in them.
    const uint32_t us = uint32_t(std::lround(60000000.0 / bpm));
    Meta(tick, 0x51, std::string{char(us >> 16), char((us >> 8) & 0xFF), char(us & 0xFF)});
}

void Track::TimeSignature(uint32_t tick, int numerator, int denominatorPower) {
    // The denominator goes in as a power of two, so 6/8 is passed as 6 and 3.
    Meta(tick, 0x58, std::string{char(numerator), char(denominatorPower), char(24), char(8)});
}

void Track::Program(uint32_t tick, int channel, int program) {
    // Shares rank 1 with Control, so at one tick the two kinds keep the order they were added in.
    events_.push_back({tick, 1, {uint8_t(0xC0 | (channel & 15)), Clamp7(program)}});
}

void Track::Control(uint32_t tick, int channel, int controller, int value) {
    events_.push_back({tick, 1, {uint8_t(0xB0 | (channel & 15)), Clamp7(controller), Clamp7(value)}});
}

void Track::Note(uint32_t tick, uint32_t length, int channel, int key, int velocity) {
    // Velocity is held at 1 or more because a note-on with velocity 0 means note-off.
    if (key < 0 || key > 127 || length == 0) return;
    notes_.push_back({tick, length, channel & 15, key, std::clamp(velocity, 1, 127)});
}

std::vector<uint8_t> Track::Bytes() const {
    std::vector<Event> all = events_;
    // Notes of one key on one channel, in time order, each ended before the next one starts.
    std::map<std::pair<int, int>, std::vector<Sounding>> byKey;
    for (const Sounding& n : notes_) byKey[{n.channel, n.key}].push_back(n);
    for (auto& [k, list] : byKey) {
        std::stable_sort(list.begin(), list.end(),
                         [](const Sounding& a, const Sounding& b) { return a.tick < b.tick; });
        for (size_t i = 0; i < list.size(); ++i) {
            const Sounding& n = list[i];
            uint32_t end = n.tick + n.length;
            if (i + 1 < list.size()) {
                // The sort is stable, so of several notes at one tick the last added survives,
                // with its own length and velocity.
                if (list[i + 1].tick == n.tick) continue;  // the same note twice at once: keep one
                // A note at 0 lasting 480 ends at 240 when its key starts again there.
                end = std::min(end, list[i + 1].tick);
            }
            all.push_back({n.tick, 3, {uint8_t(0x90 | n.channel), uint8_t(n.key), uint8_t(n.velocity)}});
            all.push_back({end, 2, {uint8_t(0x80 | n.channel), uint8_t(n.key), 0x40}});
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.rank < b.rank;
    });

    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const Event& e : all) {
        // The sort guarantees e.tick >= now, so the unsigned difference cannot wrap: ticks 0, 480,
        // 480 give 0, 480, 0.
        PutVarLen(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.data.begin(), e.data.end());
    }
    PutVarLen(body, 0);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});

    std::vector<uint8_t> chunk{'M', 'T', 'r', 'k'};
    // The chunk's length precedes its events, which is why the body is built first.
    Put32(chunk, uint32_t(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

void WriteFile(const std::string& path, int ticksPerBeat, const std::vector<Track>& tracks) {
    std::vector<uint8_t> b{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    b.push_back(uint8_t(tracks.size() >> 8));
    b.push_back(uint8_t(tracks.size()));
    // High byte first, as 480 gives 01 E0. The value must stay below 0x8000, since the top bit
    // selects time-code division.
    b.push_back(uint8_t(ticksPerBeat >> 8));
    b.push_back(uint8_t(ticksPerBeat));
    for (const Track& t : tracks) {
        const std::vector<uint8_t> chunk = t.Bytes();
        b.insert(b.end(), chunk.begin(), chunk.end());
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // Closing flushes buffered bytes, so its failure counts as a failed write. It is tested first
    // so that the file is closed even after a short write.
    if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace assetgen::midi
