#pragma once
// Base of every service manager: the class-level slots of the service root and of the
// cross-promotion view, and the destruction rule that runs OnDestroyNotQuitting only when the
// app is not shutting down.
//
// The quit step is OnApplicationQuit and the destruction step OnDestroy; a manager that
// overrides OnDestroy keeps the rule (call BaseManager::OnDestroy, or test isQuitting itself).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class QSManager;
class Ads;

class BaseManager : public engine::Behaviour {
public:
    DF_REFLECTED(BaseManager);

    // False until the app quits.
    bool isQuitting = false;

    // The service root, written by the root when it is created (before any manager of its
    // tree is created).
    static const engine::Ref<QSManager>& qsManager() { return QSMANAGER; }
    static void SetQsManager(engine::Ref<QSManager> root) { QSMANAGER = std::move(root); }
    // The cross-promotion view, written by that view when it is created.
    static const engine::Ref<Ads>& crossPromo() { return CROSSPROMO; }
    static void SetCrossPromo(engine::Ref<Ads> view) { CROSSPROMO = std::move(view); }

protected:
    void OnApplicationQuit() override;
    void OnDestroy() override;
    // Clean-up that must not run while the app shuts down. Empty here.
    virtual void OnDestroyNotQuitting() {}

private:
    inline static engine::Ref<QSManager> QSMANAGER;
    inline static engine::Ref<Ads> CROSSPROMO;
};
