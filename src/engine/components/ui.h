#pragma once
// UI components: Image (picture, colour, fill, raycast target), CanvasGroup (alpha and input for
// a subtree), Text, Button, Toggle.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

/// Image fill methods (fillMethod field).
enum FillMethod : int { FillNone = 0, FillHorizontal = 1, FillVertical = 2 };

/// Shows a picture in the object's rect (size in parent units, centred on the position).
class Image : public Component {
    MEADOW_COMPONENT(Image)
public:
    Image() { role_ = Role::Image; }
    Sprite sprite;
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    /// Fillable pictures: Horizontal fills from the left, Vertical from the bottom.
    int fillMethod = FillNone;
    float fillAmount = 1;  ///< 0..1
    /// The renderer's own alpha multiplier (cross-fades), 0..1, separate from color.a.
    float rendererAlpha = 1;

    /// Fades rendererAlpha linearly to `target` over `seconds` of real time; the start is now.
    void crossFadeAlpha(float target, float seconds);
    /// Advances a running cross-fade by dt real seconds.
    void stepFade(float dt);
    bool fading() const { return fadeLeft_ > 0; }

    static void describe(Describe<Image>& d);

private:
    float fadeFrom_ = 1, fadeTo_ = 1, fadeLeft_ = 0, fadeTotal_ = 0;
};

/// Alpha and input switches for an object and its children.
class CanvasGroup : public Component {
    MEADOW_COMPONENT(CanvasGroup)
public:
    CanvasGroup() { role_ = Role::Group; }
    float alpha = 1;            ///< 0..1, multiplies the subtree
    bool interactable = true;   ///< buttons below accept clicks
    bool blocksRaycasts = true; ///< objects below can be hit by the pointer at all
    bool ignoreParentGroups = false;
    static void describe(Describe<CanvasGroup>& d);
};

/// Text alignment (align field).
enum TextAlign : int { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };

/// A line (or lines) of text in the rounded game font.
class Text : public Component {
    MEADOW_COMPONENT(Text)
public:
    Text() { role_ = Role::Text; }
    std::string text;
    float fontSize = 48;  ///< reference pixels
    Color color{0.36f, 0.23f, 0.16f, 1};
    int align = AlignCenter;
    bool bold = true;
    /// Outline colour drawn around the glyphs (alpha 0 = none).
    Color outline{1, 1, 1, 0};
    static void describe(Describe<Text>& d);
    void setText(std::string t) { text = std::move(t); }
};

/// A clickable button: on a click (press and release on it, no drag) while interactable and
/// its canvas groups allow, runs its object's buttonClick bindings, then onClicked().
class Button : public Component {
    MEADOW_COMPONENT(Button)
public:
    Button() { role_ = Role::Button; }
    bool interactable = true;
    /// True while the pointer holds it down (for the pressed look).
    bool pressed = false;
    static void describe(Describe<Button>& d);
    /// Runs the click: bindings, then onClicked, then the click listeners. Called by the event
    /// system.
    void click();
    /// Adds a code listener of the click (run in the order added); returns its id for removal.
    int addClickListener(std::function<void()> listener);
    void removeClickListener(int id);

protected:
    virtual void onClicked() {}

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
};

/// An on/off switch: a click flips isOn. Each change shows `graphic` while on (and the own
/// Image's onSprite or offSprite when set), then fires the object's valueChanged bindings and
/// the value listeners with the new value.
class Toggle : public Button {
    MEADOW_COMPONENT(Toggle)
public:
    bool isOn = true;
    Obj graphic;       ///< shown while on (a tick, a knob); optional
    Sprite onSprite;   ///< the own Image's picture while on; optional
    Sprite offSprite;  ///< ... and while off
    static void describe(Describe<Toggle>& d);

    /// Sets the value; a change notifies as a click does.
    void setIsOn(bool on);
    /// Sets and shows the value without notifying anyone (showing a saved setting).
    void setIsOnWithoutNotify(bool on) {
        isOn = on;
        showValue();
    }
    /// Adds a code listener of value changes; returns its id for removal.
    int addValueListener(std::function<void(bool)> listener);
    void removeValueListener(int id);

    void awake() override { showValue(); }

protected:
    void onClicked() override { setIsOn(!isOn); }

private:
    void showValue();
    std::vector<std::pair<int, std::function<void(bool)>>> valueListeners_;
    int nextValueListener_ = 1;
};

}  // namespace engine
