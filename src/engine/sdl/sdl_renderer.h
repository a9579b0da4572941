#pragma once
// The render backend over an SDL_Renderer: pictures as textured triangles (SVGs rasterised at the
// size the output needs), text through SDL_ttf, erase masks as streaming textures. Used by the
// window and, over a software renderer, by the headless runner, so both draw the same pixels.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backend.h"
#include "engine/handle.h"
#include "engine/sdl/picture_prep.h"

namespace engine {

struct SdlRendererOptions {
    /// Font file for texts; empty: MEADOW_FONT, else Quicksand Bold, else DejaVu Sans Bold.
    std::string fontPath;
    /// Rendered text textures kept (least recently used are dropped first).
    size_t textCacheEntries = 256;
    /// Worker threads that rasterise pictures ahead; 0 rasterises on the frame thread.
    int prepareThreads = 0;
    /// Folder that keeps rasterised pictures across runs; "" keeps nothing.
    std::string pictureCacheDir;
    /// Keeps the last frame in a texture, so a frame that changes a small part of the screen
    /// redraws only that part (setDirtyRect); for windows.
    bool keepFrame = false;
    /// The window will draw through SDL's software renderer (no GPU): pictures are prepared in
    /// its pixel order.
    bool software = false;
};

class SdlRenderer : public RenderBackend {
  public:
    /// Draws into r, which the caller owns and keeps alive for this object's lifetime. With r
    /// null, only pictures can be prepared (at the output size setOutputSizeHint gives) until
    /// attach(): a window starts on the first scene's pictures while its GL context is made.
    explicit SdlRenderer(SDL_Renderer* r, SdlRendererOptions options = {});
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// The renderer to draw into from now on (once, when the constructor had none).
    void attach(SDL_Renderer* r);
    /// The surface a software renderer made by SDL_CreateSoftwareRenderer draws into (a window's
    /// software renderer draws into the window's surface, which is found without this). Give it
    /// before drawing: pictures are then drawn filtered and kept without a copy.
    void setSurface(SDL_Surface* surface) { surface_ = surface; }
    /// Output size in pixels while no renderer is attached.
    void setOutputSizeHint(int w, int h) { hintW_ = w, hintH_ = h; }
    int width() const override;
    int height() const override;
    void begin(Color clear) override;
    void drawQuad(const QuadDraw& q) override;
    void fillRect(float x, float y, float w, float h, Color c) override;
    void drawText(const TextDraw& t) override;
    void drawMask(const MaskDraw& m) override;
    /// Submits what is batched; does not present (the window presents after screenshots).
    void end() override;
    bool saveScreenshot(const std::string& path) override;
    Vec2 measureText(const std::string& text, float pixelSize, bool bold) override;
    void beginPreparing() override;
    void preparePicture(Sprite s, float pixelScale, bool visible) override;
    void endPreparing() override;
    void setDirtyRect(float x, float y, float w, float h) override;
    /// Uploads pictures of the scene shown that were prepared but not drawn yet (the strips of a
    /// wide background off the screen), for up to about budgetMs; a window calls it after a
    /// present, so that they are on the GPU before they scroll into view.
    void uploadAhead(double budgetMs);
    /// Fills the picture cache folder in the background with every picture of the catalogue at
    /// the scale the output shows reference pixels at (start-up, after the first frame).
    void warmCatalogue();
    /// The background preparer (null when prepareThreads is 0).
    PicturePreparer* preparer() const { return prep_.get(); }

    /// Shows the frame (windows); a no-op for surface renderers.
    void present();
    /// Presents by copying the changed rects of the back buffer to the window (copy: a rect in
    /// output pixels, the output height) instead of swapping; with keepFrame, the back buffer
    /// is then the kept frame. For CPU rasterisers, where every copied pixel costs.
    void setSubPresent(std::function<void(const SDL_Rect&, int)> copy);
    bool presentsChangedRectsOnly() const { return options_.keepFrame && subPresent_ != nullptr; }
    /// With keepFrame: copies the kept frame to the output if it changed since the last copy (or
    /// always, evenIfShown). present() and screenshots do it themselves.
    void showCanvas(bool evenIfShown = false);
    SDL_Renderer* sdl() const { return r_; }
    /// Drops every cached texture and font (after the catalogue changed, or to free memory).
    void clearCaches() override;
    /// Number of picture textures in the cache (tests).
    size_t pictureCacheSize() const { return pictures_.size(); }
    /// Textures refilled with another picture of their size instead of made anew (tests).
    int texturesReused() const { return reused_; }
    /// Number of erase-mask textures kept (tests).
    size_t maskCount() const { return masks_.size(); }
    /// The font file in use, or "" when none was found (texts are then not drawn).
    const std::string& fontPath() const { return fontPath_; }

