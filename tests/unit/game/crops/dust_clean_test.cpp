// The farm clean-up stage on a small scene built from text, once per scene that carries it: the
// rubbish each scene needs, the vacuum's counting and bar, and the scrubber's bar, mirroring and
// the key it saves.
#include <string>

#include "../../engine/test_support.h"
#include "engine/components/erase_mask.h"
#include "engine/components/ui.h"
#include "engine/store/progress_store.h"
#include "game/animals/sheep_menu.h"
#include "game/crops/dust_clean.h"
#include "game/crops/scratchcard_dust.h"
#include "game/register_game.h"

using namespace engine;
using game::DustClean;
using game::ScratchcardDust;

namespace {

// A stage with `pieces` pieces of rubbish (at x = -8, bin at 5), two dust patches (one at the
// centre, one far away) and a 4 x 2 mud cover at the centre. Its completion shows /Opened.
std::string stageScene(int pieces) {
    // Piece i is a pair: Rubbish/i, which is dragged, and the hidden Bin/In i, which shows once
    // the piece is in the bin. The leading spaces are part of the scene text and must fit the
    // depth at which each list is inserted.
    std::string rubbish, inBin;
    for (int i = 0; i < pieces; ++i) {
        rubbish += "          - { name: \"" + std::to_string(i) + "\", pos: [-8, 0] }\n";
        inBin += "          - { name: In" + std::to_string(i) + ", active: false }\n";
    }
    std::string arr;
    // Builds the list for DustbinArr: two pieces give Bin/In0, Bin/In1. The std::string is needed
    // because two plain literals cannot be joined with +.
    for (int i = 0; i < pieces; ++i) arr += (i ? ", " : "") + std::string("Bin/In") + std::to_string(i);
    // Indentation decides which object is whose child, so a changed space can move a whole branch.
    // Plain paths such as Bin/Open start at the object carrying the component, ../Cover goes
    // through its parent and /Game starts at the root.
    return "objects:\n"
           "  - { name: Main Camera, pos: [0, 0, -10], components: [ Camera: {} ] }\n"
           "  - name: Opened\n    active: false\n"
           "  - name: Stage\n"
           "    components:\n"
           "      - DustClean:\n"
           "          Dustbin: Bin\n          Inpos: BinIn\n          outPos: BinOut\n"
           "          dustOpen: Bin/Open\n          dustClose: Bin/Closed\n"
           "          DustbinArr: [" + arr + "]\n"
           "          Pantext: Counter\n          Hand: Hand\n          Handobjpos: Rubbish/0\n"
           "          OuterParent: Drag\n          BroomStick: Broom\n          BroomHit: Broom/Vacum/Hit\n"
           "          DustobjArr: [Near, Far]\n          Loader: Loader\n          LoaderBar: Loader/Bar\n"
           "          PanelInst: PanelInst\n          PanelGrass: PanelGrass\n          Tool: Tool\n"
           "          Toolpos: BinIn\n          scratch: Scratch\n"
           "    children:\n"
           "      - { name: BinIn, pos: [5, 0] }\n"
           "      - { name: BinOut, pos: [20, 0] }\n"
           "      - name: Bin\n        pos: [20, 0]\n        children:\n"
           "          - { name: Open, active: false }\n          - { name: Closed }\n" +
           inBin +
           "      - { name: Counter, components: [ Text: {} ] }\n"
           "      - { name: Hand, active: false }\n"
           "      - name: Rubbish\n        children:\n" + rubbish +
           "      - { name: Drag }\n"
           "      - name: Broom\n        active: false\n        children:\n"
           "          - name: Vacum\n            children: [ { name: Hit } ]\n"
           "      - { name: Near, components: [ CanvasGroup: {} ] }\n"
           "      - { name: Far, pos: [9, 4], components: [ CanvasGroup: {} ] }\n"
           "      - name: Loader\n        active: false\n        children: [ { name: Bar } ]\n"
           "      - { name: PanelInst, active: false }\n"
           "      - { name: PanelGrass, active: false }\n"
           "      - { name: Scratch }\n"
           "      - { name: Cover, size: [400, 200], scale: 0.01, components: [ EraseMask: { tool: ../Tool, gridWidth: 20, gridHeight: 10 } ] }\n"
           "      - name: Tool\n        pos: [8, 0]\n        active: false\n"
           "        components:\n"
           "          - ScratchcardDust: { Dustobjs: ../Cover, ScartchCard: ../Cover, Loader: ../Loader, Bar: ../Loader/Bar,"
           " Dust: ../Scratch, Handanim: ../Hand, onComplete: ../Done }\n"
           "        children: [ { name: Head }, { name: A }, { name: B }, { name: Crumbs } ]\n"
           "      - name: Done\n        on: { click: { call: SheepMenu.ShowSheepPart, target: /Game } }\n"
           "  - name: Game\n    components: [ SheepMenu: { Cleaning: /Stage, SheepGameobj: /Opened } ]\n";
}

// The scene name is handed to the loader along with the text, so one and the same stage can be run
// as either scene; pieces and key are what the clean-up is expected to use under that name.
struct SceneCase {
    const char* scene;
    int pieces;
    const char* key;
};
// The piece counts feed both the built stage and the expected counter, so they must equal what
// DustClean asks for in that scene. The vacuum test uses the second row alone.
const SceneCase kScenes[] = {{"Fruitsfarm", 10, "CleanProcess"}, {"SheepFarm", 11, "CleanSheepProcess"}};

// open() rebuilds the stage and refreshes the clean pointer; one kept from an earlier case would
// belong to a scene that has been replaced.
class DustCleanTest : public testing_support::EngineTest {
protected:
    // The scene text names DustClean, ScratchcardDust and SheepMenu, so these types must be
    // registered before a test loads it.
    DustCleanTest() { game::registerGameComponents(); }
    void open(const SceneCase& c) {
        ASSERT_TRUE(e->scenes().loadFromText(stageScene(c.pieces), "stage.yaml", c.scene)) << e->scenes().lastError();
        e->runFrames(1);
        clean = w().findByPath("/Stage")->getComponent<DustClean>();
    }
    Obj at(const std::string& path) { return w().findByPath(path); }
    /// Drags obj to the world point `to` and lets go.
    void drop(Obj obj, Vec3 to) {
        clean->BeginDrag(obj);
        // The whole movement is a single jump: EndDrag judges the piece by where it is at release,
        // so the position must be set between the two calls.
        obj->setPosition(to);
        clean->EndDrag();
    }
    // One world unit is 100 pixels and the world origin sits at pixel (960, 540), so a point at x
    // = 1 lands at pixel 1060.
    void pointAt(Vec3 p) { e->input().setPointer({960 + p.x * 100, 540 - p.y * 100}, true); }
    DustClean* clean = nullptr;
};

TEST_F(DustCleanTest, TheBinLeavesWithTheLastPieceTheSceneNeeds) {
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.scene);
        open(c);
        const std::string total = std::to_string(c.pieces);
        EXPECT_EQ(at("/Stage/Counter")->getComponent<Text>()->text, "0/" + total);
        // The bin slides in from x = 20 to BinIn at x = 5 and must have arrived before pieces are
        // dropped, as the distance to it decides whether they count.
        e->runFor(1.1f);
        EXPECT_NEAR(at("/Stage/Bin")->position().x, 5, 1e-3f);
        // x = 2 is 3 units short of the bin; the later drops at (5.5, 0.5) are about 0.7 away and
        // are accepted.
        drop(at("/Stage/Rubbish/0"), {2, 0, 0});  // too far: back where it was, nothing counted
        EXPECT_NEAR(at("/Stage/Rubbish/0")->position().x, -8, 1e-4f);
        EXPECT_EQ(clean->count, 0);
        for (int i = 0; i < c.pieces; ++i) {
            // Checked before each drop, so the panel may open only once the last piece is in, not
            // one piece early.
            EXPECT_FALSE(at("/Stage/PanelInst")->activeSelf()) << i;
            drop(at("/Stage/Rubbish/" + std::to_string(i)), {5.5f, 0.5f, 0});
        }
        EXPECT_TRUE(at("/Stage/Bin/In" + std::to_string(c.pieces - 1))->activeSelf());
        EXPECT_FALSE(at("/Stage/Rubbish/0")->activeSelf());
        EXPECT_EQ(at("/Stage/Counter")->getComponent<Text>()->text, total + "/" + total);
        EXPECT_TRUE(at("/Stage/PanelInst")->activeSelf());
        // With the last piece in, the bin goes back out to BinOut at x = 20.
        e->runFor(1.1f);
        EXPECT_NEAR(at("/Stage/Bin")->position().x, 20, 1e-3f);
    }
}

