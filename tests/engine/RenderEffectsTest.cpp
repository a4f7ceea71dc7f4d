/*
 * Runs trails and particle systems through whole engine frames and checks what they hold and what
 * reaches the render list. Time passes only through the frame calls, so each expected count
 * follows from the number of frames and their length. Tests that look at visibility or drawn quads
 * need the main camera, while those that count particles do without one. Frame edges are inexact
 * in floats, so event times are kept off them or a tolerance allows for them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

constexpr float DT = 0.1f;

GameObject& MainCamera() {
    auto& go = GameObject::Create("Main Camera");
    go.tag = Camera::MAIN_CAMERA_TAG;
    go.transform().SetPosition({0, 0, -10});
    // Half the height of the view, which is therefore 100 units high.
    go.AddComponent<Camera>()->orthographicSize = 50;
    return go;
}

// A particle system that does nothing until told: no rate, no bursts, not playing.
ParticleSystem& Particles(const char* name = "fx", Transform* parent = nullptr) {
    auto& go = GameObject::Create(name, parent);
    auto* ps = go.AddComponent<ParticleSystem>();
    // Has to be set before the first frame, which would otherwise start the system by itself.
    ps->playOnAwake = false;
    ps->rateOverTime = 0;
    ps->looping = false;
    ps->duration = 1;
    ps->startSpeed = 0;
    // Longer than any run here, so that the particle count equals the number emitted unless a test
    // shortens the lifetime.
    ps->startLifetime = 10;
    return *ps;
}

}  // namespace

TEST(RenderEffects, TrailRecordsMovementAndForgetsOldPoints) {
    Engine engine;
    MainCamera();
    auto& go = GameObject::Create("ball");
    auto* trail = go.AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;
    trail->startColor = Color(1, 0, 0, 1);
    trail->endColor = Color(0, 0, 1, 0);

    engine.Frame(DT);
    engine.Frame(DT);  // standing still: one point
    EXPECT_EQ(trail->positionCount(), 1);
    for (int i = 1; i <= 10; ++i) {
        go.transform().SetPosition({static_cast<float>(i), 0, 0});
        engine.Frame(DT);
    }
    // Only the last 0.5 s of points remain: x from 5 or 6 to 10.
    ASSERT_GE(trail->positionCount(), 5);
    ASSERT_LE(trail->positionCount(), 6);
    EXPECT_GE(trail->GetPosition(0).x, 5.0f);
    EXPECT_EQ(trail->GetPosition(trail->positionCount() - 1).x, 10.0f);

    // One quad per segment, newest (start colour) first in submission.
    const RenderList& list = RenderModule::Current().list();
    // Points are held oldest first and quads are submitted newest first: six points give five
    // quads, and the last quad ends at the oldest point, near the blue end colour.
    ASSERT_EQ(list.size(), static_cast<size_t>(trail->positionCount() - 1));
    EXPECT_EQ(list[0].vertices[0].color, Color(1, 0, 0, 1));
    EXPECT_GT(list[list.size() - 1].vertices[1].color.b, 0.5f);
    const float width = std::abs(list[0].vertices[3].position.y - list[0].vertices[0].position.y);
    EXPECT_GT(width, 0.0f);  // start width 1, end width 0: widest at the object

    trail->emitting = false;
    go.transform().SetPosition({20, 0, 0});
    engine.Frame(DT);
    // The object is at 20 by now, but the trail still ends at 10, as nothing is recorded while not
    // emitting.
    EXPECT_EQ(trail->GetPosition(trail->positionCount() - 1).x, 10.0f);
    // 0.6 s more outlasts the 0.5 s each point lives, so the trail empties by age alone.
    engine.Frames(6, DT);
    EXPECT_EQ(trail->positionCount(), 0);

    trail->emitting = true;
    engine.Frame(DT);
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

// Without a camera nothing is seen, also what was seen before and what joins meanwhile.
TEST(RenderEffects, VisibilityFollowsTheMainCamera) {
    Engine engine;
    GameObject& camera = MainCamera();
    auto* first = GameObject::Create("first").AddComponent<TrailRenderer>();
    engine.Frame(DT);
    ASSERT_TRUE(first->isVisible());

    camera.SetActive(false);
    engine.Frame(DT);
    EXPECT_FALSE(first->isVisible());
    // Joins while there is no camera, so it has never been seen when the camera returns.
    auto* second = GameObject::Create("second").AddComponent<TrailRenderer>();
    engine.Frames(2, DT);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(RenderModule::Current().visibleCount(), 0u);

    camera.SetActive(true);
    engine.Frame(DT);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(RenderModule::Current().visibleCount(), 2u);
}

TEST(RenderEffects, BurstsRatesAndLoopsEmitTheRightCounts) {
    struct Case {
        const char* name;
        float rate;
        bool looping;
        float duration;
        int burstCount, burstCycles;
        float seconds;
        int expected;
    };
    // A burst of 4 in 3 cycles fires at 0, 0.1 and 0.2 s and gives 12. With loops of 0.5 s, 1.25 s
    // covers the starts at 0, 0.5 and 1 and gives 3 x 5 = 15. A rate of 10 that ends after 0.5 s
    // gives 5, however long the run goes on.
    const std::vector<Case> cases = {
        {"one burst", 0, false, 1, 10, 1, 0.5f, 10},
        {"burst repeated 3 times", 0, false, 1, 4, 3, 0.5f, 12},
        {"burst each loop", 0, true, 0.5f, 5, 1, 1.25f, 15},
        {"rate", 20, false, 5, 0, 0, 1.0f, 20},
        {"rate stops at the end", 10, false, 0.5f, 0, 0, 2.0f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        ParticleSystem& ps = Particles();
        ps.rateOverTime = c.rate;
        ps.looping = c.looping;
        ps.duration = c.duration;
        if (c.burstCount) ps.bursts.push_back({0.0f, c.burstCount, c.burstCycles, 0.1f});
        ps.Play();
        engine.RunFor(c.seconds, 0.05f);
        // Bursts must match exactly; a rate may be one off, depending on which side of the last
        // frame a particle falls.
        EXPECT_NEAR(ps.particleCount(), c.expected, c.rate > 0 ? 1 : 0);
    }
}

// Each burst keeps its own firings through loops, however many bursts, and one added while
// playing starts with none.
TEST(RenderEffects, EveryBurstFiresOncePerLoopAndOneAddedLaterToo) {
    Engine engine;
    ParticleSystem& ps = Particles();
    ps.looping = true;
    // Bursts of 1 to 6 particles at 0.02, 0.12 and so on to 0.52. The odd 0.02 keeps them off the
    // 0.05 s frame edges, where rounding would decide whether they had fired.
    for (int i = 0; i < 6; ++i) ps.bursts.push_back({0.02f + 0.1f * static_cast<float>(i), i + 1, 1, 0.01f});
    ps.Play();
    // 25 x 0.05 = 1.25 s is 0.25 s into the second loop, past the bursts at 0.02, 0.12 and 0.22,
    // which add 1 + 2 + 3 = 6.
    engine.Frames(25, 0.05f);  // a whole loop (1 + ... + 6), then the first three again
    EXPECT_EQ(ps.particleCount(), 21 + 6);
    ps.bursts.push_back({0.33f, 100, 1, 0.01f});
    engine.Frames(3, 0.05f);  // to 0.4 in the second loop: the fourth burst and the new one
    EXPECT_EQ(ps.particleCount(), 27 + 4 + 100);
}

TEST(RenderEffects, ParticlesLiveTheirLifetimeThenTheSystemStops) {
    Engine engine;
    ParticleSystem& ps = Particles();
    ps.startLifetime = 0.5f;
    ps.bursts.push_back({0.0f, 8, 1, 0.01f});
    ps.Play();
    engine.Frame(DT);
    EXPECT_EQ(ps.particleCount(), 8);
    EXPECT_TRUE(ps.isPlaying());
    engine.Frames(4, DT);
    EXPECT_EQ(ps.particleCount(), 8);
    // The count is checked after five frames and after seven, but not after six, where rounding
    // could tip the 0.5 s lifetime either way.
    engine.Frames(2, DT);
    EXPECT_EQ(ps.particleCount(), 0);
    engine.Frames(10, DT);  // past the duration: stopped
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isStopped());
}

TEST(RenderEffects, GravityAndShapeSetTheMotion) {
    Engine engine;
    // Falling from rest.
    ParticleSystem& fall = Particles("fall");
    fall.gravityModifier = 1;
    fall.radius = 0;
    // Emits directly, without the system having been played.
    fall.Emit(1);
    engine.Frames(5, DT);
    ASSERT_EQ(fall.particleCount(), 1);
    EXPECT_NEAR(fall.particles()[0].position.x, 0.0f, 1e-5f);
    // The range leaves room for motion in steps: adding gravity to the velocity before each move
    // gives 9.81 x 0.01 x (1 + 2 + 3 + 4 + 5) = 1.47 after five frames.
    EXPECT_LT(fall.particles()[0].position.y, -1.0f);  // about ½ g t² = 1.23
    EXPECT_GT(fall.particles()[0].position.y, -1.8f);

    // A narrow cone points along the object's up axis, here turned to -x.
    ParticleSystem& cone = Particles("cone");
    cone.shape = ParticleShape::Cone;
    // With no opening angle and no radius nothing random is left in the direction, so all three
    // velocities must be (-2, 0).
    cone.angle = 0;
    cone.radius = 0;
    cone.startSpeed = 2;
    cone.transform().SetEulerAngles({0, 0, 90});
    cone.Emit(3);
    for (const auto& p : cone.particles()) {
        EXPECT_NEAR(p.velocity.x, -2.0f, 1e-4f);
        EXPECT_NEAR(p.velocity.y, 0.0f, 1e-4f);
    }

    // A circle emits outwards from its centre, within its radius.
    ParticleSystem& circle = Particles("circle");
    circle.shape = ParticleShape::Circle;
    circle.radius = 2;
    circle.startSpeed = 1;
    circle.transform().SetPosition({5, 5, 0});
    circle.Emit(50);
    for (const auto& p : circle.particles()) {
        const Vector2 offset = Vector2(p.position) - Vector2(5, 5);
        EXPECT_LE(glm::length(offset), 2.0f + 1e-4f);
        EXPECT_NEAR(glm::length(Vector2(p.velocity)), 1.0f, 1e-4f);
        // Right at the centre the offset is too short to give a direction worth comparing.
        if (glm::length(offset) > 1e-3f) {
            EXPECT_GT(glm::dot(offset, Vector2(p.velocity)), 0.0f);
        }
    }
}

TEST(RenderEffects, SizeAndColourChangeOverLifetime) {
    Engine engine;
    MainCamera();  // size 50: 2688 / 100 pixels per unit
    ParticleSystem& ps = Particles();
    ps.startLifetime = 1;
    ps.startSize = 2;
    ps.startColor = Color(1, 1, 1, 1);
    ps.sizeOverLifetime = {{0, 1}, {1, 0}};
    ps.colorOverLifetime = {{0, Color(1, 0, 0, 1)}, {1, Color(0, 0, 1, 0)}};
    ps.Emit(1);
    engine.Frames(5, DT);  // half its life
    const RenderList& list = RenderModule::Current().list();
    ASSERT_EQ(list.size(), 1u);
    const RenderItem& q = list[0];
    const float pixelsPerUnit = 2688.0f / 100.0f;
    // At half life the size is 2 x 0.5 = 1 unit, drawn 26.88 pixels wide; vertices are in pixels,
    // hence the division.
    EXPECT_NEAR((q.vertices[1].position.x - q.vertices[0].position.x) / pixelsPerUnit, 1.0f, 1e-3f);
    EXPECT_NEAR(q.vertices[0].color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(q.vertices[0].color.b, 0.5f, 1e-3f);
    EXPECT_NEAR(q.vertices[0].color.a, 0.5f, 1e-3f);
    EXPECT_TRUE(q.texture);  // the soft disc
}

TEST(RenderEffects, PlayAndStopReachChildrenWhenAsked) {
    Engine engine;
    ParticleSystem& parent = Particles("parent");
    ParticleSystem& child = Particles("child", &parent.transform());
    parent.rateOverTime = child.rateOverTime = 50;
    parent.duration = child.duration = 10;
    // Passing false leaves the children alone; Play and Stop without arguments reach them too.
    parent.Play(false);
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_FALSE(child.isPlaying());
    parent.Play();
    EXPECT_TRUE(child.isPlaying());
    engine.Frames(2, DT);
    EXPECT_GT(child.particleCount(), 0);

    parent.Stop();
    // Taken after Stop and compared two frames later, so a child that went on emitting at 50 per
    // second would show.
    const int left = child.particleCount();
    engine.Frames(2, DT);
    EXPECT_FALSE(child.isEmitting());
    EXPECT_EQ(child.particleCount(), left);  // the emitted live on
    // Stopped from emitting but still playing while its particles live; clearing them below ends
    // that as well.
    EXPECT_TRUE(child.isPlaying());
    parent.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(child.particleCount(), 0);
    EXPECT_FALSE(child.isPlaying());
}

TEST(RenderEffects, ParticlesCapAtMaxAndRepeatWithTheSeed) {
    auto run = [](uint32_t seed) {
        EngineSettings settings;
        settings.seed = seed;
        // The engine is made inside the lambda, so each run draws its random numbers from the
        // start of its seed.
        Engine engine(settings);
        ParticleSystem& ps = Particles();
        ps.maxParticles = 30;
        ps.shape = ParticleShape::Circle;
        ps.startSpeed = {1, 3};
        ps.rateOverTime = 100;
        ps.Play();
        engine.Frames(10, DT);
        // A rate of 100 over 1 s asks for far more than 30, and no particle dies in that time, so
        // the cap is reached and held.
        EXPECT_EQ(ps.particleCount(), 30);
        std::vector<Vector3> out;
        // Copied out, as the particles go with the engine when the lambda returns.
        for (const auto& p : ps.particles()) out.push_back(p.position);
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST(RenderEffects, PlayOnAwakeStartsTheSystem) {
    Engine engine;
    // Made directly, because the helper above turns playOnAwake off.
    auto* ps = GameObject::Create("fx").AddComponent<ParticleSystem>();
    EXPECT_FALSE(ps->isPlaying());  // until its first start phase, so that it can be set up
    engine.Frames(3, DT);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
}

TEST(RenderEffects, AFreshSystemPlaysInADestroyedOnesStorageEmptied) {
    Engine engine;
    ParticleSystem& first = Particles("first");
    first.maxParticles = 12;
    first.Play();
    first.Emit(5);
    // Kept only to compare addresses; it is not read through after the system is destroyed.
    const ParticleSystem::Particle* storage = first.particles().data();
    Object::DestroyImmediate(Ref<GameObject>(first.gameObject()));

    ParticleSystem& second = Particles("second");
    // Eight fit into the storage made for twelve, so it can be taken over; the five particles left
    // by its former owner must not count.
    second.maxParticles = 8;
    second.Play();
    EXPECT_EQ(second.particles().data(), storage);
    EXPECT_EQ(second.particleCount(), 0);

    // One too small for the next is grown, not shared.
    ParticleSystem& third = Particles("third");
    third.maxParticles = 40;
    third.Play();
    third.Emit(40);
    // Emitted after the third has filled up, so that storage shared between the two would upset
    // the counts below.
    second.Emit(3);
    EXPECT_EQ(third.particleCount(), 40);
    EXPECT_EQ(second.particleCount(), 3);
    EXPECT_NE(third.particles().data(), second.particles().data());
    EXPECT_GE(third.particles().capacity(), 40u);
}
