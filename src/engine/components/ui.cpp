#include "engine/components/ui.h"

#include "engine/engine.h"
#include "engine/input.h"

namespace engine {

void Image::describe(Describe<Image>& d) {
    d.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("raycastTarget", &Image::raycastTarget)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .state("rendererAlpha", &Image::rendererAlpha);
}

void Image::crossFadeAlpha(float target, float seconds) {
    fadeFrom_ = rendererAlpha;
    fadeTo_ = target;
    fadeTotal_ = fadeLeft_ = seconds;
    if (seconds <= 0) {
        rendererAlpha = target;
        fadeLeft_ = 0;
        return;
    }
    Engine::current().addFade(this);
}

void Image::stepFade(float dt) {
    if (fadeLeft_ <= 0) return;
    fadeLeft_ -= dt;
    if (fadeLeft_ <= 0) {
        fadeLeft_ = 0;
        rendererAlpha = fadeTo_;
        return;
    }
    rendererAlpha = fadeFrom_ + (fadeTo_ - fadeFrom_) * (1.0f - fadeLeft_ / fadeTotal_);
}

void CanvasGroup::describe(Describe<CanvasGroup>& d) {
    d.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void Text::describe(Describe<Text>& d) {
    d.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("align", &Text::align)
        .field("bold", &Text::bold)
        .field("outline", &Text::outline);
}

void Button::describe(Describe<Button>& d) { d.field("interactable", &Button::interactable); }

void Button::click() {
    GameObject& g = go();
    EventSystem::fire(g, EventKind::ButtonClick);
    onClicked();
}

}  // namespace engine
