/*
 * Holds the field tables of the UI components and the behaviour behind fades, clicks and switches.
 * A cross-fade records its start and end here, and the engine then steps it each frame until it
 * finishes. A click passes from the object's bindings to onClicked() and then to the code
 * listeners; Toggle hooks in at onClicked(), so click listeners already see the flipped value.
 */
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
    // Starting from the current alpha lets a new fade take over a running one without a jump.
    fadeFrom_ = rendererAlpha;
    fadeTo_ = target;
    fadeTotal_ = fadeLeft_ = seconds;
    // An instant fade must not reach stepFade(), which divides by fadeTotal_. Clearing fadeLeft_
    // also ends a fade that was still running.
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
    // Fading 1 to 0 over 2 seconds with 0.5 left gives 1 - (1 - 0.25) = 0.25.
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
    // Copy: a listener may add or remove listeners.
    const auto listeners = listeners_;
    for (const auto& l : listeners) l.second();
}

int Button::addClickListener(std::function<void()> listener) {
    // Ids count up and are not reused, so a stale id cannot remove a later listener.
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Button::removeClickListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Toggle::describe(Describe<Toggle>& d) {
    d.base<Button>()
        .field("isOn", &Toggle::isOn)
        .field("graphic", &Toggle::graphic)
        .field("onSprite", &Toggle::onSprite)
        .field("offSprite", &Toggle::offSprite);
}

void Toggle::setIsOn(bool on) {
    // Setting the same value notifies nobody, which also stops a listener that sets the value it
    // was just given from recursing.
    if (on == isOn) return;
    isOn = on;
    // The picture changes before anyone is told, so bindings and listeners see isOn and the
    // graphic already in step.
    showValue();
    EventSystem::fire(go(), EventKind::ValueChanged, Arg(on ? 1 : 0));
    const auto listeners = valueListeners_;
    for (const auto& l : listeners) l.second(on);
}

int Toggle::addValueListener(std::function<void(bool)> listener) {
    valueListeners_.emplace_back(nextValueListener_, std::move(listener));
    return nextValueListener_++;
}

void Toggle::removeValueListener(int id) {
    std::erase_if(valueListeners_, [id](const auto& l) { return l.first == id; });
}

void Toggle::showValue() {
    if (GameObject* g = graphic.get()) g->setActive(isOn);
    const Sprite& picture = isOn ? onSprite : offSprite;
    // Without a sprite for this state the Image keeps the picture it has.
    if (picture)
        if (auto* img = go().getComponent<Image>()) img->sprite = picture;
}

}  // namespace engine
