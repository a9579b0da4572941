#pragma once
// Scene-component wrappers of the engine's controls (button, image, text, toggle) with a common
// on/off state and plain callback events, so that framework features react to controls without
// knowing their types. The state switches the wrapper component itself on and off.
#include <string>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/components/ui.h"
#include "framework/common/i_togglable.h"

namespace Zorvane::UI::Api {

class IButton {
  public:
    virtual ~IButton() = default;
    virtual Common::Api::Event<>& OnClickedEvent() = 0;
    virtual engine::Button* ButtonComponent() const = 0;
    /// What a tap does, without the control.
    virtual void Click() = 0;
};

class IImage {
  public:
    virtual ~IImage() = default;
    virtual Common::Api::Event<std::string>& OnValueChangedEvent() = 0;
    virtual engine::Image* ImageComponent() const = 0;
    virtual void SetSprite(engine::Sprite sprite) = 0;
};

class IText {
  public:
    virtual ~IText() = default;
    virtual Common::Api::Event<std::string>& OnValueChangedEvent() = 0;
    virtual engine::Text* TextComponent() const = 0;
    virtual void SetText(std::string text) = 0;
};

class IToggle {
  public:
    virtual ~IToggle() = default;
    virtual Common::Api::Event<bool>& OnValueChangedEvent() = 0;
    virtual engine::Toggle* ToggleComponent() const = 0;
};

class UIComponent : public engine::Component, public Common::Api::ITogglable {
    MEADOW_COMPONENT(UIComponent)
  public:
    Common::Api::Event<bool>& OnStateChanged() override { return _onStateChanged; }
    bool State() const override { return _state; }
    /// Stores the state, enables this component when true and disables it when false, then
    /// reports the state.
    void SetState(bool state) override;
    void Toggle() override { SetState(!_state); }
    static void describe(engine::Describe<UIComponent>& d);
    /// Abstract: only the wrappers below are placed on objects.
    ~UIComponent() override = 0;

  protected:
    bool _state = false;

  private:
    Common::Api::Event<bool> _onStateChanged;
};

/// A button wrapper: while active it listens to the button control on its object, calling
/// OnClick() and then raising OnClickedEvent at every click.
class ButtonBase : public UIComponent, public IButton {
    MEADOW_COMPONENT(ButtonBase)
  public:
    Common::Api::Event<>& OnClickedEvent() override { return _onClickedEvent; }
    engine::Button* ButtonComponent() const override { return _button.get(); }
    void Click() override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    static void describe(engine::Describe<ButtonBase>& d);

  protected:
    /// What the subclass does on a click.
    virtual void OnClick() = 0;
    void Clicked();
    engine::Ref<engine::Button> _button;

  private:
    Common::Api::Event<> _onClickedEvent;
    int _onClickListener = 0, _clickedListener = 0;
};

class ImageBase : public UIComponent, public IImage {
    MEADOW_COMPONENT(ImageBase)
  public:
    /// Never raised by the wrapper itself.
    Common::Api::Event<std::string>& OnValueChangedEvent() override { return _onValueChangedEvent; }
    engine::Image* ImageComponent() const override { return _image.get(); }
    void SetSprite(engine::Sprite sprite) override;
    void awake() override;
    static void describe(engine::Describe<ImageBase>& d);
    /// Abstract: only subclasses are placed on objects.
    ~ImageBase() override = 0;

  protected:
    engine::Ref<engine::Image> _image;

  private:
    Common::Api::Event<std::string> _onValueChangedEvent;
};

class TextBase : public UIComponent, public IText {
    MEADOW_COMPONENT(TextBase)
  public:
    /// Never raised by the wrapper itself.
    Common::Api::Event<std::string>& OnValueChangedEvent() override { return _onValueChangedEvent; }
    engine::Text* TextComponent() const override { return _text.get(); }
    void SetText(std::string text) override;
    void awake() override;
    static void describe(engine::Describe<TextBase>& d);

  protected:
    engine::Ref<engine::Text> _text;

  private:
    Common::Api::Event<std::string> _onValueChangedEvent;
};

/// A toggle wrapper. It does not listen to the control itself: a scene binds the control's
/// valueChanged to OnValueChanged (the subclass's reaction) and to ValueChanged (the event).
class ToggleBase : public UIComponent, public IToggle {
    MEADOW_COMPONENT(ToggleBase)
  public:
    Common::Api::Event<bool>& OnValueChangedEvent() override { return _onValueChangedEvent; }
    engine::Toggle* ToggleComponent() const override { return _toggle.get(); }
    /// Raises OnValueChangedEvent with isOn.
    void ValueChanged(bool isOn);
    virtual void OnValueChanged(bool isOn) = 0;
    void awake() override;
    void onEnable() override {}
    void onDisable() override {}
    static void describe(engine::Describe<ToggleBase>& d);

  protected:
    engine::Ref<engine::Toggle> _toggle;

  private:
    Common::Api::Event<bool> _onValueChangedEvent;
};

}  // namespace Zorvane::UI::Api
