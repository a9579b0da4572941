#pragma once
// What differs between the stable of the cows and the pen of the sheep, which run on one body
// (CowCare): the progress-store keys and the few rules of the stable step that are not the same.
// Both tables sit side by side in stable_rules.cpp.
#include <string>

namespace game {

struct StableRules {
    // ---- keys ({i}: the animal's child index; {k}: 0..3) ----
    std::string built;       ///< 1 once house and wall are both placed
    std::string house;       ///< 1 once the house is placed
    std::string wall;        ///< 1 once the wall is placed
    std::string enable;      ///< enable {i}: 1 once animal i's state was saved
    std::string process;     ///< process {i}: animal i's needs done, 0..4
    std::string orderHead;   ///< orderHead {i} orderTail {k}: entry k of animal i's order
    std::string orderTail;
    std::string count;       ///< extra animals; the stable shows count + 1

    // ---- rules ----
    bool needHints = true;           ///< the hand points at each need's prop or place
    bool hintHouseAfterWall = true;  ///< the wall placed first: the hand points at the house place
    bool clickOnPropReach = true;    ///< props 0 and 1 click when they land on a waiting animal

    std::string enableKey(int i) const { return enable + std::to_string(i); }
    std::string processKey(int i) const { return process + std::to_string(i); }
    std::string orderKey(int i, int k) const { return orderHead + std::to_string(i) + orderTail + std::to_string(k); }
};

/// The cow stable.
const StableRules& cowStableRules();
/// The sheep pen; `prefix` is the scene's LevelNames, which leads every sheep key but the build flag.
StableRules sheepPenRules(const std::string& prefix);

}  // namespace game
