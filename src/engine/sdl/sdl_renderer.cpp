#include "engine/sdl/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "engine/components/erase_mask.h"
#include "engine/components/ui.h"
#include "engine/log.h"
#include "engine/sdl/cpu_raster.h"

namespace engine {
namespace {

// 0.9: the default window is nine tenths of a 1080-line display, where art made for 1080 lines
// is drawn at 0.9; rasterised at 1.0 it would take a quarter more memory than it shows.
constexpr std::array<float, 9> kScaleBuckets{0.25f, 0.5f, 0.75f, 0.9f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f};

// A bucket's number in picture keys (1 up; 0 is "not an SVG": one texture for every scale).
uint64_t bucketNumber(float bucket) {
    for (size_t i = 0; i < kScaleBuckets.size(); ++i)
        if (kScaleBuckets[i] == bucket) return i + 1;
    return kScaleBuckets.size();
}
constexpr uint64_t kCheckerKey = ~0ull;
constexpr size_t kMaxBatchQuads = 2048;
constexpr uint64_t kMaskIdleFrames = 300;  // a mask not drawn this long frees its texture
// Pictures wider than this are cut into strips of kStripWidth pixels (the market's street is
// 5,120 px wide at full scale, a third of it on screen at a time).
constexpr int kStripsFrom = 2048;
constexpr int kStripWidth = 1024;
constexpr int kSpareFromPixels = 512 * 512;  // smaller textures are cheap to make anew
constexpr size_t kMaxSpares = 4;

// Whether no pixel of an ARGB8888 or ABGR8888 picture (alpha in the top byte) lets anything
// through (backgrounds); most pictures have a transparent corner, so the scan usually ends at once.
bool fullyOpaque(const SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 && s->format->format != SDL_PIXELFORMAT_ABGR8888) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        Uint32 all = 0xFF000000u;
        for (int x = 0; x < s->w; ++x) all &= row[x];
        if ((all & 0xFF000000u) != 0xFF000000u) return false;
    }
    return true;
}

Uint8 toByte(float v) {
    return static_cast<Uint8>(clamp01(v) * 255.0f + 0.5f);
}
SDL_Color toSdl(Color c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

bool fileExists(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

bool endsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Text sizes snap to a few steps so a size tween reuses glyph caches; the quad scales the rest.
int textSizeBucket(float px) {
    const int p = static_cast<int>(std::ceil(std::clamp(px, 4.0f, 512.0f)));
    if (p <= 24) return p;
    if (p <= 64) return (p + 1) / 2 * 2;
    if (p <= 128) return (p + 3) / 4 * 4;
    return (p + 15) / 16 * 16;
}


}  // namespace

size_t SdlRenderer::TextKeyHash::operator()(const TextKey& k) const {
    size_t h = std::hash<std::string>()(k.text);
    for (int v : {k.size, k.outline, k.bold ? 1 : 0, k.wrap, k.align})
        h = h * 1000003u ^ static_cast<size_t>(v);
    return h;
}

float SdlRenderer::scaleBucket(float pixelScale) {
    for (float b : kScaleBuckets)
        if (pixelScale <= b * 1.001f) return b;
    return kScaleBuckets.back();
}

std::string SdlRenderer::findFont(const std::string& preferred, bool bold) {
    if (!preferred.empty()) {
        if (fileExists(preferred)) return preferred;
        log::warn("font {} not found; using an installed font", preferred);
    }
    if (const char* env = std::getenv("MEADOW_FONT"); env && *env) {
        if (fileExists(env)) return env;
        log::warn("MEADOW_FONT={} not found; using an installed font", env);
    }
    const char* bolds[] = {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    const char* regulars[] = {"/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    for (const char* p : bold ? bolds : regulars)
        if (fileExists(p)) return p;
    // A regular face may be missing while a bold one is there: any face beats no text.
    if (!bold) return findFont({}, true);
    return {};
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, SdlRendererOptions options) : r_(r), options_(std::move(options)) {
    if (TTF_Init() < 0) log::warn("cannot start the font library: {}", TTF_GetError());
    IMG_Init(IMG_INIT_PNG);
    fontPath_ = findFont(options_.fontPath, true);
    const bool explicitFont = !options_.fontPath.empty() || std::getenv("MEADOW_FONT");
    regularFontPath_ = explicitFont ? fontPath_ : findFont({}, false);
    if (fontPath_.empty())
        log::warn("no font found (install fonts-quicksand or set MEADOW_FONT): texts are not drawn");
    batchVerts_.reserve(kMaxBatchQuads * 4);
    batchIndices_.reserve(kMaxBatchQuads * 6);
    if (options_.prepareThreads > 0) {
        // A window: GL takes pictures in RGBA byte order without converting them (checked when
        // the renderer is attached).
        if (!options_.software) pictureFormat_ = SDL_PIXELFORMAT_ABGR8888;
        prep_ = std::make_unique<PicturePreparer>(options_.prepareThreads, options_.pictureCacheDir);
    }
    if (r_) {
        SDL_Renderer* given = r_;
        r_ = nullptr;
        attach(given);
    }
}

void SdlRenderer::attach(SDL_Renderer* r) {
    if (r_ || !r) return;
    r_ = r;
    const int assumed = maxTexture_;
    const Uint32 assumedFormat = pictureFormat_;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r_, &info) == 0) {
        if (info.max_texture_width > 0)
            maxTexture_ = std::min({maxTexture_, info.max_texture_width, info.max_texture_height});
        const Uint32* formats = info.texture_formats;
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        if (software_ ||
            std::find(formats, formats + info.num_texture_formats, pictureFormat_) == formats + info.num_texture_formats)
            pictureFormat_ = SDL_PIXELFORMAT_ARGB8888;
    }
    if ((maxTexture_ != assumed || pictureFormat_ != assumedFormat) && prep_) {
        // What was prepared for a larger texture limit or another pixel format than this
        // renderer has is made again.
        prep_ = std::make_unique<PicturePreparer>(options_.prepareThreads, options_.pictureCacheDir);
    }
    // A software renderer's surface keeps the frame by itself: no frame texture (whose pixels
    // cpu::drawPolygon could not reach), and showing it is the window's business.
    if (software_ && options_.keepFrame && !subPresent_) subPresent_ = [](const SDL_Rect&, int) {};
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    prep_.reset();
    clearCaches();
    TTF_Quit();
}

void SdlRenderer::clearCaches() {
    batchVerts_.clear();
    batchIndices_.clear();
    batchTex_ = nullptr;
    for (auto& [k, p] : pictures_) {
        destroyTexture(p.tex);
        if (p.pixels) SDL_FreeSurface(p.pixels);
    }
    pictures_.clear();
    dropSpares();
    placeholderId_ = -2;
    for (auto& [k, e] : texts_) releaseText(e);
    texts_.clear();
    textLru_.clear();
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    for (auto& [k, m] : masks_)
        if (m.tex) SDL_DestroyTexture(m.tex);
    masks_.clear();
    if (prep_) {
        prep_->cancelQueued();
        prep_->releaseReady();
    }
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvas_ = nullptr;
    canvasValid_ = false;
}

void SdlRenderer::checkCatalogue() {
    // Sprite ids belong to one catalogue; a new asset root makes every cached picture stale.
    if (Assets::root() == catalogueRoot_) return;
    clearCaches();
    catalogueRoot_ = Assets::root();
}

int SdlRenderer::width() const {
    if (!r_) return hintW_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    return w;
}

int SdlRenderer::height() const {
    if (!r_) return hintH_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    return h;
}

void SdlRenderer::begin(Color clear) {
    ++frame_;
    checkCatalogue();
    if (prep_) prep_->releaseStale(0.5);
    for (auto it = masks_.begin(); it != masks_.end();) {
        if (frame_ - it->second.lastFrame > kMaskIdleFrames) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = masks_.erase(it);
        } else {
            ++it;
        }
    }
    const SDL_Color c = toSdl(clear);
    drawingToCanvas_ = false;
    clipping_ = false;
    const int w = width(), h = height();
    if (options_.keepFrame && subPresent_) {
        // The back buffer is the kept frame: it is never swapped, so it holds the last one.
        if (canvasW_ != w || canvasH_ != h) canvasValid_ = false;
        canvasW_ = w, canvasH_ = h;
        if (canvasValid_ && dirtySet_) {
            clearDirty(c);
            shownRects_.push_back(dirty_);
            return;
        }
        SDL_RenderSetClipRect(r_, nullptr);
        showWhole_ = true;
    } else if (options_.keepFrame) {
        if (!canvas_ || canvasW_ != w || canvasH_ != h) {
            if (canvas_) SDL_DestroyTexture(canvas_);
            canvas_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            canvasW_ = w, canvasH_ = h;
            canvasValid_ = false;
            if (!canvas_) log::info("no frame texture ({}); every frame is drawn whole", SDL_GetError());
            if (canvas_) {
                SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);  // copied 1:1
            }
        }
        if (canvas_ && SDL_SetRenderTarget(r_, canvas_) == 0) {
            drawingToCanvas_ = true;
            if (canvasValid_ && dirtySet_) {
                clearDirty(c);
                return;
            }
            SDL_RenderSetClipRect(r_, nullptr);
        }
    }
    dirtySet_ = false;
    startArea({0, 0, w, h}, c);
}

