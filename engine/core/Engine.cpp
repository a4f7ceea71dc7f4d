#include "engine/core/Engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {

namespace {

Engine* g_current = nullptr;

std::vector<void (*)()>& BeforeFirstSceneHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

std::string ClassName(const Behaviour& b) {
    int status = 0;
    const char* mangled = typeid(b).name();
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : mangled;
    std::free(d);
    return out;
}

}  // namespace

Engine::Engine(EngineSettings settings) : _settings(settings), _previous(g_current) {
    g_current = this;
    uint32_t seed = settings.seed;
    if (seed == 0) seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);
}

Engine::~Engine() {
    DestroyAll();
    for (auto it = _moduleCreation.rbegin(); it != _moduleCreation.rend(); ++it) _modules.erase(*it);
    g_current = _previous;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------------------------------------
// Objects

GameObject& Engine::NewObject(std::string name, Transform* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    auto t = std::make_unique<Transform>();
    t->_gameObject = obj.get();
    obj->_transform = t.get();
    obj->_components.push_back(std::move(t));
    if (parent) {
        obj->_transform->_parent = parent;
        parent->_children.push_back(obj->_transform);
        obj->_activeInHierarchy = parent->gameObject().activeInHierarchy();
    }
    obj->_index = _objects.size();
    _objects.push_back(std::move(obj));
    return *_objects.back();
}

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
    try {
        (b.*hook)();
    } catch (const std::exception& e) {
        Log::Error(ClassName(b) + "." + what + ": " + e.what(), &b);
    }
}

void Engine::BeginBatch() { _batches.emplace_back(); }

void Engine::EndBatch() {
    if (_batches.empty()) return;
    std::vector<Behaviour*> batch = std::move(_batches.back());
    _batches.pop_back();
    Awaken(batch);
}

void Engine::OnComponentAdded(Behaviour& b) {
    if (!_batches.empty()) {
        _batches.back().push_back(&b);
        return;
    }
    if (b.gameObject().activeInHierarchy()) {
        std::vector<Behaviour*> one{&b};
        Awaken(one);
    }
}

void Engine::Awaken(std::vector<Behaviour*>& batch) {
    std::stable_sort(batch.begin(), batch.end(), [](const Behaviour* a, const Behaviour* b) {
        return a->executionOrder() < b->executionOrder();
    });
    _awakening.push_back(&batch);
    for (size_t i = 0; i < batch.size(); ++i) {
        Behaviour* b = batch[i];
        if (!b || b->_destroying || !b->gameObject().activeInHierarchy()) continue;
        if (!b->_awoken) {
            b->_awoken = true;
            b->_sequence = ++_sequence;
            List(*b);
            Invoke(*b, &Behaviour::Awake, "Awake");
            b = batch[i];  // Awake may have destroyed it
            if (!b || b->_destroying) continue;
        }
        if (b->_enabled && !b->_activeAndEnabled && b->gameObject().activeInHierarchy()) Enable(*b);
    }
    _awakening.pop_back();
}

void Engine::List(Behaviour& b) {
    _pendingList.push_back(&b);
    _listsDirty = true;
}

void Engine::Enable(Behaviour& b) {
    b._activeAndEnabled = true;
    Invoke(b, &Behaviour::OnEnable, "OnEnable");
    if (!b._started && !b._startQueued && !b._destroying) {
        b._startQueued = true;
        _startQueue.push_back(&b);
    }
}

void Engine::Disable(Behaviour& b) {
    if (!b._activeAndEnabled) return;
    b._activeAndEnabled = false;
    Invoke(b, &Behaviour::OnDisable, "OnDisable");
}

void Engine::OnEnabledChanged(Behaviour& b) {
    if (!b._awoken || b._destroying) return;
    const bool active = b.gameObject().activeInHierarchy();
    if (b._enabled && active && !b._activeAndEnabled)
        Enable(b);
    else if (!b._enabled && b._activeAndEnabled)
        Disable(b);
}

void Engine::OnActivationChanged(GameObject& root) {
    std::vector<GameObject*> up, down;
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
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b) continue;
            StopRoutines(*b);
            if (!o->activeInHierarchy()) Disable(*b);
        }
    }
    std::vector<Behaviour*> batch;
    for (GameObject* o : up) {
        for (const auto& c : o->components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || b->_destroying) continue;
            if (b->_awoken || _batches.empty()) batch.push_back(b);
        }
    }
    if (!batch.empty()) Awaken(batch);
}

