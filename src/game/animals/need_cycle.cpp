/*
 * Keeps an animal's order of needs and its progress in the store and shows both on screen. The key
 * builders turn an animal number and an entry number into the names that the load and save
 * functions share, so a round saved under one NeedKeys row is read back only through the same row.
 * The icon and bar helpers hold no state and work on the objects they are given.
 */
#include "game/animals/need_cycle.h"

#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/store/progress_store.h"
#include "game/shell/extension_methods.h"

namespace game {
using namespace engine;
using EM = ExtensionMethods;

std::string NeedKeys::savedKey(int i) const { return saved + std::to_string(i); }
std::string NeedKeys::orderKey(int i, int k) const {
    // With kHenNeeds, animal 2 and entry 1 give "HenOrderArr_2value-1".
    return orderHead + std::to_string(i) + orderTail + std::to_string(k);
}
std::string NeedKeys::countKey(int i) const { return count + std::to_string(i); }

bool loadNeeds(const NeedKeys& keys, int i, std::vector<int>& order, int& count) {
    ProgressStore& s = store();
    if (s.getInt(keys.savedKey(i)) == 0) return false;
    order.resize(kNeedCount);
    for (int k = 0; k < kNeedCount; ++k) order[static_cast<size_t>(k)] = s.getInt(keys.orderKey(i, k));
    count = s.getInt(keys.countKey(i));
    return true;
}

// Leaves the savedKey flag alone, and loadNeeds reports nothing saved while that flag is 0, so the
// caller has to set it. An order shorter than four entries writes only the entries it has.
void saveOrder(const NeedKeys& keys, int i, const std::vector<int>& order) {
    ProgressStore& s = store();
    for (int k = 0; k < kNeedCount && static_cast<size_t>(k) < order.size(); ++k)
        s.setInt(keys.orderKey(i, k), order[static_cast<size_t>(k)]);
}

void saveCount(const NeedKeys& keys, int i, int count) { store().setInt(keys.countKey(i), count); }

Sprite needPicture(const std::vector<Sprite>& pics, int need) {
    if (need < 0 || static_cast<size_t>(need) >= pics.size()) return {};
    return pics[static_cast<size_t>(need)];
}

void showOrderIcons(const std::vector<Obj>& slots, const std::vector<Sprite>& pics, const std::vector<int>& order,
                    bool naturalSize) {
    for (size_t k = 0; k < slots.size() && k < order.size(); ++k) {
        const Sprite pic = needPicture(pics, order[k]);
        // A need without a picture leaves the slot's old icon in place.
        if (!pic || !slots[k]) continue;
        if (naturalSize) EM::SetSprite(slots[k], pic, 100, true);
        else if (auto* img = slots[k]->getComponent<Image>()) img->sprite = pic;
    }
}

void growBarByQuarter(Obj bar, Obj target, const std::string& handler, Obj param) {
    // The goal is worked out from the scale at this moment, so let the previous growth end first:
    // a call at 0.35, on the way to 0.5, would aim at 0.6 instead of 0.75.
    const float x = bar->localScale().x;
    if (param) EM::scaleTo(bar, x + 0.25f, 1, 1, 2, target, handler, param);
    else EM::scaleTo(bar, x + 0.25f, 1, 1, 2, target, handler);
}

}  // namespace game
