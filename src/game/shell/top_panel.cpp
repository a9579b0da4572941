/*
 * Shows the stored coin total and opens and closes the settings panel, with a click each time. The
 * store holds the amount and the text is only a copy, so code that changes the coins has to call
 * showWallet afterwards.
 */
#include "game/shell/top_panel.h"

#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "game/shell/audio_control.h"

namespace game {
using namespace engine;

Ref<TopPanel> TopPanel::instance;

void TopPanel::describe(Describe<TopPanel>& d) {
    d.field("SettingPanel", &TopPanel::SettingPanel)
        .field("Coins_txt", &TopPanel::Coins_txt)
        .state("Totalval", &TopPanel::Totalval)
        .state("Total_Price", &TopPanel::Total_Price)
        .handler("OpenSettingPanel", &TopPanel::OpenSettingPanel)
        .handler("CloseSettingPanel", &TopPanel::CloseSettingPanel);
}

// Set in awake so that showWallet can already find the panel before start runs.
void TopPanel::awake() { instance = this; }

void TopPanel::start() {
    if (Text* txt = Coins_txt.get()) txt->setText(std::to_string(store().getInt("TotalCoins_")));
}

void TopPanel::OpenSettingPanel() {
    SettingPanel->setActive(true);
    AudioControl::click();
}

void TopPanel::CloseSettingPanel() {
    SettingPanel->setActive(false);
    AudioControl::click();
}

void TopPanel::showWallet() {
    TopPanel* t = instance.get();
    // With no top panel there is nothing to refresh.
    if (!t) return;
    if (Text* txt = t->Coins_txt.get()) txt->setText(std::to_string(store().getInt("TotalCoins_")));
}

}  // namespace game
