/*
 * Decides what the hint hand points at and when it shows. Each enabled HintStep puts itself in one
 * shared list; IdleHint::update picks a step that applies, asks it for from() and to(), and
 * compares the pair with that of the last frame. A touch, a blocking panel or a changed pair
 * restarts the idle clock, and once the clock passes the wait the hand is shown and hidden in a
 * repeating cycle. Steps keep no timing state, so their answers are worked out afresh on each
 * call.
 */
#include "game/shell/idle_hint.h"

#include <algorithm>
#include <cmath>

#include "engine/camera_math.h"
#include "engine/components/ui.h"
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

// Shown: active, and not faded out by its canvas groups (a cleaned stain, a hidden piece).
bool shown(Obj o) {
    if (!o || !o->activeInHierarchy()) return false;
    float alpha = 1;
    // Alphas multiply up the parents, as they do on screen: two nested groups at 0.3 give 0.09,
    // which counts as hidden though neither group would alone.
    for (const GameObject* x = o.get(); x; x = x->parent().get())
        if (auto* g = x->getComponent<CanvasGroup>(); g && g->enabled()) alpha *= g->alpha;
    return alpha > 0.1f;
}

Obj firstShown(const std::vector<Obj>& objs) {
    for (Obj o : objs)
        if (shown(o)) return o;
    return {};
}

Sprite pictureOf(Obj o) {
    auto* img = o ? o->getComponent<Image>() : nullptr;
    return img ? img->sprite : Sprite();
}

Obj firstShownWithPicture(Obj root, const Sprite& picture) {
    // A hidden root ends the search of its whole branch. Otherwise the root is tested before its
    // children, depth first.
    if (!shown(root)) return {};
    if (pictureOf(root) == picture) return root;
    for (Obj c : root->children())
        if (Obj f = firstShownWithPicture(c, picture)) return f;
    return {};
}

