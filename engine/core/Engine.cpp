/*
 * Runs the object world: creates objects, wakes their behaviours, calls their hooks in execution
 * order frame by frame, and tears down what was destroyed. A new behaviour is awakened at once, at
 * the end of its batch or when its object becomes active; it then waits in a pending list until a
 * merge puts it into the sorted pass lists, and its Start waits for RunStarts. Destroy only
 * queues, and the end of the frame tears down: callbacks first, then the lists are purged, Refs go
 * dead and memory is freed. Callbacks may add or destroy behaviours in mid-walk, so walked lists
 * get null entries where erasing would shift positions.
 */
#include "engine/core/Engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <stdexcept>

#include "engine/core/ComponentCast.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/detail/StableSort.h"

namespace engine {

namespace {

Engine* g_current = nullptr;

// A function-local static, so that a registration made while another source file's globals are
// being set up finds the list already built.
std::vector<void (*)()>& BeforeFirstSceneHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

std::string ClassName(const Behaviour& b) {
    int status = 0;
    const char* mangled = typeid(b).name();
    // The demangled name is a malloc'd buffer, hence the free below (harmless on null). When
    // demangling fails the mangled name is used.
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : mangled;
    std::free(d);
    return out;
}

}  // namespace

// Engines nest: the newest is the current one and remembers its predecessor, which its destructor
// puts back. They must therefore be destroyed in the reverse order of their creation.
Engine::Engine(EngineSettings settings)
    : _settings(settings), _previous(g_current), _objectPool(ObjectPool::Create()) {
    g_current = this;
    // Room for a busy frame's destructions, so that the rounds' kept lists seldom grow.
    constexpr size_t ROUND = 64;
    _finished.reserve(ROUND);
    _spare.components.reserve(ROUND);
    _spare.objects.reserve(ROUND);
    _spare.doomed.reserve(ROUND);
    _destructions.Reserve(ROUND);
    uint32_t seed = settings.seed;
    // Seed 0 asks for a seed from the clock, different from run to run; another value makes the
    // seeding repeatable.
    if (seed == 0) seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);
}

Engine::~Engine() {
    DestroyAll();
    _modules.Clear();  // while this engine is still current: modules may reach it as they go
    g_current = _previous;
    _objectPool->Release();
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------------------------------------
// Objects

GameObject& Engine::NewObject(std::string name, Transform* parent, size_t components) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    obj->_components.reserve(1 + components);
    auto t = std::make_unique<Transform>();
    t->_gameObject = obj.get();
    obj->_transform = t.get();
    obj->_components.push_back(std::move(t));
    if (parent) {
        obj->_transform->_parent = parent;
        parent->_children.push_back(obj->_transform);
        obj->_activeInHierarchy = parent->gameObject().activeInHierarchy();
        obj->_transform->_layoutCount = parent->_layoutCount;
        parent->CountLayoutChange();
    }
    // The index is the object's slot in _objects, which lets TearDownObjects free it without a
    // search. CompactObjects renumbers when slots move.
    obj->_index = _objects.size();
    _objects.push_back(std::move(obj));
    return *_objects.back();
}

// The caller owns the result. It never enters _objects, so root walks and counts do not see it,
// and both forms of Destroy ignore it.
std::unique_ptr<GameObject> Engine::NewAssetObject(std::string name, Transform* parent, Object* owner) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    obj->_isAsset = true;
    obj->_owningAsset = owner;
    auto t = std::make_unique<Transform>();
    t->_gameObject = obj.get();
    obj->_transform = t.get();
    obj->_components.push_back(std::move(t));
    if (parent) {
        obj->_transform->_parent = parent;
        parent->_children.push_back(obj->_transform);
        obj->_activeInHierarchy = parent->gameObject().activeInHierarchy();
    }
    return obj;
}