    /// The font path from MEADOW_FONT or the installed fonts; "" when none exists.
    static std::string findFont(const std::string& preferred, bool bold);
    /// Rasterisation scale bucket for an output/picture pixel ratio: the smallest bucket >= it.
    static float scaleBucket(float pixelScale);

  private:
    struct Picture {
        SDL_Texture* tex = nullptr;
        SDL_Surface* pixels = nullptr;  // kept only for pictures used as erase-mask covers
        int w = 0, h = 0;
        uint64_t lastFrame = 0;
        bool opaque = false;            // every pixel fully opaque: drawn without blending
        mutable bool blending = true;   // the texture's blend mode now
    };
    // A picture wider than a texture should be is kept as strips (tiles) side by side; a frame
    // uploads only the strips it shows.
    struct Strips {
        int fullW = 0;  // pixels of the whole picture at its scale
        int count = 0;  // 0: kept whole
    };
    struct TextKey {
        std::string text;
        int size;
        int outline;
        bool bold;
        int wrap;
        int align;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        size_t operator()(const TextKey& k) const;
    };
    struct TextEntry {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int w = 0, h = 0;    // fill texture size, pixels at the bucket size
        int ow = 0, oh = 0;  // outline texture size
        std::list<TextKey>::iterator lru;
    };
    struct MaskEntry {
        Obj owner;
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        int spriteId = -1;
        float bucket = 0;
        uint32_t version = 0;
        std::vector<uint8_t> cells;  // the cells the texture shows
        int gw = 0, gh = 0;
        uint64_t lastFrame = 0;
    };

    void flushBatch();
    // On a software renderer: draws the batch with cpu::drawPolygon (filtered as a GPU would)
    // straight into the surface; false when it cannot (then SDL draws it).
    bool drawBatchOnCpu();
    // The surface a software renderer draws into when it is 32-bit RGB, as cpu::drawPolygon
    // draws (a window's, or the one setSurface gave); null otherwise.
    SDL_Surface* cpuOutput() const;
    // Whether a texture can hold s itself: drawn by cpu::drawPolygon, in its pixel format.
    bool holdsPixelsOf(const SDL_Surface* s) const;
    // A new texture holding s's pixels. On a software renderer it holds s itself (a reference,
    // no copy: cpuPixels_), for cpu::drawPolygon; SDL only keeps its blend and scale mode.
    SDL_Texture* newTexture(SDL_Surface* s);
    void destroyTexture(SDL_Texture* t);
    void textureSize(SDL_Texture* t, int& w, int& h) const;
    void clearDirty(SDL_Color c);
    // Fills wait until something else is drawn: an opaque picture that covers the whole area
    // being drawn hides them, and then they cost nothing (the clear and the camera's
    // background under a full-screen background picture).
    void fill(const SDL_FRect& rect, SDL_Color c, SDL_BlendMode mode);
    // Starts drawing into area (the whole output or a changed rect): its clear waits as a fill.
    void startArea(const SDL_Rect& area, SDL_Color clear);
    void dropHidden();
    // Gives a new picture texture its blend and scale mode and notes whether it is opaque.
    void startTexture(Picture& p, const SDL_Surface* surf);
    // Draws a quad of p: fills waiting go first; an opaque picture draws without blending.
    void drawPicture(const Picture& p, const Vec2 corner[4], const Vec2 uv[4], Color c);
    void drawPendingFills();
    bool coversDrawArea(const Vec2 corner[4]) const;
    // Whether a quad lies wholly outside the changed rect being redrawn.
    bool outsideClip(const Vec2 corner[4]) const;
    void pushQuad(SDL_Texture* tex, const Vec2 corner[4], const Vec2 uv[4], Color c);
    // The texture to draw sprite s with at this pixel scale (the placeholder when it is missing).
    const Picture* picture(Sprite s, float pixelScale, bool keepPixels, int strip = -1);
    Strips strips(int32_t spriteId, float bucket) const;
    void drawStrips(const QuadDraw& q, const Strips& st);
    const Picture* placeholder(float bucket, bool keepPixels);
    // A texture holding surf's pixels: a spare one of the same size is refilled (no new GPU
    // memory to allocate and clear), else a new one.
    SDL_Texture* textureFor(SDL_Surface* surf);
    void dropSpares();
    SDL_Surface* rasterise(const std::string& path, float bucket, int naturalW, int naturalH);
    PictureJob jobFor(int32_t spriteId, float bucket, int strip = -1) const;
    static uint64_t pictureKey(int32_t spriteId, float bucket, bool svg, int strip = -1);
    // A picture of the same sprite at another scale that is on the GPU already.
    const Picture* otherBucket(int32_t spriteId, float bucket);
    void warnOnce(const std::string& name, const std::string& why);
    TTF_Font* font(int size, bool bold, int outline);
    const TextEntry* textEntry(const TextKey& key);
    void releaseText(TextEntry& e);
    void updateMask(MaskEntry& me, const EraseMask& mask, const Picture& cover);
    void checkCatalogue();

