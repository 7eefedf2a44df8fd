// Writes the eight tunes; each is composed in its own tune_*.cpp.
#include "assetgen.h"
#include "tune_pieces.h"

namespace assetgen {

void WriteTunes(const std::string& dir) {
    struct Tune {
        const char* file;
        score::Song (*compose)();
        double levelDb;  // brings the tune to the loudness of the quietest, the ending
    };
    // In the order of the game's tune table. The levels were measured (kelpo_bench --soundfont,
    // the RMS of each tune over its whole length through the soundfont scripts/install-deps
    // installs) so that every tune is as loud as the others; the game's synthesiser then puts
    // them all about 10 dB under the effects.
    const Tune kTunes[] = {
        {"Kelpo1.mid", tunes::TitleTune, -5.9},    {"Kelpo2.mid", tunes::MelonGameTune, -4.7},
        {"Kelpo3.mid", tunes::ShopTune, -5.0},     {"Kelpo4.mid", tunes::GuestTune, -5.4},
        {"Kelpo5.mid", tunes::StoryTune, -2.8},    {"Kelpo6.mid", tunes::GameOverTune, -3.1},
        {"Kelpo7.mid", tunes::MelonFanfare, -6.6}, {"Kelpo8.mid", tunes::EndingTune, 0.0},
    };
    for (const Tune& t : kTunes) {
        score::Song song = t.compose();
        song.Level(t.levelDb);
        song.Write(dir + "/" + t.file);
    }
}

}  // namespace assetgen
