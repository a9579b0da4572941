/*
 * Renders single notes and drum hits into new sample buffers. Tones of fixed pitch are summed from
 * decaying sines by additive and then scaled or damped by the voice that called it. Voices whose
 * pitch moves run their own loop and add up phase sample by sample, and the noisy sounds send
 * random samples through a band filter under an envelope. Nothing is kept between calls except the
 * state of the caller's Rng, so changing the order or length of noisy sounds changes the random
 * numbers that later ones draw.
 */
#include "instruments.h"

#include <algorithm>

namespace soundgen {

namespace {

// Partials above this are left out: they would only add edge, and alias near Nyquist.
constexpr double kTopPartialHz = 6000.0;

}  // namespace

Buffer additive(double frequencyHz, double seconds, double attack, const std::vector<Partial>& partials) {
    Buffer out(samplesFor(seconds), 0.0);
    for (const Partial& partial : partials) {
        const double hz = frequencyHz * partial.ratio;
        // Partials are dropped by their final frequency, not their ratio: for a 1000 Hz marimba
        // note the 9.2 partial (9200 Hz) goes and the 3.93 one (3930 Hz) stays. A fundamental
        // above the limit leaves the buffer silent.
        if (hz > kTopPartialHz) continue;
        const double step = 2.0 * kPi * hz / kSampleRate;
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] += partial.level * strike(timeOf(i), attack, partial.decay) *
                      std::sin(step * static_cast<double>(i));
        }
    }
    // The tone stops at `seconds`; a short fade keeps the stop from clicking.
    fadeEdges(out, 0.0, std::min(0.03, seconds * 0.2));
    return out;
}

// The decay follows pitch within limits: 330 Hz gives 0.45 s, 82.5 Hz would double it but is
// clamped to 1.6 times (0.72 s), and 1320 Hz is held at 0.6 times (0.27 s).
Buffer marimba(double frequencyHz, double velocity) {
    // Low bars ring longer; the overtone near two octaves up (as bars are tuned) gives the woody knock
    // and dies fast.
    const double ring = 0.45 * std::clamp(std::sqrt(330.0 / frequencyHz), 0.6, 1.6);
    Buffer out = additive(frequencyHz, 1.2, 0.002,
                          {{1.0, 1.0, ring}, {3.93, 0.22 * velocity, 0.05}, {9.2, 0.05 * velocity, 0.015}});
    // The overtones already carry one factor of velocity, so they fall with its square and soft
    // hits sound duller: at 0.5 the 3.93 partial ends at 0.055, the fundamental at 0.5.
    for (double& s : out) s *= velocity;
    return out;
}

Buffer bell(double frequencyHz, double seconds, double velocity) {
    // Metal-bar mode ratios, with the upper modes kept quiet and short so the bell stays soft.
    const double ring = seconds * 0.35;
    // Every decay is a share of `seconds`, so a longer bell keeps its character: 2 s gives 0.7,
    // 0.35, 0.175 and 0.056 s.
    Buffer out = additive(
        frequencyHz, seconds, 0.003,
        {{1.0, 1.0, ring}, {2.0, 0.18, ring * 0.5}, {2.76, 0.16, ring * 0.25}, {5.40, 0.05, ring * 0.08}});
    for (double& s : out) s *= velocity;
    return out;
}

Buffer steelDrum(double frequencyHz, double velocity) {
    const std::size_t count = samplesFor(1.0);
    Buffer out(count, 0.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = timeOf(i);
        // A slight fall in pitch at the strike makes the pan's "boing".
        const double hz = frequencyHz * (1.0 + 0.012 * std::exp(-t / 0.03));
        // Phase is summed in cycles because hz changes; multiplying hz by t would bend the pitch
        // wrongly. A 440 Hz note starts near 445.3 Hz and settles within a tenth of a second or
        // so.
        phase += hz / kSampleRate;
        const double angle = 2.0 * kPi * phase;
        const double value = strike(t, 0.004, 0.35) * std::sin(angle) +
                             0.45 * strike(t, 0.006, 0.2) * std::sin(2.0 * angle) +
                             0.12 * strike(t, 0.004, 0.1) * std::sin(3.0 * angle);
        out[i] = velocity * value;
    }
    fadeEdges(out, 0.0, 0.05);
    return out;
}