std::vector<GameObject*> Engine::RootObjects() const {
    // A snapshot, so that callers may destroy roots while walking it. Slots of freed objects are
    // null until the next compaction, hence the test for null.
    std::vector<GameObject*> out;
    for (const auto& o : _objects)
        if (o && !o->transform().parent()) out.push_back(o.get());
    return out;
}

EngineCounts Engine::Counts() const {
    EngineCounts c;
    for (const auto& o : _objects) {
        if (!o) continue;
        ++c.objects;
        c.components += o->components().size();
    }
    c.routines = RoutineCount();
    return c;
}

void Engine::DestroyNonPersistent() {
    for (GameObject* root : RootObjects())
        if (!root->persistent()) Destroy(*root, 0.0f);
}

void Engine::AtEndOfFrame(std::function<void()> fn) { _endOfFrame.push_back(std::move(fn)); }

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Engine::Invoke(Behaviour& b, void (Behaviour::*hook)(), const char* what) {
    // An exception ends this one hook: it is logged against the behaviour and the caller goes on.
    // Anything not derived from std::exception passes through.
    try {
        (b.*hook)();
    } catch (const std::exception& e) {
        Log::Error(ClassName(b) + "." + what + ": " + e.what(), &b);
    }
}

// Batches nest. Behaviours added while one is open collect in the innermost and are awakened
// together by EndBatch, so a whole tree can exist before its first Awake, and execution order
// holds across all of it.
void Engine::BeginBatch() {
    if (_spareBatches.empty()) {
        _batches.emplace_back();
        return;
    }
    _batches.push_back(std::move(_spareBatches.back()));
    _spareBatches.pop_back();
}

void Engine::EndBatch() {
    if (_batches.empty()) return;
    // Taken off the stack before awakening, so that a component added by an Awake is awakened at
    // once, or joins the enclosing batch, instead of growing the list being walked.
    std::vector<Behaviour*> batch = std::move(_batches.back());
    _batches.pop_back();
    Awaken(batch);
    batch.clear();
    _spareBatches.push_back(std::move(batch));
}

void Engine::OnComponentAdded(Behaviour& b) {
    if (!_batches.empty()) {
        _batches.back().push_back(&b);
        return;
    }
    // On an inactive object nothing happens yet; OnActivationChanged awakens the behaviour when
    // the object becomes active.
    if (b.gameObject().activeInHierarchy()) {
        std::vector<Behaviour*> one{&b};
        Awaken(one);
    }
}

// Each behaviour gets Awake and then OnEnable before the next one gets its Awake. The stable sort
// keeps the order of adding among equals: orders 0, -10, 0 run as the second, the first, the
// third.
void Engine::Awaken(std::vector<Behaviour*>& batch) {
    detail::StableSort(batch, [](const Behaviour* a, const Behaviour* b) {
        return a->executionOrder() < b->executionOrder();
    });
    // Registered so that PurgeFromLists can null the entries of behaviours destroyed by these
    // callbacks. That is why entries are read again after Awake, and why the list must stay in
    // place until the pop.
    _awakening.push_back(&batch);
    for (size_t i = 0; i < batch.size(); ++i) {
        Behaviour* b = batch[i];
        if (!b || b->_destroying || !b->gameObject().activeInHierarchy()) continue;
        if (!b->_awoken) {
            b->_awoken = true;
            // Numbers grow in order of awakening and break ties between equal execution orders
            // when lists are merged.
            b->_sequence = ++_sequence;
            List(*b);
            Invoke(*b, &Behaviour::Awake, "Awake");
            b = batch[i];  // Awake may have destroyed it
            if (!b || b->_destroying) continue;
        }
        // Tested afresh, since Awake may have disabled the behaviour, deactivated its object, or
        // already caused it to be enabled.
        if (b->_enabled && !b->_activeAndEnabled && b->gameObject().activeInHierarchy()) Enable(*b);
    }
    _awakening.pop_back();
}

void Engine::List(Behaviour& b) {
    // A pass may be walking the long lists now, so the behaviour waits here for MergePendingLists.
    _pendingList.push_back(&b);
    _listsDirty = true;
}

