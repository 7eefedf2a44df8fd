// Writes the eight tunes; each is composed in its own tune_*.cpp.
#include "assetgen.h"
#include "tune_pieces.h"

namespace assetgen {

void WriteTunes(const std::string& dir) {
    struct Tune {
        const char* file;
        score::Song (*compose)();
    };
    // In the order of the game's tune table.
    const Tune kTunes[] = {
        {"Kelpo1.mid", tunes::TitleTune},    {"Kelpo2.mid", tunes::MelonGameTune}, {"Kelpo3.mid", tunes::ShopTune},
        {"Kelpo4.mid", tunes::GuestTune},    {"Kelpo5.mid", tunes::StoryTune},     {"Kelpo6.mid", tunes::GameOverTune},
        {"Kelpo7.mid", tunes::MelonFanfare}, {"Kelpo8.mid", tunes::EndingTune},
    };
    for (const Tune& t : kTunes) t.compose().Write(dir + "/" + t.file);
}

}  // namespace assetgen
