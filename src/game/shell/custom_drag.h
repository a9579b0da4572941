#pragma once
// A drag component for objects wired in the scene: while dragged the object is lifted to the top
// of "Canvas" and follows the finger, designer-bound handlers run on drag and on release, and
// afterwards it slides back. The drag record of the scene (on "CustomDragHandler") keeps the
// object and the ids carried in its name ("7" or "7-2": drag id 7, group id 2).
#include <string>

#include "engine/component.h"
#include "engine/components/ui.h"
#include "engine/math.h"
#include "game/shell/event_list.h"

namespace game {

class SettingsManager;

class CustomDragHandler : public engine::Component {
    MEADOW_COMPONENT(CustomDragHandler)
  public:
    engine::Obj curObj;  ///< the object being dragged or dragged last
    int curDragID = 0;
    int GroupID = 0;
    engine::Ref<SettingsManager> settingsMngr;

    /// Looks up the template settings manager on "SettingPanel" (also bindable).
    void onEnable() override;
    /// Stops the template sound manager's click sound, when there is one (also bindable).
    void onDisable() override;
    /// Reads the ids of `name` into curDragID and GroupID; fields that are no integers are skipped.
    void readIds(const std::string& name);
    static void describe(engine::Describe<CustomDragHandler>& d);
};

class CustomDrag : public engine::Component {
    MEADOW_COMPONENT(CustomDrag)
  public:
    EventList BeginDrag;  ///< raised when a drag begins, after the ids are read
    EventList Drag;       ///< raised on every drag step, after the object followed the finger
    EventList EndDrag;    ///< raised on release, before the slide back
    bool isResetPos = true;
    engine::Obj tempParent;
    int tempIndx = 0;
    engine::Vec3 Pos{};
    engine::Ref<CustomDragHandler> custom;

    void start() override;
    void OnBeginDrag();
    void OnDrag();
    void OnEndDrag();
    void OnPointerClick();
    bool loadCustom(std::string_view key, const engine::yaml::Node& value,
                    engine::SceneLoadContext& ctx) override;
    void copyCustom(const engine::Component& from, const engine::CloneMap& map) override;
    static void describe(engine::Describe<CustomDrag>& d);
};

/// A tappable picture that breathes in and out (shared real-time clock, so all are in phase)
/// while its canvas group, if any, is interactable and it was not clicked.
class CustomButton : public engine::Behaviour {
    MEADOW_COMPONENT(CustomButton)
  public:
    bool Pulsate = true;
    float pulseScale = 0.1f;
    float speed = 4.0f;  ///< radians per second of the breathing
    engine::Vec3 startScale{1, 1, 1};
    EventList OnClick;
    bool isClicked = false;
    bool isEnabled = true;
    engine::Ref<engine::CanvasGroup> canvasGrp;  ///< looked up every frame

    void update() override;
    void OnPointerClick();
    bool loadCustom(std::string_view key, const engine::yaml::Node& value,
                    engine::SceneLoadContext& ctx) override;
    void copyCustom(const engine::Component& from, const engine::CloneMap& map) override;
    static void describe(engine::Describe<CustomButton>& d);
};

}  // namespace game