void Engine::Enable(Behaviour& b) {
    // Set before the callback, so that disabling from within OnEnable finds the behaviour active
    // and is answered by OnDisable.
    b._activeAndEnabled = true;
    Invoke(b, &Behaviour::OnEnable, "OnEnable");
    // Start runs once in a lifetime; _startQueued keeps a behaviour that is toggled several times
    // before it from being queued twice.
    if (!b._started && !b._startQueued && !b._destroying) {
        b._startQueued = true;
        _startQueue.push_back(&b);
    }
}

void Engine::Disable(Behaviour& b) {
    if (!b._activeAndEnabled) return;
    // Cleared first, so that a nested disable from OnDisable returns at the test above.
    b._activeAndEnabled = false;
    Invoke(b, &Behaviour::OnDisable, "OnDisable");
}

void Engine::OnEnabledChanged(Behaviour& b) {
    // Before Awake a change of the flag has no callbacks; Awaken reads the flag when the time
    // comes.
    if (!b._awoken || b._destroying) return;
    const bool active = b.gameObject().activeInHierarchy();
    if (b._enabled && active && !b._activeAndEnabled)
        Enable(b);
    else if (!b._enabled && b._activeAndEnabled)
        Disable(b);
}

void Engine::OnActivationChanged(GameObject& root) {
    // The lists' storage is kept for the next change (taken, so that a change made by a
    // callback below uses its own).
    ActivationLists lists = std::move(_spareActivation);
    auto& [up, down, batch] = lists;
    // Brings the flags of the whole subtree up to date before any callback runs, so that callbacks
    // see the final state. An object counts as active only if it and all its ancestors are: under
    // an inactive parent, a child with _activeSelf true stays inactive and is in neither list.
    auto recompute = [&](auto& self, GameObject& o, bool parentActive) -> void {
        const bool now = o._activeSelf && parentActive;
        if (now != o._activeInHierarchy) {
            o._activeInHierarchy = now;
            (now ? up : down).push_back(&o);
        }
        for (Transform* c : o.transform().children()) self(self, c->gameObject(), now);
    };
    Transform* parent = root.transform().parent();
    recompute(recompute, root, parent ? parent->gameObject().activeInHierarchy() : true);

    for (GameObject* o : down) {
        for (const auto& c : o->components()) {
            auto* b = ComponentCast<Behaviour>(c.get());
            if (!b) continue;
            StopRoutines(*b);
            // Routines stop in any case, but OnDisable is skipped if an earlier callback has
            // already made the object active again.
            if (!o->activeInHierarchy()) Disable(*b);
        }
    }
    for (GameObject* o : up) {
        for (const auto& c : o->components()) {
            auto* b = ComponentCast<Behaviour>(c.get());
            if (!b || b->_destroying) continue;
            // While a batch is open, behaviours that have not awoken are passed over, so that a
            // tree still being built is not awakened before EndBatch.
            if (b->_awoken || _batches.empty()) batch.push_back(b);
        }
    }
    // Serves both cases: a first activation gets Awake and OnEnable, a later one only OnEnable.
    if (!batch.empty()) Awaken(batch);
    up.clear();
    down.clear();
    batch.clear();
    _spareActivation = std::move(lists);
}

