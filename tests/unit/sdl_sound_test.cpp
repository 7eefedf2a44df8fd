// The real backend's sound, without a sound device: the tune reader against good and broken
// files, the limiter against sounds far too loud, the mixer's effects and volumes, the music
// synthesiser with and without a soundfont, the soundfont's choice and its cut to the tunes'
// presets, and the media layer over SDL's dummy audio driver (a wave file removed while the game
// runs).
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_mix.h"
#include "platform/audio/midi_file.h"
#include "platform/audio/music_synth.h"
#include "platform/sdl/sdl_media.h"
#include "platform/audio/soundfont_cut.h"
#include "test_support.h"
#include "tune_bytes.h"
#include "tiny_soundfont.h"

namespace {

using testing_support::Append;
using testing_support::Be32;
using testing_support::Bytes;
using testing_support::Header;
using testing_support::Track;
using testing_support::MakeTinyFont;
using testing_support::TinyFont;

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
    const std::optional<audio::MidiTune> tune = audio::ParseMidiFile(TwoTrackTune(), &error);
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
    const std::vector<audio::MidiPreset> expected{{0, 24}, {128, 0}};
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
    for (const Case& c : cases) EXPECT_FALSE(audio::ParseMidiFile(c.bytes)) << c.what;
}

TEST(LimiterTest, NothingPassesTheCeilingAndQuietSoundIsUntouched) {
    audio::Limiter limiter(44100, 0.891f);
    std::vector<float> loud(2 * 44100);
    for (size_t i = 0; i < loud.size(); ++i) loud[i] = float(4.0 * std::sin(double(i) * 0.05) * ((i / 2000) % 2 ? 1 : 0.1));
    limiter.Process(loud.data(), 44100);
    float peak = 0;
    for (float s : loud) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, 0.891f);

    audio::Limiter fresh(44100, 0.891f);
    std::vector<float> quiet(2 * 1000), original;
    for (size_t i = 0; i < quiet.size(); ++i) quiet[i] = float(0.5 * std::sin(double(i) * 0.01));
    original = quiet;
    fresh.Process(quiet.data(), 1000);
    const size_t delay = 2 * (audio::Limiter::kLookAhead - 1);
    for (size_t i = delay; i < quiet.size(); ++i) ASSERT_FLOAT_EQ(quiet[i], original[i - delay]) << i;
}

std::shared_ptr<const audio::Wave> Tone(size_t frames, float level) {
    auto w = std::make_shared<audio::Wave>();
    w->samples.assign(frames, level);
    return w;
}

float Peak(const std::vector<float>& v) {
    float p = 0;
    for (float s : v) p = std::max(p, std::fabs(s));
    return p;
}

TEST(MixerTest, EffectsStartAtTheNextBufferStopAndAreCountedFinished) {
    audio::Mixer mixer(44100, nullptr);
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
    audio::Mixer mixer(44100, nullptr);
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
    auto paths = [](const std::vector<audio::SoundfontChoice>& cs) {
        C out;
        for (const auto& c : cs) out.push_back(c.path);
        return out;
    };
    EXPECT_EQ(paths(audio::SoundfontCandidates("/a.sf2", "/b.sf2", "/c.sf2")), C{"/a.sf2"});
    EXPECT_EQ(paths(audio::SoundfontCandidates("", "/b.sf2", "/c.sf2")), C{"/b.sf2"});
    EXPECT_EQ(paths(audio::SoundfontCandidates("", "", "/c.sf2::/d.sf3:")), (C{"/c.sf2", "/d.sf3"}));
    EXPECT_EQ(paths(audio::SoundfontCandidates("", nullptr, nullptr)),
              (C{"/usr/share/sounds/sf3/default-GM.sf3", "/usr/share/sounds/sf2/default-GM.sf2"}));
}

