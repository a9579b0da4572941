#pragma once
// The hen yard: building the hen house from two pieces on the first visit, creating the hens at
// their points (one more after each egg collection, at most five), and the props dropped on
// them (grain, broom, water).
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace game {

class Hen;

class MainFarmController : public engine::Component {
    MEADOW_COMPONENT(MainFarmController)
public:
    engine::Obj HenPrefab;                   ///< the hen template (inactive, carries a Hen)
    std::vector<engine::Obj> HenPoints;      ///< at least 5; each holds at most one hen as its only child
    std::vector<engine::Obj> TutorialObj;    ///< the two house pieces to drag, named "0" and "1"
    std::vector<engine::Obj> StartObj;       ///< the placed pieces; also the drop targets
    std::vector<engine::Obj> DummyObj;       ///< outlines of the places, shown while a piece is dragged
    engine::Obj Hand;                        ///< the hint hand
    int AddHenCnt = 0;                       ///< hens created in this scene; the next hen's number

    engine::Obj CurObj;
    engine::Vec3 pos{};
    int stCnt = 0;                           ///< the piece to place next
    int CurId = 0;                           ///< id of the dragged prop

    static engine::Ref<MainFarmController> instance;

    void awake() override;
    void start() override;
    /// House pieces: begin-drag (obj = the piece), drag, end-drag.
    void BeginDrag1(engine::Obj obj);
    void onDrag1();
    void EndDrag1();
    /// Props 0..2: begin-drag (obj = the prop), drag, end-drag.
    void BeginDrag(engine::Obj obj);
    void OnDrag();
    void EndDrag();
    void BackBtn();
    /// Creates the hens that the yard is missing.
    void CreateHenOnFarm();
    /// Delayed call: stops the loop sound.
    void stopsnd();

    /// The hen standing at point i, or nullptr.
    Hen* henAt(size_t i) const;
    static void describe(engine::Describe<MainFarmController>& d);

private:
    void tutorial(int k);
    void createHenAt(engine::Obj point);
};

}  // namespace game
