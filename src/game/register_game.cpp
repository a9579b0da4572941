/*
 * Hands the component classes of the game to the engine's ClassRegistry, one add call per class,
 * after the framework has registered its own. The calls are grouped by the scene or feature that
 * uses the classes. Scene files refer to components by class name, so this has to run before the
 * first scene that holds one of them is loaded.
 */
#include "game/register_game.h"

#include "engine/reflect.h"
#include "framework/register_framework.h"
#include "game/animals/add_animal.h"
#include "game/animals/cow.h"
#include "game/animals/cow_care.h"
#include "game/animals/cow_care_final.h"
#include "game/animals/hen.h"
#include "game/animals/hen_final.h"
#include "game/animals/main_farm_controller.h"
#include "game/animals/sprite_mirror.h"
#include "game/crops/destroy_insect.h"
#include "game/crops/main_frt_controller.h"
#include "game/crops/main_veg_controller.h"
#include "game/crops/manager.h"
#include "game/crops/seed.h"
#include "game/crops/seed_fruit.h"
#include "game/crops/final_dust_clean.h"
#include "game/demo/demo_controller.h"
#include "game/market/backdrop_picker.h"
#include "game/market/dressup_manager.h"
#include "game/market/reward_coin_manager.h"
#include "game/market/reward_manager.h"
#include "game/market/reward_video_caller.h"
// Sheep scene and the farm clean-up stage
#include "game/animals/sheep_farm.h"
#include "game/animals/sheep_final.h"
#include "game/animals/sheep_menu.h"
#include "game/crops/dust_clean.h"
#include "game/crops/scratchcard_dust.h"
#include "game/market/shop.h"
#include "game/market/top_panel_coincnt.h"
#include "game/market/video_ad_handler.h"
#include "game/shell/audio_control.h"
#include "game/shell/audio_manager.h"
#include "game/shell/common_manager.h"
#include "game/shell/custom_drag.h"
#include "game/shell/hold_button.h"
#include "game/shell/settings_manager.h"
#include "game/shell/button_new.h"
#include "game/shell/demo_txt.h"
#include "game/shell/exit_panel.h"
#include "game/shell/flower_particle.h"
#include "game/shell/home_manager.h"
#include "game/shell/idle_hint.h"
#include "game/shell/menu_manager.h"
#include "game/shell/obj_manager.h"
#include "game/shell/row_layout.h"
#include "game/shell/setting_panel.h"
#include "game/shell/switch_scene_old.h"
#include "game/shell/stock_basket.h"
#include "game/shell/top_panel.h"
#include "game/shell/touch_sound.h"

namespace game {

// A new component needs both its header among the includes and an add line here. Leaving out the
// add line still compiles, and the gap shows only when a scene names the class.
void registerGameComponents() {
    using engine::ClassRegistry;
    Zorvane::registerFrameworkComponents();  // the game's scenes hold framework components too
    ClassRegistry::add(DemoController::staticClass());
    // Shell
    ClassRegistry::add(AudioControl::staticClass());
    ClassRegistry::add(ButtonNew::staticClass());
    ClassRegistry::add(DemoTxt::staticClass());
    ClassRegistry::add(ExitPanel::staticClass());
    ClassRegistry::add(FlowerParticle::staticClass());
    ClassRegistry::add(HomeManager::staticClass());
    ClassRegistry::add(IdleHint::staticClass());
    // No include is named after HintStep; it arrives through another header. The same holds for
    // CustomDragHandler, CustomButton, ObjectSwitch and AddSheep, so check these before removing
    // an include that looks unused.
    ClassRegistry::add(HintStep::staticClass());
    ClassRegistry::add(MenuManager::staticClass());
    // TopPanelCoincnt::showOffer looks for this component on a lock button to find the picture of
    // the locked object.
    ClassRegistry::add(ObjManager::staticClass());
    ClassRegistry::add(SettingPanel::staticClass());
    // The name is no proof that the class is out of use: a scene file that still names it depends
    // on this line.
    ClassRegistry::add(SwitchSceneOld::staticClass());
    ClassRegistry::add(StockBasket::staticClass());
    // TopPanelCoincnt reads and changes the wallet through TopPanel::instance, so a scene with the
    // coin popup needs both classes registered.
    ClassRegistry::add(TopPanel::staticClass());
    ClassRegistry::add(TouchSound::staticClass());
    // Shell: drag component, pulsing and hold buttons, template managers
    ClassRegistry::add(CustomDrag::staticClass());
    ClassRegistry::add(CustomDragHandler::staticClass());
    ClassRegistry::add(CustomButton::staticClass());
    ClassRegistry::add(HoldButton::staticClass());
    ClassRegistry::add(CommonManager::staticClass());
    // A different class from AudioControl above, which is the one the coin popup calls for its
    // click sound.
    ClassRegistry::add(AudioManager::staticClass());
    // Not the same class as SettingPanel above; the two names are easy to mix up when editing this
    // list.
    ClassRegistry::add(SettingsManager::staticClass());
    ClassRegistry::add(RowLayout::staticClass());
    ClassRegistry::add(ObjectSwitch::staticClass());
    // Cow scene: stable, yard and milking, final clean-up, insect remover
    ClassRegistry::add(AddAnimal::staticClass());
    ClassRegistry::add(Cow::staticClass());
    ClassRegistry::add(CowCare::staticClass());
    ClassRegistry::add(CowCareFinal::staticClass());
    ClassRegistry::add(SpriteMirror::staticClass());
    ClassRegistry::add(DestroyInsect::staticClass());
    ClassRegistry::add(FinalDustClean::staticClass());
    // Sheep scene: entry, pen, grooming; the farm clean-up stage (shared with the orchard)
    ClassRegistry::add(SheepMenu::staticClass());
    ClassRegistry::add(SheepFarm::staticClass());
    ClassRegistry::add(AddSheep::staticClass());
    ClassRegistry::add(SheepFinal::staticClass());
    // Separate from FinalDustClean in the cow group, so neither line replaces the other.
    ClassRegistry::add(DustClean::staticClass());
    ClassRegistry::add(ScratchcardDust::staticClass());
    // Crops: the vegetable field and the orchard (one machine, CropField and CropPatch)
    ClassRegistry::add(MainVegController::staticClass());
    ClassRegistry::add(Seed::staticClass());
    ClassRegistry::add(Manager::staticClass());
    ClassRegistry::add(MainFrtController::staticClass());
    ClassRegistry::add(SeedFruit::staticClass());
    // Hen scene: the yard and its hens, the nest step
    ClassRegistry::add(Hen::staticClass());
    ClassRegistry::add(HenFinal::staticClass());
    ClassRegistry::add(MainFarmController::staticClass());
    // Market
    ClassRegistry::add(Shop::staticClass());
    // Coin and video locks, the reward video handler, the dress-up
    ClassRegistry::add(RewardCoinManager::staticClass());
    ClassRegistry::add(TopPanelCoincnt::staticClass());
    // Distinct from RewardCoinManager, which is the class that opens the lock when TopPanelCoincnt
    // completes a purchase.
    ClassRegistry::add(RewardManager::staticClass());
    // The handler asks the world to keep its object across scene loads, so one placed in an early
    // scene goes on serving later ones.
    ClassRegistry::add(VideoAdHandler::staticClass());
    ClassRegistry::add(RewardVideoCaller::staticClass());
    ClassRegistry::add(DressupManager::staticClass());
    ClassRegistry::add(BackdropPicker::staticClass());
}

}  // namespace game
