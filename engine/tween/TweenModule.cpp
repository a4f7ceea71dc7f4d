/*
 * Owns the tweens, advances them and finds them by target or id. Frame and fixed-step events both
 * run Pass, which advances the tweens of one update type. Callbacks may add, kill or complete
 * tweens in the middle of a walk, so finished ones stay in the list, and their raw pointers stay
 * valid, until the outermost Walk ends and Compact removes them. The key index holds only raw
 * pointers, so each entry must go before its tween is released.
 */
#include "engine/tween/TweenModule.h"

#include <algorithm>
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
    core->_sequence = _nextSequence++;
    core->_module = this;
    Index(core->_target.key, core.get());
    // A tween whose id equals its target is listed once, so one search cannot find it twice. SetId
    // and Compact apply the same test.
    if (core->_id != core->_target) Index(core->_id.key, core.get());
    _tweens.push_back(core);
    return Tween(std::move(core));
}

void TweenModule::Index(const void* key, TweenCore* core) {
    if (key) _byKey[key].push_back(core);
}

void TweenModule::Unindex(const void* key, TweenCore* core) {
    if (!key) return;
    const auto it = _byKey.find(key);
    if (it == _byKey.end()) return;
    std::erase(it->second, core);
    // Dropping empty lists keeps the map from growing with every target ever used.
    if (it->second.empty()) _byKey.erase(it);
}

void TweenModule::SetId(TweenCore& core, TweenTarget id) {
    // When the id equals the target, the only entry belongs to the target and must stay.
    if (core._id != core._target) Unindex(core._id.key, &core);
    core._id = id;
    if (core._id != core._target) Index(core._id.key, &core);
}

void TweenModule::FindPlaying(TweenTarget target) {
    // Entries before this point belong to outer Kill calls still in progress, so only the new part
    // is filled and sorted.
    const size_t from = _found.size();
    if (const auto it = _byKey.find(target.key); it != _byKey.end())
        for (TweenCore* t : it->second)
            if (t->IsActive() && t->Matches(target)) _found.push_back(t);
    // A tween given its id after others were made sits later in the id's list than its place.
    std::sort(_found.begin() + static_cast<std::ptrdiff_t>(from), _found.end(),
              [](const TweenCore* a, const TweenCore* b) { return a->_sequence < b->_sequence; });
}

int TweenModule::Kill(TweenTarget target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // Completion callbacks may add or kill tweens: visit the tweens that matched when the call
    // began, in order, each if it still plays; finished ones are dropped only when the outermost
    // walk ends, so the pointers stay good.
    Walk walk(*this);
    // A nested Kill works past the caller's part: if the outer call found 3, the inner one starts
    // at 3 and shrinks back to 3. Indices are used because growth may move the buffer.
    const size_t from = _found.size();
    FindPlaying(target);
    const size_t to = _found.size();
    for (size_t i = from; i < to; ++i) {
        TweenCore* t = _found[i];
        // An earlier callback may have stopped this tween or changed its id since the search.
        if (!t->IsActive() || !t->Matches(target)) continue;
        ++n;
        if (complete)
            t->Complete();
        else
            t->Kill();
    }
    _found.resize(from);
    return n;
}

int TweenModule::KillAll(bool complete) {
    int n = 0;
    Walk walk(*this);
    // Tweens added by callbacks land past this count and are spared. Access is by index because
    // adding may reallocate the vector.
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
    const auto it = _byKey.find(target.key);
    if (it == _byKey.end()) return false;
    // Finished tweens stay listed until Compact, so a listed key alone does not prove that one is
    // playing.
    for (const TweenCore* t : it->second)
        if (t->IsActive() && t->Matches(target)) return true;
    return false;
}

TweenCounts TweenModule::Counts() const {
    TweenCounts c;
    for (const auto& t : _tweens) {
        if (!t->IsActive()) continue;
        // Tested first, so a delayed call is never counted as a frame or fixed tween.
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
        // Skips tweens made in the current frame or step. One made during step 5 stores 5 and
        // waits; step 6 raises the counter and lets it run.
        if (type == UpdateType::Normal ? t->_createdFrame >= frame : t->_createdStep >= _stepsBegun) continue;
        try {
            // Real time applies to frame tweens only; fixed ones get the step length either way.
            t->Advance(type == UpdateType::Normal && t->realTime() ? realDt : gameDt);
        } catch (const std::exception& e) {
            Log::Error(std::string("tween stopped: ") + e.what());
            // Stops only the tween that threw; the pass goes on with the others.
            t->Kill();
        }
    }
}

void TweenModule::Compact() {
    std::erase_if(_tweens, [this](const std::shared_ptr<TweenCore>& t) {
        if (t->IsActive()) return false;
        Unindex(t->_target.key, t.get());
        if (t->_id != t->_target) Unindex(t->_id.key, t.get());
        // A handle may keep the tween alive; with no module, SetId just stores the id.
        t->_module = nullptr;
        return true;
    });
}

void TweenModule::OnFixedStepBegin(float dt) {
    // Raised before the pass, so tweens created since the last step now count as older and may
    // advance.
    ++_stepsBegun;
    Pass(UpdateType::Fixed, dt, dt);
}

void TweenModule::OnFrameTweens() {
    const Engine& e = Engine::Current();
    Pass(UpdateType::Normal, e.deltaTime(), e.unscaledDeltaTime());
}

// Handles may outlive the module: their tweens no longer name it.
TweenModule::~TweenModule() {
    for (const auto& t : _tweens) t->_module = nullptr;
}

void TweenModule::OnQuit() {
    // Must come before the clear, since tweens held by handles live on and would still point here.
    for (const auto& t : _tweens) t->_module = nullptr;
    _tweens.clear();
    _byKey.clear();
}

}  // namespace engine::tween