void SdlRenderer::clearDirty(SDL_Color c) {
    // Only the changed part: clear it and let the clip rect cut everything else; what lies
    // wholly outside it is not even handed to the GPU (outsideClip).
    SDL_RenderSetClipRect(r_, &dirty_);
    clip_ = dirty_;
    clipping_ = true;
    dirtySet_ = false;
    startArea(dirty_, c);
}

void SdlRenderer::fill(const SDL_FRect& rect, SDL_Color c, SDL_BlendMode mode) {
    if (c.a == 255 && rect.x <= drawArea_.x && rect.y <= drawArea_.y && rect.x + rect.w >= drawArea_.x + drawArea_.w &&
        rect.y + rect.h >= drawArea_.y + drawArea_.h) {
        dropHidden();
        mode = SDL_BLENDMODE_NONE;
    }
    pendingFills_.push_back({rect, c, mode});
}

void SdlRenderer::dropHidden() {
    // Something opaque covers the whole area: what came before it and was not drawn yet is hidden.
    pendingFills_.clear();
    batchVerts_.clear();
    batchIndices_.clear();
}

void SdlRenderer::startArea(const SDL_Rect& area, SDL_Color clear) {
    pendingFills_.clear();
    drawArea_ = {static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w),
                 static_cast<float>(area.h)};
    fill(drawArea_, {clear.r, clear.g, clear.b, 255}, SDL_BLENDMODE_NONE);
}

void SdlRenderer::drawPendingFills() {
    if (pendingFills_.empty()) return;
    flushBatch();
    for (const PendingFill& f : pendingFills_) {
        SDL_SetRenderDrawBlendMode(r_, f.mode);
        SDL_SetRenderDrawColor(r_, f.color.r, f.color.g, f.color.b, f.color.a);
        SDL_RenderFillRectF(r_, &f.rect);
    }
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    pendingFills_.clear();
}

bool SdlRenderer::coversDrawArea(const Vec2 corner[4]) const {
    // Axis-aligned (corners 0 and 1 share a row, 1 and 2 a column) and over the whole area.
    constexpr float kEps = 0.01f;
    if (std::abs(corner[0].y - corner[1].y) > kEps || std::abs(corner[1].x - corner[2].x) > kEps ||
        std::abs(corner[2].y - corner[3].y) > kEps || std::abs(corner[3].x - corner[0].x) > kEps)
        return false;
    const float x0 = std::min(corner[0].x, corner[2].x), x1 = std::max(corner[0].x, corner[2].x);
    const float y0 = std::min(corner[0].y, corner[2].y), y1 = std::max(corner[0].y, corner[2].y);
    return x0 <= drawArea_.x && y0 <= drawArea_.y && x1 >= drawArea_.x + drawArea_.w && y1 >= drawArea_.y + drawArea_.h;
}

bool SdlRenderer::outsideClip(const Vec2 corner[4]) const {
    if (!clipping_) return false;
    float x0 = corner[0].x, y0 = corner[0].y, x1 = x0, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, corner[i].x), y0 = std::min(y0, corner[i].y);
        x1 = std::max(x1, corner[i].x), y1 = std::max(y1, corner[i].y);
    }
    return x1 <= static_cast<float>(clip_.x) || y1 <= static_cast<float>(clip_.y) ||
           x0 >= static_cast<float>(clip_.x + clip_.w) || y0 >= static_cast<float>(clip_.y + clip_.h);
}

