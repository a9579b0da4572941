#pragma once
// The small interfaces that a backend implements: rendering, audio, and the platform (window
// events, clock). The engine core never includes SDL; app/ wires a backend in.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"
#include "engine/math.h"

namespace engine {

class EraseMask;

/// A textured quad in output pixels (origin top-left, y down), corners in order top-left,
/// top-right, bottom-right, bottom-left; uv per corner (0..1 of the picture).
struct QuadDraw {
    Sprite sprite;
    Vec2 corner[4];
    Vec2 uv[4];
    Color color;
    float pixelScale = 1;  ///< output pixels per picture pixel (for rasterising at the right size)
};

struct TextDraw {
    std::string_view text;  ///< valid during the drawText call
    Vec2 center;        ///< output pixels, top-left origin
    Vec2 box;           ///< width and height of the rect in output pixels
    float rotation = 0; ///< degrees counter-clockwise
    float pixelSize = 48;
    Color color;
    Color outline;
    int align = 1;      ///< 0 left, 1 centre, 2 right
    bool bold = true;
};

struct MaskDraw {
    const EraseMask* mask = nullptr;
    QuadDraw quad;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Output size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void begin(Color clear) = 0;
    virtual void drawQuad(const QuadDraw& q) = 0;
    /// A solid rectangle (letterbox bars, placeholders), output pixels, top-left origin.
    virtual void fillRect(float x, float y, float w, float h, Color c) = 0;
    virtual void drawText(const TextDraw& t) = 0;
    virtual void drawMask(const MaskDraw& m) = 0;
    virtual void end() = 0;
    /// Writes what was drawn last as a PNG file; false with a logged reason on failure.
    virtual bool saveScreenshot(const std::string& path) = 0;
    /// Measures a text's width and height in output pixels.
    virtual Vec2 measureText(const std::string& text, float pixelSize, bool bold) = 0;
    /// Forgets every prepared picture, so changed art files are read again (hot reload).
    virtual void clearCaches() {}
    /// A new scene is about to be drawn: preparePicture follows for every picture it holds (also
    /// those not shown yet), then endPreparing. Backends that rasterise prepare them ahead and
    /// may let go of pictures the scene does not hold.
    virtual void beginPreparing() {}
    /// pixelScale as in QuadDraw; visible pictures are needed for the next frame.
    virtual void preparePicture(Sprite /*s*/, float /*pixelScale*/, bool /*visible*/) {}
    virtual void endPreparing() {}
    /// Only the rect x, y, w, h (output pixels, top-left origin) differs from the last frame this
    /// backend drew; backends that keep the last frame may redraw just that part. Called before
    /// begin(); a frame without the call is drawn whole.
    virtual void setDirtyRect(float /*x*/, float /*y*/, float /*w*/, float /*h*/) {}
};

/// A voice id of the audio device; -1 for none.
using Voice = int;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Starts a clip; returns its voice, or -1 (missing clip, no free channel).
    virtual Voice play(AudioClip clip, float volume, bool loop, bool music) = 0;
    virtual void stop(Voice v) = 0;
    virtual bool isPlaying(Voice v) const = 0;
    virtual void setVolume(Voice v, float volume) = 0;
    virtual void stopAll() = 0;
    /// Called once per frame with the frame's real seconds.
    virtual void update(float /*seconds*/) {}
    /// Every start and stop since the device opened, when the device records them (tests).
    virtual std::vector<struct AudioEvent>* recorded() { return nullptr; }
};

/// One record of the recording device: a clip started or stopped.
struct AudioEvent {
    std::string clip;
    bool started = true;
    bool loop = false;
    float volume = 1;
};

/// Audio that plays nothing and records every start and stop (headless runs, tests).
class RecordingAudio : public AudioDevice {
public:
    Voice play(AudioClip clip, float volume, bool loop, bool music) override;
    void stop(Voice v) override;
    bool isPlaying(Voice v) const override;
    void setVolume(Voice v, float volume) override;
    void stopAll() override;
    /// Advances the simulated play time of non-looping voices.
    void update(float seconds) override;
    std::vector<AudioEvent>* recorded() override { return &events; }
    std::vector<AudioEvent> events;

private:
    struct V {
        AudioClip clip;
        bool loop;
        float left;
        bool playing;
    };
    std::vector<V> voices_;
};

}  // namespace engine
