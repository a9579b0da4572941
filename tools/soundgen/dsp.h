#pragma once
// Building blocks of the sound generator: buffers, a seeded RNG, oscillators, envelopes, filters,
// helpers for seamless loops and the WAV writer. Everything is deterministic for a given seed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

/// Output sample rate of every clip, in Hz.
constexpr int kSampleRate = 22050;
/// Pi, for phase and filter maths.
constexpr double kPi = 3.14159265358979323846;

/// Mono samples, nominally in -1..1.
using Buffer = std::vector<double>;

/// Number of samples in `seconds` (>= 0) at kSampleRate, rounded to nearest.
std::size_t samplesFor(double seconds);
/// Time in seconds of sample index `index`.
inline double timeOf(std::size_t index) {
    return static_cast<double>(index) / kSampleRate;
}
/// Frequency in Hz of MIDI note `midi` (69 = A4 = 440 Hz).
double midiToHz(double midi);
/// Linear gain for `decibels` (0 dB = 1.0).
inline double dbToGain(double decibels) {
    return std::pow(10.0, decibels / 20.0);
}
/// Linear interpolation from a (t = 0) to b (t = 1).
inline double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
/// Smooth 0..1 step for t in 0..1 (clamped).
double smoothStep(double t);

/// Seeded pseudo-random numbers (SplitMix64): same seed, same sequence on every platform.
class Rng {
  public:
    /// Starts the sequence for `seed` (any value).
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    /// Next raw 64-bit value.
    std::uint64_t next();
    /// Uniform value in [0, 1).
    double uniform();
    /// Uniform value in [-1, 1).
    double bipolar() { return uniform() * 2.0 - 1.0; }
    /// Uniform value in [low, high).
    double range(double low, double high) { return lerp(low, high, uniform()); }
    /// Uniform integer in [0, count), count >= 1.
    int below(int count);

  private:
    std::uint64_t state_;
};

/// Seed derived from a clip name (FNV-1a), so each clip is independent of generation order.
std::uint64_t seedFor(const std::string& name);

/// Basic oscillator shapes.
enum class Wave { Sine, Triangle, Square, Saw };

/// Phase-accumulating oscillator; saw and square are band-limited with PolyBLEP.
class Oscillator {
  public:
    /// Oscillator of `wave` starting at `phase` cycles (0..1).
    explicit Oscillator(Wave wave, double phase = 0.0) : wave_(wave), phase_(phase) {}
    /// Next sample (-1..1) at `frequencyHz` (0..kSampleRate/2).
    double next(double frequencyHz);

  private:
    Wave wave_;
    double phase_;
};

/// Attack-decay-sustain-release envelope; times in seconds, levels 0..1.
struct Adsr {
    double attack = 0.01;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.1;
    /// Level at time `t` (s) of a note held for `held` seconds before its release starts.
    double at(double t, double held) const;
};

/// Percussive envelope: linear rise over `attack` s, then exponential fall with time constant `decay` s.
double strike(double t, double attack, double decay);

/// One-pole low-pass filter (6 dB/octave).
class LowPass {
  public:
    /// Filter with corner `cutoffHz` (1..kSampleRate/2).
    explicit LowPass(double cutoffHz) { setCutoff(cutoffHz); }
    /// Moves the corner to `cutoffHz` (1..kSampleRate/2).
    void setCutoff(double cutoffHz);
    /// Filters one sample.
    double process(double input);

  private:
    double coefficient_ = 0.0;
    double state_ = 0.0;
};

/// One-pole high-pass filter (6 dB/octave), the complement of LowPass.
class HighPass {
  public:
    /// Filter with corner `cutoffHz` (1..kSampleRate/2).
    explicit HighPass(double cutoffHz) : lowPass_(cutoffHz) {}
    /// Filters one sample.
    double process(double input) { return input - lowPass_.process(input); }

  private:
    LowPass lowPass_;
};

/// Resonant state-variable filter (two poles); stable while its centre moves every sample.
class Resonator {
  public:
    /// Filter centred on `centreHz` (1..kSampleRate/2) with quality `q` (0.3..50).
    Resonator(double centreHz, double q) { tune(centreHz, q); }
    /// Moves the centre to `centreHz` and the quality to `q`.
    void tune(double centreHz, double q);
    /// Filters one sample, band-pass output with unity gain at the centre. Each call advances the
    /// filter, so an instance serves either bandPass or lowPass.
    double bandPass(double input);
    /// Filters one sample, two-pole low-pass output (12 dB/octave above the centre; q 0.707 is flat).
    double lowPass(double input);

  private:
    void step(double input);
    double g_ = 0.0, k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
    double band_ = 0.0, low_ = 0.0;
};

/// Formants of a vowel: centre frequencies in Hz and relative gains.
struct Vowel {
    double f1, f2, f3;
    double g1, g2, g3;
};
/// Blend of two vowels: `t` = 0 gives a, 1 gives b.
Vowel blend(const Vowel& a, const Vowel& b, double t);

/// Three parallel band-passes that turn a buzzy source into a vowel.
class FormantFilter {
  public:
    /// Filter with formant quality `q` (5..20, higher is more vowel-like and ringing).
    explicit FormantFilter(double q);
    /// Filters one sample through the formants of `vowel`.
    double process(double input, const Vowel& vowel);

  private:
    double q_;
    Resonator r1_, r2_, r3_;
};

/// Adds `source` scaled by `gain` into `target` starting at sample `offset`, growing `target` as needed.
void mixInto(Buffer& target, const Buffer& source, std::size_t offset, double gain = 1.0);
/// Adds `source` scaled by `gain` into the loop `target` at `offset`, wrapping past the end.
void mixCircular(Buffer& target, const Buffer& source, std::size_t offset, double gain = 1.0);
/// Largest absolute sample value.
double peakOf(const Buffer& buffer);
/// Scales so the peak sits at `peakDb` dBFS (<= 0); silent buffers stay silent.
void normalise(Buffer& buffer, double peakDb);
/// Linear fade in over `inSeconds` and out over `outSeconds`, so the clip starts and ends at 0.
void fadeEdges(Buffer& buffer, double inSeconds, double outSeconds);
/// Removes the mean (DC offset).
void removeDc(Buffer& buffer);

/// Runs a stateful per-sample filter over a loop so its end flows into its start: one pass to settle,
/// one pass that writes. Suits filters whose memory is much shorter than the loop.
template <class Filter>
void filterCircular(Buffer& loop, Filter&& filter) {
    for (double sample : loop) filter(sample);
    for (double& sample : loop) sample = filter(sample);
}
/// Rotates a loop to start on the gentlest rising zero crossing within its first `searchSeconds`;
/// the loop's content and seam stay the same, only the start point moves.
void startAtZeroCrossing(Buffer& loop, double searchSeconds);
/// Frequency nearest to `frequencyHz` that fits a whole number of cycles into `loopSeconds`.
double wholeCycles(double frequencyHz, double loopSeconds);

/// Writes 16-bit PCM mono WAV at kSampleRate; samples are clamped to -1..1. Returns false on I/O error.
bool writeWav(const std::string& path, const Buffer& buffer);

}  // namespace soundgen
