// Hand-made MIDI files for the tune reader's and the synthesiser's tests: a file's header and
// tracks written byte by byte.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace testing_support {

using Bytes = std::vector<uint8_t>;

inline void Append(Bytes& b, std::initializer_list<int> values) {
    for (int v : values) b.push_back(uint8_t(v));
}
inline void Be32(Bytes& b, uint32_t v) {
    Append(b, {int(v >> 24), int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)});
}

// "MThd" with its format, number of tracks and ticks a beat.
inline Bytes Header(int format, int tracks, int division) {
    Bytes b{'M', 'T', 'h', 'd'};
    Be32(b, 6);
    Append(b, {0, format, tracks >> 8, tracks & 255, division >> 8, division & 255});
    return b;
}
// An "MTrk" chunk of `events` appended to `b`.
inline void Track(Bytes& b, const Bytes& events) {
    Append(b, {'M', 'T', 'r', 'k'});
    Be32(b, uint32_t(events.size()));
    b.insert(b.end(), events.begin(), events.end());
}

}  // namespace testing_support
