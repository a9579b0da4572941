#pragma once
// What an animal's four needs take in every animal scene: where its order of needs and its
// progress are kept in the store (a row of keys per kind of animal), reading and writing them,
// the icons that show the order, and the progress bar that grows a quarter per served need.
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/handle.h"

namespace game {

/// The store keys of one kind of animal; i is the animal's number, k an entry of its order.
struct NeedKeys {
    const char* saved;      ///< {saved}{i}: 1 once animal i's order was saved
    const char* orderHead;  ///< {orderHead}{i}{orderTail}{k}: entry k of animal i's order
    const char* orderTail;
    const char* count;      ///< {count}{i}: needs served, 0..4

    std::string savedKey(int i) const;
    std::string orderKey(int i, int k) const;
    std::string countKey(int i) const;
};

/// The hens of the hen yard.
inline constexpr NeedKeys kHenNeeds{"HenNos", "HenOrderArr_", "value-", "HenProcessVal"};

/// Needs per round.
inline constexpr int kNeedCount = 4;

/// Reads animal i's saved order (four entries) and count; false, changing nothing, when the
/// animal has no saved order.
bool loadNeeds(const NeedKeys& keys, int i, std::vector<int>& order, int& count);
/// Writes the four entries of animal i's order.
void saveOrder(const NeedKeys& keys, int i, const std::vector<int>& order);
void saveCount(const NeedKeys& keys, int i, int count);

/// The picture of need id `need`, or none when the list has no such entry.
engine::Sprite needPicture(const std::vector<engine::Sprite>& pics, int need);
/// Slot k shows the picture of need order[k]; at the picture's own size when `naturalSize`.
void showOrderIcons(const std::vector<engine::Obj>& slots, const std::vector<engine::Sprite>& pics,
                    const std::vector<int>& order, bool naturalSize);
/// Grows the bar's x scale by a quarter over 2 s (y and z 1), then sends `handler` (with `param`
/// when given) to `target`.
void growBarByQuarter(engine::Obj bar, engine::Obj target, const std::string& handler, engine::Obj param = {});

}  // namespace game