void Engine::MergePendingLists() {
    if (!_listsDirty) return;
    _listsDirty = false;
    std::erase_if(_pendingList, [](Behaviour* b) { return b->_destroying; });
    auto earlier = [](const Behaviour* a, const Behaviour* b) {
        if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
        return a->_sequence < b->_sequence;
    };
    std::stable_sort(_pendingList.begin(), _pendingList.end(), earlier);
    auto mergeInto = [&](std::vector<Behaviour*>& list, uint8_t hook) {
        const size_t mid = list.size();
        for (Behaviour* b : _pendingList)
            if (hook == 0 || (b->_hooks & hook)) list.push_back(b);
        std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(mid), list.end(),
                           earlier);
    };
    mergeInto(_behaviours, 0);
    mergeInto(_fixedList, Behaviour::HOOK_FIXED);
    mergeInto(_updateList, Behaviour::HOOK_UPDATE);
    mergeInto(_lateList, Behaviour::HOOK_LATE);
    for (Behaviour* b : _pendingList) b->_listed = true;
    _pendingList.clear();
}

void Engine::RunStarts() {
    MergePendingLists();
    if (_startQueue.empty()) return;
    std::vector<Behaviour*> queue;
    queue.swap(_startQueue);
    std::stable_sort(queue.begin(), queue.end(), [](const Behaviour* a, const Behaviour* b) {
        return a->executionOrder() < b->executionOrder();
    });
    _awakening.push_back(&queue);
    for (size_t i = 0; i < queue.size(); ++i) {
        Behaviour* b = queue[i];
        if (!b) continue;
        b->_startQueued = false;
        if (b->_destroying || !b->_activeAndEnabled || b->_started) continue;
        b->_started = true;
        Invoke(*b, &Behaviour::Start, "Start");
    }
    _awakening.pop_back();
}

void Engine::CallAll(uint8_t hook) {
    std::vector<Behaviour*>& list = hook == Behaviour::HOOK_FIXED    ? _fixedList
                                    : hook == Behaviour::HOOK_UPDATE ? _updateList
                                                                     : _lateList;
    void (Behaviour::*fn)() = hook == Behaviour::HOOK_FIXED    ? &Behaviour::FixedUpdate
                              : hook == Behaviour::HOOK_UPDATE ? &Behaviour::Update
                                                               : &Behaviour::LateUpdate;
    const char* what = hook == Behaviour::HOOK_FIXED    ? "FixedUpdate"
                       : hook == Behaviour::HOOK_UPDATE ? "Update"
                                                        : "LateUpdate";
    ++_iterationDepth;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (b && b->_activeAndEnabled && b->_started && !b->_destroying) Invoke(*b, fn, what);
    }
    --_iterationDepth;
    if (_iterationDepth == 0 && _listHoles) CloseListHoles();
}

// ---------------------------------------------------------------------------------------------
// The frame

std::vector<EngineModule*> Engine::SortedModules() const {
    if (_moduleOrderDirty) {
        _moduleOrder.clear();
        for (const auto& t : _moduleCreation) _moduleOrder.push_back(_modules.at(t).get());
        std::stable_sort(
            _moduleOrder.begin(), _moduleOrder.end(),
            [](const EngineModule* a, const EngineModule* b) { return a->ModuleOrder() < b->ModuleOrder(); });
        _moduleOrderDirty = false;
    }
    return _moduleOrder;
}

// A module made during a phase re-sorts the order; carry on after the module that just ran, so
// that none runs twice (a new module placed before it joins from the next phase).
void Engine::ResumeAfter(EngineModule* current, size_t& index) {
    SortedModules();
    index = static_cast<size_t>(std::find(_moduleOrder.begin(), _moduleOrder.end(), current) -
                                _moduleOrder.begin());
}

void Engine::CallModules(void (EngineModule::*hook)()) {
    if (_moduleOrderDirty) SortedModules();
    for (size_t i = 0; i < _moduleOrder.size(); ++i) {
        EngineModule* current = _moduleOrder[i];
        try {
            (current->*hook)();
        } catch (const std::exception& e) {
            Log::Error(std::string("engine module: ") + e.what());
        }
        if (_moduleOrderDirty) ResumeAfter(current, i);
    }
}

