// A small soundfont of the tests' own, made byte by byte, and broken on purpose where a case
// asks: for the soundfont cut's unit tests (sdl_sound_test.cpp) and the seeds of its fuzz target
// (tests/fuzz/soundfont_seeds.cpp).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

using Bytes = std::vector<uint8_t>;

inline void Le16(Bytes& b, int v) { b.push_back(uint8_t(v & 255)), b.push_back(uint8_t((v >> 8) & 255)); }
inline void Le32(Bytes& b, uint32_t v) { Le16(b, int(v & 0xFFFF)), Le16(b, int(v >> 16)); }
inline void Name20(Bytes& b, const std::string& name) {
    for (size_t i = 0; i < 20; ++i) b.push_back(i < name.size() ? uint8_t(name[i]) : 0);
}
inline Bytes Chunk(const char* id, const Bytes& body) {
    Bytes b(id, id + 4);
    Le32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}
inline Bytes List(const char* type, std::initializer_list<Bytes> chunks) {
    Bytes body(type, type + 4);
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    return Chunk("LIST", body);
}

// A small soundfont: one looped sample of 2000 frames, four instruments (the last one used by no
// preset) and four presets, one of them with a global zone, one sharing its instrument with
// another and with a modulator of its own. `oddSamples` leaves the sample list on an odd size,
// `samplePad` follows it with its pad byte; `breakIt` spoils one thing for the tables of broken
// and hostile files. "huge presets" claims a preset list of nearly 4 GiB: the file is as large
// as it claims only once the caller extends it (sparse) to TinyFontClaimedSize().
struct TinyFont {
    bool oddSamples = false, samplePad = false;
    std::string breakIt;
};
// The size the "huge presets" soundfont claims to have, just short of 4 GiB.
inline uint64_t TinyFontClaimedSize() { return 0xFFFFFF00u; }

