/*
 * Puts objects and their life tokens in the current engine's pool and passes destruction requests
 * to that engine. The Ref overloads test the ref first, because dereferencing a dead or empty one
 * throws MissingReference.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/PooledAllocator.h"
#include "engine/core/detail/EngineAccess.h"

namespace engine {

Object::Object() : _life(std::allocate_shared<LifeToken>(PooledAllocator<LifeToken>())) {}

// Refs share the token, which outlives the object, so they test false once this has run.
Object::~Object() { _life->alive = false; }

void* Object::operator new(std::size_t size) { return ObjectPool::Allocate(ObjectPool::Current(), size); }

// The virtual destructor makes a delete through a base pass the full object's size, from which
// Free picks the list.
void Object::operator delete(void* p, std::size_t size) noexcept { ObjectPool::Free(p, size); }

void Object::Destroy(const Ref<GameObject>& obj, float delay) {
    if (obj) detail::EngineAccess::Destroy(Engine::Current(), *obj, delay);
}

void Object::Destroy(const Ref<Component>& component, float delay) {
    if (component) detail::EngineAccess::Destroy(Engine::Current(), *component, delay);
}

void Object::Destroy(GameObject& obj, float delay) {
    detail::EngineAccess::Destroy(Engine::Current(), obj, delay);
}

void Object::Destroy(Component& c, float delay) {
    detail::EngineAccess::Destroy(Engine::Current(), c, delay);
}

void Object::DestroyImmediate(const Ref<GameObject>& obj) {
    if (obj) detail::EngineAccess::DestroyImmediate(Engine::Current(), *obj);
}

void Object::DestroyImmediate(const Ref<Component>& component) {
    if (component) detail::EngineAccess::DestroyImmediate(Engine::Current(), *component);
}

void Object::DontDestroyOnLoad(GameObject& obj) { obj.transform().root().gameObject()._persistent = true; }

}  // namespace engine