void SdlRenderer::setDirtyRect(float x, float y, float w, float h) {
    const int x0 = std::max(0, static_cast<int>(std::floor(x))), y0 = std::max(0, static_cast<int>(std::floor(y)));
    const int x1 = std::min(width(), static_cast<int>(std::ceil(x + w))), y1 = std::min(height(), static_cast<int>(std::ceil(y + h)));
    dirty_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    dirtySet_ = dirty_.w > 0 && dirty_.h > 0;
}

void SdlRenderer::end() {
    drawPendingFills();
    flushBatch();
    clipping_ = false;
    if (options_.keepFrame && subPresent_) {
        SDL_RenderSetClipRect(r_, nullptr);
        canvasValid_ = true;
    }
    if (drawingToCanvas_) {
        // Shown by present() (or a screenshot): a frame drawn in several parts is copied once.
        SDL_RenderSetClipRect(r_, nullptr);
        SDL_SetRenderTarget(r_, nullptr);
        canvasValid_ = true;
        canvasPending_ = true;
        drawingToCanvas_ = false;
    }
    SDL_RenderFlush(r_);
}

void SdlRenderer::showCanvas(bool evenIfShown) {
    if ((!canvasPending_ && !evenIfShown) || !canvas_ || !canvasValid_) return;
    SDL_RenderCopy(r_, canvas_, nullptr, nullptr);
    canvasPending_ = false;
}

void SdlRenderer::present() {
    if (options_.keepFrame && subPresent_) {
        SDL_RenderFlush(r_);
        const int h = height();
        if (showWhole_)
            subPresent_({0, 0, width(), h}, h);
        else
            for (const SDL_Rect& rect : shownRects_) subPresent_(rect, h);
        shownRects_.clear();
        showWhole_ = false;
        return;
    }
    showCanvas();
    SDL_RenderPresent(r_);
}

void SdlRenderer::setSubPresent(std::function<void(const SDL_Rect&, int)> copy) {
    subPresent_ = std::move(copy);
    canvasValid_ = false;
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvas_ = nullptr;
}

void SdlRenderer::flushBatch() {
    // A texture whose pixels SDL does not have is drawn by cpu::drawPolygon or not at all.
    if (!batchVerts_.empty() && !drawBatchOnCpu() && !cpuPixels_.count(batchTex_))
        SDL_RenderGeometry(r_, batchTex_, batchVerts_.data(), static_cast<int>(batchVerts_.size()),
                           batchIndices_.data(), static_cast<int>(batchIndices_.size()));
    batchVerts_.clear();
    batchIndices_.clear();
}

SDL_Surface* SdlRenderer::cpuOutput() const {
    if (!software_) return nullptr;
    SDL_Window* window = SDL_RenderGetWindow(r_);
    SDL_Surface* out = window ? SDL_GetWindowSurface(window) : surface_;
    if (!out || SDL_MUSTLOCK(out) ||
        (out->format->format != SDL_PIXELFORMAT_ARGB8888 && out->format->format != SDL_PIXELFORMAT_RGB888))
        return nullptr;
    return out;
}