void Engine::MergePendingLists() {
    if (!_listsDirty) return;
    _listsDirty = false;
    std::erase_if(_pendingList, [](Behaviour* b) { return b->_destroying; });
    auto earlier = [](const Behaviour* a, const Behaviour* b) {
        if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
        return a->_sequence < b->_sequence;
    };
    detail::StableSort(_pendingList, earlier);
    // Merged from the back into the grown list: std::inplace_merge asks the heap for a buffer.
    // `earlier` is a strict total order (sequences are unique), so the result is the same.
    auto mergeInto = [&](std::vector<Behaviour*>& list, uint8_t hook) {
        // Hook 0 takes every behaviour, for _behaviours; a pass list takes only those whose class
        // overrides its hook.
        auto takes = [hook](const Behaviour* b) { return hook == 0 || (b->_hooks & hook); };
        const size_t added =
            static_cast<size_t>(std::count_if(_pendingList.begin(), _pendingList.end(), takes));
        if (added == 0) return;
        size_t old = list.size(), out = old + added, next = _pendingList.size();
        list.resize(out);
        // With orders 0, 5 in the list and 1 pending, the list grows to three slots, 5 moves to
        // the last, 1 goes into the middle and 0 is never touched. Filling from the back cannot
        // overwrite an entry not yet moved, and the loop may stop once the pending ones are
        // placed.
        while (next > 0) {
            Behaviour* p = _pendingList[next - 1];
            if (!takes(p)) {
                --next;
                continue;
            }
            if (old > 0 && earlier(p, list[old - 1])) {
                list[--out] = list[--old];
            } else {
                list[--out] = p;
                --next;
            }
        }
    };
    mergeInto(_behaviours, 0);
    for (FramePass& pass : _passes) mergeInto(pass.list, pass.hook);
    _pendingList.clear();
}

void Engine::RunStarts() {
    MergePendingLists();
    if (_startQueue.empty()) return;
    // The queue's storage comes back for the next frame (a Start that runs this again finds
    // no spare and takes a new one).
    std::vector<Behaviour*> queue = std::move(_spareStartQueue);
    queue.clear();
    // Behaviours enabled by a Start below go into the emptied queue and get theirs at the next
    // call.
    queue.swap(_startQueue);
    detail::StableSort(queue, [](const Behaviour* a, const Behaviour* b) {
        return a->executionOrder() < b->executionOrder();
    });
    _awakening.push_back(&queue);
    for (size_t i = 0; i < queue.size(); ++i) {
        Behaviour* b = queue[i];
        if (!b) continue;
        // Cleared even when Start is skipped: a behaviour disabled before its Start is queued
        // again by its next Enable.
        b->_startQueued = false;
        if (b->_destroying || !b->_activeAndEnabled || b->_started) continue;
        b->_started = true;
        Invoke(*b, &Behaviour::Start, "Start");
    }
    _awakening.pop_back();
    queue.clear();
    _spareStartQueue = std::move(queue);
}

