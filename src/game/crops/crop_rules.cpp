#include "game/crops/crop_rules.h"

namespace game {

std::string CropKeys::at(const char* name, int n) const { return prefix + name + std::to_string(n); }

std::string CropKeys::step(int p, int k) const {
    return prefix + popupCount + std::to_string(p) + "_" + std::to_string(k);
}

bool CropRules::fulfils(int need, int item) const {
    if (need == 0) return isSeed(item);
    return need >= 1 && need <= 4 && needItem[static_cast<size_t>(need)] == item;
}

// The two crop scenes. Items are numbered seeds first, then the tools: the field's tools are
// items 4..7, the orchard's 3..6.

CropRules CropRules::vegetableField() {
    CropRules r;
    r.keys.prefix = "";
    r.keys.seedOn = "SeedOn";
    r.keys.positionCheck = "PositionCheck";
    r.keys.crop = "CurVeg";
    r.keys.popUpVal = "PopUpVal";
    r.keys.posPopUp = "PosPopUp";
    r.keys.popupCount = "popupCount";
    r.keys.insects = "Insects";
    r.keys.seedSprss = "SeedSprss";
    r.keys.barVal = "BarVal";
    r.keys.harvested = "VeggIds";
    r.keys.resetIds = "RESETIDS";
    r.keys.tutorial = "IsTutorialMode";
    r.crops = 4;
    r.needItem = {-1, 5, 6, 4, 7};
    r.bubbleChild = 1;
    r.insectsChild = 4;
    r.sprayStaysForEveryPatch = false;
    r.harvestSoundsFirst = false;
    r.restoreIdFromStore = true;
    r.arrowHidesOnEveryPress = true;
    r.showsWallet = true;
    // carrot, tomato, pumpkin, corn; corn's stock is set to three, not four
    r.stock = {{4, 4, false}, {1, 4, false}, {3, 4, false}, {9, 3, false}};
    return r;
}

CropRules CropRules::orchard(const std::string& levelName) {
    CropRules r;
    r.keys.prefix = levelName;
    r.keys.seedOn = "FruitSeedOn";
    r.keys.positionCheck = "FruitPositionCheck";
    r.keys.crop = "CurFruit";
    r.keys.popUpVal = "FruitPopUpVal";
    r.keys.posPopUp = "FruitPosPopUp";
    r.keys.popupCount = "FruitpopupCount";
    r.keys.insects = "FruitInsects";
    r.keys.seedSprss = "FruitSeedSprss";
    r.keys.barVal = "BarVal";
    r.keys.harvested = "FruitIds";
    r.keys.resetIds = "FruitRESETIDS";
    r.keys.tutorial = "IsTutorialArrow";
    r.crops = 3;
    r.needItem = {-1, 4, 5, 3, 6};
    r.bubbleChild = 2;
    r.insectsChild = 5;
    r.sprayStaysForEveryPatch = true;
    r.harvestSoundsFirst = true;
    r.restoreIdFromStore = false;
    r.arrowHidesOnEveryPress = false;
    r.showsWallet = false;
    // apple, cherries, pear; the cherries' stock follows the orchard's cherry harvest, up to four
    r.stock = {{7, 4, false}, {10, 4, true}, {2, 4, false}};
    return r;
}

}  // namespace game