inline Bytes MakeTinyFont(const TinyFont& t = {}) {
    Bytes smpl;
    for (int i = 0; i < 2000; ++i) Le16(smpl, int(8000 * std::sin(i * 0.11) + 3000 * std::sin(i * 0.37)) & 0xFFFF);
    for (int i = 0; i < 46; ++i) Le16(smpl, 0);
    if (t.oddSamples) smpl.push_back(0);  // a sample list of an odd size
    // Presets: name, program, bank, first zone.
    struct P {
        const char* name;
        int program, bank, bag;
    };
    std::vector<P> presets = {{"Piano", 0, 0, 0}, {"Organ", 5, 0, 1}, {"Bell", 9, 0, 3}, {"Kit", 0, 128, 4}, {"EOP", 0, 0, 5}};
    if (t.breakIt == "no presets") presets.erase(presets.begin(), presets.end() - 1);
    Bytes phdr;
    for (const P& p : presets) {
        Name20(phdr, p.name);
        Le16(phdr, p.program), Le16(phdr, p.bank), Le16(phdr, p.bag);
        Le32(phdr, 0), Le32(phdr, 0), Le32(phdr, 0);
    }
    // Preset zones: Piano -> inst 0; Organ: a global zone (pan), then inst 1; Bell -> inst 1;
    // Kit -> inst 2. Generators as (generator, amount).
    std::vector<std::vector<std::pair<int, int>>> pzones = {
        {{41, 0}}, {{17, 0xFF38}}, {{41, 1}}, {{8, 200}, {41, t.breakIt == "instrument" ? 9 : 1}}, {{41, 2}}};
    if (t.breakIt == "generator number") pzones[3].insert(pzones[3].begin(), {99, 5});
    Bytes pbag, pgen, pmod;
    int gens = 0, mods = 0;
    for (size_t z = 0; z < pzones.size(); ++z) {
        Le16(pbag, gens), Le16(pbag, mods);
        if (z == 3) {  // a modulator on the bell's zone: the mod wheel to the volume
            Le16(pmod, 0x0081), Le16(pmod, t.breakIt == "modulator destination" ? 28769 : 48), Le16(pmod, 200),
                Le16(pmod, 0), Le16(pmod, 0);
            ++mods;
        }
        for (auto [g, v] : pzones[z]) Le16(pgen, g), Le16(pgen, v), ++gens;
    }
    Le16(pbag, gens), Le16(pbag, mods);
    Le16(pgen, 0), Le16(pgen, 0);
    for (int i = 0; i < 5; ++i) Le16(pmod, 0);
    // Instruments: 0 plain, 1 two zones split at key 70 (the upper an octave up), 2 quieter, 3 unused.
    std::vector<std::vector<std::vector<std::pair<int, int>>>> izones = {
        {{{54, 1}, {53, 0}}},
        {{{43, 0x4500}, {54, 1}, {53, 0}}, {{43, 0x7F46}, {51, 12}, {54, 1}, {53, 0}}},
        {{{48, 120}, {53, 0}}},
        {{{53, 0}}}};
    if (t.breakIt == "sample offset") izones[0][0].insert(izones[0][0].begin(), {12, 1});  // the end 32768 frames on
    if (t.breakIt == "loop") izones[0][0].insert(izones[0][0].begin(), {3, 500});          // the loop's end past the end
    if (t.breakIt == "sample index") izones[0][0].back().second = 7;
    if (t.breakIt == "offset moved within its keys") izones[0][0].insert(izones[0][0].begin(), {43, 25 << 8});
    Bytes inst, ibag, igen, imod;
    gens = 0;
    int bags = 0, imods = 0;
    const char* names[] = {"Plain", "Split", "Quiet", "Unused"};
    for (size_t i = 0; i < izones.size(); ++i) {
        Name20(inst, names[i]), Le16(inst, bags);
        for (const auto& zone : izones[i]) {
            Le16(ibag, gens), Le16(ibag, imods), ++bags;
            if (t.breakIt == "modulated offset" && bags == 1) {  // the key moves the start back, past the sample's
                Le16(imod, 3), Le16(imod, 0), Le16(imod, -6000 & 0xFFFF), Le16(imod, 0), Le16(imod, 0);
                ++imods;
            }
            if (t.breakIt == "offset moved within its keys" && bags == 1) {  // by 98 frames at most, keys 0..25
                Le16(imod, 3), Le16(imod, 0), Le16(imod, 500), Le16(imod, 0), Le16(imod, 0);
                ++imods;
            }
            for (auto [g, v] : zone) Le16(igen, g), Le16(igen, v), ++gens;
        }
    }
    Name20(inst, "EOI"), Le16(inst, bags);
    Le16(ibag, gens), Le16(ibag, imods);
    Le16(igen, 0), Le16(igen, 0);
    for (int i = 0; i < 5; ++i) Le16(imod, 0);
    Bytes shdr;
    Name20(shdr, "Wave");
    Le32(shdr, 0), Le32(shdr, 2000), Le32(shdr, 100), Le32(shdr, 1900), Le32(shdr, 22050);
    shdr.push_back(60), shdr.push_back(0), Le16(shdr, 0), Le16(shdr, 1);
    Name20(shdr, "EOS");
    for (int i = 0; i < 26; ++i) shdr.push_back(0);

    Bytes info = List("INFO", {Chunk("ifil", {uint8_t(t.breakIt == "version 1" ? 1 : 2), 0, 1, 0}), Chunk("isng", Bytes{'E', 'M', 'U', '8', '0', '0', '0', 0}),
                               Chunk("INAM", Bytes{'t', 'i', 'n', 'y', 0, 0})});
    if (t.breakIt == "information chunk") info = List("INFO", {Chunk("ifil", {2, 0, 1, 0}), Chunk("ABCD", Bytes{'t', 0})});
    Bytes sdta = List("sdta", {Chunk(t.breakIt == "sample list" ? "smpX" : "smpl", smpl)});
    if (t.samplePad) sdta.push_back(0);
    Bytes pdta = List("pdta", {Chunk("phdr", phdr), Chunk("pbag", pbag), Chunk("pmod", pmod), Chunk("pgen", pgen),
                               Chunk("inst", inst), Chunk("ibag", ibag), Chunk("imod", imod), Chunk("igen", igen),
                               Chunk("shdr", shdr)});
    if (t.breakIt == "order") std::swap(info, sdta);
    if (t.breakIt == "pbag past its list") pdta[8 + 4 + 8 + 24] = 40;  // the first preset's zone number
    Bytes body{'s', 'f', 'b', 'k'};
    for (const Bytes* l : {&info, &sdta, &pdta}) body.insert(body.end(), l->begin(), l->end());
    if (t.breakIt == "cut short") body.resize(body.size() - 30);
    Bytes file = Chunk("RIFF", body);
    if (t.breakIt == "not a soundfont") std::memcpy(file.data() + 8, "WAVE", 4);
    if (t.breakIt == "RIFF size") file[4] = uint8_t(file[4] + 2);
    if (t.breakIt == "huge presets") {
        const size_t pdtaAt = 12 + info.size() + sdta.size();
        const uint32_t claimed = uint32_t(TinyFontClaimedSize() - pdtaAt - 8);
        for (int i = 0; i < 4; ++i) file[pdtaAt + 4 + size_t(i)] = uint8_t(claimed >> (8 * i));
        for (int i = 0; i < 4; ++i) file[4 + size_t(i)] = uint8_t((TinyFontClaimedSize() - 8) >> (8 * i));
    }
    return file;
}

}  // namespace testing_support