// A tune of one long note on a piano, a second long.
std::shared_ptr<const audio::MidiTune> OneNote() {
    Bytes b = Header(0, 1, 480);
    Track(b, {0x00, 0xC0, 0x00, 0x00, 0x90, 60, 110, 0x87, 0x40, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00});
    std::optional<audio::MidiTune> t = audio::ParseMidiFile(b);
    return std::make_shared<const audio::MidiTune>(std::move(*t));
}

TEST(MusicSynthTest, WithoutASoundfontItSaysSoOnceAndTunesStillEnd) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "broken.sf2", "RIFF, but nothing of a soundfont");
    audio::MusicSynth synth;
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
    audio::MusicSynth synth;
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

// The synthesiser is not run while nothing can be heard: neither a few seconds after a stop, nor
// a few seconds after a tune played to its end has rung out, nor before any tune played; and
// it runs again at the next play.
TEST(MusicSynthTest, NothingIsSynthesisedLongAfterATuneEndsOrIsStopped) {
    const std::string font = InstalledSoundfont();
    if (font.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    audio::MusicSynth synth;
    synth.Start(44100, {{font, "test"}}, nullptr, true);
    ASSERT_TRUE(synth.SoundfontLoaded());
    std::vector<float> out(2 * 512);
    auto render = [&](double seconds) {
        for (int i = 0; i < int(seconds * 44100 / 512); ++i) synth.Render(out.data(), 512, 1.0f);
    };
    auto runsFor = [&](double seconds) {
        const int64_t before = synth.SynthesisedFrames();
        render(seconds);
        return synth.SynthesisedFrames() - before;
    };
    render(6);
    EXPECT_EQ(runsFor(1), 0) << "run before any tune";
    synth.Open(OneNote());
    synth.WaitUntilPrepared();
    synth.Play(1);
    EXPECT_GT(runsFor(0.5), 0);
    render(10);  // the one-second tune ends, its note rings out, then its reverb
    EXPECT_EQ(synth.FinishedPlays(), 1u);
    EXPECT_EQ(runsFor(1), 0) << "run long after the tune ended";
    synth.Play(2);
    EXPECT_GT(runsFor(0.5), 0) << "not run again at the next play";
    synth.Stop();
    render(6);
    EXPECT_EQ(runsFor(1), 0) << "run long after the stop";
    synth.Shutdown();
}

std::shared_ptr<const audio::MidiTune> Parsed(const Bytes& b) {
    return std::make_shared<const audio::MidiTune>(std::move(*audio::ParseMidiFile(b)));
}

// A tune whose events fall at odd frames, some blocks apart and some in the same block, with
// short notes that end between them and long ones that ring over, on a piano and the drums.
std::shared_ptr<const audio::MidiTune> BusyTune() {
    Bytes events = {0x00, 0xC0, 0x00, 0x00, 0xB0, 7, 100};
    const int gaps[] = {0, 1, 3, 7, 13, 29, 2, 61, 5, 97, 11, 0, 43, 120, 17};
    int key = 48;
    for (int round = 0; round < 3; ++round) {
        for (int gap : gaps) {
            Append(events, {gap, 0x90, key, 100, 0x01, 0x99, 36 + key % 12, 90, gap % 5, 0x80, key - 7, 0});
            if (gap == 13) Append(events, {0x00, 0xE0, 0x00, 0x48, 0x09, 0xB0, 10, 30 + round * 20});
            key = 48 + (key - 48 + 7) % 24;
        }
    }
    Append(events, {0x83, 0x60, 0xB0, 123, 0, 0x00, 0xFF, 0x2F, 0x00});
    Bytes b = Header(0, 1, 480);
    Track(b, events);
    return Parsed(b);
}

// The synthesiser is run once for all the blocks up to the next event of the tune, and that gives
// every sample it gave when it was run block by block, its events sent at the start of each
// block (a buffer of 64 frames is one block): through the tune, its end and ring-out, a stop and
// its fade, and a play again.
TEST(MusicSynthTest, RunUpToTheNextEventItSoundsAsRunBlockByBlock) {
    const std::string font = InstalledSoundfont();
    if (font.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    audio::MusicSynth spans, blocks;
    spans.Start(44100, {{font, "test"}}, nullptr, true);
    blocks.Start(44100, {{font, "test"}}, nullptr, true);
    ASSERT_TRUE(spans.SoundfontLoaded() && blocks.SoundfontLoaded());
    const auto tune = BusyTune();
    ASSERT_GT(tune->events.size(), 120u);
    std::vector<float> bySpans, byBlocks, out(2 * 512);
    auto render = [&](int buffers) {
        for (int i = 0; i < buffers; ++i) {
            std::fill(out.begin(), out.end(), 0.0f);
            spans.Render(out.data(), 512, 0.5f);
            bySpans.insert(bySpans.end(), out.begin(), out.end());
            std::fill(out.begin(), out.end(), 0.0f);
            for (int b = 0; b < 8; ++b) blocks.Render(out.data() + 2 * 64 * b, 64, 1.0f);
            for (float& x : out) x *= 0.5f;  // the gain, given after: a product by a half is exact
            byBlocks.insert(byBlocks.end(), out.begin(), out.end());
        }
    };
    for (audio::MusicSynth* s : {&spans, &blocks}) {
        s->Open(tune);
        s->WaitUntilPrepared();
        s->Play(1);
    }
    render(40);  // into the tune
    for (audio::MusicSynth* s : {&spans, &blocks}) s->Stop();
    render(12);  // the fade, and a little after it
    for (audio::MusicSynth* s : {&spans, &blocks}) s->Play(2);
    render(500);  // the whole tune, its end and its ring-out
    EXPECT_EQ(spans.FinishedPlays(), 2u);
    EXPECT_EQ(blocks.FinishedPlays(), 2u);
    EXPECT_GT(Peak(bySpans), 0.01f);
    ASSERT_EQ(bySpans.size(), byBlocks.size());
    size_t differing = 0, first = bySpans.size();
    for (size_t i = 0; i < bySpans.size(); ++i) {
        if (bySpans[i] != byBlocks[i] && differing++ == 0) first = i;
    }
    EXPECT_EQ(differing, 0u) << "the first at frame " << first / 2;
    spans.Shutdown();
    blocks.Shutdown();
}

// The music's volume through the mixer: a steady setting scales every sample of the music by its
// gain, and a change moves across one buffer.
TEST(MixerTest, TheMusicVolumeScalesTheMusic) {
    const std::string font = InstalledSoundfont();
    if (font.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    audio::MusicSynth loud, soft;
    loud.Start(44100, {{font, "test"}}, nullptr, true);
    soft.Start(44100, {{font, "test"}}, nullptr, true);
    audio::Mixer full(44100, &loud), half(44100, &soft);
    half.SetVolumes(50, 100);
    const float gain = audio::VolumeGain(50);
    std::vector<float> a(2 * 512), b(2 * 512);
    for (audio::Mixer* m : {&full, &half}) {
        m->OpenTune(OneNote());
        m->RenderFloat(a.data(), 512);
        m->PlayTune(1);
    }
    loud.WaitUntilPrepared();
    soft.WaitUntilPrepared();
    full.RenderFloat(a.data(), 512);
    half.RenderFloat(b.data(), 512);  // from 100 down to 50 across this buffer
    EXPECT_LT(Peak(b), Peak(a));
    for (int i = 0; i < 30; ++i) {
        full.RenderFloat(a.data(), 512);
        half.RenderFloat(b.data(), 512);
        for (size_t k = 0; k < a.size(); ++k) ASSERT_FLOAT_EQ(b[k], a[k] * gain) << "buffer " << i << " sample " << k;
    }
    EXPECT_GT(Peak(a), 0.01f);
    half.SetVolumes(100, 100);
    for (int i = 0; i < 3; ++i) {  // back up across the first, the limiter's few frames of it in the second
        full.RenderFloat(a.data(), 512);
        half.RenderFloat(b.data(), 512);
    }
    EXPECT_TRUE(a == b);
    loud.Shutdown();
    soft.Shutdown();
}

// ---- The soundfont cut down to the tunes' presets ----------------------------------------------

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

// Plays `tune` from its start and returns `buffers` buffers of what the synthesiser gives.
std::vector<float> Rendered(audio::MusicSynth& synth, std::shared_ptr<const audio::MidiTune> tune, uint64_t serial,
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
        const std::optional<audio::SoundfontCut> cut = audio::CutSoundfont(dir / "tiny.sf2", {{0, 9}, {128, 0}}, &why);
        ASSERT_TRUE(cut) << why;
        // The bell and the kit sound; the piano stands in for any melodic preset missing.
        EXPECT_EQ(cut->kept, (std::vector<audio::MidiPreset>{{0, 0}, {0, 9}, {128, 0}}));
        EXPECT_EQ(cut->presetsInFile, 4);
        EXPECT_EQ(cut->dropped, 0) << cut->firstDropped;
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

TEST(SoundfontCutTest, AFileLaidOutAgainstTheFormatIsRefused) {
    testing_support::TempDir dir;
    struct Case {
        std::string breakIt;
        std::string why;
    };
    const Case cases[] = {
        {"not a soundfont", "not a SoundFont file"},
        {"order", "its lists are not information, samples, presets"},
        {"cut short", "a list runs past the end"},
        {"RIFF size", "its RIFF header gives a size other than the file's"},
        {"version 1", "it is of version 1, which FluidSynth does not read"},
        {"pbag past its list", "a preset's zones lie outside the list"},
        {"no presets", "it holds no presets"},
        {"information chunk", "its information list has a chunk the format does not define"},
        {"sample list", "its sample list does not begin with the samples"},
    };
    for (const Case& c : cases) {
        testing_support::WriteFile(dir / "font.sf2", AsText(MakeTinyFont({false, false, c.breakIt})));
        for (bool whole : {false, true}) {
            std::string why;
            EXPECT_FALSE(whole ? audio::WholeSoundfont(dir / "font.sf2", &why)
                               : audio::CutSoundfont(dir / "font.sf2", {{0, 0}}, &why)) << c.breakIt;
            EXPECT_EQ(why, c.why) << c.breakIt;
        }
    }
    std::string why;
    EXPECT_FALSE(audio::CutSoundfont(dir / "missing.sf2", {{0, 9}}, &why));
    EXPECT_EQ(why, "no such file");
}

TEST(SoundfontCutTest, ThePresetsTheFileLacksAreListed) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "font.sf2", AsText(MakeTinyFont()));
    const std::optional<audio::SoundfontCut> cut = audio::CutSoundfont(dir / "font.sf2", {{0, 9}, {0, 77}, {3, 9}});
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->missing, (std::vector<audio::MidiPreset>{{0, 77}, {3, 9}}));
    EXPECT_EQ(cut->kept, (std::vector<audio::MidiPreset>{{0, 0}, {0, 9}}));
    EXPECT_EQ(cut->dropped, 0);
}

TEST(SoundfontCutTest, OnlyPlainTuneFilesOfTheDirectoryAreRead) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "One.mid", AsText(TuneOn(9, true)));
    testing_support::WriteFile(dir / "TWO.MID", AsText(TuneOn(5, false)));
    testing_support::WriteFile(dir / "notes.mid", "not a tune");
    testing_support::WriteFile(dir / "Other.wav", AsText(TuneOn(40, false)));
    ASSERT_EQ(::mkfifo((dir / "pipe.mid").c_str(), 0600), 0);  // would wait forever if opened
    EXPECT_EQ(audio::PresetsOfTunesIn(dir.path()), (std::vector<audio::MidiPreset>{{0, 9}, {128, 0}, {0, 5}}));
    EXPECT_TRUE(audio::PresetsOfTunesIn(dir / "missing").empty());
}

