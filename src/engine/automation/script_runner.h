#pragma once
// Automation scripts for QA, designers and tests: one command a line, `#` comments. The syntax is
// documented in the README ("Automation scripts").
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/handle.h"

namespace engine {

class Engine;
class RenderBackend;

class ScriptRunner {
public:
    explicit ScriptRunner(Engine& e, std::ostream& out);
    /// Where `screenshot FILE` draws (none: the command fails).
    void setScreenshotTarget(RenderBackend* r) { shot_ = r; }
    /// Makes the target at the first `screenshot` instead (an output surface is megabytes).
    void setScreenshotMaker(std::function<RenderBackend*()> make) { makeShot_ = std::move(make); }
    /// Runs a whole script; returns the process exit status (0 all passed, 1 otherwise).
    int runFile(const std::string& path);
    int runText(const std::string& text, const std::string& name);
    int passed() const { return passed_; }
    int failed() const { return failed_; }

    /// Resolves a script PATH (see the README), or null with a reason.
    Obj resolve(const std::string& path, std::string& why) const;
    /// Tree and store as JSON.
    std::string dumpTree() const;
    std::string dumpStore() const;

private:
    bool runLine(const std::vector<std::string>& args, int line, const std::string& raw);
    void pass() { ++passed_; }
    void fail(int line, const std::string& raw, const std::string& what);
    struct Point {
        float x, y;
    };
    Point screenOf(Obj o) const;

    Engine& e_;
    std::ostream& out_;
    RenderBackend* shot_ = nullptr;
    std::function<RenderBackend*()> makeShot_;
    int passed_ = 0, failed_ = 0;
    size_t audioMark_ = 0;
    bool logMarked_ = false;
};

}  // namespace engine
