// The real backend's sound, without a sound device: the tune reader against good and broken
// files, the limiter against sounds far too loud, the mixer's effects and volumes, the music
// synthesiser with and without a soundfont, the soundfont's choice and its cut to the tunes'
// presets, and the media layer over SDL's dummy audio driver (a wave file removed while the game
// runs).
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/audio_mix.h"
#include "platform/sdl/midi_file.h"
#include "platform/sdl/music_synth.h"
#include "platform/sdl/sdl_media.h"
#include "platform/sdl/soundfont_cut.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Append(Bytes& b, std::initializer_list<int> values) {
    for (int v : values) b.push_back(uint8_t(v));
}
void Be32(Bytes& b, uint32_t v) { Append(b, {int(v >> 24), int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)}); }

Bytes Header(int format, int tracks, int division) {
    Bytes b{'M', 'T', 'h', 'd'};
    Be32(b, 6);
    Append(b, {0, format, 0, tracks, division >> 8, division & 255});
    return b;
}
void Track(Bytes& b, const Bytes& events) {
    Append(b, {'M', 'T', 'r', 'k'});
    Be32(b, uint32_t(events.size()));
    b.insert(b.end(), events.begin(), events.end());
}

// Two tracks at 480 ticks a beat: a conductor that halves the tempo after one beat, and a part
// on channel 1 that plays two notes with running status, the second ended by a note-on of
// velocity 0, and a drum on channel 10 that never names its program.
Bytes TwoTrackTune() {
    Bytes b = Header(1, 2, 480);
    Track(b, {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,   // 500000 us a beat
              0x83, 0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,  // after 480 ticks: 1000000 us a beat
              0x00, 0xFF, 0x2F, 0x00});
    Track(b, {0x00, 0xB0, 0x00, 0x00,              // bank 0
              0x00, 0xC0, 0x18,                    // program 24
              0x00, 0x90, 60, 100,                 // note on at 0
              0x83, 0x60, 62, 90,                  // running status: a second note at 480
              0x83, 0x60, 62, 0,                   // velocity 0: its note-off at 960
              0x00, 0x99, 36, 110,                 // the drum at 960
              0x00, 0xFF, 0x2F, 0x00});
    return b;
}

TEST(MidiFileTest, MergesTracksAndFollowsTheTempo) {
    std::string error;
    const std::optional<sdl::MidiTune> tune = sdl::ParseMidiFile(TwoTrackTune(), &error);
    ASSERT_TRUE(tune) << error;
    // The drum channel plays before any program change: program 0 is put at the start for it.
    ASSERT_EQ(tune->events.size(), 7u);
    EXPECT_EQ(tune->events[0].status, 0xC9);
    EXPECT_EQ(tune->events[0].data1, 0);
    EXPECT_EQ(tune->events[3].status, 0x90);
    EXPECT_EQ(tune->events[3].micros, 0);
    EXPECT_EQ(tune->events[4].micros, 500000);   // one beat at the first tempo
    EXPECT_EQ(tune->events[5].status, 0x80);     // velocity 0 became a note-off
    EXPECT_EQ(tune->events[5].micros, 1500000);  // and one beat at the second
    EXPECT_EQ(tune->events[6].status, 0x99);
    EXPECT_EQ(tune->lengthMicros, 1500000);
    const std::vector<sdl::MidiPreset> expected{{0, 24}, {128, 0}};
    EXPECT_EQ(tune->presets, expected);
}