// Every sample the synthesiser gives from the cut is the one it gives from the whole file; and
// a tune opened later on a preset the cut left out has the whole file loaded, and still sounds
// the same.
// A modulator that moves a sample offset stays where the zone's keys keep the offset inside the
// sample and its loop (the key moves the start by at most 98 frames here, the loop begins at 100).
TEST(SoundfontCutTest, AModulatedOffsetIsKeptWhereTheZonesKeysKeepItInside) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "font.sf2", AsText(MakeTinyFont({false, false, "offset moved within its keys"})));
    const std::optional<audio::SoundfontCut> whole = audio::WholeSoundfont(dir / "font.sf2");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->dropped, 0) << whole->firstDropped;
}

// The bytes FluidSynth is given for `cut`, written to `path`.
void WriteServed(const audio::SoundfontCut& cut, const std::string& path) {
    std::FILE* f = std::fopen(cut.path.c_str(), "rb");
    ASSERT_TRUE(f);
    Bytes image(size_t(cut.Size()));
    EXPECT_TRUE(cut.Read(f, 0, image.data(), cut.Size()));
    std::fclose(f);
    testing_support::WriteFile(path, AsText(image));
}

// The soundfont fuzzer's seeds and findings: the cut and the whole file are refused alike, and
// what the checks give FluidSynth has nothing left to drop and loads into it as it is.
TEST(SoundfontCutTest, EveryKeptFuzzInputIsCheckedToWhatFluidSynthLoads) {
    testing_support::TempDir dir;
    const std::string inputs = std::string(KELPO_FIXTURES_DIR) + "/fuzz/fuzz_soundfont_cut";
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(inputs)) names.push_back(e.path().string());
    ASSERT_GE(names.size(), 10u);
    for (const std::string& input : names) {
        const std::optional<audio::SoundfontCut> cut = audio::CutSoundfont(input, {{0, 9}, {128, 0}});
        const std::optional<audio::SoundfontCut> whole = audio::WholeSoundfont(input);
        ASSERT_EQ(cut.has_value(), whole.has_value()) << input;
        if (!whole) continue;
        // The cut is loaded only when it holds every preset asked for.
        std::vector<const audio::SoundfontCut*> served = {&*whole};
        if (cut->missing.empty()) served.push_back(&*cut);
        for (const audio::SoundfontCut* image : served) {
            WriteServed(*image, dir / "served.sf2");
            const std::optional<audio::SoundfontCut> again = audio::WholeSoundfont(dir / "served.sf2");
            ASSERT_TRUE(again) << input;
            EXPECT_EQ(again->dropped, 0) << input << ": " << again->firstDropped;
            audio::MusicSynth synth;
            synth.LoadUnchecked();
            synth.Start(44100, {{dir / "served.sf2", "test"}}, nullptr, true);
            EXPECT_TRUE(synth.SoundfontLoaded()) << input;
        }
    }
}