template <void (Behaviour::*Hook)()>
void Engine::CallAll(FramePass& pass) {
    // While the depth is above zero, PurgeFromLists leaves null holes instead of erasing, so that
    // the index below keeps its meaning.
    ++_iterationDepth;
    // Behaviours listed during the pass join from the next one.
    const size_t n = pass.list.size();
    size_t i = 0;
    // One handler around the walk rather than one per call: a hook that throws is reported as
    // Invoke reports it, and the walk goes on with the next behaviour.
    while (i < n) {
        Behaviour* current = nullptr;
        try {
            for (; i < n; ++i) {
                Behaviour* b = pass.list[i];
                // Null is such a hole. A listed behaviour may also lack its Start, for instance
                // when it was awakened in a fixed step and merged right after it; it gets no
                // per-frame calls until Start has run.
                if (!b || !b->_activeAndEnabled || !b->_started || b->_destroying) continue;
                current = b;
                (b->*Hook)();
            }
        } catch (const std::exception& e) {
            Log::Error(ClassName(*current) + "." + pass.name + ": " + e.what(), current);
            ++i;
        }
    }
    --_iterationDepth;
    // Only the outermost pass closes the holes; doing it in a nested one would shift entries under
    // the walk outside.
    if (_iterationDepth == 0 && _listHoles) CloseListHoles();
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::RunFixedSteps() {
    // What is left over carries to the next frame: with a step of 0.02, a frame of 0.05 runs two
    // steps and keeps 0.01.
    _fixedAccumulator += _deltaTime;
    const double step = _settings.fixedDeltaTime;
    // The tolerance lets a sum that rounding left just under a full step still count as one.
    while (_fixedAccumulator >= step - 1e-7) {
        _fixedAccumulator -= step;
        _fixedTime += step;
        _inFixedStep = true;
        CallAll<&Behaviour::FixedUpdate>(_passes[FIXED_PASS]);
        _modules.Call(&EngineModule::OnFixedStepBegin, static_cast<float>(step));
        _modules.Call(&EngineModule::OnFixedStep, static_cast<float>(step));
        _inFixedStep = false;
        MergePendingLists();
    }
    // A step taken within that tolerance leaves a tiny negative rest, which is dropped here.
    if (_fixedAccumulator < 0) _fixedAccumulator = 0;
}

void Engine::Frame(float realDt) {
    if (_quit) return;
    if (realDt < 0) realDt = 0;
    ++_frameCount;
    _unscaledDeltaTime = realDt;
    _realtime += realDt;
    _unscaledTime += realDt;
    // The cap applies before the scale, and to game time only: with a maximum of 0.1 and a scale
    // of 2, a real frame of 0.5 advances _time by 0.2 but _realtime by 0.5.
    _deltaTime = std::min(realDt, _settings.maximumDeltaTime) * _timeScale;
    _time += _deltaTime;

    _modules.Call(&EngineModule::OnPlatformEvents);      // 1
    RunStarts();                                         // 2
    RunFixedSteps();                                     // 3
    _modules.Call(&EngineModule::OnPointerEvents);       // 4
    CallAll<&Behaviour::Update>(_passes[UPDATE_PASS]);   // 5
    _routines.ResumeDue(_frameCount, _time, _realtime);  // 6
    _modules.Call(&EngineModule::OnFrameTweens);         // 7
    _modules.Call(&EngineModule::OnAnimate);
    CallAll<&Behaviour::LateUpdate>(_passes[LATE_PASS]);  // 8
    _modules.Call(&EngineModule::OnRender);               // 9

    // 10. End of frame.
    QueueDueDestructions();
    // Destroy only queued until now, so an object destroyed in Update still got its LateUpdate in
    // this frame.
    ProcessDestructions();
    while (!_endOfFrame.empty()) {
        std::vector<std::function<void()>> fns;
        // Functions added by these run in a further round of the same frame. One that adds itself
        // again without a condition would keep the frame from ending.
        fns.swap(_endOfFrame);
        for (auto& fn : fns) {
            try {
                fn();
            } catch (const std::exception& e) {
                Log::Error(std::string("end of frame: ") + e.what());
            }
        }
        ProcessDestructions();
    }
    _modules.Call(&EngineModule::OnEndOfFrame);
}

void Engine::Frames(int count, float realDt) {
    for (int i = 0; i < count && !_quit; ++i) Frame(realDt);
}

void Engine::RunFor(float seconds, float realDt) {
    // The slack keeps rounding from adding a frame: 1 second at 0.25 gives four. For a positive
    // time realDt must be above zero, or the clock never gets there.
    const double end = _realtime + seconds - 1e-9;
    while (_realtime < end && !_quit) Frame(realDt);
}

void Engine::RegisterBeforeFirstScene(void (*hook)()) { BeforeFirstSceneHooks().push_back(hook); }

void Engine::RunBeforeFirstSceneHooks() {
    if (_hooksRan) return;
    // Set before the loop, so that a hook that leads back here does not start the hooks again. The
    // flag is the engine's but the hook list is shared, so a further engine runs them anew.
    _hooksRan = true;
    for (auto hook : BeforeFirstSceneHooks()) {
        try {
            hook();
        } catch (const std::exception& e) {
            Log::Error(std::string("before the first scene: ") + e.what());
        }
    }
}

void Engine::SetApplicationPaused(bool paused) {
    _paused = paused;
    // Merged first, so that behaviours awakened since the last merge hear of the change too;
    // disabled ones are told as well.
    MergePendingLists();
    std::vector<Behaviour*> all = _behaviours;
    for (Behaviour* b : all) {
        if (!b || b->_destroying) continue;
        try {
            b->OnApplicationPause(paused);
        } catch (const std::exception& e) {
            Log::Error(ClassName(*b) + ".OnApplicationPause: " + e.what(), b);
        }
        MergePendingLists();
    }
}

void Engine::Quit() {
    if (_quit) return;
    MergePendingLists();
    // Refs rather than pointers, because one behaviour's quit callback may destroy another at
    // once; its Ref then tests false and it is skipped.
    std::vector<Ref<Behaviour>> all;
    for (Behaviour* b : _behaviours)
        if (b && !b->_destroying) all.emplace_back(b);
    for (auto& r : all) {
        if (!r) continue;
        try {
            r->OnApplicationQuit();
        } catch (const std::exception& e) {
            Log::Error(ClassName(*r) + ".OnApplicationQuit: " + e.what(), r.GetUnchecked());
        }
    }
    _modules.Call(&EngineModule::OnQuit);
    _quit = true;
    DestroyAll();
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Engine::Destroy(GameObject& obj, float delay) {
    if (obj._isAsset) return;
    if (delay > 0) {
        // The delay counts in game time, so it stretches with the time scale and stands still at
        // scale 0.
        _destructions.AddDelayed(obj, true, _time + delay);
        return;
    }
    if (obj._pendingDestroy) return;
    obj._pendingDestroy = true;
    _destructions.Add(obj);
}

void Engine::Destroy(Component& c, float delay) {
    if (c.gameObject()._isAsset) return;
    // The GameObject holds a plain pointer to its Transform, which must live as long as the object
    // does.
    if (dynamic_cast<Transform*>(&c)) {
        Log::Error("a Transform cannot be destroyed; destroy its GameObject", &c);
        return;
    }
    if (delay > 0) {
        _destructions.AddDelayed(c, false, _time + delay);
        return;
    }
    // Components carry no pending mark and may be queued twice; after the first teardown the
    // second Ref tests false.
    _destructions.Add(c);
}

// Callbacks and freeing are over when this returns, so references to the object or its descendants
// are invalid afterwards.
void Engine::DestroyImmediate(GameObject& obj) {
    std::vector<GameObject*> doomed;
    CollectSubtree(obj, doomed);
    TearDownObjects(doomed);
}

void Engine::DestroyImmediate(Component& c) {
    if (dynamic_cast<Transform*>(&c)) {
        Log::Error("a Transform cannot be destroyed; destroy its GameObject", &c);
        return;
    }
    TearDownComponent(c);
}

void Engine::CollectSubtree(GameObject& obj, std::vector<GameObject*>& out) {
    // The root therefore comes last, which TearDownObjects relies on to find it.
    for (Transform* child : obj.transform().children()) CollectSubtree(child->gameObject(), out);
    out.push_back(&obj);  // children first
}

// The order is OnDisable, routines stopped, OnDestroy. A behaviour that never awoke gets neither
// callback, yet is still marked and purged.
void Engine::Finish(Behaviour& b) {
    Disable(b);
    StopRoutines(b);
    if (b._awoken && !b._destroying) {
        // Set before OnDestroy, so that the callback cannot run twice and StartRoutine refuses new
        // routines.
        b._destroying = true;
        Invoke(b, &Behaviour::OnDestroy, "OnDestroy");
        StopRoutines(b);  // OnDestroy may have started one
    }
    b._destroying = true;
    _finished.push_back(&b);
}

void Engine::PurgeFromLists() {
    auto doomed = [](Behaviour* b) { return !b || b->_destroying; };
    // The long lists take behaviours only from the pending list, which drops destroying ones, so
    // their destroying entries are the ones finished since the last purge.
    std::sort(_finished.begin(), _finished.end());
    // Looks up addresses in the sorted list without reading the behaviours; an entry recorded
    // twice does no harm.
    auto finished = [this](Behaviour* b) {
        return std::binary_search(_finished.begin(), _finished.end(), b);
    };
    auto gone = [&](Behaviour* b) { return !b || finished(b); };
    if (_iterationDepth > 0) {
        // A pass is walking these lists: leave holes, closed when the pass ends.
        for (FramePass& pass : _passes)
            for (auto& b : pass.list)
                if (b && finished(b)) {
                    b = nullptr;
                    _listHoles = true;
                }
    } else {
        for (FramePass& pass : _passes) std::erase_if(pass.list, gone);
    }
    // Erased even during a pass, since passes walk their own lists and not this one.
    std::erase_if(_behaviours, gone);
    _finished.clear();
    std::erase_if(_pendingList, doomed);
    for (auto& b : _startQueue)
        if (b && b->_destroying) b = nullptr;
    std::erase_if(_startQueue, [](Behaviour* b) { return !b; });
    for (auto& batch : _batches) std::erase_if(batch, doomed);
    // Awaken and RunStarts walk these by position, so entries are nulled and not erased.
    for (auto* batch : _awakening)
        for (auto& b : *batch)
            if (b && b->_destroying) b = nullptr;
}

void Engine::CloseListHoles() {
    _listHoles = false;
    for (FramePass& pass : _passes) std::erase(pass.list, nullptr);
}

void Engine::TearDownComponent(Component& c) {
    GameObject& owner = c.gameObject();
    if (auto* b = ComponentCast<Behaviour>(&c)) {
        if (b->_destroying && !b->IsAlive()) return;
        Finish(*b);
        PurgeFromLists();
    }
    // Refs must test false before the erase below frees the component.
    c.MarkDead();
    auto& comps = owner._components;
    auto it = std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != comps.end()) {
        comps.erase(it);
        ++owner._componentsVersion;
    }
}

void Engine::TearDownObjects(std::vector<GameObject*>& doomed, bool compact) {
    // 1. Callbacks, children first.
    for (GameObject* o : doomed) {
        o->_pendingDestroy = true;
        // By index, with the size read each time, because callbacks may add components and so move
        // the vector's storage.
        for (size_t i = 0; i < o->_components.size(); ++i)
            if (auto* b = ComponentCast<Behaviour>(o->_components[i].get())) Finish(*b);
    }
    // Callbacks may have added components or children; finish those too.
    for (GameObject* o : doomed) {
        for (const auto& c : o->_components)
            if (auto* b = ComponentCast<Behaviour>(c.get()); b && !b->_destroying) Finish(*b);
    }
    // The lists hold plain pointers, so this must come before anything is freed.
    PurgeFromLists();
    // 2. Refs test false from now on.
    for (GameObject* o : doomed) {
        o->MarkDead();
        for (const auto& c : o->_components) c->MarkDead();
    }
    // 3. Detach the subtree's root from a surviving parent, then free.
    GameObject* top = doomed.back();
    if (Transform* p = top->transform().parent()) {
        p->_children.Erase(&top->transform());
        top->transform()._parent = nullptr;
        top->transform().InvalidateWorld();
    }
    // Children created during the callbacks were not collected: detach them as roots' orphans.
    for (GameObject* o : doomed) {
        for (Transform* child : o->transform()._children) {
            // The doomed objects are already marked dead, so a child still alive is one created
            // since. It becomes a root and is queued for a later round.
            if (child->gameObject().IsAlive()) {
                child->_parent = nullptr;
                ++Transform::s_stamps.hierarchyChanges;
                child->InvalidateWorld();
                Destroy(child->gameObject(), 0.0f);
            }
        }
        o->transform()._children.clear();
    }
    for (GameObject* o : doomed) _objects[o->_index].reset();
    // Without compaction the freed slots stay null and the other indices stay valid, so several
    // subtrees can be freed before one renumbering.
    if (compact) CompactObjects();
}

void Engine::CompactObjects() {
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return !o; });
    for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->_index = i;
}

