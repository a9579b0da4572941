#pragma once
// The notification switch of the settings panel: a toggle whose changes switch notifications on
// or off through the root's notification handler. When it is shown it takes the saved setting,
// so that it never shows a state the player did not choose.
#include "framework/ui/ui_component.h"

namespace Zorvane::Notifications::Api {
class INotificationHandler;
}

namespace Zorvane::Notifications::UI {

class NotificationToggleButton : public Zorvane::UI::Api::ToggleBase {
    MEADOW_COMPONENT(NotificationToggleButton)
  public:
    void onEnable() override;
    void OnValueChanged(bool isEnabled) override;
    static void describe(engine::Describe<NotificationToggleButton>& d);

  private:
    Api::INotificationHandler* _notificationsHandler = nullptr;
};

}  // namespace Zorvane::Notifications::UI