TEST(MidiFileTest, BrokenFilesAreNotRead) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes good = TwoTrackTune();
    Bytes cutChunk(good.begin(), good.end() - 5);
    Bytes noStatus = Header(0, 1, 96);
    Track(noStatus, {0x00, 60, 100, 0x00, 0xFF, 0x2F, 0x00});
    Bytes longNumber = Header(0, 1, 96);
    Track(longNumber, {0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 100});
    Bytes bigData = Header(0, 1, 96);
    Track(bigData, {0x00, 0x90, 0xC0, 100});
    Bytes cutEvent = Header(0, 1, 96);
    Track(cutEvent, {0x00, 0x90, 60});
    Bytes cutMeta = Header(0, 1, 96);
    Track(cutMeta, {0x00, 0xFF, 0x51, 0x09, 0x07});
    const Case cases[] = {
        {"empty", {}},
        {"not a MIDI file", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0}},
        {"no time division", Header(0, 1, 0)},
        {"a chunk past the end", cutChunk},
        {"a data byte first", noStatus},
        {"a five-byte number", longNumber},
        {"a data byte above 127", bigData},
        {"an event cut short", cutEvent},
        {"a meta event past its track", cutMeta},
    };
    for (const Case& c : cases) EXPECT_FALSE(sdl::ParseMidiFile(c.bytes)) << c.what;
}

TEST(LimiterTest, NothingPassesTheCeilingAndQuietSoundIsUntouched) {
    sdl::Limiter limiter(44100, 0.891f);
    std::vector<float> loud(2 * 44100);
    for (size_t i = 0; i < loud.size(); ++i) loud[i] = float(4.0 * std::sin(double(i) * 0.05) * ((i / 2000) % 2 ? 1 : 0.1));
    limiter.Process(loud.data(), 44100);
    float peak = 0;
    for (float s : loud) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, 0.891f);

    sdl::Limiter fresh(44100, 0.891f);
    std::vector<float> quiet(2 * 1000), original;
    for (size_t i = 0; i < quiet.size(); ++i) quiet[i] = float(0.5 * std::sin(double(i) * 0.01));
    original = quiet;
    fresh.Process(quiet.data(), 1000);
    const size_t delay = 2 * (sdl::Limiter::kLookAhead - 1);
    for (size_t i = delay; i < quiet.size(); ++i) ASSERT_FLOAT_EQ(quiet[i], original[i - delay]) << i;
}

std::shared_ptr<const sdl::Wave> Tone(size_t frames, float level) {
    auto w = std::make_shared<sdl::Wave>();
    w->samples.assign(frames, level);
    return w;
}

float Peak(const std::vector<float>& v) {
    float p = 0;
    for (float s : v) p = std::max(p, std::fabs(s));
    return p;
}

TEST(MixerTest, EffectsStartAtTheNextBufferStopAndAreCountedFinished) {
    sdl::Mixer mixer(44100, nullptr);
    std::vector<float> out(2 * 256);
    mixer.StartEffect(3, Tone(300, 0.25f), 7);
    mixer.RenderFloat(out.data(), 256);
    // The limiter holds the stream back by a few frames; the tone is in from then on.
    EXPECT_FLOAT_EQ(out[2 * 100], 0.25f);
    EXPECT_FLOAT_EQ(out[2 * 100 + 1], 0.25f);
    EXPECT_EQ(mixer.FinishedEffect(3), 0u);
    mixer.RenderFloat(out.data(), 256);
    EXPECT_EQ(mixer.FinishedEffect(3), 7u);

    mixer.StartEffect(3, Tone(100000, 0.25f), 8);
    mixer.RenderFloat(out.data(), 256);
    mixer.StopEffect(3);
    mixer.RenderFloat(out.data(), 256);
    mixer.RenderFloat(out.data(), 256);
    EXPECT_EQ(Peak(out), 0.0f);
    EXPECT_EQ(mixer.FinishedEffect(3), 8u);
}

