#pragma once
// Pictures and sound clips by name. The catalogue is built from the files under assets/art and
// assets/sounds at start-up; names from scene files are looked up there, never turned into paths.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

/// A picture from assets/art (SVG or PNG). A name that is not in the catalogue gives a sprite
/// that draws as the placeholder; the first use logs one warning naming it.
struct Sprite {
    int32_t id = -1;
    explicit operator bool() const { return id >= 0; }
    bool operator==(const Sprite&) const = default;
    /// Art name ("cow/cow"), or "" for none.
    const std::string& name() const;
    /// Natural size in reference pixels (100 px = 1 world unit); 128x128 for a missing picture.
    Vec2 sizePx() const;
    /// Size in world units (natural size / 100), as the game's sprite bounds.
    Vec2 sizeUnits() const { return sizePx() * 0.01f; }
    bool missing() const;
    /// The sprite of that art name ("" gives none).
    static Sprite named(std::string_view name);
};

/// A sound clip from assets/sounds (WAV or OGG).
struct AudioClip {
    int32_t id = -1;
    explicit operator bool() const { return id >= 0; }
    bool operator==(const AudioClip&) const = default;
    const std::string& name() const;
    bool missing() const;
    static AudioClip named(std::string_view name);
};

struct SpriteAsset {
    std::string name, path;
    Vec2 sizePx{128, 128};
    bool missing = false;
    bool warned = false;
};
struct ClipAsset {
    std::string name, path;
    float seconds = 0.5f;  ///< length, read from the file header
    bool missing = false;
};

/// The asset catalogue. One per process; set the root before the first scene loads.
class Assets {
public:
    /// Scans ROOT/art and ROOT/sounds. Safe to call again (tests).
    static void setRoot(const std::string& root);
    static const std::string& root();
    static const SpriteAsset& sprite(int32_t id);
    static const ClipAsset& clip(int32_t id);
    static int32_t spriteId(std::string_view name);
    static int32_t clipId(std::string_view name);
    static size_t spriteCount();
    /// Reads the natural size of an SVG (width/height or viewBox) or PNG (header) file.
    static bool readPictureSize(const std::string& path, Vec2& out);
};

}  // namespace engine
