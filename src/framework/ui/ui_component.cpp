/*
 * Connects the wrappers to the engine's controls. On awake each one looks up the control on its
 * own object, and the code here tests that reference before using it, so a wrapper without its
 * control does nothing to it. Clicks flow from the control into the button wrapper while that is
 * enabled; sprites and text flow the other way.
 */
#include "framework/ui/ui_component.h"

#include "engine/game_object.h"

namespace Zorvane::UI::Api {

// A pure virtual destructor still needs a body, because the destructors of derived classes call
// it; without these two lines the program would not link.
UIComponent::~UIComponent() = default;
ImageBase::~ImageBase() = default;

void UIComponent::describe(engine::Describe<UIComponent>& d) {
    d.state("_state", &UIComponent::_state)
        .handler("SetState", &UIComponent::SetState)
        .handler("Toggle", &UIComponent::Toggle);
}

// There is no test for an unchanged value, so setting true twice raises the event twice. The state
// is stored first, so that listeners calling State() read the new value.
void UIComponent::SetState(bool state) {
    _state = state;
    setEnabled(state);
    _onStateChanged.Raise(state);
}

// ---- ButtonBase ---------------------------------------------------------------------------------

void ButtonBase::describe(engine::Describe<ButtonBase>& d) {
    d.base<UIComponent>().handler("Click", &ButtonBase::Click);
}

void ButtonBase::awake() {
    _button = go().getComponent<engine::Button>();
}

void ButtonBase::onEnable() {
    engine::Button* b = _button.get();
    if (!b) return;
    // Both listeners are added at each enabling, so onDisable must remove both; otherwise one
    // click after a second enabling would be handled twice.
    _onClickListener = b->addClickListener([this] { OnClick(); });
    _clickedListener = b->addClickListener([this] { Clicked(); });
}

void ButtonBase::onDisable() {
    engine::Button* b = _button.get();
    if (!b) return;
    b->removeClickListener(_onClickListener);
    b->removeClickListener(_clickedListener);
    _onClickListener = _clickedListener = 0;
}

void ButtonBase::Clicked() {
    _onClickedEvent.Raise();
}

// Runs both halves of a click directly, in the same order as the listeners were added. It does not
// look at the control or the enabled state, so it also works when either is missing or off.
void ButtonBase::Click() {
    OnClick();
    _onClickedEvent.Raise();
}

// ---- ImageBase, TextBase ------------------------------------------------------------------------

void ImageBase::describe(engine::Describe<ImageBase>& d) {
    d.base<UIComponent>();
}
void ImageBase::awake() {
    _image = go().getComponent<engine::Image>();
}
void ImageBase::SetSprite(engine::Sprite sprite) {
    if (engine::Image* img = _image.get()) img->sprite = sprite;
}

void TextBase::describe(engine::Describe<TextBase>& d) {
    d.base<UIComponent>().handler("SetText", &TextBase::SetText);
}
void TextBase::awake() {
    _text = go().getComponent<engine::Text>();
}
void TextBase::SetText(std::string text) {
    if (engine::Text* t = _text.get()) t->setText(std::move(text));
}

// ---- ToggleBase ---------------------------------------------------------------------------------

void ToggleBase::describe(engine::Describe<ToggleBase>& d) {
    d.base<UIComponent>()
        .handler("ValueChanged", &ToggleBase::ValueChanged)
        .handler("OnValueChanged", &ToggleBase::OnValueChanged);
}

void ToggleBase::awake() {
    _toggle = go().getComponent<engine::Toggle>();
}
void ToggleBase::ValueChanged(bool isOn) {
    _onValueChangedEvent.Raise(isOn);
}

}  // namespace Zorvane::UI::Api
