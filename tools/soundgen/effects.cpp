// One-shot effects. Each recipe returns the raw clip; the caller fades its ends and sets its level.
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "clips.h"
#include "instruments.h"

namespace soundgen {

namespace {

// Sine whose pitch glides exponentially from startHz to endHz over `glide` seconds, then holds.
Buffer glidingSine(double seconds, double startHz, double endHz, double glide, double attack, double decay) {
    const std::size_t count = samplesFor(seconds);
    Buffer out(count, 0.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = timeOf(i);
        const double hz = startHz * std::pow(endHz / startHz, std::min(t, glide) / glide);
        phase += hz / kSampleRate;
        out[i] = strike(t, attack, decay) * std::sin(2.0 * kPi * phase);
    }
    fadeEdges(out, 0.0, std::min(0.02, seconds * 0.2));
    return out;
}

// Two-pole low-pass (12 dB/octave) over the whole clip, for noisy sounds that must stay soft.
void lowPassAll(Buffer& buffer, double cutoffHz) {
    Resonator filter(cutoffHz, 0.707);
    for (double& s : buffer) s = filter.lowPass(s);
}

// Noise through a band-pass whose centre follows `centreHz(t)`, shaped by `level(t)`.
template <class Centre, class Level>
Buffer sweptNoise(double seconds, double q, Centre centreHz, Level level, Rng& rng) {
    const std::size_t count = samplesFor(seconds);
    Buffer out(count, 0.0);
    Resonator band(centreHz(0.0), q);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = timeOf(i);
        band.tune(centreHz(t), q);
        out[i] = level(t) * band.bandPass(rng.bipolar());
    }
    return out;
}

// Bell-shaped rise and fall over `seconds`, peaking at `peakAt` (0..1 of the length).
double swell(double t, double seconds, double peakAt) {
    const double x = t / seconds;
    if (x <= 0.0 || x >= 1.0) return 0.0;
    const double phase = x < peakAt ? 0.5 * x / peakAt : 0.5 + 0.5 * (x - peakAt) / (1.0 - peakAt);
    return std::pow(std::sin(kPi * phase), 2.0);
}

// Curve through (time s, value) points, eased between neighbours, flat outside them.
double curve(double t, std::initializer_list<std::pair<double, double>> points) {
    auto previous = *points.begin();
    if (t <= previous.first) return previous.second;
    for (const auto& point : points) {
        if (t <= point.first) {
            const double span = point.first - previous.first;
            return lerp(previous.second, point.second,
                        span > 0.0 ? smoothStep((t - previous.first) / span) : 1.0);
        }
        previous = point;
    }
    return previous.second;
}

Vowel scaled(const Vowel& vowel, double factor) {
    return {vowel.f1 * factor, vowel.f2 * factor, vowel.f3 * factor, vowel.g1, vowel.g2, vowel.g3};
}

Buffer click(Rng& rng) {
    // A small wooden "tock": a falling sine with a whisper of contact noise.
    Buffer out = glidingSine(0.06, 1300.0, 850.0, 0.015, 0.0008, 0.009);
    mixInto(out, noiseBurst(0.01, 2000.0, 1.0, 0.0003, 0.0015, rng), 0, 0.15);
    lowPassAll(out, 4000.0);
    return out;
}

Buffer pop(Rng& rng) {
    // Bubbles pop with a quick upward chirp.
    Buffer out = bubble(380.0, 1150.0, 0.12, 0.035);
    mixInto(out, noiseBurst(0.015, 1500.0, 1.2, 0.0005, 0.003, rng), 0, 0.12);
    return out;
}

Buffer whoosh(Rng& rng) {
    const double seconds = 0.5;
    Buffer out = sweptNoise(
        seconds, 1.4,
        [](double t) {
            return curve(t, {{0.0, 250.0}, {0.28, 1400.0}, {0.5, 650.0}});
        },
        [seconds](double t) { return swell(t, seconds, 0.55); }, rng);
    lowPassAll(out, 3000.0);
    return out;
}

Buffer drop(Rng& rng) {
    // Pitched high enough for small tablet speakers to carry the thud.
    Buffer out = glidingSine(0.3, 240.0, 110.0, 0.06, 0.002, 0.06);
    Buffer thump = noiseBurst(0.08, 420.0, 0.8, 0.001, 0.018, rng);
    lowPassAll(thump, 900.0);
    mixInto(out, thump, 0, 0.8);
    return out;
}

Buffer ding(Rng&) {
    return bell(midiToHz(81), 1.0, 1.0);  // A5
}

Buffer success(Rng&) {
    // C5 E5 G5 C6 rising, each on a mallet with a bell above; the last one rings with the chord.
    const double seconds = 1.2;
    const int notes[] = {72, 76, 79, 84};
    Buffer out(samplesFor(seconds), 0.0);
    for (int i = 0; i < 4; ++i) {
        const double start = 0.13 * i;
        const bool last = i == 3;
        const double hz = midiToHz(notes[i]);
        mixInto(out, marimba(hz, last ? 1.0 : 0.85), samplesFor(start), 0.7);
        mixInto(out, bell(hz, seconds - start, last ? 0.7 : 0.45), samplesFor(start), 0.5);
    }
    for (int note : {72, 76, 79})
        mixInto(out, bell(midiToHz(note), seconds - 0.39, 0.25), samplesFor(0.39), 0.5);
    out.resize(samplesFor(seconds));
    return out;
}

Buffer sparkle(Rng& rng) {
    // Little pentatonic tings, scattered and dying away; sine tones only so nothing is piercing.
    const double seconds = 0.8;
    const int pentatonic[] = {84, 86, 88, 91, 93, 96};  // C6 D6 E6 G6 A6 C7
    Buffer out(samplesFor(seconds), 0.0);
    const int count = 8;
    for (int i = 0; i < count; ++i) {
        const double start = 0.5 * i / count + rng.range(0.0, 0.04);
        const double level = 1.0 - 0.08 * i;
        const double hz = midiToHz(pentatonic[rng.below(6)]);
        mixInto(out, additive(hz, 0.3, 0.002, {{1.0, 1.0, 0.07}, {2.0, 0.08, 0.03}}), samplesFor(start),
                level);
    }
    out.resize(samplesFor(seconds));
    return out;
}

Buffer coin(Rng&) {
    // Two quick rounded-square notes (B5 then E6); short and with no low end, so many can overlap.
    const std::vector<Partial> rounded = {{1.0, 1.0, 0.05}, {3.0, 0.14, 0.03}, {5.0, 0.04, 0.02}};
    Buffer out = additive(midiToHz(83), 0.06, 0.002, rounded);
    mixInto(out, additive(midiToHz(88), 0.16, 0.002, rounded), samplesFor(0.055), 1.0);
    return out;
}

Buffer cash(Rng& rng) {
    // The drawer's clack, then the chime (a bright major third) and a few coins settling.
    const double seconds = 0.9;
    Buffer out(samplesFor(seconds), 0.0);
    mixInto(out, woodBlock(520.0, 0.6, rng), 0, 1.0);
    mixInto(out, noiseBurst(0.04, 1200.0, 1.5, 0.0005, 0.008, rng), 0, 0.3);
    const std::size_t chime = samplesFor(0.06);
    mixInto(out, bell(midiToHz(84), seconds - 0.06, 0.8), chime, 1.0);  // C6
    mixInto(out, bell(midiToHz(88), seconds - 0.06, 0.6), chime, 1.0);  // E6
    for (double start : {0.16, 0.24, 0.33}) {
        const double hz = midiToHz(91 + rng.below(3) * 2);
        mixInto(out, additive(hz, 0.15, 0.002, {{1.0, 1.0, 0.04}}), samplesFor(start), 0.3);
    }
    out.resize(samplesFor(seconds));
    return out;
}

// A hollow plastic knock: a tiny burst ringing the tub's few low resonances.
Buffer plasticKnock(double level, Rng& rng) {
    const std::size_t count = samplesFor(0.25);
    Buffer out(count, 0.0);
    Resonator low(330.0, 12.0), mid(760.0, 10.0), high(1500.0, 8.0);
    for (std::size_t i = 0; i < count; ++i) {
        const double excite = strike(timeOf(i), 0.0005, 0.002) * rng.bipolar();
        out[i] =
            level * (1.0 * low.bandPass(excite) + 0.7 * mid.bandPass(excite) + 0.25 * high.bandPass(excite));
    }
    mixInto(out, glidingSine(0.12, 180.0, 120.0, 0.05, 0.001, 0.04), 0, 0.3 * level);
    return out;
}

Buffer bin(Rng& rng) {
    Buffer out = plasticKnock(1.0, rng);
    mixInto(out, plasticKnock(0.45, rng), samplesFor(0.14), 1.0);  // the lid settles
    out.resize(samplesFor(0.45));
    return out;
}

Buffer swat(Rng& rng) {
    Buffer out = noiseBurst(0.2, 900.0, 0.7, 0.001, 0.025, rng);
    lowPassAll(out, 2500.0);
    mixInto(out, glidingSine(0.12, 170.0, 90.0, 0.04, 0.001, 0.03), 0, 0.4);
    return out;
}

Buffer splash(Rng& rng) {
    const double seconds = 0.7;
    Buffer out = sweptNoise(
        seconds, 0.7,
        [](double t) {
            return curve(t, {{0.0, 1800.0}, {0.3, 1100.0}});
        },
        [](double t) { return strike(t, 0.01, 0.14); }, rng);
    lowPassAll(out, 3000.0);
    mixInto(out, noiseBurst(0.2, 500.0, 1.0, 0.005, 0.06, rng), 0, 0.6);
    // Droplets falling back.
    for (int i = 0; i < 7; ++i) {
        const double start = rng.range(0.08, 0.5);
        const double hz = rng.range(600.0, 1300.0);
        mixInto(out, bubble(hz, hz * 1.8, 0.05, 0.02), samplesFor(start), 0.25 * (1.0 - start));
    }
    out.resize(samplesFor(seconds));
    return out;
}

Buffer slurp(Rng& rng) {
    // Air and drink through a straw: a rising band of noise that gurgles, with bubbles.
    const double seconds = 0.7;
    Buffer out = sweptNoise(
        seconds, 6.0,
        [](double t) {
            return curve(t, {{0.0, 420.0}, {0.6, 1100.0}});
        },
        [seconds](double t) {
            const double envelope = smoothStep(t / 0.05) * smoothStep((seconds - t) / 0.15);
            return envelope * (0.6 + 0.4 * std::sin(2.0 * kPi * 17.0 * t));
        },
        rng);
    for (int i = 0; i < 6; ++i) {
        const double start = rng.range(0.05, 0.55);
        const double hz = rng.range(300.0, 650.0);
        mixInto(out, bubble(hz, hz * 1.6, 0.04, 0.015), samplesFor(start), 0.35);
    }
    out.resize(samplesFor(seconds));
    lowPassAll(out, 3000.0);
    return out;
}

// One bite: a crackle of tiny breaks over a soft jaw thump.
Buffer bite(double level, Rng& rng) {
    const std::size_t count = samplesFor(0.2);
    Buffer out(count, 0.0);
    Resonator band(1700.0, 1.0);
    Resonator soften(3200.0, 0.707);
    for (std::size_t i = 0; i < count; ++i) {
        const double crack = rng.uniform() < 0.06 ? rng.bipolar() * 4.0 : 0.0;
        out[i] = level * strike(timeOf(i), 0.004, 0.05) *
                 soften.lowPass(band.bandPass(crack + 0.2 * rng.bipolar()));
    }
    mixInto(out, glidingSine(0.1, 190.0, 110.0, 0.04, 0.002, 0.03), 0, 0.5 * level);
    return out;
}

Buffer munch(Rng& rng) {
    Buffer out = bite(1.0, rng);
    mixInto(out, bite(0.8, rng), samplesFor(0.27), 1.0);
    out.resize(samplesFor(0.55));
    return out;
}

Buffer plop(Rng& rng) {
    // A round falling "blop" and a tiny bubble after it: cartoony, nothing wet or squelchy.
    Buffer out = glidingSine(0.35, 330.0, 110.0, 0.12, 0.002, 0.07);
    mixInto(out, bubble(500.0, 900.0, 0.06, 0.025), samplesFor(0.13), 0.25);
    Buffer thud = noiseBurst(0.05, 250.0, 0.8, 0.001, 0.012, rng);
    mixInto(out, thud, 0, 0.4);
    lowPassAll(out, 2500.0);
    return out;
}

Buffer yawn(Rng& rng) {
    // A breathy open "aah" that rises, falls and closes to a hum.
    const double seconds = 1.4;
    VoiceShape shape;
    shape.seconds = seconds;
    shape.pitchHz = [](double t) { return curve(t, {{0.0, 190.0}, {0.45, 290.0}, {1.35, 150.0}}); };
    shape.vowel = [](double t) {
        if (t < 0.6) return blend(kVowelAe, kVowelA, t / 0.6);
        if (t < 0.95) return blend(kVowelA, kVowelO, (t - 0.6) / 0.35);
        return blend(kVowelO, kVowelM, std::min(1.0, (t - 0.95) / 0.3));
    };
    shape.loudness = [seconds](double t) { return smoothStep(t / 0.3) * smoothStep((seconds - t) / 0.5); };
    shape.vibratoHz = 4.0;
    shape.vibratoDepth = 0.012;
    shape.breath = 0.25;
    return formantVoice(shape, rng);
}

Buffer moo(Rng& rng) {
    // Starts on a closed "mm", opens to a round "oo-o" as the pitch rises, and sinks back.
    const double seconds = 1.4;
    VoiceShape shape;
    shape.seconds = seconds;
    shape.pitchHz = [](double t) {
        return curve(t, {{0.0, 110.0}, {0.35, 145.0}, {0.9, 135.0}, {1.35, 100.0}});
    };
    shape.vowel = [](double t) {
        if (t < 0.2) return blend(kVowelM, kVowelU, t / 0.2);
        if (t < 0.55) return blend(kVowelU, kVowelO, (t - 0.2) / 0.35);
        return blend(kVowelO, kVowelU, std::min(1.0, (t - 0.55) / 0.6));
    };
    shape.loudness = [seconds](double t) { return smoothStep(t / 0.2) * smoothStep((seconds - t) / 0.35); };
    shape.vibratoHz = 4.5;
    shape.vibratoDepth = 0.008;
    shape.breath = 0.08;
    shape.formantQ = 7.0;
    return formantVoice(shape, rng);
}

Buffer baa(Rng& rng) {
    // The bleat's quaver is a fast vibrato together with a matching tremolo.
    const double seconds = 0.9;
    VoiceShape shape;
    shape.seconds = seconds;
    shape.pitchHz = [](double t) { return curve(t, {{0.0, 320.0}, {0.15, 360.0}, {0.85, 300.0}}); };
    shape.vowel = [](double t) {
        if (t < 0.07) return scaled(blend(kVowelM, kVowelAe, t / 0.07), 1.15);
        return scaled(blend(kVowelAe, kVowelA, std::min(1.0, (t - 0.07) / 0.5)), 1.15);
    };
    shape.loudness = [seconds](double t) {
        const double tremolo = 0.7 + 0.3 * std::sin(2.0 * kPi * 7.0 * t);
        return smoothStep(t / 0.06) * smoothStep((seconds - t) / 0.25) * tremolo;
    };
    shape.vibratoHz = 7.0;
    shape.vibratoDepth = 0.03;
    shape.breath = 0.12;
    return formantVoice(shape, rng);
}

// One "bok": a short, falling, open-vowel syllable.
Buffer bok(double seconds, double startHz, double endHz, Rng& rng) {
    VoiceShape shape;
    shape.seconds = seconds;
    shape.pitchHz = [=](double t) { return lerp(startHz, endHz, std::min(1.0, t / seconds)); };
    shape.vowel = [seconds](double t) { return scaled(blend(kVowelO, kVowelA, t / seconds), 1.3); };
    shape.loudness = [seconds](double t) {
        return strike(t, 0.004, seconds * 0.4) * smoothStep((seconds - t) / 0.02);
    };
    shape.vibratoDepth = 0.0;
    shape.breath = 0.1;
    shape.formantQ = 6.0;
    return formantVoice(shape, rng);
}

Buffer cluck(Rng& rng) {
    Buffer out = bok(0.09, 560.0, 430.0, rng);
    mixInto(out, bok(0.09, 540.0, 420.0, rng), samplesFor(0.15), 0.9);
    mixInto(out, bok(0.18, 520.0, 620.0, rng), samplesFor(0.3), 1.0);
    out.resize(samplesFor(0.5));
    return out;
}

Buffer pick(Rng& rng) {
    // The shovel scrapes in (rising band of grit), then lifts with a soft upward swoop.
    const double scrape = 0.22;
    Buffer out = sweptNoise(
        scrape, 2.0, [scrape](double t) { return lerp(800.0, 2000.0, t / scrape); },
        [scrape](double t) { return swell(t, scrape, 0.4) * (0.7 + 0.3 * std::sin(2.0 * kPi * 60.0 * t)); },
        rng);
    lowPassAll(out, 3500.0);
    mixInto(out, bubble(280.0, 620.0, 0.12, 0.05), samplesFor(0.17), 0.5);
    out.resize(samplesFor(0.35));
    return out;
}

Buffer brush(Rng& rng) {
    const double seconds = 0.45;
    Buffer out = sweptNoise(
        seconds, 0.9, [seconds](double t) { return lerp(1600.0, 2300.0, t / seconds); },
        [](double t) { return swell(t, 0.4, 0.35) * (0.8 + 0.2 * std::sin(2.0 * kPi * 40.0 * t)); }, rng);
    HighPass body(600.0);
    for (double& s : out) s = body.process(s);
    lowPassAll(out, 3200.0);
    return out;
}

// ---- crop scenes
Buffer dig(Rng& rng) {
    // The spade bites into the soil twice: a crunchy low band of grit and a soft thump each time.
    const double bite = 0.16;
    Buffer out(samplesFor(0.45), 0.0);
    for (double start : {0.0, 0.2}) {
        Buffer grit = sweptNoise(
            bite, 1.2, [bite](double t) { return lerp(500.0, 1100.0, t / bite); },
            [bite](double t) { return swell(t, bite, 0.25) * (0.6 + 0.4 * std::sin(2.0 * kPi * 90.0 * t)); }, rng);
        lowPassAll(grit, 1800.0);
        mixInto(out, grit, samplesFor(start), start == 0.0 ? 1.0 : 0.8);
        mixInto(out, glidingSine(0.12, 180.0, 90.0, 0.05, 0.002, 0.04), samplesFor(start), 0.6);
    }
    return out;
}

Buffer grow(Rng&) {
    // The plant shoots up: a rising bubbly swoop, then three quick marimba notes going up.
    const double seconds = 0.8;
    Buffer out(samplesFor(seconds), 0.0);
    mixInto(out, bubble(260.0, 900.0, 0.28, 0.12), 0, 0.7);
    const int notes[] = {79, 84, 88};  // G5 C6 E6
    for (int i = 0; i < 3; ++i) mixInto(out, marimba(midiToHz(notes[i]), 0.8), samplesFor(0.18 + 0.09 * i), 0.6);
    out.resize(samplesFor(seconds));
    return out;
}

Buffer harvest(Rng& rng) {
    // Pulled out of the ground (a round pop), then a happy bell chord.
    const double seconds = 0.9;
    Buffer out(samplesFor(seconds), 0.0);
    mixInto(out, bubble(200.0, 700.0, 0.12, 0.05), 0, 0.8);
    mixInto(out, noiseBurst(0.05, 900.0, 1.0, 0.001, 0.015, rng), 0, 0.3);
    for (int note : {76, 79, 84}) mixInto(out, bell(midiToHz(note), seconds - 0.12, 0.6), samplesFor(0.12), 0.5);
    out.resize(samplesFor(seconds));
    return out;
}

}  // namespace

