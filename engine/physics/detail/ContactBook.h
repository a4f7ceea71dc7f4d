#pragma once
// Records Box2D's contacts as pairs of colliders and delivers their callbacks. Box2D may report
// several contacts for one pair (edge colliders have one fixture per segment); a pair enters
// when its first contact starts touching and exits when its last one ends.
//
// Inside the step the listener only records. Enters and exits are delivered after the step;
// exits caused outside the step (a collider disabled, a body removed) are delivered at once, or,
// when that happens inside a callback, right after that callback returns. Stays are delivered
// after each step for every pair with an awake body that did not enter in that step.
//
// Receivers: the behaviours of the collider's object and, when it differs, of its body's
// object. A party being deactivated or destroyed gets no callbacks; its partners get their exits.
#include <cstdint>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "engine/core/Ref.h"
#include "engine/physics/Collision2D.h"

namespace engine {

class Collider2D;
class LayerCollisionMatrix;

namespace detail {

class ContactBook final : public b2ContactListener, public b2ContactFilter {
public:
    explicit ContactBook(const LayerCollisionMatrix& layers) : _layers(layers) {}

    // Layers: two colliders touch when the project's collision matrix lets their layers.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // Brackets a Box2D step: nothing is delivered inside it.
    void BeginStep(uint64_t step);
    void EndStep();
    // After a step: queued enters and exits, then stays.
    void DeliverAfterStep();
    // Delivers what is queued, unless a step or a delivery is under way.
    void Flush();
    // No callbacks from now on (the engine is quitting); contacts are still recorded.
    void Silence() { _silent = true; }

    // Pairs touching now (for tests and benchmarks).
    size_t pairCount() const { return _pairs.size() - _free.size(); }

private:
    static constexpr uint32_t NONE = 0xFFFFFFFFu;
    struct Pair {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        b2Body* bodyA = nullptr;  // the bodies holding the shapes of a and b
        b2Body* bodyB = nullptr;
        b2Contact* contact = nullptr;  // one touching contact of the pair
        uint64_t enteredStep = 0;
        int count = 0;
        bool trigger = false;
        bool active = false;
    };
    enum class Kind : uint8_t { Enter, Exit };
    struct Event {
        Kind kind;
        bool trigger;
        Ref<Collider2D> a, b;
        Collision2D data;  // oriented for a: the points and normal as a receives them
    };

    uint32_t Find(const Collider2D* a, const Collider2D* b) const;
    b2Contact* AnotherContact(const Pair& p, const b2Contact* ending) const;
    void Deliver(const Event& e);
    void DeliverStays();
    void Drain();
    void SendCollision(Kind kind, const Collision2D& forA, Collider2D& a, Collider2D& b);
    // The collision as `hearer`'s receivers hear it, `touched` being the other party; `turn`
    // turns normals and velocity already read for the other side round.
    static void SeenBy(Collision2D& c, Collider2D& touched, Collider2D& hearer, bool turn);
    void SendCollisionStay(uint32_t pair);
    void SendTrigger(int kind, Collider2D& self, Collider2D& other);

    const LayerCollisionMatrix& _layers;
    const Collision2D* _inFlight = nullptr;  // the collision being delivered
    std::vector<Pair> _pairs;
    std::vector<uint32_t> _free;
    std::vector<Event> _events;
    uint64_t _step = 0;
    bool _stepping = false;
    bool _delivering = false;
    bool _silent = false;
};

}  // namespace detail
}  // namespace engine
