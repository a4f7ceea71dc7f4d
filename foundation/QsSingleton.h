#pragma once
// A component type with one live instance, `Instance()`. A second instance destroys its own
// object on creation (at the end of the frame) and leaves Instance alone.
//
//   class FightManager : public QsSingleton<FightManager> {
//   protected:
//       void Awake() override {
//           QsSingleton::Awake();
//           if (Instance() != this) return;  // a duplicate on its way out
//           ...
//       }
//   };
//
// Reflect a singleton with type.Base<QSBehaviour>(): QsSingleton<T> itself is not registered.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/QSBehaviour.h"

template <class T>
class QsSingleton : public QSBehaviour {
public:
    // The live instance, from the creation of the first T to its destruction; empty otherwise.
    static const engine::Ref<T>& Instance() { return _instance; }

protected:
    QsSingleton() = default;

    void Awake() override {
        QSBehaviour::Awake();
        if (_instance) {
            engine::Object::Destroy(gameObject());
            return;
        }
        _instance = static_cast<T*>(this);
    }

    void OnDestroy() override {
        QSBehaviour::OnDestroy();
        if (_instance == static_cast<T*>(this)) _instance.Reset();
    }

private:
    inline static engine::Ref<T> _instance;
};
