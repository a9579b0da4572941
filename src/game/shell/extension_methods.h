#pragma once
// The static helpers every mini-game uses on scene objects: motion over time through the tween
// service (move, scale, pop up, value runs, the hint hand, fades) and small object, sprite and
// random helpers. Obj arguments must be live objects; the helpers check nothing, as their
// callers expect (a dead handle throws and the frame loop logs it).
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace game {

class ExtensionMethods {
public:
    using Obj = engine::Obj;
    using Vec3 = engine::Vec3;

    // ---- motion (durations in seconds of game time, linear unless said) ----
    /// Activates obj, puts it at startPosObj's world position, moves it to endPosObj's.
    static void moveTo(Obj obj, Obj startPosObj, Obj endPosObj, float time);
    static void moveTo(Obj obj, Obj startPosObj, Obj endPosObj, float time, Obj ScriptRef, const std::string& onComplete);
    static void moveTo(Obj obj, Obj startPosObj, Obj endPosObj, float time, Obj ScriptRef, const std::string& onComplete,
                       int paramInt);
    static void moveTo(Obj obj, Obj startPosObj, Obj endPosObj, float time, Obj ScriptRef, const std::string& onComplete,
                       Obj paramObj);
    /// Puts obj at startPosObj's world position (without activating it) and moves it to Position.
    static void moveTo(Obj obj, Obj startPosObj, Vec3 Position, float time);
    static void moveTo(Obj obj, Obj startPosObj, Vec3 Position, float time, Obj ScriptRef, const std::string& onComplete);
    /// Scales obj's local scale to (x, y, z).
    static void scaleTo(Obj obj, float x, float y, float z, float time);
    static void scaleTo(Obj obj, float x, float y, float z, float time, Obj ScriptRef, const std::string& onComplete);
    static void scaleTo(Obj obj, float x, float y, float z, float time, Obj ScriptRef, const std::string& onComplete,
                        Obj paramObj);
    /// Activates obj at scale StartScale and springs it to endScale.
    static void popUp(Obj obj, float StartScale, float endScale, float time);
    static void popUp(Obj obj, float StartScale, float endScale, float time, Obj ScriptRef, const std::string& onComplete);
    /// Runs a value from fromValue to toValue; onUpdate gets the value every frame.
    static void ValueUpdate(Obj obj, float fromValue, float toValue, float time, Obj ScriptRef,
                            const std::string& onUpdate, const std::string& onComplete);
    /// Shows the hint hand at startPosObj and slides it to endPosObj, again and again.
    static void arrowhandAnim(Obj obj, Obj startPosObj, Obj endPosObj, float time);
    /// Stops every tween of the hand and hides it.
    static void HideHand(Obj obj);
    /// Activates obj, sets its image's renderer alpha to startVal and fades it to endVal in real time.
    static void FadeTo(Obj obj, float startVal, float endVal, float time);

    // ---- objects, sprites and random ----
    static Vec3 GetPosition(Obj obj);
    static void SetPosition(Obj obj, Vec3 Pos);
    static void SetPosition(Obj obj, Obj targetObj);
    static void SetPosition(Obj obj, float posX, float posY, float posZ);
    static Vec3 GetScale(Obj obj);
    static void SetScale(Obj obj, float scaleValue);
    static void SetScale(Obj obj, float scaleValueX, float scaleValueY, float scaleValueZ);
    /// Shows spr on obj's image, sizes the rect to the sprite (world size * ratio), sets active.
    static Obj SetSprite(Obj obj, engine::Sprite spr, float ratio, bool visible);
    static engine::Sprite GetSprite(Obj obj);
    /// Adds a canvas group when missing; interactable = blocks input = mode.
    static void EnableDrag(Obj obj, bool mode);
    /// Adds a canvas group when missing; alpha 1 or 0 and input on or off.
    static void VisibleObj(Obj obj, bool mode);
    static float getAlpha(Obj obj);
    /// Sum (not mean) of the canvas-group alphas.
    static float getAlpha(const std::vector<Obj>& objs);
    static void setAlpha(Obj obj, float alpha);
    /// Puts obj under the pointer (through "Main Camera", depth 100).
    static void getMousePosition(Obj obj);
    /// Distance of the x, y parts of the world positions (z ignored), world units.
    static float getDistance(Obj obj, Obj targetObj);
    static int Length(Obj obj);
    /// Sets active = Visible, enables the animator and starts StateName from the beginning.
    static void Play(Obj obj, const std::string& StateName, bool Visible);
    /// Uniform random permutation in place (draws without replacement), returned.
    static std::vector<int>& ShuffleArray(std::vector<int>& ary);
};

}  // namespace game