TEST(MixerTest, TheEffectsVolumeIsAppliedAndManyEffectsNeverClip) {
    sdl::Mixer mixer(44100, nullptr);
    std::vector<float> out(2 * 512);
    mixer.SetVolumes(100, 50);
    mixer.StartEffect(0, Tone(100000, 0.4f), 1);
    mixer.RenderFloat(out.data(), 512);  // the gain moves from 100 to 50 across this buffer
    mixer.RenderFloat(out.data(), 512);
    EXPECT_NEAR(out[2 * 200], 0.4f * 0.25f, 1e-6);
    mixer.SetVolumes(100, 100);
    for (int v = 1; v < 10; ++v) mixer.StartEffect(v, Tone(100000, 0.4f), uint64_t(v + 1));
    for (int i = 0; i < 20; ++i) {
        mixer.RenderFloat(out.data(), 512);
        ASSERT_LE(Peak(out), 0.891f);
    }
    mixer.SetVolumes(100, 0);
    mixer.RenderFloat(out.data(), 512);  // down to 0 across this buffer
    mixer.RenderFloat(out.data(), 512);  // the limiter's last few frames of it
    mixer.RenderFloat(out.data(), 512);
    EXPECT_EQ(Peak(out), 0.0f);
}

TEST(SoundfontCandidatesTest, ThePlayersChoiceComesFirstAndIsNotReplaced) {
    using C = std::vector<std::string>;
    auto paths = [](const std::vector<sdl::SoundfontChoice>& cs) {
        C out;
        for (const auto& c : cs) out.push_back(c.path);
        return out;
    };
    EXPECT_EQ(paths(sdl::SoundfontCandidates("/a.sf2", "/b.sf2", "/c.sf2")), C{"/a.sf2"});
    EXPECT_EQ(paths(sdl::SoundfontCandidates("", "/b.sf2", "/c.sf2")), C{"/b.sf2"});
    EXPECT_EQ(paths(sdl::SoundfontCandidates("", "", "/c.sf2::/d.sf3:")), (C{"/c.sf2", "/d.sf3"}));
    EXPECT_EQ(paths(sdl::SoundfontCandidates("", nullptr, nullptr)),
              (C{"/usr/share/sounds/sf3/default-GM.sf3", "/usr/share/sounds/sf2/default-GM.sf2"}));
}

// A tune of one long note on a piano, a second long.
std::shared_ptr<const sdl::MidiTune> OneNote() {
    Bytes b = Header(0, 1, 480);
    Track(b, {0x00, 0xC0, 0x00, 0x00, 0x90, 60, 110, 0x87, 0x40, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00});
    std::optional<sdl::MidiTune> t = sdl::ParseMidiFile(b);
    return std::make_shared<const sdl::MidiTune>(std::move(*t));
}

TEST(MusicSynthTest, WithoutASoundfontItSaysSoOnceAndTunesStillEnd) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "broken.sf2", "RIFF, but nothing of a soundfont");
    sdl::MusicSynth synth;
    std::vector<std::string> said;
    synth.Start(44100, {{dir / "missing.sf2", "--soundfont"}, {dir / "broken.sf2", "SDL_SOUNDFONTS"}},
                [&](const std::string& line) { said.push_back(line); }, true);
    EXPECT_FALSE(synth.SoundfontLoaded());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("no soundfont"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("missing.sf2 (--soundfont): no such file"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("broken.sf2"), std::string::npos) << said[0];

    std::vector<float> out(2 * 512, 0.0f);
    synth.Open(OneNote());
    synth.WaitUntilPrepared();
    synth.Play(5);
    int buffers = 0;
    while (synth.FinishedPlays() < 5 && buffers < 1000) {
        synth.Render(out.data(), 512, 1.0f);
        ++buffers;
    }
    EXPECT_EQ(synth.FinishedPlays(), 5u);
    EXPECT_NEAR(buffers * 512 / 44100.0, 1.0, 0.05);  // silent, but as long as the tune
    EXPECT_EQ(Peak(out), 0.0f);
}

// The soundfont scripts/install-deps installs, when it is there.
std::string InstalledSoundfont() {
    for (const char* p : {"/usr/share/sounds/sf3/default-GM.sf3", "/usr/share/sounds/sf2/default-GM.sf2"}) {
        struct stat st {};
        if (::stat(p, &st) == 0) return p;
    }
    return "";
}