// An odd sample list followed by its pad byte is one FluidSynth refuses as it is: it is served
// without the pad, and sounds as the same file without the pad read by FluidSynth itself.
TEST(SoundfontCutTest, AnOddSampleListWithItsPadByteLoadsAsOneWithout) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "padded.sf2", AsText(MakeTinyFont({true, true, ""})));
    testing_support::WriteFile(dir / "unpadded.sf2", AsText(MakeTinyFont({true, false, ""})));
    audio::MusicSynth padded, unpadded, checked;
    padded.LoadUnchecked();
    padded.Start(44100, {{dir / "padded.sf2", "test"}}, nullptr, true);
    unpadded.LoadUnchecked();
    unpadded.Start(44100, {{dir / "unpadded.sf2", "test"}}, nullptr, true);
    checked.Start(44100, {{dir / "padded.sf2", "test"}}, nullptr, true);
    EXPECT_FALSE(padded.SoundfontLoaded());
    ASSERT_TRUE(unpadded.SoundfontLoaded() && checked.SoundfontLoaded());
    EXPECT_TRUE(Rendered(checked, Parsed(TuneOn(5, false)), 1) == Rendered(unpadded, Parsed(TuneOn(5, false)), 1));
}

// Hostile soundfonts, each as small as shows its fault, handed to the synthesiser as the game
// hands it its soundfont: what is out of range never reaches FluidSynth and the player is told;
// what cannot be a soundfont is refused with its reason; nothing crashes or waits.
TEST(SoundfontCutTest, HostileSoundfontsGetTheirLineAndNeverReachFluidSynthUnchecked) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "Tune.mid", AsText(TuneOn(9, true)));
    ASSERT_EQ(::mkdir((dir / "folder.sf2").c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo((dir / "pipe.sf2").c_str(), 0600), 0);
    struct Case {
        std::string breakIt;  // made by MakeTinyFont, else the path as it is
        std::string path;
        bool loads;
        std::string said;
    };
    const Case cases[] = {
        {"modulator destination", "", true,
         "has 1 generator, modulator or zone out of range, left out (the first: modulator in preset 'Bell': destination 28769)"},
        {"generator number", "", true, "(the first: generator 99 in preset 'Bell', which the format does not define)"},
        {"sample offset", "", true, "(the first: a zone of instrument 'Plain' whose sample offsets or loop leave its sample)"},
        {"loop", "", true, "(the first: a zone of instrument 'Plain' whose sample offsets or loop leave its sample)"},
        {"modulated offset", "", true, "(the first: a zone of instrument 'Plain' whose sample offsets or loop leave its sample)"},
        {"instrument", "", true, "(the first: instrument 9 in preset 'Bell', which the file does not have)"},
        {"sample index", "", true, "(the first: sample 7 in instrument 'Plain', which the file does not have)"},
        {"huge presets", "", false, "its preset part is larger than the format allows"},
        {"no presets", "", false, "it holds no presets"},
        {"RIFF size", "", false, "its RIFF header gives a size other than the file's"},
        {"", dir / "folder.sf2", false, "folder.sf2 (test): a directory, not a file"},
        {"", dir / "pipe.sf2", false, "pipe.sf2 (test): not a plain file (a pipe or a device)"},
        {"", "/dev/zero", false, "/dev/zero (test): not a plain file (a pipe or a device)"},
        {"", dir / "missing.sf2", false, "missing.sf2 (test): no such file"},
    };
    for (const Case& c : cases) {
        std::string path = c.path;
        if (path.empty()) {
            path = dir / "font.sf2";
            testing_support::WriteFile(path, AsText(MakeTinyFont({false, false, c.breakIt})));
            if (c.breakIt == "huge presets") {
                ASSERT_EQ(::truncate(path.c_str(), off_t(testing_support::TinyFontClaimedSize())), 0);
            }
        }
        for (const std::string& tunes : {dir.path(), std::string()}) {
            audio::MusicSynth synth;
            std::vector<std::string> said;
            synth.Start(44100, {{path, "test"}}, [&](const std::string& line) { said.push_back(line); }, true, tunes);
            EXPECT_EQ(synth.SoundfontLoaded(), c.loads) << c.breakIt << c.path;
            ASSERT_EQ(said.size(), 1u) << c.breakIt << c.path;
            EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
            EXPECT_EQ(said[0].find('\n'), std::string::npos) << said[0];
            const std::vector<float> heard = Rendered(synth, Parsed(TuneOn(9, true)), 1, 40);
            if (!c.loads) {
                EXPECT_EQ(Peak(heard), 0.0f);
            }
        }
    }
}

