/*
 * Checks that the engine's own mass functions leave a Box2D body in exactly the state that Box2D's
 * reset would. Two worlds get the same body with the same shapes; one goes through ByReset, the
 * other through BySums, and both use Rescaled for the wanted mass. Read then collects mass, centre
 * and velocities, and ExpectSameBits compares them bit by bit. Over 600 cases the shapes, poses
 * and speeds vary from fixed seeds, so a failing case can be repeated.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "engine/physics/detail/BodyMass.h"

namespace {

using engine::detail::ResetMassData;
using engine::detail::SetMassDataAfterReset;

// A rigidbody's own mass over its shapes' mass distribution, as the engine sets it.
b2MassData Rescaled(b2MassData md, float kg) {
    // Inertia grows in step with mass while the centre stays: mass 2 and inertia 6 set to 4 kg
    // give inertia 12. The inertia must be scaled first, as it needs the old mass.
    if (md.mass > 0) {
        md.I *= kg / md.mass;
        md.mass = kg;
    } else {
        // Without any mass from the shapes there is no distribution to scale, so the mass sits at
        // the body's origin with no inertia.
        md.mass = kg;
        md.center.SetZero();
        md.I = 0;
    }
    return md;
}

// ExpectSameBits walks these as nine floats in a row, so their order must match both Read and the
// list of names there.
struct BodyState {
    float mass, inertia, lx, ly, cx, cy, vx, vy, w;
};

BodyState Read(const b2Body& b) {
    return {b.GetMass(),           b.GetInertia(),       b.GetLocalCenter().x,    b.GetLocalCenter().y,
            b.GetWorldCenter().x,  b.GetWorldCenter().y, b.GetLinearVelocity().x, b.GetLinearVelocity().y,
            b.GetAngularVelocity()};
}

void ExpectSameBits(const BodyState& a, const BodyState& b) {
    const float* x = &a.mass;
    const float* y = &b.mass;
    const char* names[] = {"mass", "inertia", "local x", "local y", "centre x", "centre y", "vx", "vy", "w"};
    // Comparing bits tells 0.0 from -0.0, which == would not, and lets a NaN match the same NaN,
    // which == would refuse.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(x[i]), std::bit_cast<uint32_t>(y[i]))
            << names[i] << ": " << x[i] << " against " << y[i];
}

void AddShapes(b2Body& body, std::mt19937& rng, int count) {
    std::uniform_real_distribution<float> u(-1, 1);
    std::uniform_int_distribution<int> kind(0, 3);
    for (int i = 0; i < count; ++i) {
        b2FixtureDef def;
        // Shapes 3 and 7 weigh nothing, 2 and 5 are denser, and the others have density 1.
        def.density = i % 4 == 3 ? 0.0f : (i % 3 == 2 ? 2.5f : 1.0f);
        // All three shapes are declared outside the switch because def.shape only points at one,
        // which must still exist when CreateFixture copies it.
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2EdgeShape edge;
        switch (kind(rng)) {
            case 0:
                circle.m_p.Set(u(rng) * 2, u(rng) * 2);
                circle.m_radius = 0.1f + std::abs(u(rng));
                def.shape = &circle;
                break;
            case 1:
                polygon.SetAsBox(0.1f + std::abs(u(rng)), 0.1f + std::abs(u(rng)),
                                 b2Vec2(u(rng) * 3, u(rng) * 3), u(rng) * 3);
                def.shape = &polygon;
                break;
            case 2: {
                const b2Vec2 p[3] = {{u(rng), u(rng)}, {u(rng) + 2.5f, u(rng)}, {u(rng), u(rng) + 2.5f}};
                polygon.Set(p, 3);
                def.shape = &polygon;
                break;
            }
            default:
                // An edge has no area and adds no mass, so a body made only of edges reaches the
                // massless branch of Rescaled.
                edge.SetTwoSided(b2Vec2(u(rng), u(rng)), b2Vec2(u(rng) + 2, u(rng)));
                def.shape = &edge;
                break;
        }
        body.CreateFixture(&def);
    }
}

// Box2D's mass reset, read back and set again, as the engine did it.
void ByReset(b2Body& body, float kg) {
    body.ResetMassData();
    b2MassData md;
    body.GetMassData(&md);
    md = Rescaled(md, kg);
    body.SetMassData(&md);
}

void BySums(b2Body& body, float kg) {
    // The callback supplies the mass data of a single fixture; ResetMassData adds them up. The
    // rescaling is the same as in ByReset, so a difference can only come from the reset or from
    // setting the mass.
    const b2MassData md =
        Rescaled(ResetMassData(body, [](b2Fixture& f, b2MassData& m) { f.GetMassData(&m); }), kg);
    SetMassDataAfterReset(body, md);
}

TEST(BodyMass, MatchesBox2DsResetBitForBit) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1, 1);
    const float inf = std::numeric_limits<float>::infinity();
    // Zeros of both signs and values that are not finite: where the velocity's centre moves show.
    const float speeds[] = {0.0f, -0.0f, 1.5f, -2.25f};
    const float turns[] = {0.0f, -0.0f, 3.0f, -0.5f, inf, -inf, std::nanf("")};
    int cases = 0;
    for (int n = 0; n < 600; ++n) {
        b2World worldA(b2Vec2(0, -10)), worldB(b2Vec2(0, -10));
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(n % 5 == 0 ? -0.0f : u(rng) * 40, n % 7 == 0 ? 0.0f : u(rng) * 40);
        def.angle = n % 6 == 0 ? 0.0f : u(rng) * 3.2f;
        def.fixedRotation = n % 4 == 1;
        b2Body* a = worldA.CreateBody(&def);
        b2Body* b = worldB.CreateBody(&def);
        // The same shapes in the same order on both.
        const int shapes = n % 9;
        // Seeding again with the same number before the second body makes it draw the same shapes.
        // When n is a multiple of 9 both bodies stay empty.
        std::mt19937 shapeRng(static_cast<uint32_t>(n));
        AddShapes(*a, shapeRng, shapes);
        shapeRng.seed(static_cast<uint32_t>(n));
        AddShapes(*b, shapeRng, shapes);
        // Move the centre from where the fixtures' own resets left it, then set the mass.
        const b2Vec2 v(speeds[n % 4], speeds[(n / 4) % 4]);
        const float w = turns[(n / 16) % 7];
        const float kg = 0.5f + std::abs(u(rng)) * 10;
        for (b2Body* body : {a, b}) {
            b2MassData md;
            body->GetMassData(&md);
            md.center += b2Vec2(0.25f, -0.5f);
            // SetMassData takes inertia about the body's origin and subtracts mass * |centre|^2.
            // Adding that much and one more mass keeps the remainder positive for a body with
            // mass, as Box2D asserts.
            md.I += md.mass * (1 + b2Dot(md.center, md.center));
            body->SetMassData(&md);
            // Velocities are set after the mass because SetMassData changes the linear velocity
            // when the centre moves on a turning body.
            body->SetLinearVelocity(v);
            body->SetAngularVelocity(w);
        }
        ByReset(*a, kg);
        BySums(*b, kg);
        SCOPED_TRACE(testing::Message()
                     << "case " << n << ", " << shapes << " shapes, v " << v.x << "," << v.y << ", w " << w);
        ExpectSameBits(Read(*a), Read(*b));
        // Again on the mass just set: the centre does not move this time.
        ByReset(*a, kg * 0.5f);
        // An unmoved centre is still a case of its own: an infinite turn times a shift of zero
        // gives NaN, so leaving out the velocity step would show.
        BySums(*b, kg * 0.5f);
        ExpectSameBits(Read(*a), Read(*b));
        // Stops at the first case that differs, which keeps one mistake from filling the output
        // with hundreds of failures.
        if (HasFailure()) return;
        ++cases;
    }
    EXPECT_EQ(cases, 600);
}

}  // namespace
