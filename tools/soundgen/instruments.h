#pragma once
// Gentle instrument voices shared by the effects and the music: mallets, bells, plucks, a flute,
// soft drums, water bubbles and a formant voice for the animals.
#include <functional>
#include <vector>

#include "dsp.h"

namespace soundgen {

/// One sine partial of an additive tone: frequency ratio to the fundamental, level 0..1, decay time constant
/// s.
struct Partial {
    double ratio;
    double level;
    double decay;
};
/// Struck tone of sine `partials` on `frequencyHz`, `attack` s rise, cut off after `seconds`; level 0..1.
Buffer additive(double frequencyHz, double seconds, double attack, const std::vector<Partial>& partials);

/// Marimba-like wooden bar at `frequencyHz`, `velocity` 0..1; rings out by itself (about 1 s).
Buffer marimba(double frequencyHz, double velocity);
/// Soft glockenspiel-like bell at `frequencyHz`, ringing `seconds` (0.2..3), `velocity` 0..1.
Buffer bell(double frequencyHz, double seconds, double velocity);
/// Steel-drum-like round tone at `frequencyHz`, `velocity` 0..1; rings out by itself (about 1 s).
Buffer steelDrum(double frequencyHz, double velocity);
/// Plucked string at `frequencyHz` held `seconds`, `velocity` 0..1; `ring` scales the decay (0.3..2).
Buffer pluck(double frequencyHz, double seconds, double velocity, double ring = 1.0);
/// Breathy flute-like sine with delayed vibrato at `frequencyHz` held `seconds`, `velocity` 0..1.
Buffer flute(double frequencyHz, double seconds, double velocity, Rng& rng);
/// Round soft bass at `frequencyHz` held `seconds`, `velocity` 0..1.
Buffer softBass(double frequencyHz, double seconds, double velocity);

/// Soft kick drum (about 0.35 s), `velocity` 0..1.
Buffer softKick(double velocity);
/// Brushed snare (about 0.25 s), `velocity` 0..1.
Buffer brushSnare(double velocity, Rng& rng);
/// Shaker grain (about 0.1 s), `velocity` 0..1.
Buffer shaker(double velocity, Rng& rng);
/// Hollow wood block at `frequencyHz` (about 0.15 s), `velocity` 0..1.
Buffer woodBlock(double frequencyHz, double velocity, Rng& rng);
/// Soft hand clap (about 0.2 s), `velocity` 0..1.
Buffer softClap(double velocity, Rng& rng);

/// Filtered noise burst: band centred on `centreHz` with quality `q`, `attack` s rise, `decay` s fall.
Buffer noiseBurst(double seconds, double centreHz, double q, double attack, double decay, Rng& rng);
/// Water bubble: sine sweeping from `startHz` to `endHz` over `seconds`, fading with time constant `decay` s.
Buffer bubble(double startHz, double endHz, double seconds, double decay);

/// Vowel formants for the voices (adult-ish tract; animals shift them).
inline constexpr Vowel kVowelA{730, 1090, 2440, 1.0, 0.5, 0.15};
/// "o" as in "go".
inline constexpr Vowel kVowelO{500, 850, 2400, 1.0, 0.35, 0.08};
/// "oo" as in "moo".
inline constexpr Vowel kVowelU{320, 800, 2240, 1.0, 0.18, 0.05};
/// "a" as in "baa" (flat a).
inline constexpr Vowel kVowelAe{660, 1700, 2410, 1.0, 0.45, 0.15};
/// Closed-mouth hum "mm".
inline constexpr Vowel kVowelM{250, 1100, 2300, 1.0, 0.05, 0.01};

/// Shape of a formant voice over its life; every function takes the time in seconds.
struct VoiceShape {
    double seconds = 1.0;                    ///< length, s
    std::function<double(double)> pitchHz;   ///< fundamental, Hz
    std::function<Vowel(double)> vowel;      ///< formants
    std::function<double(double)> loudness;  ///< 0..1
    double vibratoHz = 5.0;                  ///< vibrato rate, Hz
    double vibratoDepth = 0.01;              ///< vibrato depth as a fraction of the pitch (0..0.1)
    double breath = 0.05;                    ///< share of breath noise, 0..1
    double formantQ = 8.0;                   ///< formant sharpness, 4..20
};
/// Sawtooth voice through moving formants (the animals and the yawn).
Buffer formantVoice(const VoiceShape& shape, Rng& rng);

}  // namespace soundgen
