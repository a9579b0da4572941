/*
 * Answers a button click with the sound from AudioControl::click.
 */
#include "game/shell/button_new.h"

#include "game/shell/audio_control.h"

namespace game {

void ButtonNew::onClicked() { AudioControl::click(); }

}  // namespace game
