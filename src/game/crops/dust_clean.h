#pragma once
// The farm clean-up stage that stands in front of an activity until it was once finished:
// rubbish into the bin, then the vacuum over the dust patches, then (ScratchcardDust, on the
// scraping tool) the dirt layer scraped off. What differs between the scenes that carry it
// (how many pieces of rubbish, which key is saved) is the table cleanUpSceneFor() reads.
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/components/particles.h"
#include "engine/components/ui.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace game {

/// What one scene's clean-up stage looks like from the code: rubbish to collect and the 0/1 key
/// that is set once the stage is finished (empty: nothing is saved).
struct CleanUpScene {
    std::string scene;
    int rubbish;
    std::string doneKey;
};
/// The entry of the active scene (the default entry for a scene that is not listed).
const CleanUpScene& cleanUpSceneFor(const std::string& sceneName);

class DustClean : public engine::Component {
    MEADOW_COMPONENT(DustClean)
public:
    // ---- rubbish (designer-set) ----
    engine::Obj Dustbin;                         ///< the bin
    engine::Obj Inpos;                           ///< where the bin stands on screen
    engine::Obj outPos;                          ///< where it waits off screen
    engine::Obj dustOpen;                        ///< open lid picture
    engine::Obj dustClose;                       ///< closed lid picture
    std::vector<engine::Obj> DustbinArr;         ///< per rubbish id: that piece lying in the bin
    engine::Ref<engine::Text> Pantext;           ///< the counter
    engine::Ref<engine::ParticleSystem> StarPart;  ///< stars at the bin
    engine::AudioClip BinClip;                   ///< optional: played when a piece lands in the bin
    engine::Obj Hand;                            ///< the hint hand
    engine::Obj Handobjpos;                      ///< where the first hint starts
    engine::Obj OuterParent;                     ///< a dragged item is moved under it (drawn on top)
    // ---- vacuum ----
    engine::Obj BroomStick;                      ///< the vacuum's group; the draggable vacuum is named "Vacum"
    engine::Obj BroomHit;                        ///< the nozzle point
    engine::Ref<engine::ParticleSystem> vacumPart;
    std::vector<engine::Obj> DustobjArr;         ///< dust patches (CanvasGroup)
    engine::Obj Loader;                          ///< progress bar frame of the vacuum
    engine::Obj LoaderBar;                       ///< its fill
    // ---- panels and scraping ----
    engine::Obj PanelInst;                       ///< closes the rubbish step; its button starts the vacuum
    engine::Obj PanelGrass;                      ///< closes the vacuum step; its button starts the scraping
    engine::Obj Tool;                            ///< the scraping tool
    engine::Obj Toolpos;                         ///< where the tool's hint points
    engine::Obj scratch;                         ///< the erase-mask stage of the scraping

    // ---- run-time ----
    engine::Obj CurntObj;
    int CurId = 0;
    engine::Vec3 Pos{};
    engine::Obj TempParent;
    int TempIndex = 0;
    int count = 0;                               ///< rubbish collected
    int counterVal = 0;                          ///< dust patches counted as clean
    std::vector<int> DustList;                   ///< per patch: 1 once counted
    float scaleval = 0;                          ///< vacuum bar fill

    void start() override;
    /// Rubbish pieces and the vacuum: begin-drag (obj = the dragged object), drag, end-drag.
    void BeginDrag(engine::Obj obj);
    void OnDrag();
    void EndDrag();
    void PanelInstClick();
    void PanelGrassClick();
    /// Tween completions: the bin is in, the vacuum is up, the tool is up.
    void startFun();
    void HandBroom();
    void ToolHAnd();
    static void describe(engine::Describe<DustClean>& d);

private:
    bool isVacuum() const;
    void vacuumStep();
    void putBack();
    std::string counterText() const;
};

}  // namespace game
