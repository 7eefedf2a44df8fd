// "Kelpo3.mid", the shop tune. It starts once at the opening of each day's play and nothing
// restarts it, so it has to carry a whole day: almost seven minutes of a busy summer-festival
// street band (clarinet, flute, shamisen, shakuhachi, koto, accordion, taiko). The shop theme's
// three strains come round in five passes, each in its own key and with its own instruments,
// with solo choruses spun over the strains' chords and a taiko break between passes.
#include "tune_pieces.h"

namespace assetgen::tunes {

using namespace score;

namespace {

// The third strain: a chant of the street band, the brass answering every second bar.
constexpr std::string_view kShopC =
    "o4 l8 a > c d e d c < a4 | g a > c d < a2 | a > c d e g e d c | d2. r4 < |"
    " a > c d e d c < a4 | g a > c d e4 d4 | c < a g e g4 a4 | b2. r4";
constexpr std::string_view kShopCChords = "Am | G | Am | G | Am | G | F | G";
constexpr std::string_view kShopCAnswers = "N | G | N | G | N | G | N | G";

const std::vector<std::string> kBusyRhythms{
    "x.x.x.x.x-x.x.x.", "x-x-x.x.x.x.x-..", "x.xxx.x.x.x-x...", "x-.xx.x.x-x-x.x.", "x---x.x.x-x-x---",
};

const std::vector<DrumLine> kLightKit{
    {drum::Kick, "x.......x......."},
    {drum::ClosedHat, "o.o.o.o.o.o.o.o."},
    {drum::SideStick, "....o.......o..."},
    {drum::HighWood, "..g...g...g...g."},
};
const std::vector<DrumLine> kChantKit{
    {drum::Kick, "x...x...x...x..."},     {drum::Snare, "....x.......x..."},   {drum::ClosedHat, "x.o.x.o.x.o.x.o."},
    {drum::HighWood, "x.x.x.x.x.x.x.x."}, {drum::Cowbell, "x.......x......."},
};
const std::vector<DrumLine> kChantTaiko{{48, "x..x..x.x..x..x."}, {43, "x.......x......."}};
const std::vector<DrumLine> kBreakTaiko{{48, "x.x.x.xxx.x.x.x."}, {43, "x.......x...x..."}, {52, "....x.......x.xx"}};
const std::vector<DrumLine> kBreakKit{
    {drum::Kick, "x...x...x...x..."},
    {drum::HighWood, "x.x.x.x.x.x.x.x."},
    {drum::LowWood, ".x...x...x...x.."},
    {drum::Splash, "............x..."},
};

}  // namespace

Song ShopTune() {
    Song song("Kelpo - shop", 144);
    const int clarinet = song.AddPart({"Clarinet", 0, gm::Clarinet, 108, 58, 40});
    const int flute = song.AddPart({"Flute", 1, gm::Flute, 108, 70, 45});
    const int shamisen = song.AddPart({"Shamisen", 2, gm::Shamisen, 96, 40, 30});
    const int shakuhachi = song.AddPart({"Shakuhachi", 3, gm::Shakuhachi, 106, 64, 60});
    const int koto = song.AddPart({"Koto", 4, gm::Koto, 84, 92, 40});
    const int marimba = song.AddPart({"Marimba", 5, gm::Marimba, 92, 80, 30});
    const int brass = song.AddPart({"Brass", 6, gm::Brass, 84, 50, 40});
    const int bass = song.AddPart({"Bass", 7, gm::FingerBass, 100, 64, 15});
    const int taiko = song.AddPart({"Taiko", 8, gm::Taiko, 96, 64, 40});
    const int kit = song.AddPart({"Drums", kDrums, 0, 96, 64, 25});
    const int strings = song.AddPart({"Strings", 10, gm::Strings, 64, 76, 60});
    const int accordion = song.AddPart({"Accordion", 11, gm::Accordion, 76, 44, 30});
    const int xylophone = song.AddPart({"Xylophone", 12, gm::Xylophone, 88, 84, 35});
    const int trumpet = song.AddPart({"Trumpet", 13, gm::Trumpet, 92, 60, 45});
    const int bar = song.bar();

    const auto chordsA = Progression(kShopAChords);
    const auto chordsB = Progression(kShopBChords);
    const auto chordsC = Progression(kShopCChords);
    const auto answersC = Progression(kShopCAnswers);

    // The band under a strain. Festival: the full street band; light: a thinner second
    // strain; chant: taiko and brass for the third.
    enum class Band { Festival, Light, Chant };
    auto backing = [&](int t, const std::vector<ChordSpan>& chords, int key, Band band, bool fill) {
        const int bars = ProgressionLength(chords) / bar;
        switch (band) {
            case Band::Festival:
                Comp(song, accordion, t, chords, key, 64, 80, "..x...x...x...x.");
                Bass(song, bass, t, chords, key, 36, 100, "R.5.8.5.");
                Drums(song, kit, t, bars, kFestivalKit, fill);
                Groove(song, taiko, t, bars, kFestivalTaiko, 85);
                break;
            case Band::Light:
                Pad(song, strings, t, chords, key, 64, 70);
                Arpeggio(song, koto, t, chords, key, 70, 66, {0, 1, 2, 3, 2, 1, 2, 3}, kBeat / 2, kBeat);
                Bass(song, bass, t, chords, key, 36, 92, "R--5R-5-");
                Drums(song, kit, t, bars, kLightKit, fill, 90);
                break;
            case Band::Chant:
                Comp(song, brass, t, answersC, key, 64, 96, "x.x.x...x.x.....");
                Comp(song, accordion, t, chords, key, 62, 70, "..x...x...x...x.");
                Bass(song, bass, t, chords, key, 33, 104, "R.RR5.R.");
                Drums(song, kit, t, bars, kChantKit, fill);
                Groove(song, taiko, t, bars, kChantTaiko, 100);
                break;
        }
    };
    // A strain: its melody on each of `leads` (part and octave shift), with its band.
    struct Lead {
        int part;
        int octave;
    };
    auto strain = [&](int t, std::string_view melody, const std::vector<ChordSpan>& chords, int key,
                      std::vector<Lead> leads, Band band, bool fill) {
        for (const Lead& l : leads) Phrase(song, l.part, t, melody, key + 12 * l.octave);
        backing(t, chords, key, band, fill);
        return t + ProgressionLength(chords);
    };
    // A solo chorus spun over a strain's chords.
    auto solo = [&](int t, const std::vector<ChordSpan>& chords, int key, int part, int low, int high, Band band,
                    uint32_t seed) {
        Improvise(song, part, t, chords, key, kPentatonic, low + key, high + key, 96, kBusyRhythms, seed);
        backing(t, chords, key, band, true);
        return t + ProgressionLength(chords);
    };
    auto intro = [&](int t, int key) {
        Groove(song, taiko, t, 4, kFestivalTaiko);
        Groove(song, kit, t + 2 * bar, 2, kFestivalKit);
        song.Note(kit, t, kBeat, drum::ShortWhistle, 110);
        Comp(song, brass, t, Progression("C | C"), key, 67, 100, "x..x..x.x.......");
        Phrase(song, shamisen, t + 2 * bar, "o4 l16 c d e g a g e d c d e g a4 | l8 > c < a g e d4 g4", key);
        Bass(song, bass, t + 2 * bar, Progression("C | G"), key, 36, 96, "R.5.8.5.");
        return t + 4 * bar;
    };
    // Four bars of taiko and wood between passes; the next pass takes up the new key.
    auto drumBreak = [&](int t) {
        Groove(song, taiko, t, 4, kBreakTaiko);
        Groove(song, kit, t, 3, kBreakKit);
        Groove(song, kit, t + 3 * bar, 1, kFill);
        song.Note(kit, t, kBeat, drum::ShortWhistle, 110);
        song.Note(kit, t + 2 * bar, kBeat, drum::ShortWhistle, 110);
        song.Note(kit, t + 2 * bar + 2 * kBeat, kBeat, drum::ShortWhistle, 100);
        return t + 4 * bar;
    };

    int t = 0;
    // Pass 1, in C: the street band introduces itself.
    song.Marker(t, "C");
    t = intro(t, 0);
    t = strain(t, kShopA, chordsA, 0, {{clarinet, 0}}, Band::Festival, false);
    t = strain(t, kShopA, chordsA, 0, {{flute, 0}, {shamisen, -1}}, Band::Festival, true);
    t = strain(t, kShopB, chordsB, 0, {{flute, 0}}, Band::Light, true);
    t = strain(t, kShopA, chordsA, 0, {{clarinet, 0}, {flute, 1}}, Band::Festival, true);
    t = strain(t, kShopC, chordsC, 0, {{shamisen, 0}, {koto, 1}}, Band::Chant, true);
    t = drumBreak(t);

    // Pass 2, in D: the shamisen leads; marimba and clarinet take solo choruses.
    song.Marker(t, "D");
    t = strain(t, kShopA, chordsA, 2, {{shamisen, -1}, {marimba, 0}}, Band::Festival, false);
    t = strain(t, kShopA, chordsA, 2, {{flute, 0}}, Band::Festival, true);
    t = strain(t, kShopB, chordsB, 2, {{shakuhachi, -1}}, Band::Light, true);
    t = solo(t, chordsA, 2, marimba, 67, 91, Band::Festival, 11);
    t = solo(t, chordsB, 2, clarinet, 65, 86, Band::Light, 12);
    t = strain(t, kShopC, chordsC, 2, {{trumpet, 0}, {shamisen, 0}}, Band::Chant, true);
    t = strain(t, kShopA, chordsA, 2, {{clarinet, 0}, {flute, 1}, {xylophone, 0}}, Band::Festival, true);
    t = drumBreak(t);

    // Pass 3, in F: softer first, the koto and the shamisen trade choruses.
    song.Marker(t, "F");
    t = strain(t, kShopB, chordsB, 5, {{flute, 0}}, Band::Light, true);
    t = strain(t, kShopA, chordsA, 5, {{xylophone, -1}, {flute, -1}}, Band::Festival, true);
    t = solo(t, chordsC, 5, shamisen, 57, 79, Band::Chant, 21);
    t = solo(t, chordsA, 5, koto, 62, 84, Band::Festival, 22);
    t = strain(t, kShopC, chordsC, 5, {{shakuhachi, -1}, {koto, 0}}, Band::Chant, true);
    t = strain(t, kShopA, chordsA, 5, {{clarinet, -1}, {trumpet, -1}}, Band::Festival, true);
    t = drumBreak(t);

    // Pass 4, in E flat: flute and shakuhachi solos.
    song.Marker(t, "Eb");
    t = strain(t, kShopA, chordsA, 3, {{trumpet, -1}, {accordion, 0}}, Band::Festival, true);
    t = strain(t, kShopB, chordsB, 3, {{clarinet, -1}}, Band::Light, true);
    t = solo(t, chordsA, 3, flute, 72, 96, Band::Festival, 31);
    t = solo(t, chordsB, 3, shakuhachi, 62, 84, Band::Light, 32);
    t = strain(t, kShopC, chordsC, 3, {{shamisen, 0}, {marimba, 0}}, Band::Chant, true);
    t = strain(t, kShopA, chordsA, 3, {{flute, 0}, {clarinet, -1}}, Band::Festival, true);
    t = drumBreak(t);

    // Pass 5, back in C, everybody, and an ending in case the day runs that long.
    song.Marker(t, "C again");
    t = strain(t, kShopA, chordsA, 0, {{clarinet, 0}, {shamisen, -1}}, Band::Festival, true);
    t = strain(t, kShopB, chordsB, 0, {{flute, 0}, {koto, 0}}, Band::Light, true);
    t = strain(t, kShopC, chordsC, 0, {{shamisen, 0}, {trumpet, 0}}, Band::Chant, true);
    t = strain(t, kShopA, chordsA, 0, {{clarinet, 0}, {flute, 1}, {xylophone, 0}, {trumpet, -1}}, Band::Festival, true);
    {
        const auto chords = Progression("F G | C");
        Phrase(song, flute, t, "o5 l8 a g e d e4 d4 | c1", 0);
        Phrase(song, clarinet, t, "o5 l8 a g e d e4 d4 | c1", 0);
        Pad(song, brass, t, chords, 0, 64, 100);
        Pad(song, strings, t, chords, 0, 64, 90);
        Bass(song, bass, t, chords, 0, 36, 104, "R.5.8.5.");
        Groove(song, kit, t, 1, kFill);
        song.Note(kit, t + bar, kBeat, drum::Crash, 120);
        song.Note(kit, t + bar, kBeat, drum::Kick, 120);
        Phrase(song, taiko, t + bar, "o3 v127 c4 r2.");
        t += 2 * bar;
    }
    return song;
}

}  // namespace assetgen::tunes