TEST(MusicSynthTest, ATunePlaysAndIsSilentSoonAfterItIsStopped) {
    const std::string font = InstalledSoundfont();
    if (font.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    sdl::MusicSynth synth;
    synth.Start(44100, {{font, "test"}}, nullptr, true);
    ASSERT_TRUE(synth.SoundfontLoaded());
    std::vector<float> out(2 * 512);
    auto render = [&](int buffers) {
        float peak = 0;
        for (int i = 0; i < buffers; ++i) {
            std::fill(out.begin(), out.end(), 0.0f);
            synth.Render(out.data(), 512, 1.0f);
            peak = std::max(peak, Peak(out));
        }
        return peak;
    };
    synth.Open(OneNote());
    synth.WaitUntilPrepared();
    synth.Play(1);
    EXPECT_GT(render(20), 0.01f);  // a quarter of a second in: the note sounds
    synth.Stop();
    EXPECT_EQ(synth.FinishedPlays(), 1u);
    render(8);                     // the fade: 60 ms
    EXPECT_EQ(render(40), 0.0f);   // then nothing, reverb included
    // Played again, from its start.
    synth.Play(2);
    EXPECT_GT(render(20), 0.01f);
    synth.Shutdown();
}

// ---- The soundfont cut down to the tunes' presets ----------------------------------------------

void Le16(Bytes& b, int v) { Append(b, {v & 255, (v >> 8) & 255}); }
void Le32(Bytes& b, uint32_t v) { Le16(b, int(v & 0xFFFF)), Le16(b, int(v >> 16)); }
void Name20(Bytes& b, const std::string& name) {
    for (size_t i = 0; i < 20; ++i) b.push_back(i < name.size() ? uint8_t(name[i]) : 0);
}
Bytes Chunk(const char* id, const Bytes& body) {
    Bytes b(id, id + 4);
    Le32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}
Bytes List(const char* type, std::initializer_list<Bytes> chunks) {
    Bytes body(type, type + 4);
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    return Chunk("LIST", body);
}

// A small soundfont of this test's own: one looped sample of 2000 frames, four instruments
// (the last one used by no preset) and four presets, one of them with a global zone, one
// sharing its instrument with another and with a modulator of its own. `samplePad` leaves the sample list on an odd size,
// followed by its pad byte or not; `breakIt` spoils one thing for the table of broken files.
struct TinyFont {
    bool oddSamples = false, samplePad = false;
    std::string breakIt;
};
Bytes MakeTinyFont(const TinyFont& t = {}) {
    Bytes smpl;
    for (int i = 0; i < 2000; ++i) Le16(smpl, int(8000 * std::sin(i * 0.11) + 3000 * std::sin(i * 0.37)) & 0xFFFF);
    for (int i = 0; i < 46; ++i) Le16(smpl, 0);
    if (t.oddSamples) smpl.push_back(0);  // a sample list of an odd size
    // Presets: name, program, bank, first zone.
    struct P {
        const char* name;
        int program, bank, bag;
    };
    const P presets[] = {{"Piano", 0, 0, 0}, {"Organ", 5, 0, 1}, {"Bell", 9, 0, 3}, {"Kit", 0, 128, 4}, {"EOP", 0, 0, 5}};
    Bytes phdr;
    for (const P& p : presets) {
        Name20(phdr, p.name);
        Le16(phdr, p.program), Le16(phdr, p.bank), Le16(phdr, p.bag);
        Le32(phdr, 0), Le32(phdr, 0), Le32(phdr, 0);
    }
    // Preset zones: Piano -> inst 0; Organ: a global zone (pan), then inst 1; Bell -> inst 1;
    // Kit -> inst 2. Generators as (generator, amount).
    const std::vector<std::vector<std::pair<int, int>>> pzones = {
        {{41, 0}}, {{17, 0xFF38}}, {{41, 1}}, {{8, 200}, {41, t.breakIt == "instrument" ? 9 : 1}}, {{41, 2}}};
    Bytes pbag, pgen, pmod;
    int gens = 0, mods = 0;
    for (size_t z = 0; z < pzones.size(); ++z) {
        Le16(pbag, gens), Le16(pbag, mods);
        if (z == 3) {  // a modulator on the bell's zone: the mod wheel to the volume
            Le16(pmod, 0x0081), Le16(pmod, 48), Le16(pmod, 200), Le16(pmod, 0), Le16(pmod, 0);
            ++mods;
        }
        for (auto [g, v] : pzones[z]) Le16(pgen, g), Le16(pgen, v), ++gens;
    }
    Le16(pbag, gens), Le16(pbag, mods);
    Le16(pgen, 0), Le16(pgen, 0);
    for (int i = 0; i < 5; ++i) Le16(pmod, 0);
    // Instruments: 0 plain, 1 two zones split at key 70 (the upper an octave up), 2 quieter, 3 unused.
    const std::vector<std::vector<std::vector<std::pair<int, int>>>> izones = {
        {{{54, 1}, {53, 0}}},
        {{{43, 0x4500}, {54, 1}, {53, 0}}, {{43, 0x7F46}, {51, 12}, {54, 1}, {53, 0}}},
        {{{48, 120}, {53, 0}}},
        {{{53, 0}}}};
    Bytes inst, ibag, igen, imod;
    gens = 0;
    int bags = 0;
    const char* names[] = {"Plain", "Split", "Quiet", "Unused"};
    for (size_t i = 0; i < izones.size(); ++i) {
        Name20(inst, names[i]), Le16(inst, bags);
        for (const auto& zone : izones[i]) {
            Le16(ibag, gens), Le16(ibag, 0), ++bags;
            for (auto [g, v] : zone) Le16(igen, g), Le16(igen, v), ++gens;
        }
    }
    Name20(inst, "EOI"), Le16(inst, bags);
    Le16(ibag, gens), Le16(ibag, 0);
    Le16(igen, 0), Le16(igen, 0);
    for (int i = 0; i < 5; ++i) Le16(imod, 0);
    Bytes shdr;
    Name20(shdr, "Wave");
    Le32(shdr, 0), Le32(shdr, 2000), Le32(shdr, 100), Le32(shdr, 1900), Le32(shdr, 22050);
    shdr.push_back(60), shdr.push_back(0), Le16(shdr, 0), Le16(shdr, 1);
    Name20(shdr, "EOS");
    for (int i = 0; i < 26; ++i) shdr.push_back(0);

    Bytes info = List("INFO", {Chunk("ifil", {2, 0, 1, 0}), Chunk("isng", Bytes{'E', 'M', 'U', '8', '0', '0', '0', 0}),
                               Chunk("INAM", Bytes{'t', 'i', 'n', 'y', 0, 0})});
    Bytes sdta = List("sdta", {Chunk("smpl", smpl)});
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
    return file;
}

std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// A tune of notes on `program` of channel 1 with the mod wheel half up, with `drums` a drum
// note on channel 10 too.
Bytes TuneOn(int program, bool drums) {
    Bytes b = Header(0, 1, 480);
    Bytes events = {0x00, 0xC0, uint8_t(program), 0x00, 0xB0, 1, 64, 0x00, 0x90, 60, 100, 0x00, 0x90, 76, 90};
    if (drums) Append(events, {0x00, 0x99, 36, 110});
    Append(events, {0x83, 0x60, 0x80, 60, 0, 0x00, 0x80, 76, 0, 0x00, 0xFF, 0x2F, 0x00});
    Track(b, events);
    return b;
}

std::shared_ptr<const sdl::MidiTune> Parsed(const Bytes& b) {
    return std::make_shared<const sdl::MidiTune>(std::move(*sdl::ParseMidiFile(b)));
}

// Plays `tune` from its start and returns `buffers` buffers of what the synthesiser gives.
std::vector<float> Rendered(sdl::MusicSynth& synth, std::shared_ptr<const sdl::MidiTune> tune, uint64_t serial,
                            int buffers = 120) {
    synth.Open(std::move(tune));
    synth.WaitUntilPrepared();
    synth.Play(serial);
    std::vector<float> all, out(2 * 512);
    for (int i = 0; i < buffers; ++i) {
        std::fill(out.begin(), out.end(), 0.0f);
        synth.Render(out.data(), 512, 1.0f);
        all.insert(all.end(), out.begin(), out.end());
    }
    synth.Stop();
    // The fade after the stop, so that the next tune is prepared without waiting for it.
    for (int i = 0; i < 8; ++i) synth.Render(out.data(), 512, 1.0f);
    return all;
}

TEST(SoundfontCutTest, KeepsWhatTheTunesSoundOnAndWhatWouldStandInForIt) {
    testing_support::TempDir dir;
    for (TinyFont layout : {TinyFont{}, TinyFont{true, false, ""}, TinyFont{true, true, ""}}) {
        const Bytes font = MakeTinyFont(layout);
        testing_support::WriteFile(dir / "tiny.sf2", AsText(font));
        std::string why;
        const std::optional<sdl::SoundfontCut> cut = sdl::CutSoundfont(dir / "tiny.sf2", {{0, 9}, {128, 0}}, &why);
        ASSERT_TRUE(cut) << why;
        // The bell and the kit sound; the piano stands in for any melodic preset missing.
        EXPECT_EQ(cut->kept, (std::vector<sdl::MidiPreset>{{0, 0}, {0, 9}, {128, 0}}));
        EXPECT_EQ(cut->presetsInFile, 4);
        std::FILE* f = std::fopen((dir / "tiny.sf2").c_str(), "rb");
        ASSERT_TRUE(f);
        Bytes image(size_t(cut->Size()));
        ASSERT_TRUE(cut->Read(f, 0, image.data(), cut->Size()));
        EXPECT_FALSE(cut->Read(f, 1, image.data(), cut->Size())) << "nothing past the end";
        std::fclose(f);
        // Everything up to the preset part is the file's own, the RIFF size aside.
        const size_t presetsAt = size_t(cut->Size()) - cut->presetPart.size();
        ASSERT_LT(presetsAt, font.size());
        EXPECT_TRUE(std::equal(image.begin() + 8, image.begin() + long(presetsAt), font.begin() + 8));
        EXPECT_EQ(uint32_t(image[4] | image[5] << 8 | image[6] << 16 | image[7] << 24), image.size() - 8);
        EXPECT_LT(image.size(), font.size());
        const std::string text = AsText(image);
        EXPECT_EQ(text.find("Organ"), std::string::npos);
        EXPECT_EQ(text.find("Unused"), std::string::npos);
        for (const char* name : {"Piano", "Bell", "Kit", "Plain", "Split", "Quiet", "Wave"})
            EXPECT_NE(text.find(name), std::string::npos) << name;
    }
}

TEST(SoundfontCutTest, AFileItCannotCutIsLeftWhole) {
    testing_support::TempDir dir;
    struct Case {
        std::string breakIt;
        std::vector<sdl::MidiPreset> sounding;
        std::string why;
    };
    const Case cases[] = {
        {"not a soundfont", {{0, 9}}, "not a soundfont"},
        {"order", {{0, 9}}, "its lists are not information, samples, presets"},
        {"cut short", {{0, 9}}, "a list runs past the end"},
        {"instrument", {{0, 9}}, "a preset zone points outside its lists"},
        {"pbag past its list", {{0, 0}}, "a preset's zones lie outside the list"},
        {"", {{0, 9}, {0, 77}}, "a tune's preset is not in it"},
        {"", {{3, 9}}, "a tune's preset is not in it"},
    };
    for (const Case& c : cases) {
        testing_support::WriteFile(dir / "font.sf2", AsText(MakeTinyFont({false, false, c.breakIt})));
        std::string why;
        EXPECT_FALSE(sdl::CutSoundfont(dir / "font.sf2", c.sounding, &why)) << c.breakIt;
        EXPECT_EQ(why, c.why) << c.breakIt;
    }
    EXPECT_FALSE(sdl::CutSoundfont(dir / "missing.sf2", {{0, 9}}));
}

TEST(SoundfontCutTest, OnlyPlainTuneFilesOfTheDirectoryAreRead) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "One.mid", AsText(TuneOn(9, true)));
    testing_support::WriteFile(dir / "TWO.MID", AsText(TuneOn(5, false)));
    testing_support::WriteFile(dir / "notes.mid", "not a tune");
    testing_support::WriteFile(dir / "Other.wav", AsText(TuneOn(40, false)));
    ASSERT_EQ(::mkfifo((dir / "pipe.mid").c_str(), 0600), 0);  // would wait forever if opened
    EXPECT_EQ(sdl::PresetsOfTunesIn(dir.path()), (std::vector<sdl::MidiPreset>{{0, 9}, {128, 0}, {0, 5}}));
    EXPECT_TRUE(sdl::PresetsOfTunesIn(dir / "missing").empty());
}

