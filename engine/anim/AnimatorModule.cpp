/*
 * Keeps the list of animators and advances them in order each frame, while letting the list change
 * during the pass: leavers become null entries and newcomers wait for the next frame.
 */
#include "engine/anim/AnimatorModule.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

AnimatorModule::AnimatorModule()
    : _sprites([](const std::string& path) { return Resources::Load<Sprite>(path); }) {}

void AnimatorModule::Register(Animator& a) {
    if (std::find(_animators.begin(), _animators.end(), &a) == _animators.end()) _animators.push_back(&a);
}

void AnimatorModule::Unregister(Animator& a) {
    auto it = std::find(_animators.begin(), _animators.end(), &a);
    if (it == _animators.end()) return;
    // Erasing during the pass would shift later entries down, and the running loop would skip one.
    if (_updating) {
        *it = nullptr;  // compacted after the pass
        _holes = true;
    } else {
        _animators.erase(it);
    }
}

size_t AnimatorModule::animatorCount() const {
    return static_cast<size_t>(
        std::count_if(_animators.begin(), _animators.end(), [](Animator* a) { return a; }));
}

void AnimatorModule::OnAnimate() {
    const Engine& e = Engine::Current();
    const float dt = e.deltaTime(), realDt = e.unscaledDeltaTime();
    _updating = true;
    // The count is fixed first, so animators appended during the pass are not advanced in it;
    // indexing stays valid if the vector reallocates.
    const size_t n = _animators.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = _animators[i];
        if (!a) continue;
        // A std::exception from one animator must not keep the rest from advancing.
        try {
            a->Advance(a->unscaledTime ? realDt : dt);
        } catch (const std::exception& ex) {
            Log::Error(std::string("Animator: ") + ex.what(), a);
        }
    }
    _updating = false;
    if (_holes) {
        std::erase(_animators, nullptr);
        _holes = false;
    }
}

}  // namespace engine
