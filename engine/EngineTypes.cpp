/*
 * Fills the type registry with the engine's reflected classes, then declares settings and installs
 * resource loaders, all within one guarded call. The list of types is written out by hand, so a
 * new reflected class needs both its include and its line in RegisterTypes. Bases are checked once
 * the whole list is in, before settings and loaders are set up.
 */
#include "engine/EngineTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorState.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRolloffCurve.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ConveyorSurface2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderLoaders.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

// Each reflected class of the engine, bases before the classes built on them.
void RegisterTypes(TypeRegistry& registry) {
    // AnimationClip names DataAsset as its base although DataAsset is registered further down, so
    // a base does not have to precede its derived class here.
    RegisterType<AnimationClip>(registry);
    RegisterType<Animator>(registry);
    RegisterType<AnimatorController>(registry);
    RegisterType<AnimatorState>(registry);
    RegisterType<Behaviour>(registry);
    RegisterType<DataAsset>(registry);
    RegisterType<AudioListener>(registry);
    // Types without an include under their own name, such as this one, JointMotor2D, ParticleBurst
    // and ColorBlock, still need their own line.
    RegisterType<AudioRolloffKey>(registry);
    RegisterType<AudioRolloffCurve>(registry);
    RegisterType<AudioSource>(registry);
    RegisterType<BoxCollider2D>(registry);
    RegisterType<CircleCollider2D>(registry);
    RegisterType<Collider2D>(registry);
    RegisterType<ConveyorSurface2D>(registry);
    RegisterType<EdgeCollider2D>(registry);
    RegisterType<JointMotor2D>(registry);
    RegisterType<JointAngleLimits2D>(registry);
    RegisterType<HingeJoint2D>(registry);
    RegisterType<PolygonCollider2D>(registry);
    RegisterType<Rigidbody2D>(registry);
    RegisterType<Camera>(registry);
    RegisterType<ParticleBurst>(registry);
    RegisterType<ParticleCurveKey>(registry);
    RegisterType<ParticleColorKey>(registry);
    RegisterType<ParticleSystem>(registry);
    RegisterType<Renderer>(registry);
    RegisterType<SpriteRenderer>(registry);
    RegisterType<TrailRenderer>(registry);
    RegisterType<VirtualCamera>(registry);
    RegisterType<Button>(registry);
    RegisterType<Canvas>(registry);
    RegisterType<Graphic>(registry);
    RegisterType<Image>(registry);
    RegisterType<RawImage>(registry);
    RegisterType<RectTransform>(registry);
    RegisterType<ColorBlock>(registry);
    RegisterType<Selectable>(registry);
    RegisterType<Text>(registry);
    RegisterType<Toggle>(registry);
}

}  // namespace

void RegisterEngineTypes() {
    // The initialiser of a function-local static runs once, even when several threads arrive
    // together; the others wait for it. If it throws, the static stays uninitialised and the next
    // call runs the lambda from the top. Nothing called inside may come back to
    // RegisterEngineTypes, since re-entering the initialisation is undefined.
    static const bool registered = [] {
        TypeRegistry& registry = TypeRegistry::Current();
        RegisterTypes(registry);
        // Has to follow the full list, because a base may be registered after the class that names
        // it.
        registry.CheckBases();
        Application::DeclareSettings();
        AudioSystem::DeclareSettings();
        // AudioClip has no line in RegisterTypes; it is set up through its loaders alone.
        AudioClip::RegisterLoaders();
        RegisterRenderLoaders();
        return true;
    }();
    (void)registered;
}

}  // namespace engine