void Engine::CallModules(void (EngineModule::*hook)(float), float dt) {
    if (_moduleOrderDirty) SortedModules();
    for (size_t i = 0; i < _moduleOrder.size(); ++i) {
        EngineModule* current = _moduleOrder[i];
        try {
            (current->*hook)(dt);
        } catch (const std::exception& e) {
            Log::Error(std::string("engine module: ") + e.what());
        }
        if (_moduleOrderDirty) ResumeAfter(current, i);
    }
}

void Engine::RunFixedSteps() {
    _fixedAccumulator += _deltaTime;
    const double step = _settings.fixedDeltaTime;
    while (_fixedAccumulator >= step - 1e-7) {
        _fixedAccumulator -= step;
        _fixedTime += step;
        _inFixedStep = true;
        CallAll(Behaviour::HOOK_FIXED);
        CallModules(&EngineModule::OnFixedStepBegin, static_cast<float>(step));
        CallModules(&EngineModule::OnFixedStep, static_cast<float>(step));
        _inFixedStep = false;
        MergePendingLists();
    }
    if (_fixedAccumulator < 0) _fixedAccumulator = 0;
}

void Engine::Frame(float realDt) {
    if (_quit) return;
    if (realDt < 0) realDt = 0;
    ++_frameCount;
    _unscaledDeltaTime = realDt;
    _realtime += realDt;
    _unscaledTime += realDt;
    _deltaTime = std::min(realDt, _settings.maximumDeltaTime) * _timeScale;
    _time += _deltaTime;

    CallModules(&EngineModule::OnPlatformEvents);  // 1
    RunStarts();                                   // 2
    RunFixedSteps();                               // 3
    CallModules(&EngineModule::OnPointerEvents);   // 4
    CallAll(Behaviour::HOOK_UPDATE);               // 5
    RunRoutines();                                 // 6
    CallModules(&EngineModule::OnFrameTweens);     // 7
    CallModules(&EngineModule::OnAnimate);
    CallAll(Behaviour::HOOK_LATE);         // 8
    CallModules(&EngineModule::OnRender);  // 9

    // 10. End of frame.
    if (!_delayedDestroy.empty()) {
        std::vector<DelayedDestroy> due;
        std::erase_if(_delayedDestroy, [&](const DelayedDestroy& d) {
            if (!d.target) return true;
            if (d.due > _time + 1e-9) return false;
            due.push_back(d);
            return true;
        });
        for (const auto& d : due) {
            if (!d.target) continue;
            if (d.isObject)
                Destroy(static_cast<GameObject&>(*d.target), 0.0f);
            else
                Destroy(static_cast<Component&>(*d.target), 0.0f);
        }
    }
    ProcessDestructions();
    while (!_endOfFrame.empty()) {
        std::vector<std::function<void()>> fns;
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
    CallModules(&EngineModule::OnEndOfFrame);
}

void Engine::Frames(int count, float realDt) {
    for (int i = 0; i < count && !_quit; ++i) Frame(realDt);
}

void Engine::RunFor(float seconds, float realDt) {
    const double end = _realtime + seconds - 1e-9;
    while (_realtime < end && !_quit) Frame(realDt);
}

void Engine::RegisterBeforeFirstScene(void (*hook)()) { BeforeFirstSceneHooks().push_back(hook); }

void Engine::RunBeforeFirstSceneHooks() {
    if (_hooksRan) return;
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
    CallModules(&EngineModule::OnQuit);
    _quit = true;
    DestroyAll();
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Engine::Destroy(GameObject& obj, float delay) {
    if (obj._isAsset) return;
    if (delay > 0) {
        _delayedDestroy.push_back({Ref<Object>(&obj), true, _time + delay});
        return;
    }
    if (obj._pendingDestroy) return;
    obj._pendingDestroy = true;
    _pendingObjectDestroy.emplace_back(&obj);
}

void Engine::Destroy(Component& c, float delay) {
    if (c.gameObject()._isAsset) return;
    if (dynamic_cast<Transform*>(&c)) {
        Log::Error("a Transform cannot be destroyed; destroy its GameObject", &c);
        return;
    }
    if (delay > 0) {
        _delayedDestroy.push_back({Ref<Object>(&c), false, _time + delay});
        return;
    }
    _pendingComponentDestroy.emplace_back(&c);
}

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
    for (Transform* child : obj.transform().children()) CollectSubtree(child->gameObject(), out);
    out.push_back(&obj);  // children first
}

void Engine::Finish(Behaviour& b) {
    Disable(b);
    StopRoutines(b);
    if (b._awoken && !b._destroying) {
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
    auto finished = [this](Behaviour* b) {
        return std::binary_search(_finished.begin(), _finished.end(), b);
    };
    auto gone = [&](Behaviour* b) { return !b || finished(b); };
    if (_iterationDepth > 0) {
        // A pass is walking these lists: leave holes, closed when the pass ends.
        for (auto* list : {&_fixedList, &_updateList, &_lateList})
            for (auto& b : *list)
                if (b && finished(b)) {
                    b = nullptr;
                    _listHoles = true;
                }
    } else {
        std::erase_if(_fixedList, gone);
        std::erase_if(_updateList, gone);
        std::erase_if(_lateList, gone);
    }
    std::erase_if(_behaviours, gone);
    _finished.clear();
    std::erase_if(_pendingList, doomed);
    for (auto& b : _startQueue)
        if (b && b->_destroying) b = nullptr;
    std::erase_if(_startQueue, [](Behaviour* b) { return !b; });
    for (auto& batch : _batches) std::erase_if(batch, doomed);
    for (auto* batch : _awakening)
        for (auto& b : *batch)
            if (b && b->_destroying) b = nullptr;
}

void Engine::CloseListHoles() {
    _listHoles = false;
    for (auto* list : {&_fixedList, &_updateList, &_lateList}) std::erase(*list, nullptr);
}

void Engine::TearDownComponent(Component& c) {
    GameObject& owner = c.gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (b->_destroying && !b->IsAlive()) return;
        Finish(*b);
        PurgeFromLists();
    }
    c.MarkDead();
    auto& comps = owner._components;
    auto it = std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != comps.end()) comps.erase(it);
}

