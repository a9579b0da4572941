#pragma once
// The clip catalogue: every sound the game ships, with the recipe that renders it.
#include <string>
#include <vector>

#include "dsp.h"

namespace soundgen {

/// How a clip is finished and played.
enum class ClipKind {
    OneShot,  ///< plays once: faded at both ends
    Loop,     ///< effect loop: seamless, starts on a zero crossing
    Music,    ///< music loop: seamless, whole bars, starts on a zero crossing near the downbeat
};

/// One clip: its file name (without ".wav"), kind, purpose and recipe.
struct Clip {
    std::string name;
    ClipKind kind;
    std::string purpose;
    /// Raw render; a loop's buffer is exactly one loop, its end flowing into its start.
    Buffer (*render)(Rng& rng);
};

/// The one-shot effects.
std::vector<Clip> effectClips();
/// The seamless effect loops.
std::vector<Clip> loopClips();
/// The music loops.
std::vector<Clip> musicClips();

}  // namespace soundgen