Buffer pluck(double frequencyHz, double seconds, double velocity, double ring) {
    // A string plucked near one end: partial n has level sin(n*pi*p)/n, higher ones decay faster.
    const double pluckPoint = 0.2;
    const double baseDecay = ring * 0.6 * std::clamp(std::pow(220.0 / frequencyHz, 0.3), 0.6, 1.5);
    std::vector<Partial> partials;
    for (int n = 1; n <= 10; ++n) {
        // The sign would only flip a partial's phase, so the magnitude is enough. With the pluck
        // point at 0.2, partials 5 and 10 vanish, while 1 and 2 get about 0.59 and 0.48.
        const double level = std::abs(std::sin(n * kPi * pluckPoint)) / n;
        partials.push_back({static_cast<double>(n), level, baseDecay / (1.0 + 0.6 * (n - 1))});
    }
    const double release = 0.08;
    Buffer out = additive(frequencyHz, seconds + release, 0.002, partials);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // Full level while held, then a straight line to zero over the extra 0.08 s: halfway
        // through the release the factor is 0.5. The result is therefore longer than `seconds`,
        // and notes placed back to back overlap slightly.
        const double damp = t < seconds ? 1.0 : std::max(0.0, 1.0 - (t - seconds) / release);
        out[i] *= velocity * damp;
    }
    return out;
}

Buffer flute(double frequencyHz, double seconds, double velocity, Rng& rng) {
    const Adsr envelope{0.06, 0.15, 0.8, 0.15};
    // The release is added after the held time, so a 1 s note fills 1.15 s.
    const std::size_t count = samplesFor(seconds + envelope.release);
    Buffer out(count, 0.0);
    Resonator breathBand(frequencyHz * 2.0, 2.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = timeOf(i);
        // Vibrato grows in after the attack, as a player would add it.
        const double vibrato = 0.005 * smoothStep((t - 0.12) / 0.25) * std::sin(2.0 * kPi * 5.2 * t);
        phase += frequencyHz * (1.0 + vibrato) / kSampleRate;
        const double angle = 2.0 * kPi * phase;
        const double tone = std::sin(angle) + 0.18 * std::sin(2.0 * angle) + 0.05 * std::sin(3.0 * angle);
        // Breath is noise in a band an octave above the note, and it shares the tone's envelope,
        // so it stops with it.
        const double breath = 0.05 * breathBand.bandPass(rng.bipolar());
        out[i] = velocity * envelope.at(t, seconds) * (tone + breath);
    }
    return out;
}

Buffer softBass(double frequencyHz, double seconds, double velocity) {
    const double release = 0.08;
    // Unlike pluck, the decay times ignore pitch, and the slower 8 ms rise takes the click off the
    // start.
    Buffer out = additive(frequencyHz, seconds + release, 0.008,
                          {{1.0, 1.0, 0.7}, {2.0, 0.25, 0.35}, {3.0, 0.08, 0.2}});
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double damp = t < seconds ? 1.0 : std::max(0.0, 1.0 - (t - seconds) / release);
        out[i] *= velocity * damp;
    }
    return out;
}

Buffer softKick(double velocity) {
    const std::size_t count = samplesFor(0.35);
    Buffer out(count, 0.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = timeOf(i);
        // The pitch drops from 110 Hz towards 50 Hz, passing about 72 Hz after 0.03 s.
        phase += (50.0 + 60.0 * std::exp(-t / 0.03)) / kSampleRate;
        out[i] = velocity * strike(t, 0.003, 0.09) * std::sin(2.0 * kPi * phase);
    }
    fadeEdges(out, 0.0, 0.05);
    return out;
}

