#pragma once
// The dress-up screen: a row of part buttons (hat, glasses, shirt, ...) chooses a part of the
// model; a second row offers that part's items, and the child drags an item onto the model,
// where it replaces the part's picture. When every part was dressed in this visit the done
// button shows. Both rows are paged; the digit k of a breakup string is the number of buttons
// on page k. Items can be remembered, mirrored onto extra layers, and locked behind a reward
// video or a coin marker.
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/components/audio_source.h"
#include "engine/components/particles.h"
#include "engine/components/ui.h"
#include "engine/math.h"

namespace game {

class DressupManager : public engine::Behaviour {
    MEADOW_COMPONENT(DressupManager)
  public:
    using Obj = engine::Obj;

    // ---- designer-set ----
    std::vector<Obj> ModelParts;                ///< the model's part images; part id = index
    std::vector<engine::Sprite> ModelPartsSpr;  ///< item pictures; item number = index
    Obj Panel2, Panel3;
    Obj Panel2Btn;                             ///< part button template
    std::vector<engine::Sprite> Panel2BtnSpr;  ///< one picture per part button
    std::vector<Obj> Panel3Btns;               ///< the item slots of panel 3
    std::vector<engine::Sprite> Panel3Sprs;    ///< optional slot pictures by item number
    std::vector<Obj> Panel2PrevNextBtns;       ///< previous, next
    std::vector<Obj> Panel3PrevNextBtns;       ///< previous, next
    std::string Panel2Breakup = "44";
    std::string Panel3BreakupSingle = "44";
    std::vector<std::string> Panel3BreakupMultiple;  ///< per part, used with Panel3MultipleCount
    bool Panel3MultipleCount = false;
    int Panel3CountSingle = 8;        ///< items per part
    int HitValue = 2;                 ///< drop distance, world units
    std::string LevelName = "Dress";  ///< prefix of the saved keys
    bool DefaultStart = true;
    bool isFakeDressup = false;
    bool SaveSpriteMode = false;
    bool ResetAll = false;  ///< wipes the whole progress store at start
    bool HavingExtraParts = false;
    std::vector<Obj> ExtraModelParts1, ExtraModelParts2, ExtraModelParts3, ExtraModelParts4, ExtraModelParts5;
    std::vector<engine::Ref<engine::AudioSource>> Sounds;  ///< 0: a successful drop
    engine::Ref<engine::ParticleSystem> RewardPart;
    Obj DoneBtn, Morebtn, flowerpart;
    bool isRewardAvailable = false;  ///< video locks in use
    std::vector<int> RewardLockID;   ///< video-locked item numbers
    std::vector<Obj> RewardButtons;  ///< one video lock marker per slot
    Obj RewardButtonParent;          ///< where idle markers wait
    std::vector<Obj> AdPopups;       ///< 0 watch popup, 1 no-video popup
    bool isVideoAdAvailable = false;
    /// Optional: the watch popup's picture of the item the video would open.
    engine::Ref<engine::Image> AdPopupItem;
    bool isRewardCoinAvailable = false;  ///< coin markers in use
    std::vector<int> rewardCoin;         ///< coin-locked item numbers
    std::vector<Obj> Coinrewards;        ///< one coin marker per slot

    // ---- run-time state ----
    std::vector<Obj> Panel2Btns;
    std::vector<int> Panel2SlideIndex;  ///< first part button of each page (running sums)
    std::vector<int> Panel3SlideIndex;  ///< item buttons on each page
    int Panel2Count = 0, Panel2MaxCount = 0, Panel3Count = 0, Panel3MaxCount = 0;
    int CurPartID = 0;
    Obj CurObj;
    int CurDragIndex = 0;
    engine::Vec3 Pos{};
    std::vector<int> CheckEnd;  ///< per part: 1 once dressed in this visit
    std::vector<engine::Vec3> Rewpos, CoinPos;
    Obj curRewardButton;

    void start() override;
    void update() override;
    void StartDressup();
    void Panel2ButtonClick(Obj obj);
    void Panel2BtnPrevNext(int n);
    void Panel3BtnPrevNext(int n);
    void BeginDragButton(Obj obj);
    void OnDrag();
    void EndDragButton();
    void DoneBtnFun();
    void RewardButtonClick(Obj obj);
    void PlayVideoAds();
    void VideoAdComplete();
    void CheckRewardLocks();
    void CheckCoinLocks();
    /// Saved item of a part, -1 when none.
    int GetDressPartID(int PartID) const;
    void SetDressPartID(int PartID, int Value);
    static void EnableItems(Obj obj, bool mode);

    std::string partKey(int part) const;
    std::string rewardKey(int item) const;
    static void describe(engine::Describe<DressupManager>& d);

  private:
    void buildPanel2();
    void resetPanel3();
    void showPanel3();
    void showOnExtraLayers(size_t part, const engine::Sprite& s);
    void setPageButtons(const std::vector<Obj>& btns, bool prev, bool next);
    const std::vector<Obj>* extraLayer(int k) const;
};

}  // namespace game
