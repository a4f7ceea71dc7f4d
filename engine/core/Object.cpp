#include "engine/core/Object.h"

#include "engine/core/Engine.h"

namespace engine {

Object::~Object() { _life->alive = false; }

void Object::Destroy(const Ref<GameObject>& obj, float delay) {
    if (obj) Engine::Current().Destroy(*obj, delay);
}

void Object::Destroy(const Ref<Component>& component, float delay) {
    if (component) Engine::Current().Destroy(*component, delay);
}

void Object::Destroy(GameObject& obj, float delay) { Engine::Current().Destroy(obj, delay); }

void Object::Destroy(Component& c, float delay) { Engine::Current().Destroy(c, delay); }

void Object::DestroyImmediate(const Ref<GameObject>& obj) {
    if (obj) Engine::Current().DestroyImmediate(*obj);
}

void Object::DestroyImmediate(const Ref<Component>& component) {
    if (component) Engine::Current().DestroyImmediate(*component);
}

void Object::DontDestroyOnLoad(GameObject& obj) { obj.transform().root().gameObject()._persistent = true; }

}  // namespace engine