void Engine::TearDownObjects(std::vector<GameObject*>& doomed, bool compact) {
    // 1. Callbacks, children first.
    for (GameObject* o : doomed) {
        o->_pendingDestroy = true;
        for (size_t i = 0; i < o->_components.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(o->_components[i].get())) Finish(*b);
    }
    // Callbacks may have added components or children; finish those too.
    for (GameObject* o : doomed) {
        for (const auto& c : o->_components)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->_destroying) Finish(*b);
    }
    PurgeFromLists();
    // 2. Refs test false from now on.
    for (GameObject* o : doomed) {
        o->MarkDead();
        for (const auto& c : o->_components) c->MarkDead();
    }
    // 3. Detach the subtree's root from a surviving parent, then free.
    GameObject* top = doomed.back();
    if (Transform* p = top->transform().parent()) {
        auto& sib = p->_children;
        sib.erase(std::remove(sib.begin(), sib.end(), &top->transform()), sib.end());
        top->transform()._parent = nullptr;
        top->transform().InvalidateWorld();
    }
    // Children created during the callbacks were not collected: detach them as roots' orphans.
    for (GameObject* o : doomed) {
        for (Transform* child : o->transform()._children) {
            if (child->gameObject().IsAlive()) {
                child->_parent = nullptr;
                child->InvalidateWorld();
                Destroy(child->gameObject(), 0.0f);
            }
        }
        o->transform()._children.clear();
    }
    for (GameObject* o : doomed) _objects[o->_index].reset();
    if (compact) CompactObjects();
}

void Engine::CompactObjects() {
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return !o; });
    for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->_index = i;
}

void Engine::ProcessDestructions() {
    for (int guard = 0; guard < 64; ++guard) {
        if (_pendingObjectDestroy.empty() && _pendingComponentDestroy.empty()) return;
        std::vector<Ref<Component>> comps;
        comps.swap(_pendingComponentDestroy);
        for (auto& c : comps)
            if (c && !c->gameObject()._pendingDestroy) TearDownComponent(*c);
        std::vector<Ref<GameObject>> objs;
        objs.swap(_pendingObjectDestroy);
        for (auto& o : objs) {
            if (!o) continue;
            // A descendant of another doomed object goes with it.
            bool underDoomed = false;
            for (Transform* p = o->transform().parent(); p; p = p->parent())
                if (p->gameObject()._pendingDestroy) underDoomed = true;
            if (underDoomed) continue;
            std::vector<GameObject*> doomed;
            CollectSubtree(*o, doomed);
            TearDownObjects(doomed, false);
        }
        if (!objs.empty()) CompactObjects();
    }
    Log::Error("destructions kept scheduling more destructions; some were left for the next frame");
}

