// Every shipped scene, shortly after its start: each object that takes touches is at least 120
// reference pixels on its short side. Some scenes are also walked in a later state of the farm.
#include <algorithm>
#include <utility>

#include "engine/camera_math.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "shell_fixture.h"

using namespace engine;

namespace {

constexpr float kMinSide = 120;

class TouchTargetTest : public shell_test::ShellTest {
protected:
    /// "path WxH" of every touchable object under the minimum.
    std::vector<std::string> tooSmall() {
        std::vector<std::string> out;
        w().forEach([&](GameObject& g) {
            if (!EventSystem::takesTouches(g)) return;
            const ReferenceRect r = referenceRect(g);
            if (std::min(r.w, r.h) < kMinSide - 0.5f)
                out.push_back(g.path() + " " + std::to_string(int(r.w)) + "x" + std::to_string(int(r.h)));
        });
        return out;
    }
    void walk(const std::string& scene, const std::vector<std::pair<std::string, int>>& store) {
        for (const auto& [key, value] : store) e->store().setInt(key, value);
        loadScene(scene);
        e->runFor(1.5f);
        const auto small = tooSmall();
        std::string list;
        for (const auto& s : small) list += "\n  " + s;
        EXPECT_TRUE(small.empty()) << scene << ": touch targets under " << kMinSide << " px:" << list;
    }
};

TEST_F(TouchTargetTest, EveryShippedSceneAfterItsStart) {
    for (const std::string& name : e->scenes().names()) {
        SCOPED_TRACE(name);
        walk(name, {});
    }
}

TEST_F(TouchTargetTest, LaterStatesOfTheFarm) {
    struct Case {
        const char* scene;
        std::vector<std::pair<std::string, int>> store;
    };
    const Case cases[] = {
        {"Cow", {{"FinishClean", 1}}},                          // the stable
        {"Cow", {{"FinishClean", 1}, {"SetHouse", 1}}},         // the cows and their props
        {"Market", {{"TotalProduct_0", 4}, {"TotalProduct_6", 4}}},  // a customer and the trays
        {"SheepFarm", {{"CleanSheepProcess", 1}}},                          // the pen
        {"SheepFarm", {{"CleanSheepProcess", 1}, {"SetsheepHouse", 1}, {"PenSheepCount", 2}}},  // the sheep
        {"Fruitsfarm", {{"CleanProcess", 1}}},                  // the orchard behind its clean-up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        walk(c.scene, c.store);
    }
}

}  // namespace
