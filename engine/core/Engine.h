#pragma once
// The engine: owns every scene object, the clocks, the routines and the modules, and runs the
// frame. One engine is current at a time (tests make one per test); the static facades
// (Time, Random, Object::Destroy, ...) act on it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/DestructionQueue.h"
#include "engine/core/EngineModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/ModuleList.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

namespace detail {
struct EngineAccess;
}

struct EngineSettings {
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333333f;  // cap of one frame's game time and of fixed catch-up
    uint32_t seed = 0;                    // 0: seed from the clock
    bool headless = true;
};

// Counts of live things, for leak checks between levels.
struct EngineCounts {
    size_t objects = 0;
    size_t components = 0;
    size_t routines = 0;
};

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    const EngineSettings& settings() const { return _settings; }

    // One frame in which `realDt` seconds of real time passed (the manual clock).
    void Frame(float realDt);
    void Frames(int count, float realDt);
    // Frames of `realDt` until `seconds` of real time have passed.
    void RunFor(float seconds, float realDt = 1.0f / 60.0f);

    // Hooks that run once per launch, after the engine starts and before the first scene.
    static void RegisterBeforeFirstScene(void (*hook)());
    void RunBeforeFirstSceneHooks();

    // OnApplicationPause(true/false) on every awoken behaviour.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return _paused; }
    // OnApplicationQuit on every behaviour, then everything is destroyed. Idempotent.
    void Quit();
    bool hasQuit() const { return _quit; }
    // Asks the frame loop to stop; the app calls Quit() when it sees it.
    void RequestQuit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }

    template <class T>
    T& Module();
    template <class T>
    T* FindModule() const;

    // Creation batches: components added while a batch is open are awoken together, in execution
    // order, when it closes. Batches nest.
    void BeginBatch();
    void EndBatch();

    // Runs `fn` at the end of this frame, after pending destructions (scene loads use it).
    void AtEndOfFrame(std::function<void()> fn);
    // Destroys every root object not marked persistent (at the end of this frame).
    void DestroyNonPersistent();

    std::vector<GameObject*> RootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return _objects; }
    EngineCounts Counts() const;

    // Clocks (read through Time::).
    double time() const { return _inFixedStep ? _fixedTime : _time; }
    float deltaTime() const { return _inFixedStep ? _settings.fixedDeltaTime : _deltaTime; }
    // Game time at the start of this frame, also inside fixed steps.
    double frameTime() const { return _time; }
    double unscaledTime() const { return _unscaledTime; }
    float unscaledDeltaTime() const { return _unscaledDeltaTime; }
    double realtimeSinceStartup() const { return _realtime; }
    float timeScale() const { return _timeScale; }
    void SetTimeScale(float s) { _timeScale = s < 0 ? 0 : s; }
    float fixedDeltaTime() const { return _settings.fixedDeltaTime; }
    uint64_t frameCount() const { return _frameCount; }
    bool inFixedStep() const { return _inFixedStep; }

