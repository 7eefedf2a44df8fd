// The small synthesis kit the effect writers build their sounds from: a fixed-seed noise source,
// filters, oscillators and envelopes, and the finishing pass every effect goes through.
// Everything is deterministic: the same code gives the same samples on every run.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen::synth {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Wave = std::vector<float>;

inline int Samples(double seconds) {
    return int(std::lround(seconds * kRate));
}
inline double Time(int i) {
    return double(i) / kRate;
}

// White noise from a 32-bit xorshift generator; each effect seeds its own, so adding or
// changing one effect never changes another.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t Bits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double Uniform() { return double(Bits() >> 8) / double(1u << 24); }  // 0 .. 1
    double Signed() { return Uniform() * 2.0 - 1.0; }                    // -1 .. 1
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
    uint32_t state_;
};

// A second-order filter section (the usual cookbook forms). The coefficients may be set again
// on every sample for a sweeping filter; the state carries over.
class Biquad {
public:
    void LowPass(double freq, double q) { Set(freq, q, 0); }
    void HighPass(double freq, double q) { Set(freq, q, 1); }
    void BandPass(double freq, double q) { Set(freq, q, 2); }  // peak gain 1 at freq
    double Run(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    void Set(double freq, double q, int kind);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A one-pole low-pass smoother (used for envelopes of noise and for gentle tone shaping).
class OnePole {
public:
    void Cutoff(double freq) { a_ = std::exp(-kTwoPi * freq / kRate); }
    void Hold(double value) { y_ = value; }  // the value it starts from
    double Run(double x) { return y_ = (1.0 - a_) * x + a_ * y_; }

private:
    double a_ = 0, y_ = 0;
};

// A sine oscillator whose frequency may change on every sample (phase is accumulated).
class Sine {
public:
    double Run(double freq) {
        const double v = std::sin(phase_);
        phase_ += kTwoPi * freq / kRate;
        if (phase_ > kTwoPi) phase_ -= kTwoPi;
        return v;
    }

private:
    double phase_ = 0;
};

// A band-limited sawtooth (polyBLEP), for the voices of the crowd.
class Saw {
public:
    explicit Saw(double phase = 0) : phase_(phase) {}
    double Run(double freq);

private:
    double phase_;
};

// Exponential decay with time constant tau seconds; 1 at t = 0.
inline double Decay(double t, double tau) {
    return t < 0 ? 0.0 : std::exp(-t / tau);
}

// Attack-then-decay envelope: a linear rise over `attack` seconds, then exponential decay.
inline double Strike(double t, double attack, double tau) {
    if (t < 0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// A raised-cosine rise from 0 at t0 to 1 at t1 (and 1 beyond).
inline double Rise(double t, double t0, double t1) {
    if (t <= t0) return 0.0;
    if (t >= t1) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * (t - t0) / (t1 - t0));
}

// One decaying partial of a struck body: frequency, amplitude, decay time, start time.
struct Partial {
    double freq;
    double amp;
    double tau;
};

// Adds the struck partials, starting at time `at` with the given gain, to `w`, within its
// present length (partials at or above the Nyquist frequency are left out).
void AddStrike(Wave& w, double at, double gain, const std::vector<Partial>& partials);

// Adds `src` into `dst` starting at sample `offset`, growing `dst` when needed.
void MixInto(Wave& dst, const Wave& src, int offset, double gain);

// The level every effect is finished at: its first quarter of a second (where an effect must be
// heard, before the next one may cut it off) this loud, RMS, unless its peak would then pass
// kEffectPeakDb, which then sets the level. The tunes sit about 10 dB under this (see
// tunes.cpp), so an effect stands out over the music that plays with it.
constexpr double kEffectLoudnessDb = -16.0;
constexpr double kEffectPeakDb = -1.0;

// The finishing pass of every effect: removes any DC offset, fades the first millisecond in and
// the last `fadeSeconds` out, so the file starts and ends on silence without a click, and sets
// the level (above).
void Finish(Wave& w, double fadeSeconds = 0.02);

// Saturation for the effects that should sound fuller: the peak is brought to 1, then shaped
// by tanh(drive x), which lifts the body of the sound against its sharpest peaks.
void Drive(Wave& w, double drive);

}  // namespace assetgen::synth
