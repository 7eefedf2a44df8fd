// A soundfont cut down to the presets the game's tunes sound on, for the music synthesiser
// (music_synth.cpp) to load in place of the whole file.
//
// FluidSynth keeps, for every preset and instrument of a soundfont it loads, a zone structure of
// about 2 KiB, even when it reads samples only for the presets in use: for Debian's General MIDI
// soundfont that is 6.5 MiB for 197 presets, of which the tunes use 33. The cut file holds the
// same samples at the same place, the same sample headers, and the kept presets with exactly the
// zones, generators and modulators they had, so every note sounds as from the whole file. Only
// its preset part is new; the rest is read from the original file where it lies.
//
// The same reading serves the whole file, with every preset kept, so that FluidSynth is given
// nothing the checks below have not passed: a hostile soundfont reaches out-of-bounds reads and
// writes inside the library, which these checks keep it from.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/midi_file.h"

namespace audio {

struct SoundfontCut {
    std::string path;                  // the original file
    std::vector<uint8_t> head;         // from the file's start to the sample data, sizes set for the cut
    int64_t samplesAt = 0;             // where the sample list's data lies in the file
    int64_t samplesBytes = 0;
    std::vector<uint8_t> presetPart;   // the new "pdta" list, header included
    std::vector<MidiPreset> kept;      // the presets it holds
    int presetsInFile = 0;             // how many the original holds
    // The presets asked for that the file does not hold (then only the whole file sounds as
    // FluidSynth's own stand-ins would).
    std::vector<MidiPreset> missing;
    // Generators, modulators and zones of the kept presets that were out of range and left out,
    // and what the first of them was, for the player's line.
    int dropped = 0;
    std::string firstDropped;

    int64_t Size() const { return int64_t(head.size()) + samplesBytes + int64_t(presetPart.size()); }
    // Reads `count` bytes of the cut file at `offset`, from the open original `file` where the
    // cut keeps its bytes there. False when the file cannot give them.
    bool Read(std::FILE* file, int64_t offset, void* out, int64_t count) const;
    bool Holds(const MidiPreset& p) const;
};

// The soundfont at `path` with only the presets `sounding` needs and the instruments they use:
// each of `sounding` itself, and what the synthesiser would fall back to if a tune asked for a
// preset that is not there (the same program of bank 0 and program 0 of bank 0 for a melodic
// one, the first drum kit for a drum kit), wherever the file has them; those of `sounding` it
// lacks are listed in `missing`.
//
// Everything FluidSynth is given goes through here (the whole file too, see WholeSoundfont), so
// what it reads is checked first, against the SoundFont 2.04 format and the file's real size:
// - refused (nothing, and `why` says what is wrong): a file that is not a plain file, not a
//   soundfont laid out as the format wants (information, samples, presets, in this order, each
//   list inside the file and the RIFF size the file's own), a version FluidSynth does not read,
//   parts larger than the format's 16-bit indices allow, a zone list out of order, or no
//   presets at all;
// - left out, and counted in `dropped`: every generator number the format does not define or
//   does not allow where it stands, ranges and indices out of range, modulators with a source,
//   transform or destination the format does not define, and zones whose instrument or sample
//   is not there or whose sample offsets and loops (with the modulators that move them) could
//   leave the sample data.
// A soundfont as its makers write it loses nothing, so it sounds exactly as FluidSynth reading
// the file itself would make it sound.
std::optional<SoundfontCut> CutSoundfont(const std::string& path, const std::vector<MidiPreset>& sounding,
                                         std::string* why = nullptr);
// The same checks with every preset kept: what the synthesiser loads when there is no cut.
std::optional<SoundfontCut> WholeSoundfont(const std::string& path, std::string* why = nullptr);

// Opens `path` for reading only when it is a plain file, without waiting on a pipe; null, with
// the reason in `why` ("no such file", "a directory, not a file", ...), when it is not.
std::FILE* OpenPlainFile(const std::string& path, std::string* why = nullptr);

// The presets the tunes (*.mid, any case) in `directory` sound on, each once. Files that are
// not tunes are left out.
std::vector<MidiPreset> PresetsOfTunesIn(const std::string& directory);

}  // namespace audio
