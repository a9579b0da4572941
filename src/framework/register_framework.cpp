/*
 * Adds the framework's component classes to the engine's class registry in one call, leaving the
 * advertising ones to their own function.
 */
#include "framework/register_framework.h"

#include "engine/reflect.h"
#include "framework/ads/register_ads.h"
#include "framework/analytics/analytics_behaviour.h"
#include "framework/loading/loading_bar.h"
#include "framework/loading/loading_screen.h"
#include "framework/loading/switch_scene.h"
#include "framework/notifications/notification_bridge_base.h"
#include "framework/notifications/notification_to_analytics.h"
#include "framework/notifications/notification_toggle_button.h"
#include "framework/ui/ui_component.h"

namespace Zorvane {

// Has to run before a scene file that names one of these components is loaded; a new component
// needs its own line here.
void registerFrameworkComponents() {
    using engine::ClassRegistry;
    Ads::registerAdComponents();
    ClassRegistry::add(Analytics::Api::AnalyticsBehaviourSession::staticClass());
    // TextBase can be registered as it stands because it leaves no pure virtual member open.
    // UIComponent, ButtonBase, ImageBase and ToggleBase are abstract, so it is their concrete
    // subclasses that are registered.
    ClassRegistry::add(UI::Api::TextBase::staticClass());
    ClassRegistry::add(HouseAds::Api::SwitchScene::staticClass());
    ClassRegistry::add(HouseAds::Api::AutomaticSceneSwitch::staticClass());
    ClassRegistry::add(LoadingScreen::Impl::LoadingScreen::staticClass());
    ClassRegistry::add(LoadingScreen::Impl::LoadingBar::staticClass());
    ClassRegistry::add(Notifications::Api::NotificationBridgeBase::staticClass());
    ClassRegistry::add(Notifications::Api::NotificationToAnalytics::staticClass());
    ClassRegistry::add(Notifications::UI::NotificationToggleButton::staticClass());
}

}  // namespace Zorvane