// A failure to allocate on the loader thread (here from the player's line, thrown the first
// time) leaves the tunes silent with a line that says so; the thread still answers, so a tune
// played then still ends.
TEST(MusicSynthTest, AFailureOnTheLoaderThreadLeavesTheTunesSilent) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "font.sf2", AsText(MakeTinyFont({false, false, "modulator destination"})));
    audio::MusicSynth synth;
    std::vector<std::string> said;
    synth.Start(44100, {{dir / "font.sf2", "test"}}, [&](const std::string& line) {
        said.push_back(line);
        if (said.size() == 1) throw std::bad_alloc();
    }, true);
    EXPECT_FALSE(synth.SoundfontLoaded());
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[1].find("the tunes are silent from now on and only the effects play (out of memory"), std::string::npos)
        << said[1];
    synth.Open(OneNote());
    synth.WaitUntilPrepared();
    synth.Play(7);
    std::vector<float> out(2 * 512, 0.0f);
    for (int i = 0; i < 1000 && synth.FinishedPlays() < 7; ++i) synth.Render(out.data(), 512, 1.0f);
    EXPECT_EQ(synth.FinishedPlays(), 7u);
    EXPECT_EQ(Peak(out), 0.0f);
}

// A soundfont without the tunes' presets still plays, through FluidSynth's stand-ins for them,
// and the player is told which is missing.
TEST(SoundfontCutTest, ASoundfontLackingTheTunesPresetsSaysSo) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "font.sf2", AsText(MakeTinyFont()));
    testing_support::WriteFile(dir / "Tune.mid", AsText(TuneOn(77, false)));
    audio::MusicSynth synth;
    std::vector<std::string> said;
    synth.Start(44100, {{dir / "font.sf2", "test"}}, [&](const std::string& line) { said.push_back(line); }, true,
                dir.path());
    ASSERT_TRUE(synth.SoundfontLoaded());
    EXPECT_FALSE(synth.LoadedCut());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("has no preset for bank 0 program 77 of those the tunes play"), std::string::npos) << said[0];
    EXPECT_GT(Peak(Rendered(synth, Parsed(TuneOn(77, false)), 1)), 0.01f);
}