// Every sample the synthesiser gives from the cut is the one it gives from the whole file; and
// a tune opened later on a preset the cut left out has the whole file loaded, and still sounds
// the same.
void ExpectTheCutSoundsAsTheWhole(const std::string& font, const std::string& tunes, const Bytes& first,
                                  const Bytes& later) {
    sdl::MusicSynth whole, cut;
    whole.Start(44100, {{font, "test"}}, nullptr, true);
    cut.Start(44100, {{font, "test"}}, nullptr, true, tunes);
    ASSERT_TRUE(whole.SoundfontLoaded() && cut.SoundfontLoaded());
    EXPECT_FALSE(whole.LoadedCut());
    EXPECT_TRUE(cut.LoadedCut());
    const std::vector<float> heard = Rendered(whole, Parsed(first), 1);
    EXPECT_GT(Peak(heard), 0.01f);
    EXPECT_TRUE(Rendered(cut, Parsed(first), 1) == heard) << "the cut sounds otherwise";
    const std::vector<float> heardLater = Rendered(whole, Parsed(later), 2);
    EXPECT_TRUE(Rendered(cut, Parsed(later), 2) == heardLater) << "the whole file loaded later sounds otherwise";
    EXPECT_FALSE(cut.LoadedCut());
    EXPECT_TRUE(cut.SoundfontLoaded());
    EXPECT_TRUE(Rendered(cut, Parsed(first), 3) == Rendered(whole, Parsed(first), 3));
}

