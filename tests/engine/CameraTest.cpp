/*
 * Checks the mapping between screen pixels and world points, the choice of the main camera, and
 * how virtual cameras steer the real one. A test constructs its own Engine first, then builds
 * cameras and targets through the helpers below and steps frames of fixed length. The pose and
 * size a virtual camera gives the real one are read back after a frame has run, so expected times
 * become frame counts, with a spare frame where a blend must have finished.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/VirtualCamera.h"

using namespace engine;

namespace {

// Frame length in seconds: 25 frames make half a second and 50 a whole one, which the blend tests
// count on.
constexpr float DT = 1.0f / 50;

// `size` is half the visible height in world units: 5 shows 10 units from bottom to top.
Camera& MainCamera(Vector3 at = {0, 0, -10}, float size = 5) {
    auto& go = GameObject::Create("Main Camera");
    go.tag = Camera::MAIN_CAMERA_TAG;
    go.transform().SetPosition(at);
    auto* cam = go.AddComponent<Camera>();
    cam->orthographicSize = size;
    return *cam;
}

// The object is active from the start, so it can drive the camera in the very next frame; a test
// that wants it idle must deactivate it first. Its z of -10 is what the camera takes over, as
// following moves only x and y.
VirtualCamera& Virtual(const char* name, Transform* follow, float lens, int priority = 10) {
    auto& go = GameObject::Create(name);
    go.transform().SetPosition({0, 0, -10});
    auto* v = go.AddComponent<VirtualCamera>();
    v->SetFollow(follow);
    v->lensOrthographicSize = lens;
    v->priority = priority;
    return *v;
}

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Camera, ScreenToWorldAndBackAtTwoWindowSizes) {
    struct Case {
        int width, height;
    };
    for (const Case& c : std::vector<Case>{{1248, 2688}, {720, 1000}}) {
        SCOPED_TRACE(c.width);
        Engine engine;
        Screen::SetResolution(c.width, c.height);
        Camera& cam = MainCamera({3, -2, -10}, 4);
        // Half the visible width is the half height times this ratio. At 720 by 1000 it is 0.72,
        // so the view reaches 2.88 units either side of x = 3, from 0.12 to 5.88.
        const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        EXPECT_FLOAT_EQ(cam.aspect(), aspect);
        // The bottom-left pixel corner, the centre and the top-right corner.
        ExpectNear(cam.ScreenToWorldPoint({0, 0, 10}), {3 - 4 * aspect, -6, 0});
        // The z passed in is the distance in front of the camera: 10 from z = -10 lands on the
        // world plane z = 0.
        ExpectNear(cam.ScreenToWorldPoint({c.width / 2.0f, c.height / 2.0f, 10}), {3, -2, 0});
        ExpectNear(cam.ScreenToWorldPoint({static_cast<float>(c.width), static_cast<float>(c.height), 10}),
                   {3 + 4 * aspect, 2, 0});
        // y grows upwards on screen as in the world.
        EXPECT_GT(cam.ScreenToWorldPoint({0, 100, 10}).y, cam.ScreenToWorldPoint({0, 50, 10}).y);
        for (const Vector3 p : {Vector3(1.5f, 0.25f, 0), Vector3(-7, 9, 2), Vector3(3, -2, 5)}) {
            const Vector3 s = cam.WorldToScreenPoint(p);
            EXPECT_NEAR(s.z, p.z + 10, 1e-4f);
            ExpectNear(cam.ScreenToWorldPoint(s), p);
        }
    }
}

TEST(Camera, MainIsTheTaggedEnabledCamera) {
    Engine engine;
    auto* plain = GameObject::Create("other").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), plain);  // the only one
    Camera& tagged = MainCamera();
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(), plain);
    plain->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(VirtualCamera, FollowsWithDamping) {
    struct Case {
        float damping;
    };
    for (const Case& c : std::vector<Case>{{0.0f}, {0.5f}, {1.0f}}) {
        SCOPED_TRACE(c.damping);
        Engine engine;
        Camera& cam = MainCamera({0, 0, -10}, 5);
        auto& target = GameObject::Create("target").transform();
        target.SetPosition({2, 1, 0});
        VirtualCamera& v = Virtual("vcam", &target, 5);
        v.damping = {c.damping, c.damping};
        v.blendTime = 0;
        engine.Frame(DT);
        // The first frame places the virtual camera on its target at once.
        ExpectNear(cam.transform().position(), {2, 1, -10});
        EXPECT_TRUE(v.isLive());

        target.SetPosition({12, -9, 0});
        engine.Frame(DT);
        const Vector3 p = cam.transform().position();
        if (c.damping == 0) {
            ExpectNear(p, {12, -9, -10});
        } else {
            EXPECT_GT(p.x, 2.0f);
            EXPECT_LT(p.x, 12.0f);
            EXPECT_LT(p.y, 1.0f);
            EXPECT_GT(p.y, -9.0f);
        }
        // After `damping` seconds a still target is within 1% of the gap; never overshot.
        float maxX = p.x;
        // One frame after the move has already run, so t starts at DT: a damping of 0.5 gets 24
        // more, 25 in all. The small slack keeps rounding in the running sum from adding a frame,
        // and with damping 0 the loop does not run.
        for (float t = DT; t < c.damping - 1e-4f; t += DT) {
            engine.Frame(DT);
            maxX = std::max(maxX, cam.transform().position().x);
        }
        // The gap is 10 units on both axes, from 2 to 12 and from 1 to -9, so 1% is 0.1.
        EXPECT_NEAR(cam.transform().position().x, 12.0f, 0.1f + 1e-3f);
        EXPECT_NEAR(cam.transform().position().y, -9.0f, 0.1f + 1e-3f);
        EXPECT_LE(maxX, 12.0f + 1e-4f);
        EXPECT_FLOAT_EQ(cam.transform().position().z, -10.0f);
    }
}

TEST(VirtualCamera, ScreenOffsetPlacesTheTargetOnScreen) {
    Engine engine;
    Screen::SetResolution(900, 1600);
    Camera& cam = MainCamera();
    auto& target = GameObject::Create("target").transform();
    target.SetPosition({-3, 4, 0});
    VirtualCamera& v = Virtual("vcam", &target, 7);
    v.screenOffset = {0.25f, -0.1f};
    v.blendTime = 0;
    engine.Frame(DT);
    EXPECT_FLOAT_EQ(cam.orthographicSize, 7.0f);
    const Vector3 s = cam.WorldToScreenPoint(target.position());
    // The offset is a share of the screen counted from its centre: 0.5 + 0.25 of 900 is pixel 675,
    // and 0.5 - 0.1 of 1600 is pixel 640.
    EXPECT_NEAR(s.x, 900 * 0.75f, 0.01f);
    EXPECT_NEAR(s.y, 1600 * 0.4f, 0.01f);
}

TEST(VirtualCamera, BlendsInAndOutAndTheHighestPriorityDrives) {
    Engine engine;
    Camera& cam = MainCamera({0, 0, -10}, 5);
    auto& a = GameObject::Create("a").transform();
    a.SetPosition({10, 0, 0});
    auto& b = GameObject::Create("b").transform();
    b.SetPosition({0, 20, 0});
    VirtualCamera& va = Virtual("va", &a, 8, 10);
    va.blendTime = 1;
    va.damping = {0, 0};
    // Switched off before a frame has run, so the camera's own pose stays untouched and is the one
    // to return to later.
    va.gameObject().SetActive(false);
    VirtualCamera& vb = Virtual("vb", &b, 3, 20);
    vb.blendTime = 0.5f;
    vb.damping = {0, 0};
    vb.gameObject().SetActive(false);
    engine.Frame(DT);
    ExpectNear(cam.transform().position(), {0, 0, -10});

    // In: half way through the blend the camera is between its pose and the virtual one's.
    va.gameObject().SetActive(true);
    engine.Frames(25, DT);
    Vector3 p = cam.transform().position();
    EXPECT_GT(p.x, 1.0f);
    EXPECT_LT(p.x, 9.0f);
    EXPECT_GT(cam.orthographicSize, 5.0f);
    EXPECT_LT(cam.orthographicSize, 8.0f);
    EXPECT_TRUE(RenderModule::Current().brain().isBlending());
    engine.Frames(26, DT);
    ExpectNear(cam.transform().position(), {10, 0, -10});
    EXPECT_FLOAT_EQ(cam.orthographicSize, 8.0f);

    // A higher priority takes over, over its own blend time.
    vb.gameObject().SetActive(true);
    // 26 frames are 0.52 seconds: enough for this blend of 0.5, but not for the 1 second of the
    // other camera.
    engine.Frames(26, DT);
    ExpectNear(cam.transform().position(), {0, 20, -10});
    EXPECT_TRUE(vb.isLive());
    EXPECT_FALSE(va.isLive());
    // Back to the lower one when it leaves.
    vb.gameObject().SetActive(false);
    engine.Frames(51, DT);
    ExpectNear(cam.transform().position(), {10, 0, -10});

    // Out: when the last one leaves, back to where the camera was before.
    va.gameObject().SetActive(false);
    engine.Frames(10, DT);
    // 0.2 seconds into a 1 second blend, the camera must still be on its way rather than have
    // jumped back.
    EXPECT_GT(cam.transform().position().x, 0.5f);
    engine.Frames(41, DT);
    ExpectNear(cam.transform().position(), {0, 0, -10});
    EXPECT_FLOAT_EQ(cam.orthographicSize, 5.0f);
    EXPECT_FALSE(RenderModule::Current().brain().isBlending());
    // The camera is the game's again.
    cam.transform().SetPosition({1, 1, -10});
    engine.Frame(DT);
    ExpectNear(cam.transform().position(), {1, 1, -10});
}

TEST(VirtualCamera, ADestroyedFollowTargetLeavesTheCameraWhereItIs) {
    Engine engine;
    Camera& cam = MainCamera();
    auto& target = GameObject::Create("target");
    target.transform().SetPosition({4, 4, 0});
    VirtualCamera& v = Virtual("vcam", &target.transform(), 5);
    v.blendTime = 0;
    engine.Frame(DT);
    // Destruction waits for the end of a frame, so the frames that follow cover both the last one
    // with the target and those without it.
    Object::Destroy(target);
    engine.Frames(3, DT);
    ExpectNear(cam.transform().position(), {4, 4, -10});
}
