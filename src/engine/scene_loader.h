#pragma once
// Builds scene objects from YAML scene and prefab files. See the README for the format.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine::yaml {
class Node;
}

namespace engine {

class Component;
struct FieldInfo;

/// A malformed scene file: the message names the file, the line and the problem.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reading state of one file; component loaders use its helpers for typed values.
class SceneLoadContext {
public:
    explicit SceneLoadContext(std::string file) : file_(std::move(file)) {}
    [[noreturn]] void fail(const yaml::Node& at, const std::string& what) const;
    int line(const yaml::Node& n) const;
    /// A map key's text; a null key (`~:`) reads as "null".
    std::string readKey(const yaml::Node& key) const;
    const std::string& file() const { return file_; }

    float readFloat(const yaml::Node& n) const;
    int readInt(const yaml::Node& n) const;
    bool readBool(const yaml::Node& n) const;
    std::string readString(const yaml::Node& n) const;
    Vec2 readVec2(const yaml::Node& n) const;
    Vec3 readVec3(const yaml::Node& n, float defaultZ = 0) const;
    Color readColor(const yaml::Node& n) const;
    Sprite readSprite(const yaml::Node& n) const;
    AudioClip readClip(const yaml::Node& n) const;

    /// Remembers a reference to resolve once the whole file is built.
    void defer(std::function<void()> fixup) { fixups_.push_back(std::move(fixup)); }
    std::vector<std::function<void()>>& fixups() { return fixups_; }
    std::vector<Obj> roots;  ///< the file's root objects, for absolute paths
    int depth = 0;

private:
    std::string file_;
    std::vector<std::function<void()>> fixups_;
};

class SceneLoader {
public:
    /// Maximum nesting of objects in one file.
    static constexpr int kMaxDepth = 48;
    /// Most objects one scene file (with the prefabs it places) may make.
    static constexpr size_t kMaxObjects = 50000;
    /// Most objects, components, field values and bindings together that one scene file may make.
    static constexpr size_t kMaxParts = 1000000;
    /// Largest scene or prefab file.
    static constexpr size_t kMaxFileBytes = size_t{8} << 20;

    /// Reads a scene or prefab file; throws SceneError when it cannot be read or is too large.
    static std::string readSceneFile(const std::string& path);

    /// Builds every object of a scene file (text already read) as detached, inactive roots.
    /// Throws SceneError; on error nothing of the file is left in the world.
    static std::vector<Obj> build(const std::string& text, const std::string& file);
    /// Builds a prefab from assets/prefabs by name (for instances created at run time).
    static Obj buildPrefab(const std::string& name);
};

}  // namespace engine
