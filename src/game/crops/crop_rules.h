#pragma once
// What tells the vegetable field and the fruit orchard apart. Both run one machine (CropField for
// the scene, CropPatch for each dug patch); everything in which they differ is in a CropRules
// value, and both values are written side by side in crop_rules.cpp.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace game {

/// The store keys of one crop scene. Per-spot keys are prefix + name + spot id; `tutorial` is
/// never prefixed (every orchard shares it).
struct CropKeys {
    std::string prefix;                 ///< designer-set level name ("" for the vegetable field)
    const char* seedOn = "";            ///< 1 = the spot is dug
    const char* positionCheck = "";     ///< the patch's spot id
    const char* crop = "";              ///< crop id planted
    const char* popUpVal = "";          ///< steps fulfilled in this cycle, 0..4
    const char* posPopUp = "";          ///< 1 = this cycle's need order is saved
    const char* popupCount = "";        ///< + P + "_" + k: need id of step k
    const char* insects = "";           ///< 0 infested, 1 sprayed, 2 harvested
    const char* seedSprss = "";         ///< growth picture index
    const char* barVal = "";            ///< growth bar fill (float)
    const char* harvested = "";         ///< + crop id: units harvested in total
    const char* resetIds = "";          ///< harvests since the scene started
    const char* tutorial = "";          ///< 1 = a spot was dug once; the dig arrow stays away

    /// prefix + name + n.
    std::string at(const char* name, int n) const;
    /// The need id of step k of spot p.
    std::string step(int p, int k) const;
    std::string total(const char* name) const { return prefix + name; }
};

/// How one crop fills its product's stock at a harvest.
struct StockRule {
    int product = 0;            ///< "TotalProduct_" + product
    int value = 4;              ///< the stock is set to this value ...
    bool upToHarvested = false; ///< ... or to the crop's harvest total, at most `value`
};

struct CropRules {
    CropKeys keys;
    int crops = 4;                         ///< crop ids 0 .. crops-1; items below are the seeds
    std::array<int, 5> needItem{};         ///< item that fulfils need 1..4 (need 0: any seed)
    size_t bubbleChild = 1;                ///< patch child that is active while a bubble is up
    size_t insectsChild = 4;               ///< patch child holding the insect groups
    /// After a patch is sprayed the spray leaves when the infestations still waiting are at
    /// most the insect groups just removed; with this set, only when they are fewer (so with
    /// two patches infested at once it stays until both are sprayed).
    bool sprayStaysForEveryPatch = false;
    bool harvestSoundsFirst = false;       ///< click and harvest clip together, before anything else
    bool restoreIdFromStore = true;        ///< a restored patch reads its spot id back (resetId)
    bool arrowHidesOnEveryPress = true;    ///< else only on the press that digs
    bool showsWallet = true;               ///< else the scene's Manager shows the coins
    std::vector<StockRule> stock;          ///< by crop id

    /// The vegetable field: four crops, unprefixed keys.
    static CropRules vegetableField();
    /// The orchard called levelName: three crops, keys prefixed with levelName.
    static CropRules orchard(const std::string& levelName);

    bool isSeed(int item) const { return item >= 0 && item < crops; }
    /// True when `item` fulfils need `need` (0..4).
    bool fulfils(int need, int item) const;
};

}  // namespace game
