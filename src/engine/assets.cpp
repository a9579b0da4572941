#include "engine/assets.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "engine/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct Catalogue {
    std::string root;
    std::vector<SpriteAsset> sprites;
    std::vector<ClipAsset> clips;
    std::map<std::string, int32_t, std::less<>> spriteIds, clipIds;
};

Catalogue& cat() {
    static Catalogue c;
    return c;
}

const std::string& empty() {
    static const std::string e;
    return e;
}

float wavSeconds(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    char hdr[12];
    if (!f.read(hdr, 12) || std::memcmp(hdr, "RIFF", 4) != 0 || std::memcmp(hdr + 8, "WAVE", 4) != 0) return 0.5f;
    uint32_t byteRate = 0;
    for (;;) {
        char id[4];
        uint32_t size = 0;
        if (!f.read(id, 4) || !f.read(reinterpret_cast<char*>(&size), 4)) return 0.5f;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            std::vector<char> fmtChunk(size);
            f.read(fmtChunk.data(), size);
            if (size >= 12) std::memcpy(&byteRate, fmtChunk.data() + 8, 4);
        } else if (std::memcmp(id, "data", 4) == 0) {
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0.5f;
        } else {
            f.seekg(size + (size & 1), std::ios::cur);
        }
    }
}

}  // namespace

bool Assets::readPictureSize(const std::string& path, Vec2& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0) {
        unsigned char h[24];
        if (!f.read(reinterpret_cast<char*>(h), 24)) return false;
        auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
        out = {static_cast<float>(be(16)), static_cast<float>(be(20))};
        return out.x > 0 && out.y > 0;
    }
    std::string head(4096, '\0');
    f.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(f.gcount()));
    const size_t svg = head.find("<svg");
    if (svg == std::string::npos) return false;
    const std::string tag = head.substr(svg, head.find('>', svg) - svg);
    static const std::regex w(R"(\swidth\s*=\s*"([0-9.]+)(px)?")"), hgt(R"(\sheight\s*=\s*"([0-9.]+)(px)?")"),
        vb(R"(viewBox\s*=\s*"\s*[-0-9.]+[\s,]+[-0-9.]+[\s,]+([0-9.]+)[\s,]+([0-9.]+)\s*")");
    std::smatch m1, m2;
    if (std::regex_search(tag, m1, w) && std::regex_search(tag, m2, hgt)) {
        out = {std::stof(m1[1]), std::stof(m2[1])};
        return out.x > 0 && out.y > 0;
    }
    if (std::regex_search(tag, m1, vb)) {
        out = {std::stof(m1[1]), std::stof(m1[2])};
        return out.x > 0 && out.y > 0;
    }
    return false;
}

void Assets::setRoot(const std::string& root) {
    Catalogue& c = cat();
    // Keep ids stable when the same root is set again (tests start many engines).
    if (c.root == root && !c.sprites.empty()) return;
    c = Catalogue();
    c.root = root;
    std::error_code ec;
    const fs::path art = fs::path(root) / "art";
    if (fs::is_directory(art, ec)) {
        std::vector<fs::path> files;
        for (auto& e : fs::recursive_directory_iterator(art, ec))
            if (e.is_regular_file() && (e.path().extension() == ".svg" || e.path().extension() == ".png"))
                files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& p : files) {
            std::string name = fs::relative(p, art, ec).replace_extension().generic_string();
            if (c.spriteIds.count(name)) continue;  // an SVG and a PNG of one name: the first wins
            SpriteAsset s{name, p.string()};
            if (!readPictureSize(s.path, s.sizePx)) {
                log::warn("picture {} has no readable size; using 128x128", s.path);
                s.sizePx = {128, 128};
            }
            c.spriteIds[name] = static_cast<int32_t>(c.sprites.size());
            c.sprites.push_back(std::move(s));
        }
    }
    const fs::path snd = fs::path(root) / "sounds";
    if (fs::is_directory(snd, ec)) {
        std::vector<fs::path> files;
        for (auto& e : fs::recursive_directory_iterator(snd, ec))
            if (e.is_regular_file() && (e.path().extension() == ".wav" || e.path().extension() == ".ogg"))
                files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& p : files) {
            std::string name = fs::relative(p, snd, ec).replace_extension().generic_string();
            if (c.clipIds.count(name)) continue;
            ClipAsset a{name, p.string(), p.extension() == ".wav" ? wavSeconds(p.string()) : 1.0f};
            c.clipIds[name] = static_cast<int32_t>(c.clips.size());
            c.clips.push_back(std::move(a));
        }
    }
}

const std::string& Assets::root() { return cat().root; }
const SpriteAsset& Assets::sprite(int32_t id) { return cat().sprites.at(static_cast<size_t>(id)); }
const ClipAsset& Assets::clip(int32_t id) { return cat().clips.at(static_cast<size_t>(id)); }
size_t Assets::spriteCount() { return cat().sprites.size(); }

int32_t Assets::spriteId(std::string_view name) {
    if (name.empty()) return -1;
    Catalogue& c = cat();
    if (auto it = c.spriteIds.find(name); it != c.spriteIds.end()) return it->second;
    // Unknown names become placeholder entries, so that the game shows and logs them once.
    SpriteAsset s{std::string(name), std::string(), {128, 128}, true};
    log::warn("missing picture '{}': showing the placeholder", name);
    s.warned = true;
    const int32_t id = static_cast<int32_t>(c.sprites.size());
    c.spriteIds[std::string(name)] = id;
    c.sprites.push_back(std::move(s));
    return id;
}

int32_t Assets::clipId(std::string_view name) {
    if (name.empty()) return -1;
    Catalogue& c = cat();
    if (auto it = c.clipIds.find(name); it != c.clipIds.end()) return it->second;
    log::warn("missing sound clip '{}': it will not play", name);
    ClipAsset a{std::string(name), std::string(), 0, true};
    const int32_t id = static_cast<int32_t>(c.clips.size());
    c.clipIds[std::string(name)] = id;
    c.clips.push_back(std::move(a));
    return id;
}

const std::string& Sprite::name() const { return id >= 0 ? Assets::sprite(id).name : empty(); }
Vec2 Sprite::sizePx() const { return id >= 0 ? Assets::sprite(id).sizePx : Vec2{0, 0}; }
bool Sprite::missing() const { return id >= 0 && Assets::sprite(id).missing; }
Sprite Sprite::named(std::string_view name) { return Sprite{Assets::spriteId(name)}; }

const std::string& AudioClip::name() const { return id >= 0 ? Assets::clip(id).name : empty(); }
bool AudioClip::missing() const { return id >= 0 && Assets::clip(id).missing; }
AudioClip AudioClip::named(std::string_view name) { return AudioClip{Assets::clipId(name)}; }

}  // namespace engine