// Sibling indices from the root down: hierarchy (draw) order compares these.
std::vector<int> orderKey(const GameObject& g) {
    // Keys compare element by element, so {0,2} comes before {0,2,1} and that before {0,3}: a
    // parent precedes its children, and they precede its next sibling.
    std::vector<int> key;
    for (const GameObject* x = &g; x; x = x->parent().get()) key.push_back(x->siblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

// A tap is shown as a poke: the fingertip comes down onto the object from up and right.
constexpr Vec3 kPokeFrom{0.35f, 0.35f, 0};
constexpr float kPokeSeconds = 0.7f;

std::vector<Ref<HintStep>>& registry() {
    static std::vector<Ref<HintStep>> steps;
    return steps;
}

}  // namespace

// ---- HintStep ----------------------------------------------------------------------------------

void HintStep::describe(Describe<HintStep>& d) {
    d.field("When", &HintStep::When)
        .field("Shows", &HintStep::Shows)
        .field("Unless", &HintStep::Unless)
        .field("From", &HintStep::From)
        .field("To", &HintStep::To)
        .field("Match", &HintStep::Match)
        .field("ScrollLeft", &HintStep::ScrollLeft)
        .field("ScrollRight", &HintStep::ScrollRight)
        .field("IdleSeconds", &HintStep::IdleSeconds);
}

void HintStep::onEnable() { registry().push_back(Ref<HintStep>(this)); }

void HintStep::onDisable() {
    auto& r = registry();
    // Handles that have died are swept out along with this step.
    r.erase(std::remove_if(r.begin(), r.end(), [&](const Ref<HintStep>& s) { return !s || s.get() == this; }), r.end());
}

// Returns the shared list itself, so a step must not be enabled or disabled while a caller is
// looping over it.
const std::vector<Ref<HintStep>>& HintStep::live() {
    auto& r = registry();
    r.erase(std::remove_if(r.begin(), r.end(), [](const Ref<HintStep>& s) { return !s; }), r.end());
    return r;
}

Obj HintStep::found() const {
    if (!Match) return firstShown(From);
    const Sprite want = pictureOf(Match);
    // Without this check an empty picture would equal that of any object that has no Image, and
    // the hint would point at the wrong thing.
    if (!want) return {};
    for (Obj root : From)
        if (Obj f = firstShownWithPicture(root, want)) return f;
    return {};
}

Obj HintStep::scrollFor(Obj target) const {
    const ReferenceRect r = referenceRect(*target);
    // The centre decides, not the edges: x 1900 with width 100 gives 1950, past 1920, so
    // ScrollRight is chosen. When the scroll button is not shown, the hint falls back to the
    // target itself.
    const float centre = r.x + r.w * 0.5f;
    if (centre < 0 && shown(ScrollLeft)) return ScrollLeft;
    if (centre > 1920 && shown(ScrollRight)) return ScrollRight;
    return {};
}

Obj HintStep::from() const {
    Obj f = found();
    if (!f) return {};
    if (Obj scroll = scrollFor(f)) return scroll;
    return f;
}

Obj HintStep::to() const {
    if (To.empty()) return {};
    if (Obj f = found(); f && scrollFor(f)) return {};  // the scroll button is tapped, not dragged
    if (Obj t = firstShown(To)) return t;
    return To.front();
}

bool HintStep::applies() const {
    if (When && !shown(When)) return false;
    // Shows needs When: with no When the picture is empty, differs from Shows, and the step does
    // not apply.
    if (Shows && pictureOf(When) != Shows) return false;
    for (Obj o : Unless)
        if (shown(o)) return false;
    return static_cast<bool>(from());
}

// ---- IdleHint ----------------------------------------------------------------------------------

void IdleHint::describe(Describe<IdleHint>& d) {
    d.field("Hand", &IdleHint::Hand)
        .field("QuietWhile", &IdleHint::QuietWhile)
        .field("Replaces", &IdleHint::Replaces)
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
    // No update follows to take the hand away, so it is hidden here.
    if (Showing) hide();
}

HintStep* IdleHint::current() const {
    HintStep* best = nullptr;
    for (const Ref<HintStep>& r : HintStep::live()) {
        HintStep* s = r.get();
        if (!s || !s->isActiveAndEnabled() || !s->applies()) continue;
        // Usually one step applies; the order is only worked out when two do.
        if (!best || orderKey(s->go()) < orderKey(best->go())) best = s;
    }
    return best;
}

bool IdleHint::quiet() {
    for (Obj o : QuietWhile)
        if (o && o->activeInHierarchy()) return true;
    if (TopPanel* t = TopPanel::instance.get())
        if (t->SettingPanel && t->SettingPanel->activeInHierarchy()) return true;
    // The search is repeated until a panel is found, after which the kept handle answers. A panel
    // already being destroyed is passed over so that it is not the one kept.
    if (!exitPanel_)
        for (Obj o : world().findAllWithTag("GameController"))
            if (auto* p = o->getComponent<ExitPanel>(); p && !o->isBeingDestroyed()) exitPanel_ = Ref<ExitPanel>(p);
    return exitPanel_ && exitPanel_->isPanelIn;
}

void IdleHint::update() {
    if (!Hand) return;
    // Any touch, held or a quick tap within this frame, starts the clock again.
    const bool touched = input().pointerHeld() || !input().guiClicks().empty();
    // A touch or a quiet moment counts as having no step, which sends control into the reset
    // below.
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
    // A step may set 0 to show its hint at once; only a negative value falls back to the shared
    // wait.
    const float wait = step->IdleSeconds >= 0 ? step->IdleSeconds : IdleSeconds;
    const float cycle = ShowSeconds + PauseSeconds;
    // With the defaults the wait is 6 and the cycle 9.6, so the hand shows from 6 to 9.6, rests
    // until 15.6, then shows again. Idle keeps growing while the hand shows, which is what drives
    // the cycle.
    const bool due = Idle >= wait && std::fmod(Idle - wait, cycle) < ShowSeconds;
    if (due && !Showing) show(from, to);
    else if (!due && Showing) hide();
}

void IdleHint::show(Obj from, Obj to) {
    for (Obj o : Replaces)
        if (o) ExtensionMethods::HideHand(o);
    Showing = true;
    ShownFrom = from;
    ShownTo = to;
    if (to) {
        ExtensionMethods::arrowhandAnim(Hand, from, to, SlideSeconds);
        return;
    }
    Hand->setActive(true);
    const Vec3 at = from->position();
    // The tween request names only the end point, so the hand has to be placed at the offset
    // first.
    Hand->setPosition(at + kPokeFrom);
    TweenRequest r{Hand, TweenKind::Move, at};
    r.duration = kPokeSeconds;
    r.loop = true;
    tweens().start(r);
}

void IdleHint::hide() {
    Showing = false;
    ShownFrom = ShownTo = Obj();
    // The poke loops without end; HideHand stops the hand's tweens as well as hiding it.
    ExtensionMethods::HideHand(Hand);
}

}  // namespace game
