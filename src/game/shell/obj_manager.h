#pragma once
// The per-object record of lock buttons and other created objects.
#include <vector>

#include "engine/component.h"
#include "engine/components/audio_source.h"
#include "engine/components/particles.h"
#include "engine/components/ui.h"
#include "engine/math.h"

namespace game {

class ObjManager : public engine::Component {
    MEADOW_COMPONENT(ObjManager)
public:
    engine::Obj obj;
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Image> myImg;
    engine::Ref<engine::AudioSource> myAC;
    engine::Ref<engine::ParticleSystem> myParticle;
    int myID = 0;
    int myGroup = 0;
    int rewardPrice = 0;
    engine::Vec3 myStartPos{};  ///< local position at scene start
    bool isDragable = false;
    std::vector<engine::Obj> myParts;

    void start() override;
    static void describe(engine::Describe<ObjManager>& d);
};

}  // namespace game
