// Reading Standard MIDI Files (see midi_file.h).
#include "platform/audio/midi_file.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <queue>
#include <utility>

namespace audio {
namespace {

constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;

struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at;
    size_t end;

    bool Has(size_t n) const { return end - at >= n; }
    uint32_t Be(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | bytes[at++];
        return v;
    }
    // A varying-length number: at most four bytes of seven bits.
    bool VarLen(uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (!Has(1)) return false;
            const uint8_t b = bytes[at++];
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
};

// One event of one track, before the tracks are merged.
struct TrackEvent {
    uint64_t tick;
    uint32_t tempoMicros;  // not 0: a tempo change, this many microseconds per quarter note
    MidiEvent event;       // otherwise a channel message; its time is filled in later
};

int DataBytes(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// Reads one "MTrk" chunk's events into `out`; `lastTick` is the tick of its last event.
bool ReadTrack(Reader r, std::vector<TrackEvent>& out, size_t& total, uint64_t& lastTick, std::string* error) {
    uint64_t tick = 0;
    uint8_t running = 0;
    while (r.at < r.end) {
        uint32_t delta = 0;
        if (!r.VarLen(delta)) return Fail(error, "a delta time runs past its track");
        tick += delta;
        if (!r.Has(1)) return Fail(error, "a track ends inside an event");
        uint8_t status = r.bytes[r.at];
        if (status & 0x80) {
            ++r.at;
        } else if (running) {
            status = running;  // running status: the data byte is the first of this event
        } else {
            return Fail(error, "a data byte where an event's status belongs");
        }
        if (status == 0xFF) {
            if (!r.Has(1)) return Fail(error, "a meta event is cut short");
            const uint8_t type = r.bytes[r.at++];
            uint32_t length = 0;
            if (!r.VarLen(length) || !r.Has(length)) return Fail(error, "a meta event runs past its track");
            if (type == 0x2F) {  // end of track: whatever follows it is not part of the track
                lastTick = tick;
                return true;
            }
            if (type == 0x51 && length == 3) {
                const size_t keep = r.at;
                const uint32_t micros = r.Be(3);
                r.at = keep;
                if (micros > 0) {
                    if (++total > kMaxTuneEvents) return Fail(error, "more events than a tune can have");
                    out.push_back({tick, micros, {}});
                }
            }
            r.at += length;
            running = 0;
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t length = 0;
            if (!r.VarLen(length) || !r.Has(length)) return Fail(error, "a system-exclusive event runs past its track");
            r.at += length;
            running = 0;
        } else if (status >= 0xF1) {
            return Fail(error, "a system message that has no place in a file");
        } else {
            running = status;
            const int n = DataBytes(status);
            if (!r.Has(size_t(n))) return Fail(error, "a channel message is cut short");
            MidiEvent e;
            e.status = status;
            e.data1 = r.bytes[r.at++];
            if (n == 2) e.data2 = r.bytes[r.at++];
            if ((e.data1 | e.data2) & 0x80) return Fail(error, "a data byte above 127");
            // A note-on of velocity 0 is a note-off; the synthesiser is told so plainly.
            if ((status & 0xF0) == 0x90 && e.data2 == 0) e.status = uint8_t(0x80 | (status & 0x0F));
            if (++total > kMaxTuneEvents) return Fail(error, "more events than a tune can have");
            out.push_back({tick, 0, e});
        }
        lastTick = tick;
    }
    // A track without its end-of-track event: played as far as it goes.
    return true;
}

// The presets the notes sound on, and a program change at the start for every channel that
// plays before it is told its program (a General MIDI synthesiser starts on program 0). False
// when the notes sound on more presets than a tune can.
bool FindPresets(MidiTune& tune, std::string* error) {
    int bank[16] = {};
    int program[16] = {};
    bool told[16] = {};
    bool needsDefault[16] = {};
    // Which presets are in the list already, by bank (the drums' 128 included) and program.
    std::vector<bool> listed(size_t(kDrumBank + 1) * 128, false);
    for (const MidiEvent& e : tune.events) {
        const int ch = e.status & 0x0F;
        const uint8_t kind = e.status & 0xF0;
        if (kind == 0xB0 && e.data1 == 0) bank[ch] = e.data2;
        if (kind == 0xC0) {
            program[ch] = e.data1;
            told[ch] = true;
        }
        if (kind == 0x90) {
            if (!told[ch]) {
                needsDefault[ch] = true;
                told[ch] = true;
            }
            const MidiPreset p{ch == kDrumChannel ? kDrumBank : bank[ch], program[ch]};
            const size_t at = size_t(p.bank) * 128 + size_t(p.program);
            if (!listed[at]) {
                if (tune.presets.size() == kMaxTunePresets) return Fail(error, "more presets than a tune can sound on");
                listed[at] = true;
                tune.presets.push_back(p);
            }
        }
    }
    std::vector<MidiEvent> defaults;
    for (int ch = 0; ch < 16; ++ch)
        if (needsDefault[ch]) defaults.push_back({0, uint8_t(0xC0 | ch), 0, 0});
    tune.events.insert(tune.events.begin(), defaults.begin(), defaults.end());
    return true;
}

}  // namespace

bool ReadTuneFile(const std::string& path, std::vector<uint8_t>& bytes) {
    constexpr long kLargest = 64L << 20;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && size <= kLargest && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(size_t(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    return ok;
}

std::optional<MidiTune> ParseMidiFile(const std::vector<uint8_t>& bytes, std::string* error) {
    Reader r{bytes, 0, bytes.size()};
    if (!r.Has(14) || r.Be(4) != 0x4D546864 /* MThd */) {
        Fail(error, "not a MIDI file");
        return std::nullopt;
    }
    const uint32_t headerLength = r.Be(4);
    if (headerLength < 6 || !r.Has(headerLength)) {
        Fail(error, "the header is cut short");
        return std::nullopt;
    }
    const uint32_t format = r.Be(2);
    const uint32_t tracks = r.Be(2);
    const uint32_t division = r.Be(2);
    r.at += headerLength - 6;
    if (format > 2 || division == 0) {
        Fail(error, "an unknown format or no time division");
        return std::nullopt;
    }

    std::vector<std::vector<TrackEvent>> trackEvents;
    size_t total = 0;
    uint64_t lastTick = 0;
    for (uint32_t t = 0; t < tracks && r.Has(8); ++t) {
        const uint32_t id = r.Be(4);
        const uint32_t length = r.Be(4);
        if (!r.Has(length)) {
            Fail(error, "a chunk runs past the end of the file");
            return std::nullopt;
        }
        if (id == 0x4D54726B /* MTrk */) {
            if (trackEvents.size() == kMaxTuneTracks) {
                Fail(error, "more tracks than a tune can have");
                return std::nullopt;
            }
            uint64_t trackEnd = 0;
            // Room for as many events as the chunk can hold (three bytes or more each), but no more
            // than a tune may still have; a chunk of system-exclusive bytes has next to none, and
            // gives back what it took, so that many of them never hold room for events together.
            std::vector<TrackEvent>& track = trackEvents.emplace_back();
            track.reserve(std::min<size_t>(length / 3, kMaxTuneEvents - total + 1));
            if (!ReadTrack(Reader{bytes, r.at, r.at + length}, track, total, trackEnd, error)) return std::nullopt;
            if (track.capacity() > 2 * track.size() + 1024) track.shrink_to_fit();
            lastTick = std::max(lastTick, trackEnd);
        } else {
            --t;  // a chunk of another kind is not a track: skipped, as the format asks
        }
        r.at += length;
    }

    // Ticks to microseconds. With a time code division the ticks are a fixed fraction of a
    // second; otherwise a quarter note lasts 500000 microseconds until the first tempo change.
    const bool timeCode = division & 0x8000;
    const double frames = timeCode ? double(256 - ((division >> 8) & 0xFF)) : 0.0;
    const double ticksPerSecond = timeCode ? frames * double(division & 0xFF) : 0.0;
    if (timeCode && ticksPerSecond <= 0) {
        Fail(error, "a time code division of no ticks");
        return std::nullopt;
    }
    double microsPerTick = timeCode ? 1e6 / ticksPerSecond : 500000.0 / double(division);
    uint64_t tempoTick = 0;
    double tempoMicros = 0;
    // A delta time of up to 2^28 ticks at a tempo of up to 16.7 s a tick runs past any clock in a
    // few thousand events: such a time is held at the latest a tune can have, not cast out of range.
    auto micros = [&](uint64_t tick) {
        const double at = tempoMicros + double(tick - tempoTick) * microsPerTick;
        return at < double(kLatestTuneMicros) ? int64_t(at) : kLatestTuneMicros;
    };

    // The tracks merged in time: each is in order already, so the next event is always at the
    // head of one of them, the least (tick, track) of the heads; at the same tick the earlier
    // track goes first, and a track's own events keep their order.
    MidiTune tune;
    tune.events.reserve(total);
    using Head = std::pair<uint64_t, size_t>;  // the tick of a track's next event, and the track
    std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
    std::vector<size_t> next(trackEvents.size(), 0);
    for (size_t t = 0; t < trackEvents.size(); ++t)
        if (!trackEvents[t].empty()) heads.push({trackEvents[t][0].tick, t});
    while (!heads.empty()) {
        const size_t t = heads.top().second;
        heads.pop();
        const std::vector<TrackEvent>& track = trackEvents[t];
        const TrackEvent& e = track[next[t]++];
        if (next[t] < track.size()) heads.push({track[next[t]].tick, t});
        if (e.tempoMicros) {
            if (timeCode) continue;  // the tempo does not move a time code
            tempoMicros = double(micros(e.tick));
            tempoTick = e.tick;
            microsPerTick = double(e.tempoMicros) / double(division);
            continue;
        }
        MidiEvent m = e.event;
        m.micros = micros(e.tick);
        tune.events.push_back(m);
    }
    tune.lengthMicros = micros(std::max(lastTick, tempoTick));
    if (!FindPresets(tune, error)) return std::nullopt;
    return tune;
}

}  // namespace audio
