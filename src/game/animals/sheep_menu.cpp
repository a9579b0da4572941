/*
 * Decides on entry whether the sheep scene opens with the clean-up or with the sheep part, and
 * switches to the latter when the clean-up ends during the visit.
 */
#include "game/animals/sheep_menu.h"

#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "game/shell/audio_control.h"
#include "game/shell/top_panel.h"

namespace game {
using namespace engine;

void SheepMenu::describe(Describe<SheepMenu>& d) {
    d.field("Cleaning", &SheepMenu::Cleaning)
        .field("SheepGameobj", &SheepMenu::SheepGameobj)
        .handler("BackBtn", &SheepMenu::BackBtn)
        .handler("ShowSheepPart", &SheepMenu::ShowSheepPart);
}

void SheepMenu::start() {
    TopPanel::showWallet();
    const bool cleaned = store().getInt("CleanSheepProcess") == 1;
    // The two parts get opposite values, so exactly one of them is switched on.
    Cleaning->setActive(!cleaned);
    SheepGameobj->setActive(cleaned);
}

// Changes only what is shown. The next visit still goes by CleanSheepProcess, which is not written
// here.
void SheepMenu::ShowSheepPart() {
    Cleaning->setActive(false);
    SheepGameobj->setActive(true);
}

void SheepMenu::BackBtn() {
    AudioControl::click();
    scenes().load("Menu");
}

}  // namespace game