void Engine::DestroyAll() {
    _tearingDown = true;
    for (int pass = 0; pass < 8 && !_objects.empty(); ++pass) {
        for (GameObject* root : RootObjects()) Destroy(*root, 0.0f);
        ProcessDestructions();
    }
    _pendingObjectDestroy.clear();
    _pendingComponentDestroy.clear();
    _delayedDestroy.clear();
    for (auto& e : _routines)
        if (e.handle) e.handle.destroy();
    _routines.clear();
    _objects.clear();
    _behaviours.clear();
    _fixedList.clear();
    _updateList.clear();
    _lateList.clear();
    _pendingList.clear();
    _startQueue.clear();
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineHandle Engine::StartRoutine(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner._destroying || !owner.gameObject().activeInHierarchy()) {
        Log::Warning("a routine cannot start on an inactive or destroyed object", &owner);
        h.destroy();
        return {};
    }
    const uint64_t id = _nextRoutineId++;
    _routines.push_back({id, h, &owner, false});
    const size_t index = _routines.size() - 1;
    RoutineEntry copy = _routines[index];
    const uint64_t previous = _runningRoutine;
    _runningRoutine = id;
    Resume(copy);
    _runningRoutine = previous;
    // Find it again: the routine may have started others.
    for (auto& e : _routines)
        if (e.id == id && copy.stopped) e.stopped = true;
    if (!_inRoutines && previous == 0)
        std::erase_if(_routines, [](RoutineEntry& e) {
            if (!e.stopped) return false;
            if (e.handle) e.handle.destroy();
            return true;
        });
    return copy.stopped ? RoutineHandle{} : RoutineHandle{id};
}

bool Engine::Resume(RoutineEntry& e) {
    e.handle.resume();
    if (e.handle.done()) {
        if (auto ex = e.handle.promise().exception) {
            try {
                std::rethrow_exception(ex);
            } catch (const std::exception& err) {
                Log::Error(std::string("routine: ") + err.what());
            } catch (...) {
                Log::Error("routine: unknown exception");
            }
        }
        e.stopped = true;
    }
    return !e.stopped;
}

void Engine::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : _routines)
        if (e.id == handle.id) {
            e.stopped = true;
            e.owner = nullptr;
        }
}

void Engine::StopRoutines(const Behaviour& owner) {
    for (auto& e : _routines)
        if (e.owner == &owner) {
            e.stopped = true;
            e.owner = nullptr;
        }
}

size_t Engine::RoutineCount(const Behaviour* owner) const {
    size_t n = 0;
    for (const auto& e : _routines)
        if (!e.stopped && (!owner || e.owner == owner)) ++n;
    return n;
}

void Engine::RunRoutines() {
    if (_routines.empty()) return;
    _inRoutines = true;
    const size_t n = _routines.size();
    for (size_t i = 0; i < n; ++i) {
        if (_routines[i].stopped) continue;
        auto& p = _routines[i].handle.promise();
        if (_frameCount <= p.startFrame) continue;
        bool due = false;
        switch (p.clock) {
            case WaitClock::Frame:
                due = true;
                break;
            case WaitClock::GameTime:
                due = _time - p.start >= p.duration - 1e-6;
                break;
            case WaitClock::RealTime:
                due = _realtime - p.start >= p.duration - 1e-6;
                break;
            case WaitClock::Predicate:
                try {
                    due = !p.predicate || p.predicate();
                } catch (const std::exception& err) {
                    Log::Error(std::string("routine condition: ") + err.what());
                    _routines[i].stopped = true;
                    continue;
                }
                break;
        }
        if (!due) continue;
        RoutineEntry copy = _routines[i];
        _runningRoutine = copy.id;
        Resume(copy);
        _runningRoutine = 0;
        if (copy.stopped) _routines[i].stopped = true;
    }
    _inRoutines = false;
    std::erase_if(_routines, [](RoutineEntry& e) {
        if (!e.stopped) return false;
        if (e.handle) e.handle.destroy();
        return true;
    });
}

}  // namespace engine
