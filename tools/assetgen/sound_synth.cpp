// Filters, oscillators and the finishing pass of the synthesis kit.
#include "sound_synth.h"

#include <algorithm>

namespace assetgen::synth {

// Clamps the frequency to 10..9922.5 Hz, below Nyquist, then derives the coefficients for low-pass
// (0), high-pass (1) or, for other kinds, band-pass. The delay state stays untouched, so a sweep
// can call this before each Run.
void Biquad::Set(double freq, double q, int kind) {
    freq = std::clamp(freq, 10.0, kRate * 0.45);
    const double w0 = kTwoPi * freq / kRate;
    const double c = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    double b0, b1, b2;
    if (kind == 0) {
        b0 = (1.0 - c) / 2.0;
        b1 = 1.0 - c;
        b2 = (1.0 - c) / 2.0;
    } else if (kind == 1) {
        b0 = (1.0 + c) / 2.0;
        b1 = -(1.0 + c);
        b2 = (1.0 + c) / 2.0;
    } else {
        b0 = alpha;
        b1 = 0.0;
        b2 = -alpha;
    }
    // Dividing by a0 here lets Run leave out that factor.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0 * c / a0;
    a2_ = (1.0 - alpha) / a0;
}

double Saw::Run(double freq) {
    const double dt = freq / kRate;
    double v = 2.0 * phase_ - 1.0;
    // The polyBLEP correction rounds off the jump, which keeps the upper harmonics from folding
    // back as audible whistles at this low sample rate.
    if (phase_ < dt) {
        // At phase 0 this adds 1 to v = -1, and the other branch takes nearly 1 off just before
        // the wrap, so both sides meet at 0.
        const double t = phase_ / dt;
        v -= t + t - t * t - 1.0;
    } else if (phase_ > 1.0 - dt) {
        const double t = (phase_ - 1.0) / dt;
        v -= t * t + t + t + 1.0;
    }
    phase_ += dt;
    // One subtraction is enough while freq stays below kRate.
    if (phase_ >= 1.0) phase_ -= 1.0;
    return v;
}

void AddStrike(Wave& w, double at, double gain, const std::vector<Partial>& partials) {
    const int start = Samples(at);
    for (const Partial& p : partials) {
        if (p.freq >= kRate * 0.48) continue;
        // The wave's length is the caller's: a partial that would ring on past it is cut there
        // (Finish fades the end).
        const int n = std::min(Samples(p.tau * 9.0), int(w.size()) - start);
        const double step = kTwoPi * p.freq / kRate, k = std::exp(-1.0 / (p.tau * kRate));
        double env = gain * p.amp;
        for (int i = 0; i < n; ++i) {
            w[size_t(start + i)] += float(env * std::sin(step * i));
            env *= k;
        }
    }
}

// The offset must not be negative, since it is cast to size_t.
void MixInto(Wave& dst, const Wave& src, int offset, double gain) {
    if (dst.size() < src.size() + size_t(offset)) dst.resize(src.size() + size_t(offset), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[i + size_t(offset)] += float(src[i] * gain);
}

void Drive(Wave& w, double drive) {
    float peak = 0;
    for (float s : w) peak = std::max(peak, std::fabs(s));
    if (peak <= 0) return;
    const double norm = std::tanh(drive);
    // Dividing by norm puts the peak back at 1: with drive 2, a sample at half the peak becomes
    // tanh(1) / tanh(2), about 0.79.
    for (float& s : w) s = float(std::tanh(drive * s / peak) / norm);
}

void Finish(Wave& w, double fadeSeconds) {
    if (w.empty()) return;
    // DC blocker: y = x - x1 + r y1.
    double x1 = 0, y1 = 0;
    const double r = 0.995;
    for (float& s : w) {
        const double y = s - x1 + r * y1;
        x1 = s;
        y1 = y;
        s = float(y);
    }
    // The fades follow the DC blocker, whose output need not end at zero, and precede the level
    // measurement, so that counts them.
    const int n = int(w.size());
    const int fadeIn = std::min(n, Samples(0.001));
    const int fadeOut = std::min(n, Samples(fadeSeconds));
    for (int i = 0; i < fadeIn; ++i) w[size_t(i)] *= float(i) / float(fadeIn);
    for (int i = 0; i < fadeOut; ++i) {
        const double g = 0.5 - 0.5 * std::cos(kPi * double(i) / double(fadeOut));
        w[size_t(n - 1 - i)] *= float(g);
    }
    float peak = 0;
    for (float s : w) peak = std::max(peak, std::fabs(s));
    const size_t loud = std::min(w.size(), size_t(Samples(0.25)));
    double sum = 0;
    for (size_t i = 0; i < loud; ++i) sum += double(w[i]) * double(w[i]);
    if (peak <= 0 || sum <= 0) return;
    const double rms = std::sqrt(sum / double(loud));
    // The smaller gain wins: RMS 0.1 and peak 0.8 allow 1.58 and 1.11, so the peak limit decides.
    const double k = std::min(std::pow(10.0, kEffectLoudnessDb / 20.0) / rms, std::pow(10.0, kEffectPeakDb / 20.0) / peak);
    for (float& s : w) s = float(s * k);
}

}  // namespace assetgen::synth
