/*
 * Puts the engine's component classes into the class registry, where scene loading looks them up
 * by name. Each staticClass() call builds that class's table on its first use and returns the same
 * one afterwards.
 */
#include "engine/register.h"

#include "engine/components/animator.h"
#include "engine/components/audio_source.h"
#include "engine/components/camera.h"
#include "engine/components/erase_mask.h"
#include "engine/components/particles.h"
#include "engine/components/physics.h"
#include "engine/components/ui.h"

namespace engine {

// Has to run before loading a scene that names these classes; a new component class needs its own
// line.
void registerEngineComponents() {
    ClassRegistry::add(Camera::staticClass());
    ClassRegistry::add(Image::staticClass());
    ClassRegistry::add(CanvasGroup::staticClass());
    ClassRegistry::add(Text::staticClass());
    ClassRegistry::add(Button::staticClass());
    ClassRegistry::add(Toggle::staticClass());
    ClassRegistry::add(Animator::staticClass());
    ClassRegistry::add(ParticleSystem::staticClass());
    ClassRegistry::add(AudioSource::staticClass());
    ClassRegistry::add(Rigidbody2D::staticClass());
    ClassRegistry::add(BoxCollider2D::staticClass());
    ClassRegistry::add(CircleCollider2D::staticClass());
    ClassRegistry::add(EraseMask::staticClass());
}

}  // namespace engine
