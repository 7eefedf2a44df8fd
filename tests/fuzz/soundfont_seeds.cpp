// Writes the seeds of the soundfont cut's fuzz target: the tests' small soundfont
// (tests/support/tiny_soundfont.h) as it is, in its sample list's three layouts, and with each
// of the faults the unit tests show. Run from the repository's top after a change to the maker:
//   build/fuzz/tests/fuzz/soundfont_seeds tests/fixtures/fuzz/fuzz_soundfont_cut
#include <cstdio>
#include <string>

#include "tiny_soundfont.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundfont_seeds DIRECTORY\n");
        return 2;
    }
    using testing_support::TinyFont;
    const struct {
        const char* name;
        TinyFont font;
    } seeds[] = {
        {"tiny", {}},
        {"odd-samples", {true, false, ""}},
        {"odd-samples-padded", {true, true, ""}},
        {"modulator-destination", {false, false, "modulator destination"}},
        {"generator-number", {false, false, "generator number"}},
        {"sample-offset", {false, false, "sample offset"}},
        {"loop", {false, false, "loop"}},
        {"modulated-offset", {false, false, "modulated offset"}},
        {"offset-moved-within-its-keys", {false, false, "offset moved within its keys"}},
        {"instrument-index", {false, false, "instrument"}},
        {"sample-index", {false, false, "sample index"}},
        {"no-presets", {false, false, "no presets"}},
    };
    for (const auto& seed : seeds) {
        const testing_support::Bytes bytes = testing_support::MakeTinyFont(seed.font);
        const std::string path = std::string(argv[1]) + "/" + seed.name + ".sf2";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "soundfont_seeds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
