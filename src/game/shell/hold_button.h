#pragma once
// A button that acts only after it was held down for holdSeconds: the way a purchase or a video
// ad is confirmed, so that a small child's quick random taps never start one. While held, the
// Fill image runs from empty to full and the button swells a little; letting go early empties
// it again. Bind the object's pointerDown to Press and pointerUp to Release.
#include "engine/component.h"
#include "engine/components/ui.h"
#include "engine/math.h"
#include "game/shell/event_list.h"

namespace game {

class HoldButton : public engine::Behaviour {
    MEADOW_COMPONENT(HoldButton)
  public:
    float holdSeconds = 1.5f;         ///< real seconds the finger must stay down
    engine::Ref<engine::Image> Fill;  ///< progress ring (fillAmount 0..1), optional
    EventList OnHold;                 ///< raised once when the hold completes
    bool isHeld = false;
    float heldFor = 0;  ///< real seconds of the current hold

    void awake() override;
    void onDisable() override;
    void update() override;
    void Press();
    void Release();
    bool loadCustom(std::string_view key, const engine::yaml::Node& value,
                    engine::SceneLoadContext& ctx) override;
    void copyCustom(const engine::Component& from, const engine::CloneMap& map) override;
    static void describe(engine::Describe<HoldButton>& d);

  private:
    void show(float progress);
    engine::Vec3 restScale_{1, 1, 1};
};

}  // namespace game
