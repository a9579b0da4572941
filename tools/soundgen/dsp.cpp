/*
 * Supplies the arithmetic for synthesising sound: conversions, repeatable random numbers,
 * oscillators, envelopes and filters that work sample by sample, and passes over whole buffers.
 * Oscillator, LowPass and Resonator carry state from one call to the next, so each voice needs its
 * own object and its samples must be fed in order. Samples are doubles that may exceed 1 while
 * mixing; writeWav clamps them when it converts to 16 bits.
 */
#include "dsp.h"

#include <algorithm>
#include <cstdio>

namespace soundgen {

std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

// Note 69 is 440 Hz and twelve notes double it, so 81 gives 880. Fractions give pitches between
// the keys.
double midiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Eases in and out with zero slope at both ends: 0.25 gives 0.15625 and 0.5 stays 0.5.
double smoothStep(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// SplitMix64: the state advances by a constant, wrapping at 64 bits, and is then scrambled.
// Changing any constant or shift changes every sequence drawn from a given seed.
std::uint64_t Rng::next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
    // can be 0 but not 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

// Gives 0 to count - 1. count must be positive: 0 would divide by zero.
int Rng::below(int count) {
    return static_cast<int>(next() % static_cast<std::uint64_t>(count));
}

// 64-bit FNV-1a, which gives the same seed on every platform, unlike std::hash. Reading bytes as
// unsigned keeps non-ASCII names from sign-extending.
std::uint64_t seedFor(const std::string& name) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

namespace {

// Correction that rounds off the step of a saw or square within one sample of the jump.
double polyBlep(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double Oscillator::next(double frequencyHz) {
    // The lower bound keeps polyBlep from dividing by zero; the upper one is half the sample rate.
    const double step = std::clamp(frequencyHz / kSampleRate, 1e-9, 0.5);
    double value = 0.0;
    switch (wave_) {
        case Wave::Sine:
            value = std::sin(2.0 * kPi * phase_);
            break;
        case Wave::Triangle: {
            // A quarter-cycle shift makes the wave start at 0 and rise: phase 0.25 gives 1 and
            // 0.75 gives -1.
            double shifted = phase_ + 0.25;
            if (shifted >= 1.0) shifted -= 1.0;
            value = 1.0 - 4.0 * std::abs(shifted - 0.5);
            break;
        }
        case Wave::Square: {
            double half = phase_ + 0.5;
            if (half >= 1.0) half -= 1.0;
            // The wave jumps up at phase 0 and down at 0.5, hence two corrections of opposite
            // sign. At phase 0 they give 1 - 1 = 0, the middle of the jump.
            value = (phase_ < 0.5 ? 1.0 : -1.0) + polyBlep(phase_, step) - polyBlep(half, step);
            break;
        }
        case Wave::Saw:
            value = 2.0 * phase_ - 1.0 - polyBlep(phase_, step);
            break;
    }
    phase_ += step;
    // One subtraction is enough because step is at most 0.5.
    if (phase_ >= 1.0) phase_ -= 1.0;
    return value;
}

double Adsr::at(double t, double held) const {
    auto holding = [this](double time) {
        if (time < attack) return time / attack;
        if (time < attack + decay) return 1.0 - (1.0 - sustain) * (time - attack) / decay;
        return sustain;
    };
    if (t < 0.0) return 0.0;
    if (t < held) return holding(t);
    const double fall = release > 0.0 ? 1.0 - (t - held) / release : 0.0;
    // Release falls from the level reached at held, not from sustain: with an attack of 0.1 and
    // held at 0.05 it starts at 0.5.
    return holding(held) * std::max(0.0, fall);
}

// Rises linearly to 1, then falls to about 0.37 after each further decay seconds. An attack of 0
// starts at full level.
double strike(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

void LowPass::setCutoff(double cutoffHz) {
    const double clamped = std::clamp(cutoffHz, 1.0, kSampleRate * 0.49);
    coefficient_ = 1.0 - std::exp(-2.0 * kPi * clamped / kSampleRate);
}

double LowPass::process(double input) {
    state_ += coefficient_ * (input - state_);
    return state_;
}

void Resonator::tune(double centreHz, double q) {
    // The tangent grows without bound towards half the sample rate, so the centre stays below it.
    // Tuning leaves ic1_ and ic2_ alone, so it can change between samples.
    const double clamped = std::clamp(centreHz, 1.0, kSampleRate * 0.45);
    g_ = std::tan(kPi * clamped / kSampleRate);
    k_ = 1.0 / std::max(q, 0.1);
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

void Resonator::step(double input) {
    // Both outputs are computed from the old ic1_ and ic2_ before either is overwritten.
    const double v3 = input - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    band_ = v1;
    low_ = v2;
}

double Resonator::bandPass(double input) {
    step(input);
    // Scaling by k_ makes the gain at the centre 1 for any q. Call either bandPass or lowPass per
    // sample, as each advances the filter.
    return k_ * band_;
}

double Resonator::lowPass(double input) {
    step(input);
    return low_;
}

Vowel blend(const Vowel& a, const Vowel& b, double t) {
    return {lerp(a.f1, b.f1, t), lerp(a.f2, b.f2, t), lerp(a.f3, b.f3, t),
            lerp(a.g1, b.g1, t), lerp(a.g2, b.g2, t), lerp(a.g3, b.g3, t)};
}

FormantFilter::FormantFilter(double q) : q_(q), r1_(500.0, q), r2_(1500.0, q), r3_(2500.0, q) {}

double FormantFilter::process(double input, const Vowel& vowel) {
    // Retunes before each sample so the vowel can glide; the three bands then filter the same
    // input side by side.
    r1_.tune(vowel.f1, q_);
    r2_.tune(vowel.f2, q_);
    r3_.tune(vowel.f3, q_);
    return vowel.g1 * r1_.bandPass(input) + vowel.g2 * r2_.bandPass(input) + vowel.g3 * r3_.bandPass(input);
}

void mixInto(Buffer& target, const Buffer& source, std::size_t offset, double gain) {
    if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0);
    for (std::size_t i = 0; i < source.size(); ++i) target[offset + i] += gain * source[i];
}

// Keeps the target's length and wraps the tail: 20 samples at offset 90 of a 100-sample loop fill
// 90 to 99, then 0 to 9.
void mixCircular(Buffer& target, const Buffer& source, std::size_t offset, double gain) {
    if (target.empty()) return;
    for (std::size_t i = 0; i < source.size(); ++i) target[(offset + i) % target.size()] += gain * source[i];
}

double peakOf(const Buffer& buffer) {
    double peak = 0.0;
    for (double sample : buffer) peak = std::max(peak, std::abs(sample));
    return peak;
}

void normalise(Buffer& buffer, double peakDb) {
    const double peak = peakOf(buffer);
    // Silence has no peak to scale by and stays as it is.
    if (peak <= 0.0) return;
    const double gain = dbToGain(peakDb) / peak;
    for (double& sample : buffer) sample *= gain;
}

// Both outermost samples become exactly 0. In a short buffer the fades may overlap and multiply.
void fadeEdges(Buffer& buffer, double inSeconds, double outSeconds) {
    const std::size_t fadeIn = std::min(buffer.size(), samplesFor(inSeconds));
    const std::size_t fadeOut = std::min(buffer.size(), samplesFor(outSeconds));
    for (std::size_t i = 0; i < fadeIn; ++i)
        buffer[i] *= static_cast<double>(i) / static_cast<double>(fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i)
        buffer[buffer.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fadeOut);
}

void removeDc(Buffer& buffer) {
    if (buffer.empty()) return;
    double sum = 0.0;
    for (double sample : buffer) sum += sample;
    const double mean = sum / static_cast<double>(buffer.size());
    for (double& sample : buffer) sample -= mean;
}

// Rotating a seamless loop only moves its starting point. Among rising crossings the smallest step
// wins: -0.1 to 0.2 scores 0.3 and beats -0.3 to 0.1 at 0.4. Without a crossing the loop is
// unchanged.
void startAtZeroCrossing(Buffer& loop, double searchSeconds) {
    const std::size_t size = loop.size();
    if (size < 2) return;
    const std::size_t limit = std::min(size, std::max<std::size_t>(1, samplesFor(searchSeconds)));
    std::size_t best = size;
    double bestScore = 0.0;
    for (std::size_t i = 0; i < limit; ++i) {
        const double before = loop[(i + size - 1) % size];
        const double at = loop[i];
        if (before < 0.0 && at >= 0.0) {
            const double score = std::abs(before) + std::abs(at);
            if (best == size || score < bestScore) {
                best = i;
                bestScore = score;
            }
        }
    }
    if (best != size) std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(best), loop.end());
}

// Nudges a pitch so that it fits the loop: 440.3 Hz over 2 s is 880.6 cycles, rounded to 881,
// giving 440.5 Hz.
double wholeCycles(double frequencyHz, double loopSeconds) {
    const double cycles = std::max(1.0, std::round(frequencyHz * loopSeconds));
    return cycles / loopSeconds;
}

namespace {

void putLittleEndian(std::FILE* file, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file);
}

}  // namespace

bool writeWav(const std::string& path, const Buffer& buffer) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    const auto dataBytes = static_cast<std::uint32_t>(buffer.size() * 2);
    std::fputs("RIFF", out);
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36.
    putLittleEndian(out, 36 + dataBytes, 4);
    std::fputs("WAVEfmt ", out);
    putLittleEndian(out, 16, 4);               // fmt chunk size
    putLittleEndian(out, 1, 2);                // PCM
    putLittleEndian(out, 1, 2);                // mono
    putLittleEndian(out, kSampleRate, 4);      // frames per second
    putLittleEndian(out, kSampleRate * 2, 4);  // bytes per second
    putLittleEndian(out, 2, 2);                // bytes per frame
    putLittleEndian(out, 16, 2);               // bits per sample
    std::fputs("data", out);
    putLittleEndian(out, dataBytes, 4);
    for (double sample : buffer) {
        const long value = std::lround(std::clamp(sample, -1.0, 1.0) * 32767.0);
        // Going through 16 bits keeps the two's complement pattern, so -1 is written as FF FF.
        putLittleEndian(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(value)), 2);
    }
    const bool written = std::ferror(out) == 0;
    // fclose comes first so the file is closed even after a write error; it also reports a failed
    // final flush.
    return std::fclose(out) == 0 && written;
}

}  // namespace soundgen