TEST(SoundfontCutTest, TheCutSoundsAsTheWholeFile) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "tiny.sf2", AsText(MakeTinyFont()));
    testing_support::WriteFile(dir / "Tune.mid", AsText(TuneOn(9, true)));
    ExpectTheCutSoundsAsTheWhole(dir / "tiny.sf2", dir.path(), TuneOn(9, true), TuneOn(5, false));
}

TEST(SoundfontCutTest, TheInstalledSoundfontCutSoundsAsTheWholeFile) {
    const std::string font = InstalledSoundfont();
    if (font.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "Tune.mid", AsText(TuneOn(24, true)));
    ExpectTheCutSoundsAsTheWhole(font, dir.path(), TuneOn(24, true), TuneOn(73, false));
}

// The game's own tunes, each in turn as the game would open them, sound from the cut of the
// installed soundfont as from the whole of it, and none of them needs the whole file.
TEST(SoundfontCutTest, TheGamesTunesSoundAsFromTheWholeSoundfont) {
    const std::string font = InstalledSoundfont();
    if (font.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    sdl::MusicSynth whole, cut;
    whole.Start(44100, {{font, "test"}}, nullptr, true);
    cut.Start(44100, {{font, "test"}}, nullptr, true, KELPO_DATA_DIR);
    ASSERT_TRUE(cut.LoadedCut());
    for (int n = 1; n <= 8; ++n) {
        Bytes bytes;
        ASSERT_TRUE(sdl::ReadTuneFile(std::string(KELPO_DATA_DIR) + "/Kelpo" + std::to_string(n) + ".mid", bytes)) << n;
        const auto tune = Parsed(bytes);
        const std::vector<float> heard = Rendered(whole, tune, uint64_t(n), 260);
        EXPECT_GT(Peak(heard), 0.01f) << "Kelpo" << n;
        EXPECT_TRUE(Rendered(cut, tune, uint64_t(n), 260) == heard) << "Kelpo" << n << ".mid sounds otherwise";
        EXPECT_TRUE(cut.LoadedCut()) << "Kelpo" << n;
    }
}

// A tune that sounds on as many presets as a tune may (bank by bank, every program of each), with
// a soundfont of four: the loader tries every one of them ahead of the tune, unless it is told to
// stop, and then it loads none after the one at hand. What quitting waits for is that one load.
TEST(MusicSynthTest, TheLoaderLoadsNoPresetAfterItIsToldToStop) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "tiny.sf2", AsText(MakeTinyFont()));
    Bytes events;
    const int asked = int(sdl::kMaxTunePresets);
    for (int i = 0; i < asked; ++i)
        Append(events, {0x00, 0xB0, 0x00, i / 128, 0x00, 0xC0, i % 128, 0x00, 0x90, 60, 100, 0x01, 0x80, 60, 0});
    Append(events, {0x00, 0xFF, 0x2F, 0x00});
    Bytes file = Header(0, 1, 480);
    Track(file, events);
    const auto tune = Parsed(file);
    ASSERT_EQ(tune->presets.size(), size_t(asked));

    for (const int stopAt : {0, 1, 3}) {  // 0: never told to stop
        sdl::MusicSynth synth;
        int loads = 0;
        std::promise<void> told;
        synth.WatchPresetLoads([&](const sdl::MidiPreset&) {
            if (++loads != stopAt) return;
            synth.RequestStop();  // as the game's quitting would, while this preset loads
            told.set_value();
        });
        synth.Start(44100, {{dir / "tiny.sf2", "test"}}, nullptr, true);
        ASSERT_TRUE(synth.SoundfontLoaded());
        synth.Open(tune);
        if (stopAt == 0)
            synth.WaitUntilPrepared();
        else
            told.get_future().wait();
        synth.Shutdown();
        EXPECT_EQ(loads, stopAt ? stopAt : asked) << stopAt;
    }
}

