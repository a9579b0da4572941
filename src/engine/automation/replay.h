#pragma once
// Session recording and replay. A recording holds what a session needs to be played again: the
// random seed, the first scene, the progress store at the start, and for every frame its time
// step, its input (pointer events, back key, output size) and a checksum of the world after it.
// Replaying feeds the same input with the same steps into a fresh engine and compares checksums,
// so a session that went wrong on a family's computer can be sent as one file and played here.
//
// The file is text, one line per frame ("f DT CHECKSUM EVENTS..."); floats are written in their
// shortest exact form, so a replay sees bit-identical input.
#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/store/progress_store.h"

namespace engine {

/// FNV-1a over every object's name, active flag and local transform in hierarchy order, and
/// every store entry. Equal worlds give equal checksums on every machine with IEEE floats.
uint64_t worldChecksum(Engine& e);

struct Recording {
    struct Frame {
        float dt = 0;               ///< seconds, as the recorded frame used it
        int width = 0, height = 0;  ///< output size in pixels during the frame
        std::vector<PointerEvent> events;
        bool back = false;
        uint64_t checksum = 0;  ///< world after the frame
    };
    uint64_t seed = 0;
    std::string scene;
    std::vector<StoreEntry> store;  ///< the progress store before the first scene loaded
    std::vector<Frame> frames;

    /// Reads a recording; false with a reason ("file:line: ...") when it is not one.
    static bool read(const std::string& path, Recording& out, std::string& error);
};

/// Writes a recording while the engine runs. Make it before the first scene loads (it takes
/// the store as it is then), register it with Engine::setFrameObserver, and keep it alive until
/// the session ends; every frame is written as it ends, so a crash loses at most one frame.
class SessionRecorder final : public FrameObserver {
public:
    /// Opens path for writing; ok() is false (with a logged reason) when it cannot.
    SessionRecorder(Engine& e, const std::string& path, uint64_t seed, const std::string& scene);
    bool ok() const { return ok_; }
    void beforeFrame(float dt, const Input& input) override;
    void afterFrame() override;

private:
    Engine& e_;
    std::ofstream out_;
    std::string line_;
    int width_ = 0, height_ = 0;
    bool ok_ = false;
};

/// Plays a recording in `e` (a fresh engine with a fixed step of 0 and an in-memory store): seeds
/// the random generator, fills the store, loads the scene, runs every frame with its input and
/// prints "frame N CHECKSUM" per frame to out. With check, stops at the first frame whose
/// checksum differs from the recording's and returns 1 naming it; otherwise returns 0 (2 when the
/// scene cannot be loaded).
int replay(Engine& e, const Recording& r, std::ostream& out, bool check);

}  // namespace engine
