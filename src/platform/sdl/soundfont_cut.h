// A soundfont cut down to the presets the game's tunes sound on, for the music synthesiser
// (music_synth.cpp) to load in place of the whole file.
//
// FluidSynth keeps, for every preset and instrument of a soundfont it loads, a zone structure of
// about 2 KiB, even when it reads samples only for the presets in use: for Debian's General MIDI
// soundfont that is 6.5 MiB for 197 presets, of which the tunes use 33. The cut file holds the
// same samples at the same place, the same sample headers, and the kept presets with exactly the
// zones, generators and modulators they had, so every note sounds as from the whole file. Only
// its preset part is new; the rest is read from the original file where it lies.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/midi_file.h"

namespace sdl {

struct SoundfontCut {
    std::string path;                  // the original file
    std::vector<uint8_t> head;         // from the file's start to the sample data, sizes set for the cut
    int64_t samplesAt = 0;             // where the sample data (and a pad byte, if any) lies in the file
    int64_t samplesBytes = 0;
    std::vector<uint8_t> presetPart;   // the new "pdta" list, header included
    std::vector<MidiPreset> kept;      // the presets it holds
    int presetsInFile = 0;             // how many the original holds

    int64_t Size() const { return int64_t(head.size()) + samplesBytes + int64_t(presetPart.size()); }
    // Reads `count` bytes of the cut file at `offset`, from the open original `file` where the
    // cut keeps its bytes there. False when the file cannot give them.
    bool Read(std::FILE* file, int64_t offset, void* out, int64_t count) const;
    bool Holds(const MidiPreset& p) const;
};

// The soundfont at `path` with only the presets `sounding` needs and the instruments they use:
// each of `sounding` itself, and what the synthesiser would fall back to if a tune asked for a
// preset that is not there (the same program of bank 0 and program 0 of bank 0 for a melodic
// one, the first drum kit for a drum kit), wherever the file has them.
// Nothing when the file is not a soundfont laid out as the format wants (information, samples,
// presets, in this order), when an index in it leads outside its lists, or when one of `sounding`
// is not in it: then the synthesiser's own fallback decides what plays, and only the whole file
// gives the same. `why` says which.
std::optional<SoundfontCut> CutSoundfont(const std::string& path, const std::vector<MidiPreset>& sounding,
                                         std::string* why = nullptr);

// The presets the tunes (*.mid, any case) in `directory` sound on, each once. Files that are
// not tunes are left out.
std::vector<MidiPreset> PresetsOfTunesIn(const std::string& directory);

}  // namespace sdl