bool SdlRenderer::drawBatchOnCpu() {
    if (!software_ || !batchTex_ || SDL_GetRenderTarget(r_)) return false;
    SDL_Surface* out = cpuOutput();
    if (!out) return false;
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    if (SDL_GetTextureBlendMode(batchTex_, &mode) != 0 || (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_NONE))
        return false;
    // The texture's pixels: a picture's own surface, or a streaming texture's (erase masks).
    const auto own = cpuPixels_.find(batchTex_);
    void* pixels = nullptr;
    int pitch = 0, w = 0, h = 0;
    if (own != cpuPixels_.end()) {
        pixels = own->second->pixels, pitch = own->second->pitch, w = own->second->w, h = own->second->h;
    } else {
        Uint32 format = 0;
        int access = 0;
        if (SDL_QueryTexture(batchTex_, &format, &access, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
            access != SDL_TEXTUREACCESS_STREAMING)
            return false;
    }
    SDL_RenderFlush(r_);  // what SDL holds queued goes below
    if (own == cpuPixels_.end() && SDL_LockTexture(batchTex_, nullptr, &pixels, &pitch) != 0) return false;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(batchTex_, &scale);
    const cpu::Texture tex{static_cast<const Uint32*>(pixels), pitch / 4, w, h, scale == SDL_ScaleModeNearest};
    cpu::Target target{static_cast<Uint32*>(out->pixels), out->pitch / 4, {0, 0, out->w, out->h}};
    if (SDL_RenderIsClipEnabled(r_)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(r_, &clip);
        if (!SDL_IntersectRect(&target.clip, &clip, &target.clip)) target.clip = {0, 0, 0, 0};
    }
    const bool blend = mode == SDL_BLENDMODE_BLEND;
    for (size_t i = 0; i + 4 <= batchVerts_.size(); i += 4) {
        const SDL_Vertex* q = &batchVerts_[i];
        // A quad of a moved, turned or scaled rect is a parallelogram: one polygon. Anything
        // else is cut along the diagonal as the GPU cuts it (pushQuad: 0 1 2, 0 2 3).
        auto off = [&](auto member) {
            return std::abs(member(q[0]) + member(q[2]) - member(q[1]) - member(q[3]));
        };
        const bool parallelogram = off([](const SDL_Vertex& v) { return v.position.x; }) < 0.01f &&
                                   off([](const SDL_Vertex& v) { return v.position.y; }) < 0.01f &&
                                   off([](const SDL_Vertex& v) { return v.tex_coord.x; }) < 1e-5f &&
                                   off([](const SDL_Vertex& v) { return v.tex_coord.y; }) < 1e-5f;
        if (parallelogram) {
            cpu::drawPolygon(target, tex, q, 4, blend);
        } else {
            const SDL_Vertex second[3] = {q[0], q[2], q[3]};
            cpu::drawPolygon(target, tex, q, 3, blend);
            cpu::drawPolygon(target, tex, second, 3, blend);
        }
    }
    if (own == cpuPixels_.end()) SDL_UnlockTexture(batchTex_);
    return true;
}

void SdlRenderer::pushQuad(SDL_Texture* tex, const Vec2 corner[4], const Vec2 uv[4], Color c) {
    // Consecutive quads of one texture (particles, tiles) go to the GPU as one call.
    if (tex != batchTex_ || batchVerts_.size() >= kMaxBatchQuads * 4) {
        flushBatch();
        batchTex_ = tex;
    }
    const SDL_Color col = toSdl(c);
    const int base = static_cast<int>(batchVerts_.size());
    for (int i = 0; i < 4; ++i) batchVerts_.push_back({{corner[i].x, corner[i].y}, col, {uv[i].x, uv[i].y}});
    for (int i : {0, 1, 2, 0, 2, 3}) batchIndices_.push_back(base + i);
}

void SdlRenderer::warnOnce(const std::string& name, const std::string& why) {
    if (warned_.insert(name).second) log::warn("picture '{}' {}: showing the placeholder", name, why);
}

SDL_Surface* SdlRenderer::rasterise(const std::string& path, float bucket, int naturalW, int naturalH) {
    PictureJob job{0, path, bucket, naturalW, naturalH, maxTexture_};
    job.format = pictureFormat_;
    return rasterisePicture(job);
}

uint64_t SdlRenderer::pictureKey(int32_t spriteId, float bucket, bool svg, int strip) {
    // PNGs are used as they are: one texture for every scale. Strips count from 1 in bits 8..15.
    return (static_cast<uint64_t>(spriteId) << 16) | (svg ? bucketNumber(bucket) : 0) |
           (strip >= 0 ? static_cast<uint64_t>(strip + 1) << 8 : 0);
}

PictureJob SdlRenderer::jobFor(int32_t spriteId, float bucket, int strip) const {
    const SpriteAsset& a = Assets::sprite(spriteId);
    PictureJob job{pictureKey(spriteId, bucket, endsWith(a.path, ".svg"), strip), a.path, bucket,
                   static_cast<int>(a.sizePx.x), static_cast<int>(a.sizePx.y), maxTexture_};
    job.format = pictureFormat_;
    if (strip >= 0) {
        const Strips st = strips(spriteId, bucket);
        job.tileX = strip * kStripWidth;
        job.tileW = std::min(kStripWidth, st.fullW - job.tileX);
    }
    return job;
}

SdlRenderer::Strips SdlRenderer::strips(int32_t spriteId, float bucket) const {
    // Only where pictures are prepared ahead (windows); the headless renderer draws them whole.
    if (!prep_) return {};
    const SpriteAsset& a = Assets::sprite(spriteId);
    // Rasterised no wider than its natural width at this scale: most pictures end here.
    if (a.missing || std::ceil(a.sizePx.x * bucket) <= static_cast<float>(kStripsFrom) || !endsWith(a.path, ".svg"))
        return {};
    PictureJob whole{0, a.path, bucket, static_cast<int>(a.sizePx.x), static_cast<int>(a.sizePx.y), maxTexture_};
    int w = 0, h = 0;
    float scale = 1;
    rasterSize(whole, w, h, scale);
    if (w <= kStripsFrom) return {};
    return {w, (w + kStripWidth - 1) / kStripWidth};
}

const SdlRenderer::Picture* SdlRenderer::otherBucket(int32_t spriteId, float bucket) {
    const Picture* best = nullptr;
    float bestGap = 1e9f;
    for (float b : kScaleBuckets) {
        auto it = pictures_.find(pictureKey(spriteId, b, true));
        if (it == pictures_.end() || !it->second.tex) continue;
        // Prefer a sharper picture over a blurrier one.
        const float gap = b >= bucket ? b - bucket : (bucket - b) * 4;
        if (gap < bestGap) bestGap = gap, best = &it->second;
    }
    return best;
}

void SdlRenderer::beginPreparing() {
    dropSpares();  // not taken since the last scene change
    needed_.clear();
    ahead_.clear();
}

SDL_Texture* SdlRenderer::textureFor(SDL_Surface* surf) {
    for (size_t i = 0; i < spares_.size(); ++i) {
        if (spares_[i].w != surf->w || spares_[i].h != surf->h) continue;
        SDL_Texture* t = spares_[i].tex;
        if (auto it = cpuPixels_.find(t); it != cpuPixels_.end()) {
            // Software: the spare's handle takes the new pixels.
            if (!holdsPixelsOf(surf)) continue;
            SDL_FreeSurface(it->second);
            ++surf->refcount;
            it->second = surf;
        } else {
            Uint32 format = 0;
            int access = 0;
            if (SDL_QueryTexture(t, &format, &access, nullptr, nullptr) != 0 || format != surf->format->format ||
                access == SDL_TEXTUREACCESS_TARGET || SDL_UpdateTexture(t, nullptr, surf->pixels, surf->pitch) != 0)
                continue;
        }
        spares_.erase(spares_.begin() + static_cast<long>(i));
        ++reused_;
        return t;
    }
    return newTexture(surf);
}

bool SdlRenderer::holdsPixelsOf(const SDL_Surface* s) const {
    return cpuOutput() && s->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(s);
}

SDL_Texture* SdlRenderer::newTexture(SDL_Surface* s) {
    if (!holdsPixelsOf(s)) return SDL_CreateTextureFromSurface(r_, s);
    // The surface is the texture's pixels: a software texture of its own would be allocated,
    // cleared and filled with a copy (several ms for a background, at every scene change).
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!t) return SDL_CreateTextureFromSurface(r_, s);
    ++s->refcount;
    cpuPixels_[t] = s;
    return t;
}

void SdlRenderer::destroyTexture(SDL_Texture* t) {
    if (!t) return;
    if (auto it = cpuPixels_.find(t); it != cpuPixels_.end()) {
        SDL_FreeSurface(it->second);
        cpuPixels_.erase(it);
    }
    SDL_DestroyTexture(t);
}

void SdlRenderer::textureSize(SDL_Texture* t, int& w, int& h) const {
    if (auto it = cpuPixels_.find(t); it != cpuPixels_.end()) {
        w = it->second->w, h = it->second->h;
        return;
    }
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
}

void SdlRenderer::dropSpares() {
    for (const Spare& s : spares_) destroyTexture(s.tex);
    spares_.clear();
}

void SdlRenderer::uploadAhead(double budgetMs) {
    // The new scene was shown: textures it did not reuse go.
    if (ahead_.empty()) dropSpares();
    if (!prep_ || !r_ || ahead_.empty()) return;
    const auto start = std::chrono::steady_clock::now();
    while (!ahead_.empty()) {
        const uint64_t key = ahead_.front();
        if (pictures_.count(key) || !needed_.count(key)) {
            ahead_.pop_front();  // drawn meanwhile, or no longer wanted
            continue;
        }
        if (prep_->pending(key)) return;  // not made yet: a later frame
        ahead_.pop_front();
        SDL_Surface* surf = prep_->take(key, false);
        if (!surf) continue;  // failed or released: made when it is drawn
        Picture& p = pictures_[key];
        p.tex = textureFor(surf);
        if (p.tex) {
            startTexture(p, surf);
            p.w = surf->w;
            p.h = surf->h;
            p.lastFrame = frame_;
        } else {
            pictures_.erase(key);  // tried again when drawn, with the warning then
        }
        SDL_FreeSurface(surf);
        if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >= budgetMs)
            return;
    }
}

