#include "game/shell/idle_hint.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "game/shell/exit_panel.h"
#include "game/shell/extension_methods.h"
#include "game/shell/top_panel.h"

namespace game {
using namespace engine;

namespace {

bool activeNow(Obj o) { return o && o->activeInHierarchy(); }

Obj firstActive(const std::vector<Obj>& objs) {
    for (Obj o : objs)
        if (activeNow(o)) return o;
    return {};
}

// A tap is shown as a poke: the fingertip comes down onto the object from up and right.
constexpr Vec3 kPokeFrom{0.35f, 0.35f, 0};
constexpr float kPokeSeconds = 0.7f;

}  // namespace

// ---- HintStep ----------------------------------------------------------------------------------

void HintStep::describe(Describe<HintStep>& d) {
    d.field("When", &HintStep::When).field("Unless", &HintStep::Unless).field("From", &HintStep::From).field("To", &HintStep::To);
}

Obj HintStep::from() const { return firstActive(From); }

Obj HintStep::to() const { return firstActive(To); }

bool HintStep::applies() const {
    if (!activeNow(When)) return false;
    for (Obj o : Unless)
        if (activeNow(o)) return false;
    if (!from()) return false;
    // A drag whose every target is gone has nothing to show.
    return To.empty() || to();
}

// ---- IdleHint ----------------------------------------------------------------------------------

void IdleHint::describe(Describe<IdleHint>& d) {
    d.field("Hand", &IdleHint::Hand)
        .field("QuietWhile", &IdleHint::QuietWhile)
        .field("IdleSeconds", &IdleHint::IdleSeconds)
        .field("ShowSeconds", &IdleHint::ShowSeconds)
        .field("PauseSeconds", &IdleHint::PauseSeconds)
        .field("SlideSeconds", &IdleHint::SlideSeconds)
        .state("Idle", &IdleHint::Idle)
        .state("Showing", &IdleHint::Showing)
        .state("ShownFrom", &IdleHint::ShownFrom)
        .state("ShownTo", &IdleHint::ShownTo);
}

void IdleHint::start() {
    if (Hand) Hand->setActive(false);
}

void IdleHint::onDisable() {
    if (Showing) hide();
}

HintStep* IdleHint::current() const {
    for (Obj c : go().children())
        if (c && c.get() != Hand.get())
            if (auto* s = c->getComponent<HintStep>(); s && s->applies()) return s;
    return nullptr;
}

bool IdleHint::quiet() const {
    for (Obj o : QuietWhile)
        if (activeNow(o)) return true;
    if (TopPanel* t = TopPanel::instance.get())
        if (activeNow(t->SettingPanel)) return true;
    for (Obj o : world().findAllWithTag("GameController"))
        if (auto* p = o->getComponent<ExitPanel>(); p && p->isPanelIn) return true;
    return false;
}

void IdleHint::update() {
    if (!Hand) return;
    // Any touch, held or a quick tap within this frame, starts the clock again.
    const bool touched = input().pointerHeld() || !input().guiClicks().empty();
    HintStep* step = touched || quiet() ? nullptr : current();
    Obj from = step ? step->from() : Obj();
    Obj to = step ? step->to() : Obj();
    if (!step || from != lastFrom_ || to != lastTo_) {
        // A new step (or the next object of the same step) is progress too.
        if (Showing) hide();
        Idle = 0;
        lastFrom_ = from;
        lastTo_ = to;
        if (!step) return;
    }
    Idle += time().deltaTime;
    const float cycle = ShowSeconds + PauseSeconds;
    const bool due = Idle >= IdleSeconds && std::fmod(Idle - IdleSeconds, cycle) < ShowSeconds;
    if (due && !Showing) show(from, to);
    else if (!due && Showing) hide();
}

void IdleHint::show(Obj from, Obj to) {
    Showing = true;
    ShownFrom = from;
    ShownTo = to;
    if (to) {
        ExtensionMethods::arrowhandAnim(Hand, from, to, SlideSeconds);
        return;
    }
    Hand->setActive(true);
    const Vec3 at = from->position();
    Hand->setPosition(at + kPokeFrom);
    TweenRequest r{Hand, TweenKind::Move, at};
    r.duration = kPokeSeconds;
    r.loop = true;
    tweens().start(r);
}

void IdleHint::hide() {
    Showing = false;
    ShownFrom = ShownTo = Obj();
    ExtensionMethods::HideHand(Hand);
}

}  // namespace game