// Every sample the synthesiser gives from the cut, and from the whole file as checked, is the one
// it gives from the file as FluidSynth reads it itself; and a tune opened later on a preset the
// cut left out has the whole file loaded, and still sounds the same.
void ExpectTheCutSoundsAsTheWhole(const std::string& font, const std::string& tunes, const Bytes& first,
                                  const Bytes& later) {
    audio::MusicSynth whole, checked, cut;
    whole.LoadUnchecked();
    whole.Start(44100, {{font, "test"}}, nullptr, true);
    checked.Start(44100, {{font, "test"}}, nullptr, true);
    cut.Start(44100, {{font, "test"}}, nullptr, true, tunes);
    ASSERT_TRUE(whole.SoundfontLoaded() && checked.SoundfontLoaded() && cut.SoundfontLoaded());
    EXPECT_FALSE(whole.LoadedCut());
    EXPECT_FALSE(checked.LoadedCut());
    EXPECT_TRUE(cut.LoadedCut());
    const std::vector<float> heard = Rendered(whole, Parsed(first), 1);
    EXPECT_GT(Peak(heard), 0.01f);
    EXPECT_TRUE(Rendered(cut, Parsed(first), 1) == heard) << "the cut sounds otherwise";
    EXPECT_TRUE(Rendered(checked, Parsed(first), 1) == heard) << "the checked file sounds otherwise";
    const std::vector<float> heardLater = Rendered(whole, Parsed(later), 2);
    EXPECT_TRUE(Rendered(cut, Parsed(later), 2) == heardLater) << "the whole file loaded later sounds otherwise";
    EXPECT_TRUE(Rendered(checked, Parsed(later), 2) == heardLater) << "the checked file sounds otherwise";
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

// The checks leave nothing out of the installed soundfont, cut or whole.
TEST(SoundfontCutTest, TheInstalledSoundfontLosesNothingToTheChecks) {
    const std::string font = InstalledSoundfont();
    if (font.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    std::string why;
    const std::optional<audio::SoundfontCut> whole = audio::WholeSoundfont(font, &why);
    ASSERT_TRUE(whole) << why;
    EXPECT_EQ(whole->dropped, 0) << whole->firstDropped;
    EXPECT_EQ(int(whole->kept.size()), whole->presetsInFile);
    const std::optional<audio::SoundfontCut> cut = audio::CutSoundfont(font, audio::PresetsOfTunesIn(KELPO_DATA_DIR), &why);
    ASSERT_TRUE(cut) << why;
    EXPECT_EQ(cut->dropped, 0) << cut->firstDropped;
    EXPECT_TRUE(cut->missing.empty());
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
    audio::MusicSynth whole, cut;
    whole.LoadUnchecked();
    whole.Start(44100, {{font, "test"}}, nullptr, true);
    std::vector<std::string> said;
    cut.Start(44100, {{font, "test"}}, [&](const std::string& line) { said.push_back(line); }, true, KELPO_DATA_DIR);
    ASSERT_TRUE(cut.LoadedCut());
    EXPECT_TRUE(said.empty()) << said[0];
    for (int n = 1; n <= 8; ++n) {
        Bytes bytes;
        ASSERT_TRUE(audio::ReadTuneFile(std::string(KELPO_DATA_DIR) + "/Kelpo" + std::to_string(n) + ".mid", bytes)) << n;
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
    const int asked = int(audio::kMaxTunePresets);
    for (int i = 0; i < asked; ++i)
        Append(events, {0x00, 0xB0, 0x00, i / 128, 0x00, 0xC0, i % 128, 0x00, 0x90, 60, 100, 0x01, 0x80, 60, 0});
    Append(events, {0x00, 0xFF, 0x2F, 0x00});
    Bytes file = Header(0, 1, 480);
    Track(file, events);
    const auto tune = Parsed(file);
    ASSERT_EQ(tune->presets.size(), size_t(asked));

    for (const int stopAt : {0, 1, 3}) {  // 0: never told to stop
        audio::MusicSynth synth;
        int loads = 0;
        std::promise<void> told;
        synth.WatchPresetLoads([&](const audio::MidiPreset&) {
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

// From the cut, the loader reads every tune's presets before Start says the soundfont is loaded,
// so the first tune opened needs none read when it is played, and sounds in the very buffer
// that takes up its open and play, as the game sends them in one tick; so do a second tune and
// the first one again.
TEST(MusicSynthTest, TheTunesPresetsAreLoadedFromTheCutBeforeTheFirstPlay) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "tiny.sf2", AsText(MakeTinyFont()));
    testing_support::WriteFile(dir / "Title.mid", AsText(TuneOn(9, true)));
    testing_support::WriteFile(dir / "Shop.mid", AsText(TuneOn(5, false)));
    audio::MusicSynth synth;
    std::vector<audio::MidiPreset> loaded;
    synth.WatchPresetLoads([&](const audio::MidiPreset& p) { loaded.push_back(p); });
    synth.Start(44100, {{dir / "tiny.sf2", "test"}}, nullptr, true, dir.path());
    ASSERT_TRUE(synth.LoadedCut());
    const std::vector<audio::MidiPreset> before = loaded;
    for (const auto& tune : {Parsed(TuneOn(9, true)), Parsed(TuneOn(5, false))})
        for (const audio::MidiPreset& p : tune->presets)
            EXPECT_NE(std::find(before.begin(), before.end(), p), before.end())
                << "bank " << p.bank << " program " << p.program << " was not loaded at start-up";
    std::vector<float> out(2 * 512);
    uint64_t serial = 0;
    for (const Bytes& tune : {TuneOn(9, true), TuneOn(5, false), TuneOn(9, true)}) {
        synth.Open(Parsed(tune));
        synth.Play(++serial);
        std::fill(out.begin(), out.end(), 0.0f);
        synth.Render(out.data(), 512, 1.0f);
        EXPECT_GT(Peak(out), 0.001f) << "tune " << serial << " is silent in its first buffer";
        synth.Stop();
        for (int i = 0; i < 8; ++i) synth.Render(out.data(), 512, 1.0f);  // the fade
    }
    EXPECT_EQ(loaded.size(), before.size()) << "presets were read after a tune was opened";
    synth.Shutdown();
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