    SDL_Renderer* r_;
    SdlRendererOptions options_;
    bool software_ = false;  // SDL's software renderer: textured quads are drawn by cpu::drawPolygon
    std::unordered_map<SDL_Texture*, SDL_Surface*> cpuPixels_;  // software: the pixels of a texture
    SDL_Surface* surface_ = nullptr;
    std::string fontPath_, regularFontPath_;
    int maxTexture_ = 8192;
    Uint32 pictureFormat_ = SDL_PIXELFORMAT_ARGB8888;
    int hintW_ = 1, hintH_ = 1;
    uint64_t frame_ = 0;
    std::string catalogueRoot_;

    std::unordered_map<uint64_t, Picture> pictures_;
    std::unordered_set<std::string> warned_;
    int placeholderId_ = -2;  // -2: not looked up yet, -1: no "placeholder" art

    std::unordered_map<uint64_t, TTF_Font*> fonts_;
    std::unordered_map<TextKey, TextEntry, TextKeyHash> texts_;
    std::list<TextKey> textLru_;  // front = most recently used
    TextKey lookupKey_{};

    std::unordered_map<const EraseMask*, MaskEntry> masks_;

    std::unique_ptr<PicturePreparer> prep_;

    // The kept frame (keepFrame): drawn into, then copied to the screen.
    SDL_Texture* canvas_ = nullptr;
    int canvasW_ = 0, canvasH_ = 0;
    bool canvasValid_ = false;  // holds a whole frame
    bool dirtySet_ = false;
    SDL_Rect dirty_{};
    bool drawingToCanvas_ = false;
    bool canvasPending_ = false;  // drawn, not yet copied to the screen
    std::function<void(const SDL_Rect&, int)> subPresent_;
    std::vector<SDL_Rect> shownRects_;  // redrawn since the last present (subPresent_)
    bool showWhole_ = false;
    bool clipping_ = false;
    SDL_Rect clip_{};
    SDL_FRect drawArea_{};  // what this pass draws into: the clip rect or the whole output
    struct PendingFill {
        SDL_FRect rect;
        SDL_Color color;
        SDL_BlendMode mode;
    };
    std::vector<PendingFill> pendingFills_;
    std::unordered_set<uint64_t> needed_;  // pictures the scene being prepared holds
    std::deque<uint64_t> ahead_;           // strips prepared for the scene, to upload ahead
    // Large picture textures the last scene change let go, kept until the new scene was shown
    // so that its pictures of the same size reuse them.
    struct Spare {
        SDL_Texture* tex;
        int w, h;
    };
    std::vector<Spare> spares_;
    int reused_ = 0;

    std::vector<SDL_Vertex> batchVerts_;
    std::vector<int> batchIndices_;
    SDL_Texture* batchTex_ = nullptr;
};

}  // namespace engine