Buffer noiseBurst(double seconds, double centreHz, double q, double attack, double decay, Rng& rng) {
    const std::size_t count = samplesFor(seconds);
    Buffer out(count, 0.0);
    Resonator band(centreHz, q);
    // The envelope is applied after the filter, so it also shapes the filter's own ringing. Level
    // is left to the callers, which scale by velocity.
    for (std::size_t i = 0; i < count; ++i)
        out[i] = strike(timeOf(i), attack, decay) * band.bandPass(rng.bipolar());
    fadeEdges(out, 0.0, std::min(0.02, seconds * 0.2));
    return out;
}

Buffer brushSnare(double velocity, Rng& rng) {
    Buffer out = noiseBurst(0.25, 1800.0, 0.8, 0.003, 0.06, rng);
    LowPass soften(4000.0);
    for (double& s : out) s = velocity * soften.process(s);
    return out;
}

Buffer shaker(double velocity, Rng& rng) {
    Buffer out = noiseBurst(0.1, 3500.0, 1.2, 0.008, 0.025, rng);
    for (double& s : out) s *= velocity;
    return out;
}

Buffer woodBlock(double frequencyHz, double velocity, Rng& rng) {
    Buffer out = additive(frequencyHz, 0.15, 0.001, {{1.0, 1.0, 0.035}, {2.7, 0.25, 0.012}});
    // The contact noise is mixed in before the velocity loop, so one scaling keeps the balance of
    // click and tone the same at any strength.
    mixInto(out, noiseBurst(0.02, frequencyHz * 2.0, 2.0, 0.0005, 0.003, rng), 0, 0.3);
    for (double& s : out) s *= velocity;
    return out;
}

Buffer softClap(double velocity, Rng& rng) {
    const std::size_t count = samplesFor(0.2);
    Buffer out(count, 0.0);
    Resonator band(1300.0, 1.5);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = timeOf(i);
        // Three quick hand contacts, then the short room tail.
        double envelope = 0.6 * strike(t - 0.02, 0.001, 0.06);
        // Contacts start 8 ms apart with a 4 ms decay, so each has mostly died before the next and
        // they are heard separately.
        for (double start : {0.0, 0.008, 0.016}) envelope += strike(t - start, 0.001, 0.004);
        out[i] = velocity * envelope * band.bandPass(rng.bipolar());
    }
    fadeEdges(out, 0.0, 0.03);
    return out;
}

Buffer bubble(double startHz, double endHz, double seconds, double decay) {
    const std::size_t count = samplesFor(seconds);
    Buffer out(count, 0.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = timeOf(i);
        // The glide is geometric, covering equal musical intervals in equal times: 400 to 800 Hz
        // passes 566 Hz halfway, not 600. Both frequencies must be above zero; endHz may be the
        // lower one for a falling sound.
        phase += startHz * std::pow(endHz / startHz, t / seconds) / kSampleRate;
        out[i] = strike(t, 0.002, decay) * std::sin(2.0 * kPi * phase);
    }
    fadeEdges(out, 0.0, std::min(0.01, seconds * 0.2));
    return out;
}

// pitchHz, vowel and loudness have no defaults and are called for each sample, so all three must
// be set; calling an empty std::function throws.
Buffer formantVoice(const VoiceShape& shape, Rng& rng) {
    const std::size_t count = samplesFor(shape.seconds);
    Buffer out(count, 0.0);
    Oscillator source(Wave::Saw);
    LowPass mellow(2500.0);
    LowPass body(500.0);
    FormantFilter tract(shape.formantQ);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = timeOf(i);
        const double vibrato = 1.0 + shape.vibratoDepth * std::sin(2.0 * kPi * shape.vibratoHz * t);
        const double buzz = mellow.process(source.next(shape.pitchHz(t) * vibrato));
        // Breath crossfades with the buzz: at 0.05 the mix is 0.95 of buzz plus 0.1 of noise.
        const double excitation = (1.0 - shape.breath) * buzz + shape.breath * 2.0 * rng.bipolar();
        // The low-passed source adds chest warmth under the formants.
        const double voiced = tract.process(excitation, shape.vowel(t)) + 0.3 * body.process(buzz);
        // No edge fade follows, so loudness itself must reach zero by shape.seconds or the sound
        // ends in a step.
        out[i] = shape.loudness(t) * voiced;
    }
    return out;
}

}  // namespace soundgen