void Engine::QueueDueDestructions() {
    std::vector<DestructionQueue::Due> due = std::move(_spare.due);
    _destructions.TakeDue(_time, due);
    for (const auto& d : due) {
        if (!d.target) continue;  // gone with an earlier one
        if (d.isObject)
            Destroy(static_cast<GameObject&>(*d.target), 0.0f);
        else
            Destroy(static_cast<Component&>(*d.target), 0.0f);
    }
    due.clear();
    _spare.due = std::move(due);
}

void Engine::ProcessDestructions() {
    // Freed objects leave gaps in the object list until the pass ends; nothing indexes it by
    // position meanwhile but the freeing itself.
    // The lists' storage is kept for the next frame (taken, so that a nested run would use
    // its own).
    std::vector<Ref<Component>> components = std::move(_spare.components);
    std::vector<Ref<GameObject>> objects = std::move(_spare.objects);
    std::vector<GameObject*> doomed = std::move(_spare.doomed);
    auto keep = [&] {
        components.clear();
        objects.clear();
        doomed.clear();
        _spare.components = std::move(components);
        _spare.objects = std::move(objects);
        _spare.doomed = std::move(doomed);
    };
    bool freed = false;
    // Each round takes what the previous one's callbacks asked for. The bound ends a chain that
    // never runs dry.
    for (int guard = 0; guard < 64; ++guard) {
        if (!_destructions.HasPending()) {
            if (freed) CompactObjects();
            keep();
            return;
        }
        _destructions.TakeComponents(components);
        // A component whose object is itself doomed is left to that object's teardown.
        for (auto& c : components)
            if (c && !c->gameObject()._pendingDestroy) TearDownComponent(*c);
        _destructions.TakeObjects(objects);
        for (auto& o : objects) {
            if (!o) continue;
            // A descendant of another doomed object goes with it.
            bool underDoomed = false;
            // When parent and child are both queued and the child comes first, it is skipped here
            // and collected with the parent. When the parent comes first, the child's Ref is
            // already false.
            for (Transform* p = o->transform().parent(); p; p = p->parent())
                if (p->gameObject()._pendingDestroy) underDoomed = true;
            if (underDoomed) continue;
            doomed.clear();
            CollectSubtree(*o, doomed);
            TearDownObjects(doomed, false);
            freed = true;
        }
    }
    if (freed) CompactObjects();
    keep();
    Log::Error("destructions kept scheduling more destructions; some were left for the next frame");
}