// The media layer over SDL's dummy audio driver: a wave decoded once is kept, but a file that
// has gone still fails its open with 275, as it did before it was kept.
TEST(SdlMediaTest, AWaveFileRemovedWhileTheGameRunsIsMissingAgain) {
    testing_support::TempDir dir;
    // A short wave file written by hand: 100 frames of silence.
    Bytes wav{'R', 'I', 'F', 'F'};
    auto le32 = [&](uint32_t v) { Append(wav, {int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255), int(v >> 24)}); };
    auto le16 = [&](int v) { Append(wav, {v & 255, v >> 8}); };
    le32(36 + 200);
    Append(wav, {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    le32(16);
    le16(1);
    le16(1);
    le32(22050);
    le32(44100);
    le16(2);
    le16(16);
    Append(wav, {'d', 'a', 't', 'a'});
    le32(200);
    wav.resize(wav.size() + 200, 0);
    testing_support::WriteFile(dir / "Pon.wav", std::string(wav.begin(), wav.end()));

    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdl::SdlMedia media;
    media.Start(false);
    if (!media.Audible()) GTEST_SKIP() << "SDL's dummy audio driver would not open";
    const std::string open = "open waveaudio!" + dir.path() + "/PON.WAV alias Comm";
    EXPECT_EQ(media.Command(open), 0);
    EXPECT_EQ(media.Command("play Comm wait"), 0);
    EXPECT_EQ(media.Command("close Comm "), 0);
    EXPECT_EQ(media.Command(open), 0);  // kept: no decoding, the file is only looked at
    EXPECT_EQ(media.Command("close Comm "), 0);
    std::remove((dir / "Pon.wav").c_str());
    EXPECT_EQ(media.Command(open), 275);
    testing_support::WriteFile(dir / "pon.wav", "not a wave");  // back, but broken
    EXPECT_EQ(media.Command(open), 296);
    media.Shutdown();
}

}  // namespace