void SdlRenderer::preparePicture(Sprite s, float pixelScale, bool visible) {
    if (!s) return;
    checkCatalogue();
    const SpriteAsset& a = Assets::sprite(s.id);
    if (a.missing) return;
    const float bucket = scaleBucket(pixelScale);
    const Strips st = strips(s.id, bucket);
    for (int strip = st.count > 0 ? 0 : -1; strip < st.count || strip < 0; ++strip) {
        const PictureJob job = jobFor(s.id, bucket, strip);
        needed_.insert(job.key);
        if (prep_ && !pictures_.count(job.key)) {
            // What shows at once is made now, in parallel; the rest only goes to the cache
            // folder, so a scene's later steps cost no memory until they appear.
            if (visible) prep_->request(job, true);
            else prep_->warm(job);
            if (visible && strip >= 0) ahead_.push_back(job.key);
        }
        if (strip < 0) break;
    }
}

void SdlRenderer::endPreparing() {
    if (prep_) {
        // What was asked for in the background and the new scene does not hold is stale now;
        // what it holds and was prepared before it came in (at start-up, say) is used.
        prep_->cancelQueued(&needed_);
        prep_->releaseReady(&needed_);
    }
    // Pictures the new scene does not hold go, so a tour of every scene does not keep them all.
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->first == kCheckerKey || needed_.count(it->first) || it->second.lastFrame + 2 >= frame_) {
            ++it;
            continue;
        }
        Picture& p = it->second;
        // A window (it calls uploadAhead after each frame) reuses large textures.
        if (prep_ && p.tex && !p.pixels && p.w * p.h >= kSpareFromPixels && spares_.size() < kMaxSpares)
            spares_.push_back({p.tex, p.w, p.h});
        else
            destroyTexture(p.tex);
        if (p.pixels) SDL_FreeSurface(p.pixels);
        it = pictures_.erase(it);
    }
    if (placeholderId_ >= 0) placeholderId_ = -2;  // its entry may have gone
    // So do the erase masks of objects that went with the last scene (a still screen draws no
    // frames, so waiting for them to be idle could keep them through several scenes).
    for (auto it = masks_.begin(); it != masks_.end();) {
        if (it->second.owner) {
            ++it;
            continue;
        }
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        it = masks_.erase(it);
    }
}

void SdlRenderer::warmCatalogue() {
    if (!prep_) return;
    checkCatalogue();
    const float bucket = scaleBucket(static_cast<float>(height()) / 1080.0f);
    for (size_t i = 0; i < Assets::spriteCount(); ++i) {
        const SpriteAsset& a = Assets::sprite(static_cast<int32_t>(i));
        if (a.missing || !endsWith(a.path, ".svg")) continue;
        const int32_t id = static_cast<int32_t>(i);
        const Strips st = strips(id, bucket);
        if (st.count == 0) prep_->warm(jobFor(id, bucket));
        for (int strip = 0; strip < st.count; ++strip) prep_->warm(jobFor(id, bucket, strip));
    }
}

