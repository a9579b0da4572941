/*
 * Lets scene objects be dragged by the pointer and runs handlers bound in the scene, and also
 * holds a button that pulses. A drag remembers the object's parent, sibling index and position,
 * moves it under the canvas, and uses that memory on release to put it back. The shared record is
 * looked up once at start and is optional, as a drag works without it. It is filled before the
 * begin handlers run, so they can read the ids.
 */
#include "game/shell/custom_drag.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/components/ui.h"
#include "engine/engine.h"
#include "engine/world.h"
#include "game/shell/extension_methods.h"
#include "game/shell/settings_manager.h"

namespace game {
using namespace engine;

namespace {

// Accepts a string only if the whole of it is one int. "12" and "-3" pass; "", "12a", "+3" and
// numbers too large for int give nullopt.
std::optional<int> wholeInt(std::string_view s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

}  // namespace

// ---- the drag record ---------------------------------------------------------------------------

void CustomDragHandler::describe(Describe<CustomDragHandler>& d) {
    d.state("curObj", &CustomDragHandler::curObj)
        .state("curDragID", &CustomDragHandler::curDragID)
        .state("GroupID", &CustomDragHandler::GroupID)
        .state("settingsMngr", &CustomDragHandler::settingsMngr)
        .handler("onEnable", &CustomDragHandler::onEnable)
        .handler("onDisable", &CustomDragHandler::onDisable);
}

void CustomDragHandler::onEnable() {
    Obj panel = world().find("SettingPanel");
    settingsMngr = panel ? panel->getComponent<SettingsManager>() : nullptr;
}

void CustomDragHandler::onDisable() {
    if (SettingsManager* s = settingsMngr.get()) s->StopSounds();
}

// "7" sets only the drag id and "7-2" sets both. In "7-2-9" the second field ends at the next
// dash, so the group is 2 and the 9 is ignored. A field that is missing or unreadable leaves the
// id from the previous drag in place.
void CustomDragHandler::readIds(const std::string& name) {
    const size_t dash = name.find('-');
    if (dash == std::string::npos) {
        if (auto v = wholeInt(name)) curDragID = *v;
        return;
    }
    const std::string_view all(name);
    const size_t next = all.find('-', dash + 1);
    if (auto v = wholeInt(all.substr(0, dash))) curDragID = *v;
    if (auto v = wholeInt(
            all.substr(dash + 1, next == std::string_view::npos ? std::string_view::npos : next - dash - 1)))
        GroupID = *v;
}

// ---- the drag component ------------------------------------------------------------------------

void CustomDrag::describe(Describe<CustomDrag>& d) {
    d.field("isResetPos", &CustomDrag::isResetPos)
        .state("tempParent", &CustomDrag::tempParent)
        .state("tempIndx", &CustomDrag::tempIndx)
        .state("Pos", &CustomDrag::Pos)
        .state("custom", &CustomDrag::custom)
        .handler("OnBeginDrag", &CustomDrag::OnBeginDrag)
        .handler("OnDrag", &CustomDrag::OnDrag)
        .handler("OnEndDrag", &CustomDrag::OnEndDrag)
        .handler("OnPointerClick", &CustomDrag::OnPointerClick);
}

bool CustomDrag::loadCustom(std::string_view key, const yaml::Node& value, SceneLoadContext& ctx) {
    EventList* list = key == "BeginDrag" ? &BeginDrag
                      : key == "Drag"    ? &Drag
                      : key == "EndDrag" ? &EndDrag
                                         : nullptr;
    // False tells the caller that the key is not one of the three lists.
    if (!list) return false;
    list->load(value, ctx, gameObject());
    return true;
}

void CustomDrag::copyCustom(const Component& from, const CloneMap& map) {
    const auto& f = static_cast<const CustomDrag&>(from);
    BeginDrag.copyFrom(f.BeginDrag, map);
    Drag.copyFrom(f.Drag, map);
    EndDrag.copyFrom(f.EndDrag, map);
}

void CustomDrag::start() {
    Obj rec = world().find("CustomDragHandler");
    custom = rec ? rec->getComponent<CustomDragHandler>() : nullptr;
}

void CustomDrag::OnBeginDrag() {
    GameObject& g = go();
    // These three are saved before the lift, because reparenting changes the parent and the
    // sibling index.
    tempParent = g.parent();
    tempIndx = g.siblingIndex();
    Pos = g.position();
    if (Obj canvas = world().find("Canvas")) {
        g.setParent(canvas, true);
        g.setAsLastSibling();
    }
    if (CustomDragHandler* c = custom.get()) {
        c->curObj = gameObject();
        c->readIds(g.name());
    }
    if (BeginDrag.bound()) BeginDrag.raise();
}

void CustomDrag::OnDrag() {
    ExtensionMethods::getMousePosition(gameObject());
    if (Drag.bound()) Drag.raise();
}

void CustomDrag::OnEndDrag() {
    // The handlers run while the object still hangs under the canvas. One of them may remove it,
    // which is why gameObject() is tested only afterwards.
    if (EndDrag.bound()) EndDrag.raise();
    if (!isResetPos || !gameObject()) return;
    GameObject& g = go();
    g.setParent(tempParent, true);
    // The index counts among the children of the parent, so the parent has to be restored first.
    g.setSiblingIndex(tempIndx);
    // The object is its own start, so the slide begins where it was let go and takes 0.3 seconds
    // to reach the saved world position.
    ExtensionMethods::moveTo(gameObject(), gameObject(), Pos, 0.3f);
}

void CustomDrag::OnPointerClick() {}

// ---- the pulsing button ------------------------------------------------------------------------

void CustomButton::describe(Describe<CustomButton>& d) {
    d.field("Pulsate", &CustomButton::Pulsate)
        .field("pulseScale", &CustomButton::pulseScale)
        .field("speed", &CustomButton::speed)
        .field("startScale", &CustomButton::startScale)
        .field("isClicked", &CustomButton::isClicked)
        .state("isEnabled", &CustomButton::isEnabled)
        .state("canvasGrp", &CustomButton::canvasGrp)
        .handler("OnPointerClick", &CustomButton::OnPointerClick);
}

bool CustomButton::loadCustom(std::string_view key, const yaml::Node& value, SceneLoadContext& ctx) {
    if (key != "OnClick") return false;
    OnClick.load(value, ctx, gameObject());
    return true;
}

void CustomButton::copyCustom(const Component& from, const CloneMap& map) {
    OnClick.copyFrom(static_cast<const CustomButton&>(from).OnClick, map);
}

void CustomButton::update() {
    canvasGrp = go().getComponent<CanvasGroup>();
    isEnabled = !canvasGrp || canvasGrp->interactable;
    if (!Pulsate || !isEnabled || isClicked) return;
    // With the default pulseScale 0.1 and startScale 1 the scale swings between 0.9 and 1.1. At
    // speed 4 one full swing takes about 1.57 seconds. Unscaled time keeps it going when game time
    // is slowed or stopped.
    const float p = std::cos(time().unscaledTime * speed) * pulseScale;
    go().setLocalScale({startScale.x + p, startScale.y + p, startScale.z + p});
}

void CustomButton::OnPointerClick() {
    if (OnClick.bound()) OnClick.raise();
}

}  // namespace game
