#include "engine/tween/TweenModule.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine::tween {

// Marks a walk over the tweens; the outermost one drops finished tweens as it ends, also when a
// tween's target threw.
struct TweenModule::Walk {
    explicit Walk(TweenModule& m) : module(m) { ++module._passDepth; }
    ~Walk() {
        if (--module._passDepth == 0) module.Compact();
    }
    TweenModule& module;
};

Tween TweenModule::Add(std::shared_ptr<TweenCore> core) {
    core->_createdFrame = Engine::Current().frameCount();
    core->_createdStep = _stepsBegun;
    _tweens.push_back(core);
    return Tween(std::move(core));
}

int TweenModule::Kill(TweenTarget target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // Completion callbacks may add or kill tweens: walk by index over the tweens present now,
    // and drop finished ones only when the outermost walk ends.
    Walk walk(*this);
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore* t = _tweens[i].get();
        if (!t->IsActive() || !t->Matches(target)) continue;
        ++n;
        if (complete)
            t->Complete();
        else
            t->Kill();
    }
    return n;
}

int TweenModule::KillAll(bool complete) {
    int n = 0;
    Walk walk(*this);
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore* t = _tweens[i].get();
        if (!t->IsActive()) continue;
        ++n;
        if (complete)
            t->Complete();
        else
            t->Kill();
    }
    return n;
}

bool TweenModule::IsTweening(TweenTarget target) const {
    if (!target) return false;
    for (const auto& t : _tweens)
        if (t->IsActive() && t->Matches(target)) return true;
    return false;
}

TweenCounts TweenModule::Counts() const {
    TweenCounts c;
    for (const auto& t : _tweens) {
        if (!t->IsActive()) continue;
        if (t->IsDelayedCall())
            ++c.delayedCalls;
        else if (t->updateType() == UpdateType::Fixed)
            ++c.fixed;
        else
            ++c.frame;
    }
    return c;
}

void TweenModule::Pass(UpdateType type, float gameDt, float realDt) {
    const uint64_t frame = Engine::Current().frameCount();
    Walk walk(*this);
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore* t = _tweens[i].get();
        if (t->updateType() != type) continue;
        if (type == UpdateType::Normal ? t->_createdFrame >= frame : t->_createdStep >= _stepsBegun) continue;
        try {
            t->Advance(type == UpdateType::Normal && t->realTime() ? realDt : gameDt);
        } catch (const std::exception& e) {
            Log::Error(std::string("tween stopped: ") + e.what());
            t->Kill();
        }
    }
}

void TweenModule::Compact() {
    std::erase_if(_tweens, [](const std::shared_ptr<TweenCore>& t) { return !t->IsActive(); });
}

void TweenModule::OnFixedStepBegin(float dt) {
    ++_stepsBegun;
    Pass(UpdateType::Fixed, dt, dt);
}

void TweenModule::OnFrameTweens() {
    const Engine& e = Engine::Current();
    Pass(UpdateType::Normal, e.deltaTime(), e.unscaledDeltaTime());
}

void TweenModule::OnQuit() { _tweens.clear(); }

}  // namespace engine::tween