const SdlRenderer::Picture* SdlRenderer::placeholder(float bucket, bool keepPixels) {
    if (placeholderId_ == -2) {
        placeholderId_ = -1;
        for (size_t i = 0; i < Assets::spriteCount(); ++i) {
            const SpriteAsset& a = Assets::sprite(static_cast<int32_t>(i));
            if (a.name == "placeholder" && !a.missing) placeholderId_ = static_cast<int>(i);
        }
    }
    if (placeholderId_ >= 0) {
        const SpriteAsset& a = Assets::sprite(placeholderId_);
        const uint64_t key =
            (static_cast<uint64_t>(placeholderId_) << 16) | bucketNumber(bucket);
        auto it = pictures_.find(key);
        if (it == pictures_.end() || (keepPixels && !it->second.pixels)) {
            if (SDL_Surface* s =
                    rasterise(a.path, bucket, static_cast<int>(a.sizePx.x), static_cast<int>(a.sizePx.y))) {
                Picture& p = pictures_[key];
                if (!p.tex) {
                    p.tex = newTexture(s);
                    SDL_SetTextureBlendMode(p.tex, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(p.tex, SDL_ScaleModeLinear);
                }
                if (p.pixels) SDL_FreeSurface(p.pixels);
                p.w = s->w;
                p.h = s->h;
                p.pixels = keepPixels ? s : (SDL_FreeSurface(s), nullptr);
                return &p;
            }
            log::warn("the placeholder picture cannot be read ({}); using a checker", IMG_GetError());
            placeholderId_ = -1;
        } else {
            return &it->second;
        }
    }
    Picture& p = pictures_[kCheckerKey];
    if (!p.tex) {
        // Magenta and white squares: impossible to mistake for real art.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool magenta = ((x / 16) + (y / 16)) % 2 == 0;
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                    magenta ? 0xFFFF00FFu : 0xFFFFFFFFu;
            }
        p.tex = newTexture(s);
        SDL_SetTextureBlendMode(p.tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(p.tex, SDL_ScaleModeNearest);
        p.w = p.h = 64;
        p.pixels = s;
    }
    return &p;
}

const SdlRenderer::Picture* SdlRenderer::picture(Sprite s, float pixelScale, bool keepPixels, int strip) {
    if (!s) return nullptr;
    const float bucket = scaleBucket(pixelScale);
    const SpriteAsset& a = Assets::sprite(s.id);
    if (a.missing) {
        // The catalogue logged the unknown name when it was looked up.
        if (!a.warned) warnOnce(a.name, "is missing");
        return placeholder(bucket, keepPixels);
    }
    const bool svg = endsWith(a.path, ".svg");
    const uint64_t key = pictureKey(s.id, bucket, svg, strip);
    auto it = pictures_.find(key);
    if (it != pictures_.end() && (!keepPixels || it->second.pixels || !it->second.tex)) {
        if (!it->second.tex) return placeholder(bucket, keepPixels);  // failed before
        it->second.lastFrame = frame_;
        return &it->second;
    }
    SDL_Surface* surf = nullptr;
    if (prep_ && (it == pictures_.end() || !it->second.tex)) {
        surf = prep_->take(key, false);
        if (!surf && svg && !keepPixels && strip < 0) {
            // The same picture at another scale (a pop-in growing, a zoom) stands in for a few
            // frames while the sharp one is made in the background.
            if (const Picture* other = otherBucket(s.id, bucket)) {
                prep_->request(jobFor(s.id, bucket), false);
                return other;
            }
        }
        if (!surf) {
            prep_->request(jobFor(s.id, bucket, strip), true);
            surf = prep_->take(key, true);
        }
    }
    if (!surf) surf = rasterisePicture(jobFor(s.id, bucket, strip));
    if (!surf) {
        warnOnce(a.name, std::string("cannot be loaded (") + IMG_GetError() + ")");
        pictures_[key];  // remembered as failed
        return placeholder(bucket, keepPixels);
    }
    Picture& p = pictures_[key];
    p.lastFrame = frame_;
    if (!p.tex) {
        p.tex = textureFor(surf);
        if (!p.tex) {
            warnOnce(a.name, std::string("cannot become a texture (") + SDL_GetError() + ")");
            SDL_FreeSurface(surf);
            return placeholder(bucket, keepPixels);
        }
        startTexture(p, surf);
    }
    p.w = surf->w;
    p.h = surf->h;
    if (keepPixels) {
        if (p.pixels) SDL_FreeSurface(p.pixels);
        p.pixels = surf;
    } else {
        SDL_FreeSurface(surf);
    }
    return &p;
}

void SdlRenderer::drawQuad(const QuadDraw& q) {
    if (outsideClip(q.corner)) return;
    if (q.sprite && prep_) {
        const Strips st = strips(q.sprite.id, scaleBucket(q.pixelScale));
        if (st.count > 0) return drawStrips(q, st);
    }
    const Picture* p = picture(q.sprite, q.pixelScale, false);
    if (!p || !p->tex) return;
    drawPicture(*p, q.corner, q.uv, q.color);
}

void SdlRenderer::startTexture(Picture& p, const SDL_Surface* surf) {
    SDL_SetTextureBlendMode(p.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(p.tex, SDL_ScaleModeLinear);
    p.blending = true;
    p.opaque = fullyOpaque(surf);
}

void SdlRenderer::drawPicture(const Picture& p, const Vec2 corner[4], const Vec2 uv[4], Color c) {
    const bool solid = p.opaque && c.a >= 1.0f;
    if (solid && coversDrawArea(corner)) dropHidden();
    drawPendingFills();
    // An opaque picture needs no blending: the GPU then writes without reading what is below.
    if (p.blending == solid) {
        flushBatch();
        SDL_SetTextureBlendMode(p.tex, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        p.blending = !solid;
    }
    pushQuad(p.tex, corner, uv, c);
}

void SdlRenderer::drawStrips(const QuadDraw& q, const Strips& st) {
    // u runs along the edges 0-1 and 3-2 of a quad (the render system cuts fills that way); each
    // strip draws the part of the quad its columns cover, and only strips on screen are fetched.
    const float ua = q.uv[0].x, ub = q.uv[1].x;
    if (std::abs(ub - ua) < 1e-6f) return;
    const float lo = std::min(ua, ub), hi = std::max(ua, ub);
    const float W = static_cast<float>(width()), H = static_cast<float>(height());
    auto along = [](Vec2 a, Vec2 b, float t) { return Vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
    for (int k = 0; k < st.count; ++k) {
        const float a = static_cast<float>(k * kStripWidth) / static_cast<float>(st.fullW);
        const float b = static_cast<float>(std::min((k + 1) * kStripWidth, st.fullW)) / static_cast<float>(st.fullW);
        const float u0 = std::max(a, lo), u1 = std::min(b, hi);
        if (u1 <= u0) continue;
        const float t0 = (u0 - ua) / (ub - ua), t1 = (u1 - ua) / (ub - ua);
        const Vec2 c[4] = {along(q.corner[0], q.corner[1], t0), along(q.corner[0], q.corner[1], t1),
                           along(q.corner[3], q.corner[2], t1), along(q.corner[3], q.corner[2], t0)};
        float x0 = c[0].x, y0 = c[0].y, x1 = x0, y1 = y0;
        for (const Vec2& p : c) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        if (x1 <= 0 || y1 <= 0 || x0 >= W || y0 >= H || outsideClip(c)) continue;
        const float s0 = (u0 - a) / (b - a), s1 = (u1 - a) / (b - a);
        const Vec2 uv[4] = {{s0, q.uv[0].y + (q.uv[1].y - q.uv[0].y) * t0},
                            {s1, q.uv[0].y + (q.uv[1].y - q.uv[0].y) * t1},
                            {s1, q.uv[3].y + (q.uv[2].y - q.uv[3].y) * t1},
                            {s0, q.uv[3].y + (q.uv[2].y - q.uv[3].y) * t0}};
        const Picture* p = picture(q.sprite, q.pixelScale, false, k);
        if (p && p->tex) drawPicture(*p, c, uv, q.color);
    }
}

void SdlRenderer::fillRect(float x, float y, float w, float h, Color c) {
    if (w <= 0 || h <= 0 || c.a <= 0) return;
    const Vec2 corner[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    if (outsideClip(corner)) return;
    fill({x, y, w, h}, toSdl(c), SDL_BLENDMODE_BLEND);
}

// ---- text ----

TTF_Font* SdlRenderer::font(int size, bool bold, int outline) {
    const uint64_t key =
        (static_cast<uint64_t>(size) << 20) | (static_cast<uint64_t>(outline) << 1) | (bold ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string& path = bold ? fontPath_ : regularFontPath_;
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
    if (!f) {
        if (!path.empty() && warned_.insert("font:" + path).second)
            log::warn("cannot open font {}: {}", path, TTF_GetError());
        fonts_[key] = nullptr;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts_[key] = f;
    return f;
}

void SdlRenderer::releaseText(TextEntry& e) {
    destroyTexture(e.fill);
    destroyTexture(e.outline);
    e.fill = e.outline = nullptr;
}

const SdlRenderer::TextEntry* SdlRenderer::textEntry(const TextKey& key) {
    if (auto it = texts_.find(key); it != texts_.end()) {
        textLru_.splice(textLru_.begin(), textLru_, it->second.lru);
        return &it->second;
    }
    TTF_Font* f = font(key.size, key.bold, 0);
    if (!f) return nullptr;
    const bool multiLine = key.text.find('\n') != std::string::npos;
    // Glyphs are rendered white; the quad's vertex colour gives them their colour, so a colour
    // tween reuses one texture.
    const SDL_Color white{255, 255, 255, 255};
    auto render = [&](TTF_Font* font) -> SDL_Texture* {
        SDL_Surface* s = nullptr;
        if (multiLine || key.wrap > 0) {
            TTF_SetFontWrappedAlign(font, key.align == AlignLeft    ? TTF_WRAPPED_ALIGN_LEFT
                                          : key.align == AlignRight ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
            s = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), white, static_cast<Uint32>(key.wrap));
        } else {
            s = TTF_RenderUTF8_Blended(font, key.text.c_str(), white);
        }
        if (!s) return nullptr;
        SDL_Texture* t = newTexture(s);
        SDL_FreeSurface(s);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        return t;
    };
    TextEntry e;
    e.fill = render(f);
    if (!e.fill) {
        if (warned_.insert("text:" + key.text).second)
            log::warn("cannot render text '{}': {}", key.text, TTF_GetError());
        return nullptr;
    }
    textureSize(e.fill, e.w, e.h);
    if (key.outline > 0)
        if (TTF_Font* of = font(key.size, key.bold, key.outline)) {
            e.outline = render(of);
            if (e.outline) textureSize(e.outline, e.ow, e.oh);
        }
    textLru_.push_front(key);
    e.lru = textLru_.begin();
    auto [it, inserted] = texts_.emplace(key, e);
    while (texts_.size() > std::max<size_t>(options_.textCacheEntries, 1)) {
        auto old = texts_.find(textLru_.back());
        releaseText(old->second);
        texts_.erase(old);
        textLru_.pop_back();
    }
    return &it->second;
}

void SdlRenderer::drawText(const TextDraw& t) {
    if (t.text.empty() || fontPath_.empty() || (t.color.a <= 0.001f && t.outline.a <= 0.001f)) return;
    if (t.pixelSize < 0.5f) return;
    const int size = textSizeBucket(t.pixelSize);
    const float scale = t.pixelSize / static_cast<float>(size);
    // One key object for every lookup: its string keeps its capacity, so a steady frame
    // allocates nothing here.
    TextKey& key = lookupKey_;
    key.text.assign(t.text);
    key.size = size;
    key.outline = 0;
    key.bold = t.bold;
    key.wrap = 0;
    key.align = t.align;
    if (t.outline.a > 0.001f)
        key.outline = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * 0.08f)));
    // Lines longer than the rect wrap at spaces (in pixels of the bucket size).
    // No glyph is wider than the font size, so a rect that wide per byte needs no measuring.
    const int boxPx = static_cast<int>(std::lround(t.box.x / scale));
    if (t.box.x > 0 && t.text.find(' ') != std::string::npos &&
        static_cast<size_t>(boxPx) < t.text.size() * static_cast<size_t>(size)) {
        if (TTF_Font* f = font(size, t.bold, 0)) {
            int longest = 0;
            std::stringstream lines{std::string(t.text)};
            for (std::string line; std::getline(lines, line);) {
                int w = 0, h = 0;
                TTF_SizeUTF8(f, line.c_str(), &w, &h);
                longest = std::max(longest, w);
            }
            if (longest > boxPx) key.wrap = std::max(1, boxPx);
        }
    }
    const TextEntry* e = textEntry(key);
    if (!e) return;
    drawPendingFills();
    flushBatch();

    const float bw = static_cast<float>(e->w) * scale, bh = static_cast<float>(e->h) * scale;
    float x0 = -bw * 0.5f;
    if (t.align == AlignLeft)
        x0 = -t.box.x * 0.5f;
    else if (t.align == AlignRight)
        x0 = t.box.x * 0.5f - bw;
    const float y0 = -bh * 0.5f;
    const float r = t.rotation * kPi / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    // Local offsets (x right, y down) to output pixels, rotated counter-clockwise on screen.
    auto place = [&](float lx, float ly) {
        return Vec2{t.center.x + lx * cs + ly * sn, t.center.y - lx * sn + ly * cs};
    };
    auto quad = [&](SDL_Texture* tex, float lx, float ly, float w, float h, Color c) {
        const Vec2 corner[4] = {place(lx, ly), place(lx + w, ly), place(lx + w, ly + h), place(lx, ly + h)};
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        pushQuad(tex, corner, uv, c);
    };
    if (e->outline && t.outline.a > 0.001f) {
        const float o = static_cast<float>(key.outline) * scale;
        quad(e->outline, x0 - o, y0 - o, static_cast<float>(e->ow) * scale, static_cast<float>(e->oh) * scale,
             t.outline);
    }
    if (t.color.a > 0.001f) quad(e->fill, x0, y0, bw, bh, t.color);
    flushBatch();
}

Vec2 SdlRenderer::measureText(const std::string& text, float pixelSize, bool bold) {
    if (text.empty() || pixelSize <= 0) return {0, 0};
    const int size = textSizeBucket(pixelSize);
    TTF_Font* f = font(size, bold, 0);
    if (!f) return {text.size() * pixelSize * 0.5f, pixelSize};  // no font: a rough guess
    const float scale = pixelSize / static_cast<float>(size);
    int longest = 0, lines = 0;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line); ++lines) {
        int w = 0, h = 0;
        TTF_SizeUTF8(f, line.c_str(), &w, &h);
        longest = std::max(longest, w);
    }
    lines = std::max(lines, 1);
    const int height = TTF_FontHeight(f) + (lines - 1) * TTF_FontLineSkip(f);
    return {static_cast<float>(longest) * scale, static_cast<float>(height) * scale};
}

// ---- erase masks ----

void SdlRenderer::updateMask(MaskEntry& me, const EraseMask& mask, const Picture& cover) {
    const std::vector<uint8_t>& cells = mask.cells();
    const int gw = mask.gridWidth, gh = mask.gridHeight;
    const bool gridOk = gw > 0 && gh > 0 && cells.size() == static_cast<size_t>(gw) * static_cast<size_t>(gh);
    const int W = me.w, H = me.h;
    // Only the pixels near cells that changed since the last upload are recomputed.
    int rx0 = 0, ry0 = 0, rx1 = W, ry1 = H;
    if (gridOk && me.gw == gw && me.gh == gh && me.cells.size() == cells.size() && me.version != 0) {
        int cx0 = gw, cy0 = gh, cx1 = -1, cy1 = -1;
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                const size_t i = static_cast<size_t>(y) * static_cast<size_t>(gw) + static_cast<size_t>(x);
                if (cells[i] != me.cells[i]) {
                    cx0 = std::min(cx0, x);
                    cx1 = std::max(cx1, x);
                    cy0 = std::min(cy0, y);
                    cy1 = std::max(cy1, y);
                }
            }
        if (cx1 < 0) return;
        const float sx = static_cast<float>(W) / static_cast<float>(gw);
        const float sy = static_cast<float>(H) / static_cast<float>(gh);
        rx0 = std::max(0, static_cast<int>(std::floor((static_cast<float>(cx0) - 0.5f) * sx)) - 1);
        rx1 = std::min(W, static_cast<int>(std::ceil((static_cast<float>(cx1) + 1.5f) * sx)) + 1);
        ry0 = std::max(0, static_cast<int>(std::floor((static_cast<float>(cy0) - 0.5f) * sy)) - 1);
        ry1 = std::min(H, static_cast<int>(std::ceil((static_cast<float>(cy1) + 1.5f) * sy)) + 1);
    }
    if (gridOk)
        me.cells = cells;
    else
        me.cells.clear();
    me.gw = gw;
    me.gh = gh;
    if (rx1 <= rx0 || ry1 <= ry0) return;

    // Coverage is the bilinear blend of the four nearest cell centres: erased edges come out
    // soft rather than blocky.
    struct Tap {
        int i0, i1;
        float w1;
    };
    auto taps = [](int from, int to, int pixels, int cellsN) {
        std::vector<Tap> out;
        out.reserve(static_cast<size_t>(to - from));
        for (int p = from; p < to; ++p) {
            const float g =
                (static_cast<float>(p) + 0.5f) * static_cast<float>(cellsN) / static_cast<float>(pixels) -
                0.5f;
            const int i0 = std::clamp(static_cast<int>(std::floor(g)), 0, cellsN - 1);
            const int i1 = std::min(i0 + 1, cellsN - 1);
            out.push_back({i0, i1, std::clamp(g - std::floor(g), 0.0f, 1.0f) * (g < 0 ? 0.0f : 1.0f)});
        }
        return out;
    };
    const std::vector<Tap> xs = gridOk ? taps(rx0, rx1, W, gw) : std::vector<Tap>();
    const std::vector<Tap> ys = gridOk ? taps(ry0, ry1, H, gh) : std::vector<Tap>();

    SDL_Rect rect{rx0, ry0, rx1 - rx0, ry1 - ry0};
    void* dst = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(me.tex, &rect, &dst, &pitch) != 0) return;
    const SDL_Surface* src = cover.pixels;
    for (int y = ry0; y < ry1; ++y) {
        const auto* in =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch) + rx0;
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst) + (y - ry0) * pitch);
        const uint8_t* row0 = nullptr;
        const uint8_t* row1 = nullptr;
        float wy = 0;
        if (gridOk) {
            const Tap& ty = ys[static_cast<size_t>(y - ry0)];
            row0 = cells.data() + static_cast<size_t>(ty.i0) * static_cast<size_t>(gw);
            row1 = cells.data() + static_cast<size_t>(ty.i1) * static_cast<size_t>(gw);
            wy = ty.w1;
        }
        for (int x = 0; x < rect.w; ++x) {
            float cover01 = 1;
            if (gridOk) {
                const Tap& tx = xs[static_cast<size_t>(x)];
                const float top = lerp(row0[tx.i0] ? 1.0f : 0.0f, row0[tx.i1] ? 1.0f : 0.0f, tx.w1);
                const float bottom = lerp(row1[tx.i0] ? 1.0f : 0.0f, row1[tx.i1] ? 1.0f : 0.0f, tx.w1);
                cover01 = lerp(top, bottom, wy);
            }
            // ARGB8888 or ABGR8888: alpha in the top byte.
            const Uint32 a = static_cast<Uint32>(static_cast<float>(in[x] >> 24) * cover01 + 0.5f);
            out[x] = (in[x] & 0x00FFFFFFu) | (a << 24);
        }
    }
    SDL_UnlockTexture(me.tex);
}

