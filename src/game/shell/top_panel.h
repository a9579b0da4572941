#pragma once
// The top panel of every activity scene: the coin counter and the settings button. The one
// created last is TopPanel::instance.
#include "engine/component.h"
#include "engine/components/ui.h"

namespace game {

class TopPanel : public engine::Component {
    MEADOW_COMPONENT(TopPanel)
public:
    int Totalval = 0;                   ///< in-memory coin total of the coin purchase popup
    engine::Obj SettingPanel;           ///< the settings panel it opens
    engine::Ref<engine::Text> Coins_txt;
    int Total_Price = 0;                ///< coins of the market sale in progress

    static engine::Ref<TopPanel> instance;

    void awake() override;
    /// Shows the wallet in its own counter, so that every scene with a top panel shows it.
    void start() override;
    void OpenSettingPanel();
    void CloseSettingPanel();
    /// Shows "TotalCoins_" in the coin counter of the current top panel.
    static void showWallet();
    static void describe(engine::Describe<TopPanel>& d);
};

}  // namespace game
