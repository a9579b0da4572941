#pragma once
// The cow scene's entry: wallet, back button and the yard clearing (rubbish into the bin, then
// the cutter over the overgrown plants) that opens the stable step once.
#include "engine/assets.h"
#include "engine/component.h"
#include "engine/components/erase_mask.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace game {

class Cow : public engine::Component {
    MEADOW_COMPONENT(Cow)
public:
    engine::Obj DustBin;                 ///< the dustbin (Image); child 0 is its particle effect
    engine::Sprite DustBinOpen;          ///< while rubbish is carried
    engine::Sprite DustBinClosed;        ///< otherwise
    engine::Obj ParentObj;               ///< dragged rubbish is moved under it
    engine::Obj HandAnim;                ///< the hint hand
    engine::Obj StarPos;                 ///< start of the first hint
    engine::Obj ScratchCardObj;          ///< the erase-mask cover over the plants
    engine::Ref<engine::EraseMask> Erase;  ///< the cover's mask; only its erased fraction is read
    engine::Obj Cleaner;                 ///< the cutter; child 1 carries its particle effect
    engine::Obj Plants;                  ///< the overgrown plants
    engine::Obj Step2;                   ///< the stable step
    int TotalDust = 6;                   ///< pieces of rubbish to bin
    engine::AudioClip BinClip;           ///< optional: played when a piece lands in the bin
    int DustCount = 0;                   ///< pieces binned so far

    engine::Obj CurrObj;
    engine::Obj TempParent;
    int TempIndex = 0;
    engine::Vec3 pos{};

    void start() override;
    /// Rubbish: begin-drag (obj = the piece), drag, end-drag.
    void OnBeginDrag(engine::Obj obj);
    void Ondrag();
    void OnEndDrag();
    /// The cutter: begin-drag (obj = the cutter), drag, end-drag.
    void CutterOnBeginDrag(engine::Obj obj);
    void CutterOnDrag();
    void EndCutter();
    /// Back to the menu.
    void BackBtn();
    /// Delayed call 2 s after the last piece: the cutter comes.
    void NextProcess();
    static void describe(engine::Describe<Cow>& d);

private:
    void putBack();
};

}  // namespace game
