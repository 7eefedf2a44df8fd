// The 19 wave effects. Each is synthesised here from oscillators, filtered noise and struck
// partials, then finished (DC removed, ends faded, brought to the effects' one loudness) and
// written as 16-bit mono PCM.
//
// Every effect call of the game rewinds all the effects that stay open, so a new sound cuts the
// last one off; the effects are therefore short and put their character in the first moments.
// The tally's coin chime and the shelf bell are played to their end while the game stands
// still, so those two stay well under a second.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assetgen.h"
#include "sound_synth.h"
#include "wav.h"

namespace assetgen {
namespace {

using namespace synth;

// Sizzle: hiss with crackling fat, a sudden start that dies away.
Wave MakeJyu() {
    Noise rnd(0x4A59);
    const int n = Samples(1.0);
    Wave w(size_t(n), 0.0f);
    Biquad hiss, band;
    hiss.HighPass(2500, 0.7);
    band.BandPass(5200, 0.8);
    OnePole flutter;
    flutter.Cutoff(25);
    double pop = 0;
    for (int i = 0; i < n; ++i) {
        const double t = Time(i);
        const double wobble = 0.65 + 0.7 * std::fabs(flutter.Run(rnd.Signed() * 3.0));
        if (rnd.Uniform() < 0.004 * Decay(t, 0.6)) pop = rnd.Range(0.4, 1.0);
        pop *= 0.985;
        const double raw = rnd.Signed();
        const double s = band.Run(hiss.Run(raw)) * (1.0 * wobble + 1.2 * pop);
        w[size_t(i)] = float(s * Strike(t, 0.012, 0.38));
    }
    Drive(w, 2.0);
    Finish(w, 0.08);
    return w;
}

// Menu blip: a soft round "pon", a sine that drops a little into its note.
Wave MakePon() {
    const int n = Samples(0.16);
    Wave w(size_t(n), 0.0f);
    Sine a, b;
    for (int i = 0; i < n; ++i) {
        const double t = Time(i);
        const double f = 784.0 * (1.0 + 0.35 * Decay(t, 0.008));
        const double s = a.Run(f) + 0.25 * b.Run(2.0 * f) * Decay(t, 0.02);
        w[size_t(i)] = float(s * Strike(t, 0.002, 0.045));
    }
    Finish(w, 0.02);
    return w;
}

// Choice knock: a wood block, a few quickly damped inharmonic modes and a click.
Wave MakeKan() {
    Wave w(size_t(Samples(0.22)), 0.0f);
    AddStrike(w, 0.0, 1.0, {{1040, 1.0, 0.040}, {2410, 0.45, 0.022}, {3680, 0.22, 0.012}, {560, 0.25, 0.03}});
    Noise rnd(0x4B41);
    Biquad click;
    click.BandPass(3000, 0.9);
    for (int i = 0; i < Samples(0.006); ++i)
        w[size_t(i)] += float(0.8 * click.Run(rnd.Signed()) * (1.0 - i / double(Samples(0.006))));
    Finish(w, 0.03);
    return w;
}

// Shutter: the slats of a metal shutter rattling as it rolls, about a second, with a clunk at
// the end where it stops.
Wave MakeGaraGara() {
    Noise rnd(0x4741);
    const double length = 1.1;
    Wave w(size_t(Samples(length)), 0.0f);
    double t = 0.01;
    while (t < 0.92) {
        const double along = t / 0.92;
        const double gain = Rise(t, 0.0, 0.08) * (0.7 + 0.3 * std::sin(kPi * along)) * rnd.Range(0.6, 1.0);
        const double f = rnd.Range(0.9, 1.1);
        AddStrike(w, t, gain,
                  {{640 * f, 0.5, 0.025},
                   {1480 * f, 0.7, 0.018},
                   {2950 * f, 0.5, 0.012},
                   {4400 * f, 0.3, 0.008},
                   {230 * f, 0.25, 0.02}});
        // The slats come faster while the shutter is in full swing.
        t += rnd.Range(0.022, 0.038) * (1.1 - 0.25 * std::sin(kPi * along));
    }
    AddStrike(w, 0.93, 1.3, {{180, 1.0, 0.06}, {410, 0.6, 0.05}, {1210, 0.5, 0.03}, {2630, 0.3, 0.02}});
    // A low rumble of the roll under the rattle, and a grain of scraping noise.
    Biquad rumble, scrape;
    rumble.LowPass(160, 0.8);
    scrape.BandPass(2400, 0.6);
    for (size_t i = 0; i < w.size(); ++i) {
        const double ti = Time(int(i));
        const double env = Rise(ti, 0.0, 0.06) * (1.0 - Rise(ti, 0.85, 0.97));
        const double r = rnd.Signed();
        w[i] += float(env * (2.5 * rumble.Run(r) + 0.12 * scrape.Run(r)));
    }
    Drive(w, 2.2);
    Finish(w, 0.05);
    return w;
}

// Game-over sting: a blade's swish and a heavy cut, with a low boom and a ringing edge.
Wave MakeZan() {
    Noise rnd(0x5A41);
    const double hit = 0.14;
    const int n = Samples(1.3);
    Wave w(size_t(n), 0.0f);
    Biquad swish;
    Sine boom;
    Biquad crack;
    crack.LowPass(3500, 0.7);
    for (int i = 0; i < n; ++i) {
        const double t = Time(i);
        double s = 0;
        if (t < hit) {
            const double u = t / hit;
            swish.BandPass(1200 + 5000 * u * u, 1.6);
            s += 0.9 * swish.Run(rnd.Signed()) * u * u;
        } else {
            const double d = t - hit;
            s += 1.1 * crack.Run(rnd.Signed()) * Decay(d, 0.05);
            s += 0.9 * boom.Run(70 + 60 * Decay(d, 0.05)) * Strike(d, 0.003, 0.35);
        }
        w[size_t(i)] = float(s);
    }
    AddStrike(w, hit, 0.35, {{412, 0.6, 0.5}, {1131, 0.5, 0.35}, {2213, 0.35, 0.22}, {3390, 0.2, 0.15}});
    Drive(w, 2.5);
    Finish(w, 0.15);
    return w;
}

// Explosion: a deep boom, a blast of low noise that darkens as it dies, and falling debris.
Wave MakeDoon() {
    Noise rnd(0x444F);
    const int n = Samples(1.5);
    Wave w(size_t(n), 0.0f);
    Biquad blast, blast2, debrisTone;
    debrisTone.BandPass(500, 1.0);
    Sine sub;
    double crackle = 0;
    for (int i = 0; i < n; ++i) {
        const double t = Time(i);
        const double cutoff = 120 + 2600 * Decay(t, 0.1);
        blast.LowPass(cutoff, 0.9);
        blast2.LowPass(cutoff, 0.7);
        // The rumble lasts: a quick drop from the blast, then a long dark tail.
        const double env = 0.6 * Strike(t, 0.004, 0.18) + 0.4 * Strike(t, 0.004, 0.8);
        const double body = blast2.Run(blast.Run(rnd.Signed())) * env;
        const double thump = sub.Run(42 + 70 * Decay(t, 0.08)) * Strike(t, 0.002, 0.22);
        if (t > 0.08 && t < 0.8 && rnd.Uniform() < 0.0015 * Decay(t, 0.35)) crackle = rnd.Range(0.4, 1.0);
        crackle *= 0.995;
        w[size_t(i)] = float(3.0 * body + 1.0 * thump + 0.5 * debrisTone.Run(crackle * rnd.Signed()));
    }
    Drive(w, 3.5);
    Finish(w, 0.3);
    return w;
}

// Coin chime: a quick metallic clink and two bright rising bell notes ("cha-rin").
Wave MakeTyarin() {
    Wave w(size_t(Samples(0.6)), 0.0f);
    auto tine = [](double f) {
        return std::vector<Partial>{
            {f, 1.0, 0.16}, {f * 2.76, 0.35, 0.07}, {f * 5.40, 0.15, 0.035}, {f * 0.5, 0.1, 0.1}};
    };
    AddStrike(w, 0.000, 0.35, {{3150, 0.6, 0.015}, {4720, 0.5, 0.01}, {6290, 0.4, 0.008}});
    AddStrike(w, 0.010, 0.8, tine(1975.5));  // B6
    AddStrike(w, 0.085, 1.0, tine(2637.0));  // E7
    Finish(w, 0.08);
    return w;
}

// Buzzer: a short rasping square-ish tone for "no money".
Wave MakeBi() {
    const int n = Samples(0.32);
    Wave w(size_t(n), 0.0f);
    Sine s1, s2;
    Saw a(0.0), b(0.37);
    Biquad tone;
    tone.LowPass(2600, 0.8);
    for (int i = 0; i < n; ++i) {
        const double t = Time(i);
        const double raw =
            a.Run(196) - b.Run(196) * 0.9 + 0.6 * std::copysign(1.0, s1.Run(98)) * 0.3 + 0.2 * s2.Run(392);
        const double env = Rise(t, 0.0, 0.006) * (1.0 - Rise(t, 0.26, 0.32));
        w[size_t(i)] = float(tone.Run(raw) * env);
    }
    Finish(w, 0.02);
    return w;
}

// Pat: a flat-handed "pan", two very close bursts of band-passed noise over a small thump.
Wave MakePan() {
    Noise rnd(0x5041);
    const int n = Samples(0.13);
    Wave w(size_t(n), 0.0f);
    Biquad slap, body;
    slap.BandPass(1500, 1.1);
    body.BandPass(230, 2.0);
    for (int i = 0; i < n; ++i) {
        const double t = Time(i);
        const double env = Strike(t, 0.001, 0.012) + 0.7 * Strike(t - 0.009, 0.001, 0.02);
        const double r = rnd.Signed();
        w[size_t(i)] = float(slap.Run(r) * env + 2.0 * body.Run(r) * Strike(t, 0.002, 0.03));
    }
    Finish(w, 0.02);
    return w;
}

// Dish thrown: an airy whoosh that sweeps up and away, with a faint falling "pyuun".
Wave MakePyun() {
    Noise rnd(0x5059);
    const int n = Samples(0.38);
    Wave w(size_t(n), 0.0f);
    Biquad air;
    Sine zip;
    for (int i = 0; i < n; ++i) {
        const double t = Time(i);
        const double u = t / 0.38;
        air.BandPass(700 + 3800 * std::sin(kPi * std::min(u * 1.3, 1.0) * 0.5), 2.2);
        const double swell = std::sin(kPi * std::pow(u, 0.7));
        const double pitch = 2300 * std::pow(0.35, u);
        w[size_t(i)] = float(1.6 * air.Run(rnd.Signed()) * swell + 0.28 * zip.Run(pitch) * swell);
    }
    Finish(w, 0.04);
    return w;
}

// A crowd of voices on one vowel, each its own pitch, vibrato and timing; shared by the cheer
// and the boo. `formants` are the vowel's resonances (frequency, bandwidth Q, gain).
struct Vowel {
    double f1, f2, f3;
};

Wave Crowd(uint32_t seed, double length, int voices, double pitchLo, double pitchHi, Vowel vowel, double glide,
           double swellIn, double fadeFrom) {
    Noise rnd(seed);
    const int n = Samples(length);
    Wave w(size_t(n), 0.0f);
    for (int v = 0; v < voices; ++v) {
        const double f0 = rnd.Range(pitchLo, pitchHi);
        const double start = rnd.Range(0.0, 0.12);
        const double vibRate = rnd.Range(4.5, 7.0), vibDepth = rnd.Range(0.01, 0.03);
        const double jitter = rnd.Range(0.96, 1.04);
        const double pan = rnd.Range(0.6, 1.0);
        Saw osc(rnd.Uniform());
        Biquad b1, b2, b3;
        b1.BandPass(vowel.f1 * jitter, 4.0);
        b2.BandPass(vowel.f2 * jitter, 6.0);
        b3.BandPass(vowel.f3 * jitter, 8.0);
        Sine vib;
        for (int i = 0; i < n; ++i) {
            const double t = Time(i) - start;
            if (t < 0) continue;
            const double bend = 1.0 + glide * std::min(t / length, 1.0);
            const double f = f0 * bend * (1.0 + vibDepth * vib.Run(vibRate));
            const double x = osc.Run(f);
            const double env = Rise(t, 0.0, swellIn) * (1.0 - Rise(Time(i), fadeFrom, length));
            w[size_t(i)] += float(pan * env * (b1.Run(x) + 0.6 * b2.Run(x) + 0.25 * b3.Run(x)));
        }
    }
    // Breath of the crowd: shaped noise under the voices.
    Biquad breath;
    breath.BandPass(vowel.f2, 1.0);
    for (int i = 0; i < n; ++i) {
        const double t = Time(i);
        const double env = Rise(t, 0.0, swellIn) * (1.0 - Rise(t, fadeFrom, length));
        w[size_t(i)] += float(0.12 * voices * 0.1 * breath.Run(rnd.Signed()) * env);
    }
    return w;
}

// Crowd cheer: "waah!", many voices rising on an open vowel, with a few claps.
Wave MakeWah() {
    Wave w = Crowd(0x5741, 1.6, 18, 170, 420, {800, 1250, 2600}, 0.12, 0.18, 0.9);
    Noise rnd(0x5742);
    Biquad clapBand;
    clapBand.BandPass(1400, 1.2);
    Wave claps(w.size(), 0.0f);
    for (int c = 0; c < 26; ++c) {
        const int at = Samples(rnd.Range(0.1, 1.3));
        const double g = rnd.Range(0.3, 0.8);
        for (int i = 0; i < Samples(0.02) && at + i < int(claps.size()); ++i)
            claps[size_t(at + i)] += float(g * rnd.Signed() * Decay(Time(i), 0.005));
    }
    for (float& s : claps) s = float(clapBand.Run(s));
    MixInto(w, claps, 0, 0.8);
    Finish(w, 0.2);
    return w;
}

// Boing: a springy twang whose pitch wobbles and settles upward.
Wave MakeByon() {
    const int n = Samples(0.65);
    Wave w(size_t(n), 0.0f);
    Sine osc, wob;
    Biquad tone;
    tone.LowPass(3000, 0.9);
    for (int i = 0; i < n; ++i) {
        const double t = Time(i);
        const double base = 180 + 160 * (1.0 - Decay(t, 0.12));
        const double f = base * std::pow(2.0, 0.55 * Decay(t, 0.2) * wob.Run(13.0));
        const double x = osc.Run(f);
        // A touch of folding gives the jaw-harp buzz of a spring.
        const double twang = std::sin(2.2 * x) + 0.3 * std::sin(5.0 * x) * Decay(t, 0.15);
        w[size_t(i)] = float(tone.Run(twang) * Strike(t, 0.004, 0.28));
    }
    Finish(w, 0.05);
    return w;
}

// "Order!": a gong-like chime, a low struck tone with slowly beating partials.
Wave MakeDuon() {
    Wave w(size_t(Samples(0.95)), 0.0f);
    const double f = 233.1;  // B flat 3
    AddStrike(w, 0.0, 1.0,
              {{f, 1.0, 0.38},
               {f * 1.004, 0.6, 0.34},
               {f * 1.52, 0.5, 0.25},
               {f * 2.0, 0.55, 0.28},
               {f * 2.008, 0.3, 0.25},
               {f * 2.74, 0.3, 0.14},
               {f * 3.93, 0.18, 0.09},
               {f * 5.4, 0.1, 0.05}});
    Noise rnd(0x4455);
    Biquad mallet;
    mallet.LowPass(1200, 0.7);
    for (int i = 0; i < Samples(0.02); ++i)
        w[size_t(i)] += float(0.5 * mallet.Run(rnd.Signed()) * Decay(Time(i), 0.005));
    Finish(w, 0.15);
    return w;
}

// Boo: a disappointed crowd, low voices on "ooh" sagging in pitch.
Wave MakeBoooh() {
    Wave w = Crowd(0x424F, 1.5, 16, 95, 190, {330, 800, 2300}, -0.15, 0.15, 0.8);
    Finish(w, 0.25);
    return w;
}

// Slurp: two quick sucks of noodles ("zuru-zuru"), a wet band of noise sweeping upward with
// a bubbling flutter.
Wave MakeZuru() {
    Noise rnd(0x5A55);
    const int n = Samples(0.62);
    Wave w(size_t(n), 0.0f);
    Biquad suck, wet;
    OnePole flutter;
    flutter.Cutoff(60);
    const double starts[2] = {0.0, 0.30}, lengths[2] = {0.26, 0.30};
    for (int i = 0; i < n; ++i) {
        const double t = Time(i);
        double env = 0, centre = 600;
        for (int k = 0; k < 2; ++k) {
            const double u = (t - starts[k]) / lengths[k];
            if (u < 0 || u > 1) continue;
            env = std::sin(kPi * std::pow(u, 0.6));
            centre = 500 + 2200 * u;
        }
        suck.BandPass(centre, 3.0);
        wet.BandPass(centre * 0.5, 4.0);
        const double bubble = 0.5 + std::fabs(flutter.Run(rnd.Signed() * 4.0));
        const double r = rnd.Signed();
        w[size_t(i)] = float(env * bubble * (suck.Run(r) + 0.7 * wet.Run(r)));
    }
    Drive(w, 1.8);
    Finish(w, 0.03);
    return w;
}

// Cockroach alarm: a two-tone warning that alternates fast, a little urgent and comic.
Wave MakeGokiStar() {
    const int n = Samples(0.8);
    Wave w(size_t(n), 0.0f);
    Sine h1, h3, h5;
    OnePole glide;  // a few milliseconds of glide between the tones keeps the switch from clicking
    glide.Cutoff(150);
    glide.Hold(1046.5);
    for (int i = 0; i < n; ++i) {
        const double t = Time(i);
        const bool high = int(t / 0.067) % 2 == 0;
        const double f = glide.Run(high ? 1046.5 : 784.0);
        // A square made of its first three odd harmonics: bright but not harsh.
        const double x = h1.Run(f) + h3.Run(3 * f) / 3.0 * 0.8 + h5.Run(5 * f) / 5.0 * 0.6;
        const double env = Rise(t, 0.0, 0.005) * (1.0 - Rise(t, 0.72, 0.8));
        w[size_t(i)] = float(x * env);
    }
    Finish(w, 0.02);
    return w;
}

// Squash: a soft thump, a wet squelch and a crunch.
Wave MakeGokiEnd() {
    Noise rnd(0x4745);
    const int n = Samples(0.34);
    Wave w(size_t(n), 0.0f);
    Sine thump;
    Biquad squelch, crunch;
    crunch.BandPass(2200, 0.8);
    for (int i = 0; i < n; ++i) {
        const double t = Time(i);
        squelch.BandPass(300 + 1400 * Decay(t, 0.05), 3.0);
        const double r = rnd.Signed();
        const double crack = (rnd.Uniform() < 0.08 * Decay(t, 0.03)) ? rnd.Signed() * 3.0 : 0.0;
        w[size_t(i)] = float(1.0 * thump.Run(60 + 80 * Decay(t, 0.02)) * Strike(t, 0.002, 0.05) +
                             1.5 * squelch.Run(r) * Strike(t - 0.01, 0.004, 0.07) +
                             0.6 * crunch.Run(r * 0.3 + crack) * Decay(t, 0.04));
    }
    Drive(w, 1.8);
    Finish(w, 0.04);
    return w;
}

// Spray: the hiss of an aerosol can, a short "pssht".
Wave MakeSplay() {
    Noise rnd(0x5350);
    const int n = Samples(0.62);
    Wave w(size_t(n), 0.0f);
    Biquad hp, peak;
    hp.HighPass(3000, 0.7);
    peak.BandPass(6500, 1.2);
    OnePole flutter;
    flutter.Cutoff(12);
    for (int i = 0; i < n; ++i) {
        const double t = Time(i);
        const double r = hp.Run(rnd.Signed());
        const double env = Rise(t, 0.0, 0.02) * (1.0 - Rise(t, 0.42, 0.62)) * (0.85 + 0.3 * flutter.Run(rnd.Signed()));
        w[size_t(i)] = float((0.6 * r + 1.2 * peak.Run(r)) * env);
    }
    Finish(w, 0.04);
    return w;
}

// Shop bell: a small brass hand bell rung twice ("chirin-chirin").
Wave MakeBell() {
    Wave w(size_t(Samples(0.75)), 0.0f);
    auto bell = [](double f) {
        return std::vector<Partial>{{f * 0.5, 0.25, 0.3},   {f, 1.0, 0.28},       {f * 1.19, 0.45, 0.2},
                                    {f * 1.51, 0.35, 0.16}, {f * 2.0, 0.5, 0.14}, {f * 2.52, 0.25, 0.08},
                                    {f * 3.01, 0.18, 0.06}, {f * 4.16, 0.1, 0.04}};
    };
    AddStrike(w, 0.00, 1.0, bell(1568.0));
    AddStrike(w, 0.13, 0.8, bell(1575.0));
    AddStrike(w, 0.26, 0.5, bell(1568.0));
    Finish(w, 0.12);
    return w;
}

struct Effect {
    const char* file;
    Wave (*make)();
};

// In the order of the game's effect table.
const Effect kEffects[] = {
    {"Jyu.wav", MakeJyu},         {"Pon.wav", MakePon},     {"Kan.wav", MakeKan},       {"GaraGara.wav", MakeGaraGara},
    {"Zan.wav", MakeZan},         {"Doon.wav", MakeDoon},   {"Tyarin.wav", MakeTyarin}, {"Bi.wav", MakeBi},
    {"Pan.wav", MakePan},         {"Pyun.wav", MakePyun},   {"Wah.wav", MakeWah},       {"Byon.wav", MakeByon},
    {"Duon.wav", MakeDuon},       {"Boooh.wav", MakeBoooh}, {"Zuru.wav", MakeZuru},     {"GokiStar.wav", MakeGokiStar},
    {"GokiEnd.wav", MakeGokiEnd}, {"Splay.wav", MakeSplay}, {"Bell.wav", MakeBell},
};

}  // namespace

void WriteSounds(const std::string& dir) {
    for (const Effect& e : kEffects) WriteWav(dir + "/" + e.file, e.make(), kRate);
}

}  // namespace assetgen