private:
    friend struct detail::EngineAccess;

    // Reached through detail::EngineAccess by GameObject, Behaviour, Object and the template loader.
    // `components`: how many will be added (room is made for them with the transform).
    GameObject& NewObject(std::string name, Transform* parent, size_t components = 0);
    // An object of a loaded template, owned by the caller (the asset cache); `owner` is the
    // asset it belongs to (GameObject::owningAsset).
    std::unique_ptr<GameObject> NewAssetObject(std::string name, Transform* parent, Object* owner = nullptr);
    void OnComponentAdded(Behaviour& b);
    void OnActivationChanged(GameObject& root);
    void OnEnabledChanged(Behaviour& b);
    void Destroy(GameObject& obj, float delay);
    void Destroy(Component& c, float delay);
    void DestroyImmediate(GameObject& obj);
    void DestroyImmediate(Component& c);
    RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(const Behaviour& owner);
    size_t RoutineCount(const Behaviour* owner = nullptr) const;

    // A per-frame pass: its hook, and the behaviours that override it by (order, sequence).
    struct FramePass {
        uint8_t hook;
        const char* name;
        std::vector<Behaviour*> list;
    };
    enum PassIndex : uint8_t { FIXED_PASS, UPDATE_PASS, LATE_PASS };

    void Awaken(std::vector<Behaviour*>& batch);
    void Enable(Behaviour& b);
    void Disable(Behaviour& b);
    void List(Behaviour& b);
    void MergePendingLists();
    void RunStarts();
    void RunFixedSteps();
    // `Hook` is the pass's own hook, named at compile time so that each call is a plain virtual
    // call rather than one through a member pointer.
    template <void (Behaviour::*Hook)()>
    void CallAll(FramePass& pass);
    void QueueDueDestructions();
    void ProcessDestructions();
    void CollectSubtree(GameObject& obj, std::vector<GameObject*>& out);
    // `compact`: close the gaps the freed objects leave in the object list now (a destruction
    // pass closes them once, after its last round).
    void TearDownObjects(std::vector<GameObject*>& doomed, bool compact = true);
    void TearDownComponent(Component& c);
    void Finish(Behaviour& b);
    void PurgeFromLists();
    void CloseListHoles();
    void CompactObjects();
    void DestroyAll();
    void Invoke(Behaviour& b, void (Behaviour::*hook)(), const char* what);

    EngineSettings _settings;
    Engine* _previous = nullptr;
    ObjectPool* _objectPool;  // held; objects and tokens made while this engine is current

    std::vector<std::unique_ptr<GameObject>> _objects;
    // Every awoken behaviour, by (order, sequence).
    std::vector<Behaviour*> _behaviours;
    std::array<FramePass, 3> _passes{{
        {Behaviour::HOOK_FIXED, "FixedUpdate", {}},
        {Behaviour::HOOK_UPDATE, "Update", {}},
        {Behaviour::HOOK_LATE, "LateUpdate", {}},
    }};
    // Behaviours finished since the lists were last purged: the purge finds them in the long
    // lists by address instead of reading every listed behaviour.
    std::vector<Behaviour*> _finished;
    std::vector<Behaviour*> _pendingList;
    std::vector<Behaviour*> _startQueue;
    std::vector<std::vector<Behaviour*>> _batches;
    // Storage kept for the next batch and the next frame's starts.
    std::vector<std::vector<Behaviour*>> _spareBatches;
    std::vector<Behaviour*> _spareStartQueue;
    std::vector<std::function<void()>> _endOfFrame;
    uint64_t _sequence = 0;
    bool _listsDirty = false;
    bool _listHoles = false;  // purged entries left null while a pass walked the lists
    std::vector<std::vector<Behaviour*>*> _awakening;
    int _iterationDepth = 0;
    bool _hooksRan = false;

    DestructionQueue _destructions;
    struct SpareLists {
        std::vector<DestructionQueue::Due> due;
        std::vector<Ref<Component>> components;
        std::vector<Ref<GameObject>> objects;
        std::vector<GameObject*> doomed;
    } _spare;  // storage of the destruction rounds, kept between frames
    struct ActivationLists {
        std::vector<GameObject*> up, down;
        std::vector<Behaviour*> batch;
    } _spareActivation;  // storage of activation changes, kept for the next
    RoutineScheduler _routines;
    ModuleList _modules;

    double _time = 0, _fixedTime = 0, _unscaledTime = 0, _realtime = 0;
    float _deltaTime = 0, _unscaledDeltaTime = 0, _timeScale = 1;
    double _fixedAccumulator = 0;
    uint64_t _frameCount = 0;
    bool _inFixedStep = false;
    bool _paused = false;
    bool _quit = false;
    bool _quitRequested = false;
};

template <class T>
T& Engine::Module() {
    return _modules.Get<T>();
}

template <class T>
T* Engine::FindModule() const {
    return _modules.Find<T>();
}

}  // namespace engine