std::vector<Clip> effectClips() {
    return {
        {"click", ClipKind::OneShot, "soft tap on any button", click},
        {"pop", ClipKind::OneShot, "bubble pop when a popup or bubble appears", pop},
        {"whoosh", ClipKind::OneShot, "an object slides in", whoosh},
        {"drop", ClipKind::OneShot, "an item is put down (soft thud)", drop},
        {"ding", ClipKind::OneShot, "right answer (soft bell)", ding},
        {"success", ClipKind::OneShot, "a task is finished (happy four-note jingle)", success},
        {"sparkle", ClipKind::OneShot, "twinkling stars with the particles", sparkle},
        {"coin", ClipKind::OneShot, "one coin; plays many times in quick succession", coin},
        {"cash", ClipKind::OneShot, "coins paid (register chime)", cash},
        {"bin", ClipKind::OneShot, "rubbish goes into the dustbin (plastic clunk)", bin},
        {"swat", ClipKind::OneShot, "the swatter hits (soft smack)", swat},
        {"splash", ClipKind::OneShot, "small water splash", splash},
        {"slurp", ClipKind::OneShot, "an animal drinks", slurp},
        {"munch", ClipKind::OneShot, "an animal eats (crunch)", munch},
        {"plop", ClipKind::OneShot, "droppings land (cartoony plop)", plop},
        {"yawn", ClipKind::OneShot, "sleepy yawn (rising and falling hum)", yawn},
        {"moo", ClipKind::OneShot, "friendly cow moo", moo},
        {"baa", ClipKind::OneShot, "sheep bleat", baa},
        {"cluck", ClipKind::OneShot, "hen clucks", cluck},
        {"pick", ClipKind::OneShot, "picking up with the shovel (scoop)", pick},
        {"brush", ClipKind::OneShot, "one brush stroke", brush},
        // crop scenes
        {"dig", ClipKind::OneShot, "the spade digs a new patch (two crunchy bites)", dig},
        {"grow", ClipKind::OneShot, "a plant was cared for and grows (rising swoop, marimba run)", grow},
        {"harvest", ClipKind::OneShot, "a crop is picked (pop and bell chord)", harvest},
    };
}

}  // namespace soundgen