// Near lies at the centre under the nozzle, Far at (9, 4) stays out of reach and keeps its full
// opacity, so one patch can be followed alone.
TEST_F(DustCleanTest, APatchUnderTheNozzleIsCountedOnceAndTheBarShowsTheMeanOpacity) {
    open(kScenes[1]);
    clean->PanelInstClick();
    e->runFor(1.1f);
    Obj vacuum = at("/Stage/Broom/Vacum");
    clean->BeginDrag(vacuum);
    pointAt({0, 0, 0});  // the nozzle on the near patch only
    // After 89 steps the patch is still above the 0.1 at which it counts. The next 60 take it past
    // that and on below 0.05, and the count must stay at 1 although the nozzle never left.
    for (int i = 0; i < 89; ++i) clean->OnDrag();
    EXPECT_EQ(clean->counterVal, 0);
    for (int i = 0; i < 60; ++i) clean->OnDrag();  // counted at 0.1, then it fades on
    EXPECT_EQ(clean->counterVal, 1);
    const float nearAlpha = at("/Stage/Near")->getComponent<CanvasGroup>()->alpha;
    EXPECT_LT(nearAlpha, 0.05f);
    // One minus the mean of the two opacities: Far still has 1, so a near patch at 0.04 gives 1 -
    // 1.04 / 2 = 0.48. With one patch of two the bar cannot pass one half.
    EXPECT_NEAR(clean->scaleval, 1 - (nearAlpha + 1) / 2, 1e-4f);
    EXPECT_NEAR(at("/Stage/Loader/Bar")->localScale().x, clean->scaleval, 1e-6f);
    // One counted patch of two is not enough to open the next panel.
    EXPECT_FALSE(at("/Stage/PanelGrass")->activeSelf());
    clean->EndDrag();
}