void SdlRenderer::drawMask(const MaskDraw& m) {
    const QuadDraw& q = m.quad;
    const Picture* cover = picture(q.sprite, q.pixelScale, true);
    if (!cover || !cover->tex) return;
    drawPendingFills();
    if (!m.mask || !cover->pixels) {
        pushQuad(cover->tex, q.corner, q.uv, q.color);
        return;
    }
    MaskEntry& me = masks_[m.mask];
    // The address may be reused by a later mask; the object handle tells them apart.
    const Obj owner = m.mask->gameObject();
    if (me.owner != owner || me.w != cover->w || me.h != cover->h || !me.tex) {
        flushBatch();
        if (me.tex) SDL_DestroyTexture(me.tex);
        me = MaskEntry{};
        me.owner = owner;
        me.w = cover->w;
        me.h = cover->h;
        me.tex = SDL_CreateTexture(r_, cover->pixels->format->format, SDL_TEXTUREACCESS_STREAMING, me.w, me.h);
        if (!me.tex) {
            pushQuad(cover->tex, q.corner, q.uv, q.color);
            return;
        }
        SDL_SetTextureBlendMode(me.tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(me.tex, SDL_ScaleModeLinear);
        updateMask(me, *m.mask, *cover);
        me.version = m.mask->version() | 0x80000000u;  // never 0 once uploaded
    } else if (me.version != (m.mask->version() | 0x80000000u)) {
        flushBatch();  // the texture must not change under quads already batched with it
        updateMask(me, *m.mask, *cover);
        me.version = m.mask->version() | 0x80000000u;
    }
    me.lastFrame = frame_;
    pushQuad(me.tex, q.corner, q.uv, q.color);
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    drawPendingFills();
    flushBatch();
    // The kept frame is what the window shows, also when this frame drew nothing new.
    showCanvas(true);
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) {
        log::warn("screenshot {} not written: the output is empty", path);
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log::warn("screenshot {} not written: {}", path, SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (!ok) log::warn("screenshot {} not written: cannot read pixels ({})", path, SDL_GetError());
    if (ok) {
        // Screens are opaque; a window's alpha channel may hold anything.
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) row[x * 4 + 3] = 255;
        }
        ok = IMG_SavePNG(s, path.c_str()) == 0;
        if (!ok) log::warn("screenshot {} not written: {}", path, IMG_GetError());
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
