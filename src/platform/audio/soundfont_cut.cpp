// A soundfont checked and cut down to the presets the tunes use (see soundfont_cut.h).
#include "platform/audio/soundfont_cut.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <tuple>
#include <utility>

namespace audio {
namespace {

constexpr int kDrumBank = 128;

// Generator numbers of the format that the checks below name.
enum Gen : uint16_t {
    StartOffset = 0, EndOffset = 1, LoopStartOffset = 2, LoopEndOffset = 3, StartCoarse = 4, EndCoarse = 12,
    InstrumentGen = 41, KeyRange = 43, VelRange = 44, LoopStartCoarse = 45, KeyNumber = 46, Velocity = 47,
    LoopEndCoarse = 50, SampleId = 53, SampleModes = 54, ExclusiveClass = 57, RootKey = 58, LastDefined = 58,
};

// The sizes of the records of the preset part's lists, in the order the format lays them out.
struct ListSpec {
    const char* id;
    size_t record;
};
constexpr ListSpec kLists[] = {{"phdr", 38}, {"pbag", 4}, {"pmod", 10}, {"pgen", 4}, {"inst", 22},
                               {"ibag", 4},  {"imod", 10}, {"igen", 4}, {"shdr", 46}};
enum List { Phdr, Pbag, Pmod, Pgen, Inst, Ibag, Imod, Igen, Shdr, ListCount };

// What the cutter reads into memory is bounded by the format itself, whatever a file claims:
// the zone, generator, modulator, instrument and sample numbers are 16-bit, so no list can be
// reached past 65536 records; the information texts are at most 64 KiB (the comment) and 256
// bytes (the others) each.
constexpr size_t kMaxRecords = 65536;
constexpr int64_t kMaxInfoBytes = 1 << 20;

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
int16_t S16(const uint8_t* p) { return int16_t(U16(p)); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
void PutU16(uint8_t* p, size_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
void PutU32(uint8_t* p, size_t v) { PutU16(p, v), PutU16(p + 2, v >> 16); }

bool Fail(std::string* why, const std::string& what) {
    if (why) *why = what;
    return false;
}

bool ReadAt(std::FILE* f, int64_t at, void* out, size_t n) {
    return fseeko(f, off_t(at), SEEK_SET) == 0 && std::fread(out, 1, n, f) == n;
}

// One list of the preset part: its records, the terminal one included.
struct Records {
    const uint8_t* data = nullptr;
    size_t size = 0, count = 0;
    const uint8_t* At(size_t i) const { return data + i * size; }
};

// A list of the cut preset part, built record by record.
struct Out {
    std::vector<uint8_t> bytes;
    size_t count = 0;
    uint8_t* Add(const uint8_t* record, size_t size) {
        bytes.insert(bytes.end(), record, record + size);
        ++count;
        return bytes.data() + bytes.size() - size;
    }
};

void AppendList(std::vector<uint8_t>& to, const char* id, const std::vector<uint8_t>& body) {
    uint8_t header[8];
    std::memcpy(header, id, 4);
    PutU32(header + 4, body.size());
    to.insert(to.end(), header, header + 8);
    to.insert(to.end(), body.begin(), body.end());
}

// A preset's or an instrument's name, printable, for the player's line.
std::string NameOf(const uint8_t* record) {
    std::string name;
    for (int i = 0; i < 20 && record[i]; ++i) name += record[i] >= 0x20 && record[i] < 0x7F ? char(record[i]) : '?';
    return name;
}

// The generators the format defines (0..58, less the unused and reserved numbers 14, 18, 19, 20,
// 42, 49 and 55; 59 and 60 are unused and the list's end), and of those the ones a preset zone
// may not hold: the sample offsets, what an instrument zone fixes for its sample, and the
// sample itself. An instrument zone may not hold an instrument.
bool Defined(unsigned g) { return g <= LastDefined && g != 14 && g != 18 && g != 19 && g != 20 && g != 42 && g != 49 && g != 55; }
bool SampleOffset(unsigned g) {
    return g == StartOffset || g == EndOffset || g == LoopStartOffset || g == LoopEndOffset || g == StartCoarse ||
           g == EndCoarse || g == LoopStartCoarse || g == LoopEndCoarse;
}
bool AllowedIn(bool preset, unsigned g) {
    if (!Defined(g)) return false;
    if (preset)
        return !SampleOffset(g) && g != KeyNumber && g != Velocity && g != SampleModes && g != ExclusiveClass &&
               g != RootKey && g != SampleId;
    return g != InstrumentGen;
}
// What a modulator may drive: a generator that sets a sound's parameters as it plays, not one
// that chooses what sounds (the indices, ranges, fixed key and velocity, sample mode, class and
// root key are read once, when a note starts, as plain numbers).
bool Modulatable(unsigned g) {
    return Defined(g) && g != InstrumentGen && g != SampleId && g != KeyRange && g != VelRange && g != KeyNumber &&
           g != Velocity && g != SampleModes && g != ExclusiveClass && g != RootKey;
}
// A modulator source the format defines: a curve type of 0..3 and, for a general controller,
// one of none, velocity, key, poly and channel pressure, pitch wheel and its sensitivity; for a
// MIDI controller, any but bank select, data entry, the parameter numbers and the channel modes.
// The link source (general controller 127) is left out with the links it belongs to: FluidSynth
// plays no linked modulators.
bool ValidSource(uint16_t s) {
    if ((s >> 10) > 3) return false;
    const unsigned index = s & 0x7F;
    if (s & 0x80)
        return index != 0 && index != 6 && index != 32 && index != 38 && !(index >= 98 && index <= 101) && index < 120;
    return index == 0 || index == 2 || index == 3 || index == 10 || index == 13 || index == 14 || index == 16;
}

// A sample header, with whether zones may use it.
struct Sample {
    int64_t start = 0, end = 0, loopStart = 0, loopEnd = 0;
    bool compressed = false;
    bool usable = false;
};

// The whole file's parts, read and checked.
struct Font {
    std::FILE* file = nullptr;
    int64_t fileSize = 0;
    int64_t listAt[3] = {}, listSize[3] = {};
    int versionMajor = 2;
    std::vector<uint8_t> pdta;
    Records lists[ListCount];
    std::vector<Sample> samples;
    int64_t frames = 0;  // of the (uncompressed) sample data
};

// Reads the file's layout, the preset part and the sample headers; false, with `why`, when
// FluidSynth would refuse the file or the format's bounds are not kept.
bool ReadFont(std::FILE* f, Font& font, std::string* why) {
    font.file = f;
    struct stat st {};
    if (fstat(fileno(f), &st) != 0) return Fail(why, "cannot read it");
    const int64_t fileSize = font.fileSize = int64_t(st.st_size);

    // "RIFF" size "sfbk", then the lists "INFO", "sdta" and "pdta". The sample list may end on an
    // odd byte with or without the pad byte the container asks for: both are found in the wild.
    // FluidSynth refuses a file whose RIFF size is not its own.
    uint8_t riff[12];
    if (fileSize < 12 || !ReadAt(f, 0, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "sfbk", 4) != 0)
        return Fail(why, "not a SoundFont file");
    if (int64_t(U32(riff + 4)) != fileSize - 8) return Fail(why, "its RIFF header gives a size other than the file's");
    int64_t at = 12;
    const char* names[3] = {"INFO", "sdta", "pdta"};
    for (int i = 0; i < 3; ++i) {
        uint8_t h[12];
        if (!ReadAt(f, at, h, 12) || std::memcmp(h, "LIST", 4) != 0) {
            // An odd list followed by its pad byte.
            if (i > 0 && (font.listSize[i - 1] & 1) && ReadAt(f, at + 1, h, 12) && std::memcmp(h, "LIST", 4) == 0) ++at;
            else return Fail(why, "its lists are not information, samples, presets");
        }
        if (std::memcmp(h + 8, names[i], 4) != 0) return Fail(why, "its lists are not information, samples, presets");
        font.listAt[i] = at;
        font.listSize[i] = U32(h + 4);
        if (font.listSize[i] < 4 || at + 8 + font.listSize[i] > fileSize) return Fail(why, "a list runs past the end");
        at += 8 + font.listSize[i];
    }

    // The information list: only the chunks the format defines, each inside the list, a version
    // FluidSynth reads (2 or 3), and texts of an even size the format allows (FluidSynth refuses
    // a file with any other, as Debian's library shows).
    if (font.listSize[0] > kMaxInfoBytes) return Fail(why, "its information list is larger than the format allows");
    std::vector<uint8_t> info(size_t(font.listSize[0] - 4));
    if (!ReadAt(f, font.listAt[0] + 12, info.data(), info.size())) return Fail(why, "cannot read it");
    for (size_t pos = 0; pos < info.size();) {
        if (info.size() - pos < 8) return Fail(why, "its information list has a chunk cut short");
        const size_t size = U32(info.data() + pos + 4);
        if (size > info.size() - pos - 8) return Fail(why, "its information list has a chunk cut short");
        const std::string id(reinterpret_cast<const char*>(info.data() + pos), 4);
        if (id == "ifil" || id == "iver") {
            if (size != 4) return Fail(why, "its " + id + " version has a wrong size");
            if (id == "ifil") {
                font.versionMajor = U16(info.data() + pos + 8);
                if (font.versionMajor < 2 || font.versionMajor > 3)
                    return Fail(why, "it is of version " + std::to_string(font.versionMajor) + ", which FluidSynth does not read");
            }
        } else if (id == "isng" || id == "INAM" || id == "irom" || id == "ICRD" || id == "IENG" || id == "IPRD" ||
                   id == "ICOP" || id == "ICMT" || id == "ISFT") {
            if (size == 0 || (size & 1) || size > (id == "ICMT" ? 65536u : 256u))
                return Fail(why, "its information text " + id + " has a wrong size");
        } else {
            return Fail(why, "its information list has a chunk the format does not define");
        }
        pos += 8 + size;
    }

    // The samples: a sample list that is not empty begins with the "smpl" chunk, whose size
    // bounds every sample header (an empty one has no sample a zone may use).
    int64_t sampleBytes = 0;
    if (font.listSize[1] > 4) {
        uint8_t h[8];
        if (font.listSize[1] < 12 || !ReadAt(f, font.listAt[1] + 12, h, 8) || std::memcmp(h, "smpl", 4) != 0)
            return Fail(why, "its sample list does not begin with the samples");
        sampleBytes = U32(h + 4);
        if (sampleBytes > font.listSize[1] - 12) return Fail(why, "its sample data runs past its list");
    }

    font.frames = sampleBytes / 2;
    const int64_t presetBytes = font.listSize[2] - 4;
    int64_t largest = 0;
    for (const ListSpec& l : kLists) largest += 8 + int64_t(l.record * kMaxRecords);
    if (presetBytes > largest) return Fail(why, "its preset part is larger than the format allows");
    font.pdta.resize(size_t(presetBytes));
    if (!ReadAt(f, font.listAt[2] + 12, font.pdta.data(), font.pdta.size())) return Fail(why, "cannot read it");
    size_t pos = 0;
    const std::vector<uint8_t>& pdta = font.pdta;
    for (int i = 0; i < ListCount; ++i) {
        if (pos + 8 > pdta.size() || std::memcmp(pdta.data() + pos, kLists[i].id, 4) != 0)
            return Fail(why, "its preset lists are not as the format lays them out");
        const size_t size = U32(pdta.data() + pos + 4);
        if (size > pdta.size() - pos - 8 || size % kLists[i].record != 0 || size / kLists[i].record < 1)
            return Fail(why, "a preset list has a wrong size");
        if (size / kLists[i].record > kMaxRecords) return Fail(why, "a preset list is longer than the format allows");
        font.lists[i] = {pdta.data() + pos + 8, kLists[i].record, size / kLists[i].record};
        pos += 8 + size;
    }
    if (font.lists[Phdr].count < 2) return Fail(why, "it holds no presets");

    // Each sample lies inside the sample data, and a stereo one's partner is a sample of the
    // file. A compressed sample's start and end are bytes of the data; its loop is counted in
    // the frames it decodes to, which only the decoding tells, so only their order is checked.
    const Records& shdr = font.lists[Shdr];
    font.samples.resize(shdr.count - 1);
    for (size_t i = 0; i + 1 < shdr.count; ++i) {
        const uint8_t* r = shdr.At(i);
        Sample& s = font.samples[i];
        s.start = U32(r + 20), s.end = U32(r + 24), s.loopStart = U32(r + 28), s.loopEnd = U32(r + 32);
        const uint32_t rate = U32(r + 36);
        const uint16_t link = U16(r + 42), type = U16(r + 44);
        s.compressed = (type & 0x10) != 0;
        const unsigned kind = type & ~0x10u;
        const int64_t limit = s.compressed ? sampleBytes : sampleBytes / 2;
        s.usable = (kind == 1 || kind == 2 || kind == 4 || kind == 8) && rate > 0 && s.start < s.end && s.end <= limit &&
                   (kind == 1 || link + 1u < shdr.count);
        if (s.compressed) s.start = 0, s.end = 0;  // counted from the decoded frames' start and end
    }
    return true;
}

// The drops of one cut, and what the first was.
struct Drops {
    int count = 0;
    std::string first;
    void Add(const std::string& what) {
        if (count++ == 0) first = what;
    }
};

// A zone's generators and modulators as kept, before they are written out.
struct Zone {
    size_t bag = 0;
    std::vector<const uint8_t*> gens, mods;
    int target = -1;  // the instrument or sample it names, -1 for none
    // The amount of generator `g` here, else in `global`, else 0.
    int Amount(unsigned g, const Zone* global) const {
        for (auto it = gens.rbegin(); it != gens.rend(); ++it)
            if (U16(*it) == g) return S16(*it + 2);
        return global ? global->Amount(g, nullptr) : 0;
    }
    // The key or velocity range of the zone (generator KeyRange or VelRange), else the global
    // zone's, else 0..127.
    std::pair<int, int> Range(unsigned g, const Zone* global) const {
        for (const uint8_t* r : gens)
            if (U16(r) == g) return {r[2], r[3]};
        return global ? global->Range(g, nullptr) : std::pair<int, int>{0, 127};
    }
};

// The values a modulator source can take in a zone whose keys and velocities lie in `keys` and
// `velocities`: the controller's value mapped to 0..1 (the key and the velocity within the
// zone's ranges, any other controller anywhere), reversed for a negative direction, through its
// curve (each of the format's curves rises from 0 to 1; the concave one stays below the line,
// the convex one above it, so their ends bound them), and moved to -1..1 when bipolar.
std::pair<double, double> SourceSpan(uint16_t source, std::pair<int, int> keys, std::pair<int, int> velocities) {
    double lo = 0, hi = 1;
    const unsigned index = source & 0x7F;
    if (!(source & 0x80) && index == 0) return {1, 1};  // no controller: the amount as it is
    if (!(source & 0x80) && (index == 2 || index == 3)) {
        const std::pair<int, int> range = index == 2 ? velocities : keys;
        lo = range.first / 127.0, hi = range.second / 127.0;
    }
    if (source & 0x100) std::tie(lo, hi) = std::pair<double, double>{1 - hi, 1 - lo};
    switch (source >> 10) {
    case 1: lo = 0; break;  // concave
    case 2: hi = 1; break;  // convex
    case 3: lo = 0, hi = 1; break;  // switch
    default: break;
    }
    if (source & 0x200) lo = 2 * lo - 1, hi = 2 * hi - 1;
    return {lo, hi};
}

// How far down and up the modulators of `zone` and of `global` can move generator `g` in a zone
// with the keys and velocities of `zone`, at most.
std::pair<int64_t, int64_t> Moves(unsigned g, const Zone& zone, const Zone* global) {
    const std::pair<int, int> keys = zone.Range(KeyRange, global), velocities = zone.Range(VelRange, global);
    double down = 0, up = 0;
    for (const Zone* z : {&zone, global}) {
        if (!z) continue;
        for (const uint8_t* m : z->mods) {
            if (U16(m + 2) != g) continue;
            const auto [a, b] = SourceSpan(U16(m), keys, velocities);
            const auto [c, d] = SourceSpan(U16(m + 6), keys, velocities);
            const double amount = S16(m + 4);
            double lo = amount * std::min({a * c, a * d, b * c, b * d}), hi = amount * std::max({a * c, a * d, b * c, b * d});
            if (lo > hi) std::swap(lo, hi);
            if (U16(m + 8) == 2) {  // the absolute value
                const double top = std::max(std::abs(lo), std::abs(hi));
                lo = lo <= 0 && hi >= 0 ? 0 : std::min(std::abs(lo), std::abs(hi));
                hi = top;
            }
            down += lo, up += hi;
        }
    }
    return {int64_t(std::floor(down)), int64_t(std::ceil(up))};
}

// Whether a modulator of `zone` or `global` drives generator `g`.
bool Driven(unsigned g, const Zone& zone, const Zone* global) {
    for (const Zone* z : {&zone, global})
        if (z && std::any_of(z->mods.begin(), z->mods.end(), [&](const uint8_t* m) { return U16(m + 2) == g; })) return true;
    return false;
}

// Reads the zones [firstBag, endBag) of the preset or instrument `owner`, leaving out what is
// out of range (see soundfont_cut.h). `targets` is the number of instruments (for a preset) or
// the sample headers (for an instrument). False when a zone's lists lie outside their own.
bool ReadZones(bool preset, const std::string& owner, size_t firstBag, size_t endBag, const Records& bags,
               const Records& mods, const Records& gens, const Font& font, size_t targets, Drops& drops,
               std::vector<Zone>& zones) {
    const unsigned terminal = preset ? InstrumentGen : SampleId;
    const std::string where = (preset ? " in preset '" : " in instrument '") + owner + "'";
    for (size_t b = firstBag; b < endBag; ++b) {
        const size_t g0 = U16(bags.At(b)), m0 = U16(bags.At(b) + 2);
        const size_t g1 = U16(bags.At(b + 1)), m1 = U16(bags.At(b + 1) + 2);
        if (g0 > g1 || m0 > m1 || g1 >= gens.count || m1 >= mods.count) return false;
        Zone z;
        z.bag = b;
        bool badTarget = false;
        for (size_t g = g0; g < g1 && !badTarget; ++g) {
            const uint8_t* r = gens.At(g);
            const unsigned id = U16(r);
            const int amount = S16(r + 2);
            const unsigned lo = r[2], hi = r[3];
            const std::string name = "generator " + std::to_string(id) + where;
            if (z.target >= 0) {
                drops.Add(name + " after the zone's " + (preset ? "instrument" : "sample"));
            } else if (!AllowedIn(preset, id)) {
                drops.Add(name + (Defined(id) ? ", where the format does not allow it" : ", which the format does not define"));
            } else if (id == KeyRange && !z.gens.empty()) {
                drops.Add(name + ": a key range not first in its zone");
            } else if (id == VelRange && !(z.gens.empty() || (z.gens.size() == 1 && U16(z.gens[0]) == KeyRange))) {
                drops.Add(name + ": a velocity range after other generators");
            } else if ((id == KeyRange || id == VelRange) && (lo > hi || hi > 127)) {
                drops.Add(name + ": a range out of order or past 127");
            } else if ((id == KeyNumber || id == Velocity || id == RootKey) && (amount < -1 || amount > 127)) {
                drops.Add(name + ": " + std::to_string(amount) + " is not a key or velocity");
            } else if ((id == SampleModes && (amount < 0 || amount > 3)) || (id == ExclusiveClass && (amount < 0 || amount > 127))) {
                drops.Add(name + ": " + std::to_string(amount) + " is out of range");
            } else if (id == terminal) {
                const size_t index = U16(r + 2);
                if (index >= targets || (!preset && !font.samples[index].usable)) {
                    drops.Add(std::string(preset ? "instrument " : "sample ") + std::to_string(index) + where +
                              (index >= targets ? ", which the file does not have" : ", which lies outside the sample data"));
                    badTarget = true;
                } else {
                    z.target = int(index);
                    z.gens.push_back(r);
                }
            } else {
                z.gens.push_back(r);
            }
        }
        if (badTarget) continue;  // the zone goes, with its modulators
        for (size_t m = m0; m < m1; ++m) {
            const uint8_t* r = mods.At(m);
            const uint16_t source = U16(r), dest = U16(r + 2), amountSource = U16(r + 6), transform = U16(r + 8);
            const std::string name = "modulator" + where;
            if (dest & 0x8000) drops.Add(name + ": linked to another modulator");
            else if (!Modulatable(dest)) drops.Add(name + ": destination " + std::to_string(dest));
            else if (!ValidSource(source) || (amountSource & 0x7F) == 127 || !ValidSource(amountSource))
                drops.Add(name + ": a source the format does not define");
            else if (transform != 0 && transform != 2) drops.Add(name + ": transform " + std::to_string(transform));
            else if (preset && SampleOffset(dest)) drops.Add(name + ": a sample offset, where the format does not allow it");
            else z.mods.push_back(r);
        }
        if (z.target < 0 && b != firstBag) {
            drops.Add(std::string("a zone without ") + (preset ? "an instrument" : "a sample") + where);
            continue;
        }
        zones.push_back(std::move(z));
    }
    if (preset) return true;

    // An instrument's sample windows: the offsets of each zone (its own or the global zone's),
    // moved as far as their modulators can move them, stay inside the sample data, the start
    // before the end and, where the zone loops, the loop inside them.
    const Zone* global = !zones.empty() && zones[0].target < 0 ? &zones[0] : nullptr;
    std::vector<Zone> kept;
    for (Zone& z : zones) {
        if (z.target < 0) {
            kept.push_back(std::move(z));
            continue;
        }
        const Sample& s = font.samples[size_t(z.target)];
        // sign -1: the lowest it can go, +1 the highest. Only modulators that drive an offset
        // move it: without any, the offset is the generators' sum exactly.
        auto at = [&](int64_t base, unsigned fine, unsigned coarse, int sign) {
            const int64_t moved = z.Amount(fine, global) + 32768 * int64_t(z.Amount(coarse, global));
            const std::pair<int64_t, int64_t> byFine = Moves(fine, z, global), byCoarse = Moves(coarse, z, global);
            const bool fineMoves = Driven(fine, z, global), coarseMoves = Driven(coarse, z, global);
            const int64_t swing = sign < 0 ? (fineMoves ? byFine.first : 0) + (coarseMoves ? 32768 * byCoarse.first : 0)
                                           : (fineMoves ? byFine.second : 0) + (coarseMoves ? 32768 * byCoarse.second : 0);
            return base + moved + swing;
        };
        const int64_t startLo = at(s.start, StartOffset, StartCoarse, -1), startHi = at(s.start, StartOffset, StartCoarse, 1);
        const int64_t loopLo = at(s.loopStart, LoopStartOffset, LoopStartCoarse, -1);
        const int64_t loopHi = at(s.loopStart, LoopStartOffset, LoopStartCoarse, 1);
        const int64_t loopEndLo = at(s.loopEnd, LoopEndOffset, LoopEndCoarse, -1);
        const int64_t loopEndHi = at(s.loopEnd, LoopEndOffset, LoopEndCoarse, 1);
        const int64_t endLo = at(s.end, EndOffset, EndCoarse, -1), endHi = at(s.end, EndOffset, EndCoarse, 1);
        const int mode = z.Amount(SampleModes, global);
        const bool loops = mode == 1 || mode == 3;
        // A compressed sample decodes to frames 0 .. its length: its end may only move earlier.
        bool inside = s.compressed ? startLo >= 0 && endHi <= s.end : startLo >= 0 && startHi < endLo && endHi <= font.frames;
        if (loops) inside = inside && startHi <= loopLo && loopHi < loopEndLo && (s.compressed || loopEndHi <= endLo);
        if (!inside) {
            drops.Add("a zone of instrument '" + owner + "' whose sample offsets or loop leave its sample");
            continue;
        }
        kept.push_back(std::move(z));
    }
    zones = std::move(kept);
    return true;
}

// Writes `zones` into the cut lists, with their generators and modulators; `renumber` gives a
// preset zone's instrument its number in the cut (instrument zones keep their sample numbers).
template <typename Renumber>
void WriteZones(const std::vector<Zone>& zones, unsigned terminal, Out& bagOut, Out& modOut, Out& genOut, const Records& bags,
                Renumber renumber) {
    for (const Zone& z : zones) {
        uint8_t* bag = bagOut.Add(bags.At(z.bag), 4);
        PutU16(bag, genOut.count);
        PutU16(bag + 2, modOut.count);
        for (const uint8_t* m : z.mods) modOut.Add(m, 10);
        for (const uint8_t* g : z.gens) {
            uint8_t* gen = genOut.Add(g, 4);
            if (U16(gen) == terminal && terminal == InstrumentGen) PutU16(gen + 2, renumber(U16(gen + 2)));
        }
    }
}

// The cut of the open soundfont `f`: the presets `keep` says yes to.
template <typename Keep>
std::optional<SoundfontCut> Cut(std::FILE* f, const std::string& path, Keep keep, std::string* why) {
    Font font;
    if (!ReadFont(f, font, why)) return std::nullopt;
    const Records &phdr = font.lists[Phdr], &inst = font.lists[Inst];
    const Records* lists = font.lists;

    Out out[ListCount];
    Drops drops;
    // The original numbers of the kept instruments, in their new order, and the new number of
    // each original one (-1 for one not kept): looked up, not searched, as a file may hold
    // 65535 of them.
    std::vector<size_t> instruments;
    std::vector<int> renumbered(inst.count, -1);
    auto instrumentOf = [&](size_t original) -> size_t {
        if (renumbered[original] < 0) {
            renumbered[original] = int(instruments.size());
            instruments.push_back(original);
        }
        return size_t(renumbered[original]);
    };
    std::set<std::pair<int, int>> held;
    SoundfontCut cut;
    // Every preset and instrument is read, kept or not, so that the cut refuses whatever the
    // whole file would be refused for: a tune that needs the whole file later finds it loads.
    Drops unkept;
    for (size_t i = 0; i + 1 < phdr.count; ++i) {
        const MidiPreset key{U16(phdr.At(i) + 22), U16(phdr.At(i) + 20)};
        const bool kept = keep(key);
        const size_t b0 = U16(phdr.At(i) + 24), b1 = U16(phdr.At(i + 1) + 24);
        if (b0 > b1 || b1 >= lists[Pbag].count) return Fail(why, "a preset's zones lie outside the list"), std::nullopt;
        std::vector<Zone> zones;
        if (!ReadZones(true, NameOf(phdr.At(i)), b0, b1, lists[Pbag], lists[Pmod], lists[Pgen], font, inst.count - 1,
                       kept ? drops : unkept, zones))
            return Fail(why, "a preset zone points outside its lists"), std::nullopt;
        if (!kept) continue;
        PutU16(out[Phdr].Add(phdr.At(i), phdr.size) + 24, out[Pbag].count);
        WriteZones(zones, InstrumentGen, out[Pbag], out[Pmod], out[Pgen], lists[Pbag], instrumentOf);
        // Once, though two presets of one bank and program would both be kept.
        if (held.insert({key.bank, key.program}).second) cut.kept.push_back(key);
    }
    std::vector<std::vector<Zone>> instrumentZones(inst.count - 1);
    for (size_t i = 0; i + 1 < inst.count; ++i) {
        const bool kept = renumbered[i] >= 0;
        const size_t b0 = U16(inst.At(i) + 20), b1 = U16(inst.At(i + 1) + 20);
        if (b0 > b1 || b1 >= lists[Ibag].count) return Fail(why, "an instrument's zones lie outside the list"), std::nullopt;
        if (!ReadZones(false, NameOf(inst.At(i)), b0, b1, lists[Ibag], lists[Imod], lists[Igen], font,
                       font.samples.size(), kept ? drops : unkept, instrumentZones[i]))
            return Fail(why, "an instrument zone points outside its lists"), std::nullopt;
    }
    for (size_t i : instruments) {
        PutU16(out[Inst].Add(inst.At(i), inst.size) + 20, out[Ibag].count);
        WriteZones(instrumentZones[i], SampleId, out[Ibag], out[Imod], out[Igen], lists[Ibag], [](size_t n) { return n; });
    }
    // The terminal records, pointing past the last of what was kept.
    PutU16(out[Phdr].Add(phdr.At(phdr.count - 1), phdr.size) + 24, out[Pbag].count);
    uint8_t* bag = out[Pbag].Add(lists[Pbag].At(lists[Pbag].count - 1), 4);
    PutU16(bag, out[Pgen].count), PutU16(bag + 2, out[Pmod].count);
    out[Pmod].Add(lists[Pmod].At(lists[Pmod].count - 1), lists[Pmod].size);
    out[Pgen].Add(lists[Pgen].At(lists[Pgen].count - 1), lists[Pgen].size);
    PutU16(out[Inst].Add(inst.At(inst.count - 1), inst.size) + 20, out[Ibag].count);
    bag = out[Ibag].Add(lists[Ibag].At(lists[Ibag].count - 1), 4);
    PutU16(bag, out[Igen].count), PutU16(bag + 2, out[Imod].count);
    out[Imod].Add(lists[Imod].At(lists[Imod].count - 1), lists[Imod].size);
    out[Igen].Add(lists[Igen].At(lists[Igen].count - 1), lists[Igen].size);
    out[Shdr].bytes.assign(lists[Shdr].data, lists[Shdr].data + lists[Shdr].count * lists[Shdr].size);

    std::vector<uint8_t> body = {'p', 'd', 't', 'a'};
    for (int i = 0; i < ListCount; ++i) AppendList(body, kLists[i].id, out[i].bytes);
    AppendList(cut.presetPart, "LIST", body);

    // The head and the samples stay where they are in the file, so every sample is read from
    // the same offset as from the whole file.
    cut.path = path;
    cut.head.resize(size_t(font.listAt[1] + 12));
    if (!ReadAt(f, 0, cut.head.data(), cut.head.size())) return Fail(why, "cannot read it"), std::nullopt;
    // An odd sample list is served without the pad byte the file may have after it: FluidSynth
    // refuses a soundfont with the pad, and reads one without it.
    cut.samplesAt = font.listAt[1] + 12;
    cut.samplesBytes = font.listSize[1] - 4;
    PutU32(cut.head.data() + 4, size_t(cut.Size() - 8));
    cut.presetsInFile = int(phdr.count - 1);
    cut.dropped = drops.count;
    cut.firstDropped = drops.first;
    return cut;
}

struct Closer {
    std::FILE* f;
    ~Closer() { std::fclose(f); }
};

}  // namespace

bool SoundfontCut::Holds(const MidiPreset& p) const { return std::find(kept.begin(), kept.end(), p) != kept.end(); }

bool SoundfontCut::Read(std::FILE* file, int64_t offset, void* out, int64_t count) const {
    if (offset < 0 || count < 0 || offset > Size() || count > Size() - offset) return false;
    auto* to = static_cast<uint8_t*>(out);
    const int64_t headEnd = int64_t(head.size()), samplesEnd = headEnd + samplesBytes;
    while (count > 0) {
        int64_t n = 0;
        if (offset < headEnd) {
            n = std::min(count, headEnd - offset);
            std::memcpy(to, head.data() + offset, size_t(n));
        } else if (offset < samplesEnd) {
            n = std::min(count, samplesEnd - offset);
            if (!ReadAt(file, samplesAt + (offset - headEnd), to, size_t(n))) return false;
        } else {
            n = count;  // the preset part runs to the end, and the range was checked above
            std::memcpy(to, presetPart.data() + (offset - samplesEnd), size_t(n));
        }
        to += n, offset += n, count -= n;
    }
    return true;
}

std::FILE* OpenPlainFile(const std::string& path, std::string* why) {
    // Opened without waiting, so that a pipe is found out instead of read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Fail(why, errno == ENOENT || errno == ENOTDIR ? "no such file" : std::string("cannot open it: ") + std::strerror(errno));
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Fail(why, S_ISDIR(st.st_mode) ? "a directory, not a file" : "not a plain file (a pipe or a device)");
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        Fail(why, "cannot open it");
        ::close(fd);
    }
    return f;
}

std::optional<SoundfontCut> CutSoundfont(const std::string& path, const std::vector<MidiPreset>& sounding, std::string* why) {
    std::FILE* f = OpenPlainFile(path, why);
    if (!f) return std::nullopt;
    Closer closer{f};
    // What to keep: what sounds, and what would stand in for it.
    std::set<std::pair<int, int>> keep;
    for (const MidiPreset& p : sounding) {
        keep.insert({p.bank, p.program});
        if (p.bank == kDrumBank) {
            keep.insert({kDrumBank, 0});
        } else {
            keep.insert({0, p.program});
            keep.insert({0, 0});
        }
    }
    std::optional<SoundfontCut> cut =
        Cut(f, path, [&](const MidiPreset& p) { return keep.count({p.bank, p.program}) > 0; }, why);
    if (cut)
        for (const MidiPreset& p : sounding)
            if (!cut->Holds(p) && std::find(cut->missing.begin(), cut->missing.end(), p) == cut->missing.end())
                cut->missing.push_back(p);
    return cut;
}

std::optional<SoundfontCut> WholeSoundfont(const std::string& path, std::string* why) {
    std::FILE* f = OpenPlainFile(path, why);
    if (!f) return std::nullopt;
    Closer closer{f};
    return Cut(f, path, [](const MidiPreset&) { return true; }, why);
}

std::vector<MidiPreset> PresetsOfTunesIn(const std::string& directory) {
    std::vector<MidiPreset> presets;
    DIR* dir = opendir(directory.c_str());
    if (!dir) return presets;
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) {
        const size_t n = std::strlen(e->d_name);
        if (n > 4 && strcasecmp(e->d_name + n - 4, ".mid") == 0) names.push_back(e->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // Only plain files: opening a pipe that happens to bear a tune's name would wait forever.
        const std::string file = directory + "/" + name;
        struct stat st {};
        std::vector<uint8_t> bytes;
        if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !ReadTuneFile(file, bytes)) continue;
        const std::optional<MidiTune> tune = ParseMidiFile(bytes);
        if (!tune) continue;
        for (const MidiPreset& p : tune->presets)
            if (std::find(presets.begin(), presets.end(), p) == presets.end()) presets.push_back(p);
    }
    return presets;
}

}  // namespace audio
