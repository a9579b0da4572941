// Seamless effect loops. Every buffer is exactly one loop: tones fit whole cycles into the loop,
// modulations fit whole cycles too, filters run circularly, and events that run past the end wrap to the
// start.
#include <algorithm>

#include "clips.h"
#include "instruments.h"

namespace soundgen {

namespace {

// Calls `sampleAt(i)` over the loop twice and keeps the second pass, so stateful filters inside the
// callback start the loop already carrying the loop's own end.
template <class SampleAt>
Buffer renderCircular(std::size_t count, SampleAt&& sampleAt) {
    Buffer out(count, 0.0);
    for (std::size_t k = 0; k < 2 * count; ++k) {
        const double value = sampleAt(k % count);
        if (k >= count) out[k - count] = value;
    }
    return out;
}

Buffer whiteNoise(std::size_t count, Rng& rng) {
    Buffer out(count);
    for (double& s : out) s = rng.bipolar();
    return out;
}

// Phase in cycles of a tone at baseHz with a sine vibrato (depth as a fraction, rate in Hz);
// periodic over the loop when both baseHz and rateHz fit whole cycles into it.
double vibratoPhase(double t, double baseHz, double depth, double rateHz) {
    return baseHz * t + baseHz * depth * (1.0 - std::cos(2.0 * kPi * rateHz * t)) / (2.0 * kPi * rateHz);
}

// Band-limited sawtooth from `harmonics` sine harmonics at phase `cycles`.
double harmonicSaw(double cycles, int harmonics) {
    const double angle = 2.0 * kPi * (cycles - std::floor(cycles));
    double value = 0.0;
    for (int n = 1; n <= harmonics; ++n) value += std::sin(n * angle) / n;
    return value * 0.55;
}

// A slow modulation with `cycles` whole cycles per loop of `loopSeconds`.
double loopWave(double t, double loopSeconds, double cycles, double phase = 0.0) {
    return std::sin(2.0 * kPi * (cycles * t / loopSeconds + phase));
}

Buffer buzzLoop(Rng& rng) {
    // Three insects at slightly different pitches, each drifting in pitch and loudness.
    const double seconds = 2.0;
    struct Insect {
        double hz, wobbleHz, wobbleDepth, swellCycles, swellPhase, level;
    };
    const Insect insects[] = {{wholeCycles(196.0, seconds), 1.5, 0.03, 1.0, 0.0, 1.0},
                              {wholeCycles(222.0, seconds), 2.5, 0.025, 1.0, 0.5, 0.8},
                              {wholeCycles(247.0, seconds), 3.0, 0.035, 2.0, 0.25, 0.6}};
    Resonator wings(450.0, 1.2);
    LowPass soften(1200.0);
    const Buffer air = whiteNoise(samplesFor(seconds), rng);
    return renderCircular(samplesFor(seconds), [&](std::size_t i) {
        const double t = timeOf(i);
        double buzz = 0.0;
        for (const Insect& insect : insects) {
            const double level =
                insect.level * (0.55 + 0.45 * loopWave(t, seconds, insect.swellCycles, insect.swellPhase));
            buzz += level * harmonicSaw(vibratoPhase(t, insect.hz, insect.wobbleDepth, insect.wobbleHz), 14);
        }
        return 0.7 * wings.bandPass(buzz) + 0.3 * soften.process(buzz) + 0.01 * air[i];
    });
}

Buffer waterLoop(Rng& rng) {
    const double seconds = 2.0;
    const std::size_t count = samplesFor(seconds);
    const Buffer noise = whiteNoise(count, rng);
    Resonator stream(1300.0, 0.707);
    Resonator gurgle(700.0, 2.5);
    Buffer out = renderCircular(count, [&](std::size_t i) {
        const double t = timeOf(i);
        const double flow = 1.0 + 0.12 * loopWave(t, seconds, 1.0) + 0.08 * loopWave(t, seconds, 3.0, 0.3) +
                            0.05 * loopWave(t, seconds, 7.0, 0.6);
        const double gurgleLevel = 0.5 + 0.5 * loopWave(t, seconds, 6.0, 0.1);
        return flow * (0.6 * stream.lowPass(noise[i]) + 0.5 * gurgleLevel * gurgle.bandPass(noise[i]));
    });
    // Bubbles in the stream; those near the end wrap round to the start.
    for (int b = 0; b < 40; ++b) {
        const double start = rng.range(0.0, seconds);
        const double hz = rng.range(350.0, 1100.0);
        const double length = rng.range(0.04, 0.08);
        mixCircular(out, bubble(hz, hz * rng.range(1.5, 2.2), length, length * 0.4), samplesFor(start),
                    rng.range(0.05, 0.18));
    }
    return out;
}

Buffer vacuumLoop(Rng& rng) {
    // A low motor hum under soft rushing air; nothing above a low-mid whine.
    const double seconds = 2.0;
    const std::size_t count = samplesFor(seconds);
    const double motorHz = wholeCycles(118.0, seconds);
    const double harmonicLevels[] = {1.0, 0.5, 0.28, 0.15, 0.08, 0.05};
    const Buffer noise = whiteNoise(count, rng);
    LowPass airflow(700.0);
    Resonator pipe(380.0, 1.5);
    LowPass soften(1500.0);
    return renderCircular(count, [&](std::size_t i) {
        const double t = timeOf(i);
        double hum = 0.0;
        for (int n = 0; n < 6; ++n) hum += harmonicLevels[n] * std::sin(2.0 * kPi * (n + 1) * motorHz * t);
        const double air = 0.8 * airflow.process(noise[i]) + 0.5 * pipe.bandPass(noise[i]);
        return soften.process((1.0 + 0.05 * loopWave(t, seconds, 1.0)) * (0.35 * hum + air));
    });
}

Buffer scrubLoop(Rng& rng) {
    // Four strokes per loop (two back-and-forths at 120 strokes a minute); back and forth differ in pitch.
    const double seconds = 2.0;
    const double stroke = 0.5;
    const std::size_t count = samplesFor(seconds);
    const Buffer noise = whiteNoise(count, rng);
    Resonator band(1300.0, 1.2);
    Resonator soften(3000.0, 0.707);
    return renderCircular(count, [&](std::size_t i) {
        const double t = timeOf(i);
        const int index = static_cast<int>(t / stroke);
        const double local = t - index * stroke;
        const double x = std::clamp(local / 0.46, 0.0, 1.0);
        const double envelope = std::pow(std::sin(kPi * x), 2.0);
        const double centre = (index % 2 == 0 ? 1400.0 : 1100.0) * (1.0 + 0.15 * x);
        band.tune(centre, 1.2);
        const double grain = 0.75 + 0.25 * loopWave(t, seconds, 60.0);
        return soften.lowPass(envelope * grain * band.bandPass(noise[i]));
    });
}

Buffer cutterLoop(Rng& rng) {
    // A low purring motor (pulsing 25 times a second) with a faint swish of grass.
    const double seconds = 2.0;
    const std::size_t count = samplesFor(seconds);
    const double motorHz = wholeCycles(75.0, seconds);
    const Buffer noise = whiteNoise(count, rng);
    LowPass motorTone(700.0);
    Resonator grass(900.0, 1.0);
    LowPass soften(1800.0);
    return renderCircular(count, [&](std::size_t i) {
        const double t = timeOf(i);
        const double purr = 0.65 + 0.35 * loopWave(t, seconds, 50.0);
        const double motor = purr * motorTone.process(harmonicSaw(motorHz * t, 12));
        const double swish = 0.25 * (0.6 + 0.4 * loopWave(t, seconds, 8.0)) * grass.bandPass(noise[i]);
        return soften.process(motor + swish);
    });
}

Buffer clipperLoop(Rng& rng) {
    // Electric sheep clippers: a gentle low-passed buzz with a 12 Hz flutter, and the soft
    // whisper of wool being cut, louder twice a second as the clipper sweeps.
    const double seconds = 2.0;
    const std::size_t count = samplesFor(seconds);
    const double buzzHz = wholeCycles(150.0, seconds);
    const Buffer noise = whiteNoise(count, rng);
    LowPass buzzTone(900.0);
    Resonator wool(1600.0, 0.9);
    LowPass soften(2200.0);
    return renderCircular(count, [&](std::size_t i) {
        const double t = timeOf(i);
        const double flutter = 0.8 + 0.2 * loopWave(t, seconds, 24.0);
        const double buzz = flutter * buzzTone.process(harmonicSaw(buzzHz * t, 8));
        const double sweep = 0.5 + 0.5 * loopWave(t, seconds, 4.0);
        const double cut = 0.3 * sweep * wool.bandPass(noise[i]);
        return soften.process(0.8 * buzz + cut);
    });
}

Buffer sprayLoop(Rng& rng) {
    const double seconds = 1.5;
    const std::size_t count = samplesFor(seconds);
    const Buffer noise = whiteNoise(count, rng);
    // A fine mist rather than a jet: the hiss sits around 1 to 3 kHz and falls away steeply above.
    HighPass thin(700.0);
    Resonator soften1(2600.0, 0.707), soften2(3400.0, 0.707);
    return renderCircular(count, [&](std::size_t i) {
        const double t = timeOf(i);
        const double level = 1.0 + 0.08 * loopWave(t, seconds, 2.0) + 0.05 * loopWave(t, seconds, 5.0, 0.4);
        return level * soften2.lowPass(soften1.lowPass(thin.process(noise[i])));
    });
}

// One squirt of milk: a falling swish with a hint of liquid tone.
Buffer squirt(double pitch, double level, Rng& rng) {
    const double seconds = 0.3;
    const std::size_t count = samplesFor(seconds);
    Buffer out(count, 0.0);
    Resonator band(2200.0 * pitch, 2.5);
    Resonator soften(3000.0, 0.707);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = timeOf(i);
        band.tune(pitch * lerp(2200.0, 900.0, std::min(1.0, t / 0.2)), 2.5);
        out[i] = level * strike(t, 0.008, 0.07) * soften.lowPass(band.bandPass(rng.bipolar()));
    }
    mixInto(out, bubble(800.0 * pitch, 560.0 * pitch, 0.12, 0.04), 0, 0.12 * level);
    fadeEdges(out, 0.0, 0.05);
    return out;
}

Buffer milkLoop(Rng& rng) {
    // Two hands in turn, a squirt every half second.
    const double seconds = 2.0;
    Buffer out(samplesFor(seconds), 0.0);
    for (int k = 0; k < 4; ++k) {
        const bool left = k % 2 == 0;
        mixCircular(out, squirt(left ? 1.0 : 0.88, left ? 1.0 : 0.85, rng), samplesFor(0.5 * k));
    }
    return out;
}

Buffer hairdryerLoop(Rng& rng) {
    // Warm, low air rush with a quiet motor underneath.
    const double seconds = 2.0;
    const std::size_t count = samplesFor(seconds);
    const double motorHz = wholeCycles(180.0, seconds);
    const Buffer noise = whiteNoise(count, rng);
    LowPass warm1(1100.0), warm2(1100.0);
    Resonator body(500.0, 0.8);
    Resonator soften(1600.0, 0.707);
    return renderCircular(count, [&](std::size_t i) {
        const double t = timeOf(i);
        double hum = 0.0;
        for (int n = 1; n <= 4; ++n) hum += std::sin(2.0 * kPi * n * motorHz * t) / (n * n);
        const double air = 1.2 * warm2.process(warm1.process(noise[i])) + 0.3 * body.bandPass(noise[i]);
        return soften.lowPass((1.0 + 0.04 * loopWave(t, seconds, 1.0)) * (air + 0.1 * hum));
    });
}

Buffer windLoop(Rng& rng) {
    // A light cart rolling: a soft rumble that swells with each wheel turn, wheel knocks, a little grit;
    // kept above the lowest octaves, which small speakers cannot play.
    const double seconds = 2.0;
    const std::size_t count = samplesFor(seconds);
    const Buffer noise = whiteNoise(count, rng);
    Buffer grit(count, 0.0);
    for (double& s : grit) s = rng.uniform() < 0.01 ? rng.bipolar() : 0.0;
    Resonator rumbleTone(600.0, 0.707);
    Resonator gritTone(1500.0, 0.707);
    Resonator axle(350.0, 1.5);
    Buffer out = renderCircular(count, [&](std::size_t i) {
        const double t = timeOf(i);
        const double turn = 0.65 + 0.35 * loopWave(t, seconds, 4.0);
        const double rumble = 0.6 * rumbleTone.lowPass(noise[i]) + 0.3 * axle.bandPass(noise[i]);
        return turn * rumble + 0.4 * gritTone.lowPass(grit[i]);
    });
    const double knockLevels[] = {1.0, 0.55, 0.8, 0.5, 0.95, 0.6, 0.75, 0.5};
    for (int k = 0; k < 8; ++k) {
        mixCircular(out, woodBlock(k % 2 == 0 ? 480.0 : 560.0, knockLevels[k], rng), samplesFor(0.25 * k),
                    1.0);
    }
    return out;
}

Buffer peckLoop(Rng& rng) {
    // A hen pecking at its grain: bursts of two or three light beak taps on wood, with soft crumbs.
    const double seconds = 2.0;
    const std::size_t count = samplesFor(seconds);
    Buffer grit(count, 0.0);
    for (double& s : grit) s = rng.uniform() < 0.004 ? rng.bipolar() : 0.0;
    Resonator crumbTone(2200.0, 0.9);
    Buffer out = renderCircular(count, [&](std::size_t i) { return 0.25 * crumbTone.bandPass(grit[i]); });
    const double taps[] = {0.0, 0.11, 0.21, 0.62, 0.73, 1.05, 1.15, 1.26, 1.58, 1.69};
    const double levels[] = {1.0, 0.75, 0.6, 0.9, 0.7, 1.0, 0.8, 0.6, 0.85, 0.65};
    for (int k = 0; k < 10; ++k)
        mixCircular(out, woodBlock(k % 2 == 0 ? 1500.0 : 1350.0, levels[k], rng), samplesFor(taps[k]), 0.8);
    return out;
}

}  // namespace

std::vector<Clip> loopClips() {
    return {
        {"buzz_loop", ClipKind::Loop, "insects buzzing around the cow (gentle)", buzzLoop},
        {"water_loop", ClipKind::Loop, "running water from the hose", waterLoop},
        {"vacuum_loop", ClipKind::Loop, "the vacuum cleaner (soft hum)", vacuumLoop},
        {"scrub_loop", ClipKind::Loop, "scrubbing and wiping", scrubLoop},
        {"cutter_loop", ClipKind::Loop, "the grass trimmer (soft purr)", cutterLoop},
        {"spray_loop", ClipKind::Loop, "the spray bottle (soft hiss)", sprayLoop},
        {"milk_loop", ClipKind::Loop, "milk squirting into the bucket", milkLoop},
        {"hairdryer_loop", ClipKind::Loop, "the hair dryer (warm air)", hairdryerLoop},
        {"clipper_loop", ClipKind::Loop, "the sheep clippers (gentle buzz)", clipperLoop},
        {"wind_loop", ClipKind::Loop, "scrolling the market: a light cart rolling", windLoop},
        {"peck_loop", ClipKind::Loop, "a hen pecking at its food (beak taps)", peckLoop},
    };
}

}  // namespace soundgen
