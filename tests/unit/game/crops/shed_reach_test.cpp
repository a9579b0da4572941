// The shed clean-up of the cow scene as built from its file: every web, stain, dropping and
// puddle can be worked with the finger well inside the screen, so no stage stalls short of its
// threshold until the finger reaches an edge.
#include "../../engine/test_support.h"
#include "game/crops/final_dust_clean.h"
#include "game/register_game.h"

using namespace engine;

namespace {

class ShedReachTest : public testing_support::EngineTest {
protected:
    ShedReachTest() {
        game::registerGameComponents();
        e->scenes().loadCatalogue(MEADOW_ASSETS_DIR);
    }
};

TEST_F(ShedReachTest, EveryTargetCanBeWorkedWithTheFingerInsideTheScreen) {
    ASSERT_TRUE(e->scenes().loadNow("Cow")) << e->scenes().lastError();
    auto* shed = w().findByPath("/Canvas/Step4")->getComponent<game::FinalDustClean>();
    ASSERT_TRUE(shed);
    // The screen in world units; the tool in the finger stays whole on it.
    constexpr float kHalfW = 9.6f, kHalfH = 5.4f;
    const struct {
        const char* stage;
        const std::vector<Obj>& targets;
        int prop;
        bool byFirstChild;  // the tool works at its child 0 (the hose's jet), else where it is
    } stages[] = {
        {"webs", shed->SpiderArr, 0, false},
        {"stains", shed->SparyDust, 3, false},
        {"droppings", shed->PoopsArr, 4, false},
        {"puddles", shed->WaterDust, 5, true},
    };
    for (const auto& s : stages) {
        Obj tool = shed->PropsArr.at(static_cast<size_t>(s.prop));
        const Vec3 offset = s.byFirstChild ? tool->child(0)->position() - tool->position() : Vec3{};
        const Vec2 half = tool->size() * (0.5f * 0.01f);  // reference pixels under the canvas
        for (Obj t : s.targets) {
            // Where the finger (the tool) must be to put the working point on the target.
            const Vec3 finger = t->position() - offset;
            EXPECT_LE(std::fabs(finger.x) + half.x, kHalfW) << s.stage << " " << t->path();
            EXPECT_LE(std::fabs(finger.y) + half.y, kHalfH) << s.stage << " " << t->path();
        }
    }
}

}  // namespace
