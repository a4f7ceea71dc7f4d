/*
 * Builds ready-made objects for physics tests and records the contacts they report. The builders
 * place an object, add its components and return a reference, so a test can go on changing it.
 * Ball is the one builder that adds a Rigidbody2D; Floor and Zone make colliders without one.
 * ContactLog is added to an object under test, turns its callbacks into entries in order of
 * arrival, and is then read through its list, Count or First.
 */
#pragma once
// Small scenes for the physics tests: bodies and colliders made from code.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace physics_test {

using namespace engine;

// Seconds per frame, so ten frames make 0.2 s.
constexpr float STEP = 0.02f;

// The size is the full width and height: the default floor has its top at y = 0.5.
inline GameObject& Floor(Vector2 center = {0, 0}, Vector2 size = {20, 1}) {
    auto& go = GameObject::Create("Floor");
    go.transform().SetPosition(Vector3(center, 0));
    go.AddComponent<BoxCollider2D>()->SetSize(size);
    return go;
}

inline GameObject& Ball(const std::string& name, Vector2 at, float radius = 0.5f) {
    auto& go = GameObject::Create(name);
    go.transform().SetPosition(Vector3(at, 0));
    go.AddComponent<Rigidbody2D>();
    go.AddComponent<CircleCollider2D>()->SetRadius(radius);
    return go;
}

inline GameObject& Zone(const std::string& name, Vector2 center, Vector2 size) {
    auto& go = GameObject::Create(name);
    go.transform().SetPosition(Vector3(center, 0));
    auto* box = go.AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return go;
}

// Records every contact and trigger callback its object receives.
struct ContactLog : Behaviour {
    // Trigger callbacks carry only the other collider, so their entries keep the zero normal and
    // zero points.
    struct Entry {
        std::string what;   // "enter", "stay", "exit", "trigger-enter", ...
        std::string other;  // the other party's object
        Vector2 normal{0};
        int points = 0;
    };
    // Nothing here clears the list, so counts cover everything since the component was added
    // unless a test empties it.
    std::vector<Entry> entries;

    void OnCollisionEnter2D(const Collision2D& c) override { Add("enter", c); }
    void OnCollisionStay2D(const Collision2D& c) override { Add("stay", c); }
    void OnCollisionExit2D(const Collision2D& c) override { Add("exit", c); }
    void OnTriggerEnter2D(Collider2D& o) override {
        entries.push_back({"trigger-enter", o.gameObject().name});
    }
    void OnTriggerStay2D(Collider2D& o) override { entries.push_back({"trigger-stay", o.gameObject().name}); }
    void OnTriggerExit2D(Collider2D& o) override { entries.push_back({"trigger-exit", o.gameObject().name}); }

    // An empty other matches every partner: Count("enter") counts all enters, Count("enter",
    // "Floor") only those with Floor.
    int Count(const std::string& what, const std::string& other = "") const {
        int n = 0;
        for (const auto& e : entries)
            if (e.what == what && (other.empty() || e.other == other)) ++n;
        return n;
    }
    // Returns null when nothing matches. The pointer goes into the vector, so a later callback
    // that adds an entry can invalidate it.
    const Entry* First(const std::string& what) const {
        for (const auto& e : entries)
            if (e.what == what) return &e;
        return nullptr;
    }

private:
    void Add(const char* what, const Collision2D& c) {
        // A collision may come without contact points; the first one is read only if it exists,
        // otherwise the normal stays zero.
        entries.push_back({what, c.gameObject().name, c.contactCount() ? c.GetContact(0).normal : Vector2(0),
                           c.contactCount()});
    }
};

}  // namespace physics_test