TEST_F(DustCleanTest, TheScrubberStartsTheBarAtAQuarterFacesTheFingerAndSavesTheScenesKey) {
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.scene);
        open(c);
        // Goes straight to the scrubber; the rubbish and the vacuum need not be finished first.
        clean->PanelGrassClick();
        e->runFor(1.1f);
        Obj tool = at("/Stage/Tool");
        auto* scrub = tool->getComponent<ScratchcardDust>();
        // Pixel 400 is world x = -5.6, well off the cover, so nothing is erased and the bar shows
        // its starting quarter.
        e->input().setPointer({400, 540}, true);
        scrub->onDragTool();
        EXPECT_NEAR(scrub->prograssval, 0.25f, 1e-6f);
        EXPECT_NEAR(tool->localScale().x, 1, 1e-6f);
        // The tool is mirrored by the finger's screen x. Both 400 and 501 lie left of the centre
        // at 960, yet the sign changes between them, so the switch is not at the middle of the
        // screen.
        e->input().setPointer({501, 540}, true);
        scrub->onDragTool();
        EXPECT_NEAR(tool->localScale().x, -1, 1e-6f);
        auto* mask = at("/Stage/Cover")->getComponent<EraseMask>();
        // The cover is 400 x 200 at scale 0.01, that is 4 x 2 units. Nine strokes of radius 0.5
        // along its middle clear a band and leave the top and bottom edges, so the share stays
        // under 0.75 and no key may be saved.
        for (float x = -2; x <= 2; x += 0.5f) mask->eraseAt({x, 0}, 0.5f);
        ASSERT_LT(mask->erasedFraction(), 0.75f);
        scrub->onDragTool();
        EXPECT_EQ(e->store().getInt(c.key), 0);
        // Radius 5 reaches past all corners. Erasing alone saves nothing here: the drag step that
        // follows reads the share, writes the key and ends the stage.
        mask->eraseAt({0, 0}, 5);
        scrub->onDragTool();
        EXPECT_EQ(e->store().getInt(c.key), 1);
        EXPECT_FALSE(tool->activeSelf());
        // The end is reached through the click on Done, which calls SheepMenu.ShowSheepPart; that
        // shows its SheepGameobj, here /Opened, and hides its Cleaning object, here /Stage.
        EXPECT_TRUE(at("/Opened")->activeSelf());
        EXPECT_FALSE(at("/Stage")->activeSelf());
    }
}

}  // namespace