void Engine::DestroyAll() {
    // OnDestroy may create new objects, so the sweep repeats, persistent objects included.
    // Whatever is left after eight passes is freed below without callbacks.
    for (int pass = 0; pass < 8 && !_objects.empty(); ++pass) {
        for (GameObject* root : RootObjects()) Destroy(*root, 0.0f);
        ProcessDestructions();
    }
    _destructions.Clear();
    _routines.Clear();
    _objects.clear();
    _behaviours.clear();
    for (FramePass& pass : _passes) pass.list.clear();
    _pendingList.clear();
    _startQueue.clear();
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineHandle Engine::StartRoutine(Behaviour& owner, Routine routine) {
    // Release hands the coroutine frame over to this function, so a refusal below has to destroy
    // it. Only the object's activity is tested: a disabled behaviour on an active object can still
    // start one.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner._destroying || !owner.gameObject().activeInHierarchy()) {
        Log::Warning("a routine cannot start on an inactive or destroyed object", &owner);
        h.destroy();
        return {};
    }
    return _routines.Start(owner, h);
}

void Engine::StopRoutine(RoutineHandle handle) { _routines.Stop(handle); }

void Engine::StopRoutines(const Behaviour& owner) { _routines.StopOwnedBy(owner); }

size_t Engine::RoutineCount(const Behaviour* owner) const { return _routines.Count(owner); }

}  // namespace engine
