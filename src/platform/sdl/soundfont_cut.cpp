// A soundfont cut down to the presets the tunes use (see soundfont_cut.h).
#include "platform/sdl/soundfont_cut.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

namespace sdl {
namespace {

constexpr int kDrumBank = 128;
constexpr uint16_t kInstrumentGenerator = 41;  // the generator of a preset zone naming its instrument

// The sizes of the records of the preset part's lists, in the order the format lays them out.
struct ListSpec {
    const char* id;
    size_t record;
};
constexpr ListSpec kLists[] = {{"phdr", 38}, {"pbag", 4}, {"pmod", 10}, {"pgen", 4}, {"inst", 22},
                               {"ibag", 4},  {"imod", 10}, {"igen", 4}, {"shdr", 46}};
enum List { Phdr, Pbag, Pmod, Pgen, Inst, Ibag, Imod, Igen, Shdr, ListCount };

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
void PutU16(uint8_t* p, size_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
void PutU32(uint8_t* p, size_t v) { PutU16(p, v), PutU16(p + 2, v >> 16); }

bool Fail(std::string* why, const char* what) {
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

// Copies the zones [firstBag, endBag) of a preset or an instrument, with their generators and
// modulators, into the cut lists, and renumbers what they point at. `instrumentOf` renumbers a
// preset zone's instrument; it is null for instrument zones, whose sample numbers stay.
template <typename Renumber>
bool CopyZones(size_t firstBag, size_t endBag, const Records& bags, const Records& mods, const Records& gens, Out& bagOut,
               Out& modOut, Out& genOut, Renumber instrumentOf) {
    for (size_t b = firstBag; b < endBag; ++b) {
        const size_t g0 = U16(bags.At(b)), m0 = U16(bags.At(b) + 2);
        const size_t g1 = U16(bags.At(b + 1)), m1 = U16(bags.At(b + 1) + 2);
        if (g0 > g1 || m0 > m1 || g1 >= gens.count || m1 >= mods.count) return false;
        uint8_t* bag = bagOut.Add(bags.At(b), 4);
        PutU16(bag, genOut.count);
        PutU16(bag + 2, modOut.count);
        for (size_t m = m0; m < m1; ++m) modOut.Add(mods.At(m), mods.size);
        for (size_t g = g0; g < g1; ++g) {
            uint8_t* gen = genOut.Add(gens.At(g), gens.size);
            if (U16(gen) == kInstrumentGenerator) {
                const int renumbered = instrumentOf(U16(gen + 2));
                if (renumbered < 0) return false;
                PutU16(gen + 2, size_t(renumbered));
            }
        }
    }
    return true;
}

void AppendList(std::vector<uint8_t>& to, const char* id, const std::vector<uint8_t>& body) {
    uint8_t header[8];
    std::memcpy(header, id, 4);
    PutU32(header + 4, body.size());
    to.insert(to.end(), header, header + 8);
    to.insert(to.end(), body.begin(), body.end());
}

}  // namespace

bool SoundfontCut::Holds(const MidiPreset& p) const { return std::find(kept.begin(), kept.end(), p) != kept.end(); }

bool SoundfontCut::Read(std::FILE* file, int64_t offset, void* out, int64_t count) const {
    if (offset < 0 || count < 0 || offset + count > Size()) return false;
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

std::optional<SoundfontCut> CutSoundfont(const std::string& path, const std::vector<MidiPreset>& sounding, std::string* why) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return Fail(why, "cannot open it"), std::nullopt;
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{f};
    int64_t fileSize = -1;
    if (fseeko(f, 0, SEEK_END) == 0) fileSize = int64_t(ftello(f));

    // "RIFF" size "sfbk", then the lists "INFO", "sdta" and "pdta". The sample list may end on an
    // odd byte with or without the pad byte the container asks for: both are found in the wild.
    uint8_t riff[12];
    if (fileSize < 12 || !ReadAt(f, 0, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "sfbk", 4) != 0)
        return Fail(why, "not a soundfont"), std::nullopt;
    int64_t at = 12;
    int64_t listAt[3] = {}, listSize[3] = {};
    const char* names[3] = {"INFO", "sdta", "pdta"};
    for (int i = 0; i < 3; ++i) {
        uint8_t h[12];
        if (!ReadAt(f, at, h, 12) || std::memcmp(h, "LIST", 4) != 0) {
            // An odd list followed by its pad byte.
            if (i > 0 && (listSize[i - 1] & 1) && ReadAt(f, at + 1, h, 12) && std::memcmp(h, "LIST", 4) == 0) ++at;
            else return Fail(why, "its lists are not information, samples, presets"), std::nullopt;
        }
        if (std::memcmp(h + 8, names[i], 4) != 0) return Fail(why, "its lists are not information, samples, presets"), std::nullopt;
        listAt[i] = at;
        listSize[i] = U32(h + 4);
        if (listSize[i] < 4 || at + 8 + listSize[i] > fileSize) return Fail(why, "a list runs past the end"), std::nullopt;
        at += 8 + listSize[i];
    }
    const int64_t presetsAt = listAt[2];

    std::vector<uint8_t> pdta(size_t(listSize[2] - 4));
    if (!ReadAt(f, presetsAt + 12, pdta.data(), pdta.size())) return Fail(why, "cannot read it"), std::nullopt;
    Records lists[ListCount];
    size_t pos = 0;
    for (int i = 0; i < ListCount; ++i) {
        if (pos + 8 > pdta.size() || std::memcmp(pdta.data() + pos, kLists[i].id, 4) != 0)
            return Fail(why, "its preset lists are not as the format lays them out"), std::nullopt;
        const size_t size = U32(pdta.data() + pos + 4);
        if (size > pdta.size() - pos - 8 || size % kLists[i].record != 0 || size / kLists[i].record < 1)
            return Fail(why, "a preset list has a wrong size"), std::nullopt;
        lists[i] = {pdta.data() + pos + 8, kLists[i].record, size / kLists[i].record};
        pos += 8 + size;
    }
    const Records &phdr = lists[Phdr], &inst = lists[Inst];

    // What to keep: what sounds, and what would stand in for it.
    std::set<std::pair<int, int>> inFile, keep;
    for (size_t i = 0; i + 1 < phdr.count; ++i) inFile.insert({U16(phdr.At(i) + 22), U16(phdr.At(i) + 20)});
    for (const MidiPreset& p : sounding) {
        if (!inFile.count({p.bank, p.program})) return Fail(why, "a tune's preset is not in it"), std::nullopt;
        keep.insert({p.bank, p.program});
        if (p.bank == kDrumBank) {
            keep.insert({kDrumBank, 0});
        } else {
            keep.insert({0, p.program});
            keep.insert({0, 0});
        }
    }

    Out out[ListCount];
    std::vector<size_t> instruments;  // the original numbers of the kept instruments, in their new order
    auto instrumentOf = [&](size_t original) -> int {
        if (original + 1 >= inst.count) return -1;
        auto found = std::find(instruments.begin(), instruments.end(), original);
        if (found != instruments.end()) return int(found - instruments.begin());
        instruments.push_back(original);
        return int(instruments.size() - 1);
    };
    SoundfontCut cut;
    for (size_t i = 0; i + 1 < phdr.count; ++i) {
        const std::pair<int, int> key{U16(phdr.At(i) + 22), U16(phdr.At(i) + 20)};
        if (!keep.count(key)) continue;
        const size_t b0 = U16(phdr.At(i) + 24), b1 = U16(phdr.At(i + 1) + 24);
        if (b0 > b1 || b1 >= lists[Pbag].count) return Fail(why, "a preset's zones lie outside the list"), std::nullopt;
        PutU16(out[Phdr].Add(phdr.At(i), phdr.size) + 24, out[Pbag].count);
        if (!CopyZones(b0, b1, lists[Pbag], lists[Pmod], lists[Pgen], out[Pbag], out[Pmod], out[Pgen], instrumentOf))
            return Fail(why, "a preset zone points outside its lists"), std::nullopt;
        // Once, though two presets of one bank and program would both be kept.
        if (!cut.Holds({key.first, key.second})) cut.kept.push_back({key.first, key.second});
    }
    for (size_t k = 0; k < instruments.size(); ++k) {
        const size_t i = instruments[k];
        const size_t b0 = U16(inst.At(i) + 20), b1 = U16(inst.At(i + 1) + 20);
        if (b0 > b1 || b1 >= lists[Ibag].count) return Fail(why, "an instrument's zones lie outside the list"), std::nullopt;
        PutU16(out[Inst].Add(inst.At(i), inst.size) + 20, out[Ibag].count);
        if (!CopyZones(b0, b1, lists[Ibag], lists[Imod], lists[Igen], out[Ibag], out[Imod], out[Igen],
                       [](size_t) { return -1; }))
            return Fail(why, "an instrument zone points outside its lists"), std::nullopt;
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
    cut.head.resize(size_t(listAt[1] + 12));
    if (!ReadAt(f, 0, cut.head.data(), cut.head.size())) return Fail(why, "cannot read it"), std::nullopt;
    cut.samplesAt = listAt[1] + 12;
    cut.samplesBytes = presetsAt - cut.samplesAt;
    PutU32(cut.head.data() + 4, size_t(cut.Size() - 8));
    cut.presetsInFile = int(phdr.count - 1);
    return cut;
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

}  // namespace sdl
