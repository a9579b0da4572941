/*
 * Keeps a toggle and the saved notification setting in step, in both directions.
 */
#include "framework/notifications/notification_toggle_button.h"

#include "framework/common/kelbrix_game_manager.h"
#include "framework/notifications/i_notification_service.h"

namespace Zorvane::Notifications::UI {

void NotificationToggleButton::describe(engine::Describe<NotificationToggleButton>& d) {
    d.base<Zorvane::UI::Api::ToggleBase>();
}

void NotificationToggleButton::onEnable() {
    if (!_notificationsHandler) _notificationsHandler = KelbrixGameManager::NotificationHandler();
    // Set without notifying, because showing the state is not a change by the player; a
    // notification could come back through OnValueChanged and save the same setting again.
    if (engine::Toggle* t = ToggleComponent(); t && _notificationsHandler)
        t->setIsOnWithoutNotify(_notificationsHandler->GetEnabledState());
}

void NotificationToggleButton::OnValueChanged(bool isEnabled) {
    if (_notificationsHandler) _notificationsHandler->SetEnabledState(isEnabled);
}

}  // namespace Zorvane::Notifications::UI
