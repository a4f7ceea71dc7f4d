/*
 * Plays small hand-built clips on a three-part figure and checks the pose, colour and state info
 * after a known number of frames. Most tests share a fixture: they give its animator a fresh
 * controller, call Play or CrossFade, advance the engine in fixed steps and read the arm's angle
 * and the swatch's colour. Play and CrossFade only request a change, and the pose follows when
 * frames run. Later tests load controllers, clips and a template from fixture files, and the last
 * two check the reading of tracks and their sampling without an engine.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorModule.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/TestSwatch.h"

using namespace engine;
using testsupport::TestSwatch;

namespace {

constexpr float DT = 0.0625f;  // 1/16 s keeps the arithmetic exact

const int NOTHING = Animator::StringToHash("Nothing");
const int IDLE = Animator::StringToHash("Idle");
const int MOVE = Animator::StringToHash("Move");
const int ATTACK = Animator::StringToHash("Attack");
const int BLINK = Animator::StringToHash("Blink");
const int ATTACK_SPEED = Animator::StringToHash("AttackSpeed");

// Key times are fractions of the clip's length, from 0 to 1, not seconds. The angle about z
// travels in the x component of the key's vector.
AnimationTrack Rotation(std::string path, std::vector<std::pair<float, float>> keys) {
    AnimationTrack t{std::move(path), ClipProperty::LocalRotation, {}, {}};
    for (auto [time, deg] : keys) t.keys.push_back({time, Vector4(deg, 0, 0, 0)});
    return t;
}

AnimationTrack Tint(std::string path, std::vector<std::pair<float, Color>> keys) {
    AnimationTrack t{std::move(path), ClipProperty::Color, {}, {}};
    for (auto [time, c] : keys) t.keys.push_back({time, Vector4(c.r, c.g, c.b, c.a)});
    return t;
}

std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop,
                                    std::vector<AnimationTrack> tracks) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->loop = loop;
    c->tracks = std::move(tracks);
    return c;
}

// Sprites are the render engine's; here they are opaque handles that are never drawn.
std::shared_ptr<Sprite> FakeSprite() {
    // The pointer shares ownership of the int block but is typed as a Sprite. Releasing it frees
    // the int and runs no Sprite destructor, and two live fakes have different addresses, so they
    // compare unequal. It must not be dereferenced.
    auto block = std::make_shared<int>(0);
    return std::shared_ptr<Sprite>(block, reinterpret_cast<Sprite*>(block.get()));
}

// A ball-man: the animator on the root, a coloured body, an arm on the body.
class AnimatorTest : public ::testing::Test {
protected:
    // Members are initialised in this order, and it matters: the engine comes before the objects,
    // and each parent before the child that takes its transform.
    Engine engine;
    GameObject& root = GameObject::Create("BallMan");
    GameObject& body = GameObject::Create("Body", &root.transform());
    GameObject& arm = GameObject::Create("Arm", &body.transform());
    TestSwatch& paint = *body.AddComponent<TestSwatch>();
    Animator& animator = *root.AddComponent<Animator>();

    // Builds a new controller on each call, so a test may change its copy freely. Idle and Move
    // hold constant poses (10 degrees and white, -30 degrees and red), which makes blends easy to
    // work out. Attack turns the arm by 90 degrees times its normalised time. Cases below reach
    // Idle as states[1], so the order of the states matters.
    std::shared_ptr<AnimatorController> BallManController() {
        auto c = std::make_shared<AnimatorController>();
        c->name = "BallMan";
        c->defaultState = "Nothing";
        c->parameters = {{"AttackSpeed", 1.0f}};
        c->states = {
            {"Nothing", nullptr, 1, "", true},
            {"Idle",
             Clip("Idle", 1.0f, true, {Rotation("Body/Arm", {{0, 10}}), Tint("Body", {{0, Color::white()}})}),
             1, "", true},
            {"Move",
             Clip("Move", 0.5f, true, {Rotation("Body/Arm", {{0, -30}}), Tint("Body", {{0, Color::red()}})}),
             1, "", true},
            {"Attack", Clip("Attack", 0.5f, false, {Rotation("Body/Arm", {{0, 0}, {1, 90}})}), 1,
             "AttackSpeed", false}};
        return c;
    }

    // Brings the angle into the range above -180 up to 180, so that a turn of -30 reads as -30
    // even if the transform reports 330.
    float ArmZ() const { return DeltaAngle(0, arm.transform().localEulerAngles().z); }
};

}  // namespace

// Describes the swatch to the type registry, which the template test needs in order to create one
// from a file. Only the colour is listed as a field of its own.
DF_REFLECT(TestSwatch, "TestSwatch") {
    type.Base<Behaviour>();
    type.Field("color", &TestSwatch::color);
}

TEST(AnimatorHash, IsStable32BitFnv1a) {
    // The hash of an empty string is the FNV-1a offset basis 2166136261, read as a signed 32-bit
    // int: 2166136261 - 4294967296 = -2128831035.
    EXPECT_EQ(Animator::StringToHash(""), -2128831035);
    EXPECT_EQ(Animator::StringToHash("a"), -468965076);
    EXPECT_EQ(Animator::StringToHash("Idle"), 1168775091);
    EXPECT_EQ(Animator::StringToHash("AttackSpeed"), -855168376);
    // Hashing is case-sensitive and usable at compile time.
    static_assert(Animator::StringToHash("Move") != Animator::StringToHash("move"));
}

TEST_F(AnimatorTest, StartsInItsDefaultStateAndPlaysKeysOverNormalisedTime) {
    // A rest angle other than 0 shows the difference between an arm left alone and one set to 0.
    arm.transform().SetLocalEulerAngles({0, 0, 5});
    animator.SetController(BallManController());
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).shortNameHash, NOTHING);
    engine.Frames(3, DT);
    EXPECT_FLOAT_EQ(ArmZ(), 5.0f);  // the rest state animates nothing

    animator.Play(ATTACK);
    // Layer -1 is answered with the state of layer 0.
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(-1).IsName("Attack"));
    engine.Frames(2, DT);  // 0.125 s of a 0.5 s clip
    // 0.125 s / 0.5 s = 0.25 of the clip, and 0.25 * 90 = 22.5 degrees.
    EXPECT_NEAR(ArmZ(), 22.5f, 1e-3f);
    const AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_FALSE(info.loop);
    engine.Frames(10, DT);  // past the end: a clip that does not loop holds its last key
    EXPECT_NEAR(ArmZ(), 90.0f, 1e-3f);
    // Normalised time goes on counting after the end: 12 frames are 0.75 s, which is 1.5 lengths
    // of the clip.
    EXPECT_GT(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, ATurnAboutZKeepsTheRestsTiltAboutXAndY) {
    // Tilted at rest about x and y: the keyed z turns under that tilt, exactly as Euler builds it.
    const Vector3 rest = Vector3(20, 35, 5);
    arm.transform().SetLocalEulerAngles(rest);
    animator.SetController(BallManController());
    // Read back from the transform instead of taken from rest, because the trip through a
    // quaternion may round the angles and the rotation below is compared exactly.
    const Vector3 bound = arm.transform().localEulerAngles();
    animator.Play(IDLE);
    engine.Frames(1, DT);
    const Quaternion expected = glm::normalize(Euler(bound.x, bound.y, 10));
    EXPECT_EQ(arm.transform().localRotation(), expected);
    const Vector3 e = arm.transform().localEulerAngles();
    EXPECT_NEAR(e.x, rest.x, 1e-3f);
    EXPECT_NEAR(e.y, rest.y, 1e-3f);
    EXPECT_NEAR(ArmZ(), 10.0f, 1e-3f);
}

TEST_F(AnimatorTest, AStatesSpeedFollowsItsFloatParameter) {
    // A 0.5 s attack clip with "AttackSpeed" at 1.5 plays in 1/3 s.
    struct Case {
        float attackSpeed;
        // The middle of the clip is 0.25 s of clip time. At speed 1.5 that takes 8 frames: 8/48 s
        // * 1.5 = 0.25 s. At speed 0.5 it takes 24.
        int halfFrames;  // frames of 1/48 s to reach the middle of the clip
    };
    for (const Case c : {Case{1.0f, 12}, Case{1.5f, 8}, Case{0.5f, 24}}) {
        SCOPED_TRACE(c.attackSpeed);
        animator.SetController(BallManController());
        // Set after the controller, whose own parameter list starts AttackSpeed at 1.
        animator.SetFloat("AttackSpeed", c.attackSpeed);
        animator.Play(ATTACK);
        engine.Frames(c.halfFrames, 1.0f / 48);
        AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
        // A step of 1/48 s is not exact in binary, unlike DT, so the times are compared with a
        // tolerance.
        EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
        EXPECT_FLOAT_EQ(info.speedMultiplier, c.attackSpeed);
        EXPECT_NEAR(ArmZ(), 45.0f, 1e-2f);
        engine.Frames(c.halfFrames, 1.0f / 48);
        EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 1e-4f);
        EXPECT_FLOAT_EQ(animator.GetFloat(ATTACK_SPEED), c.attackSpeed);
    }
}

TEST_F(AnimatorTest, CrossFadeBlendsTransformsAndColoursLinearly) {
    animator.SetController(BallManController());
    animator.Play(IDLE);
    engine.Frame(DT);
    // The duration is a fraction of the target state's length, not of the current one's: 0.5 * 0.5
    // s = 0.25 s, or 4 frames. Measured by Idle's 1 s it would take 8.
    animator.CrossFade(MOVE, 0.5f);  // half of Move's 0.5 s
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).shortNameHash, IDLE);
    EXPECT_EQ(animator.GetNextAnimatorStateInfo(0).shortNameHash, MOVE);
    engine.Frames(2, DT);
    // Two of 4 frames is half the fade: halfway from 10 to -30 is -10, and halfway from white to
    // red leaves green and blue at 0.5.
    EXPECT_NEAR(ArmZ(), -10.0f, 1e-3f);
    EXPECT_EQ(paint.color, Color(1, 0.5f, 0.5f, 1));
    engine.Frames(2, DT);
    EXPECT_NEAR(ArmZ(), -30.0f, 1e-3f);
    EXPECT_EQ(paint.color, Color::red());
    // The frame that completes the fade also makes Move the current state, and the next state's
    // hash goes back to 0.
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).shortNameHash, MOVE);
    EXPECT_EQ(animator.GetNextAnimatorStateInfo(0).shortNameHash, 0);
}

TEST_F(AnimatorTest, ARepeatedCrossFadeToTheRequestedStateDoesNothing) {
    animator.SetController(BallManController());
    animator.Play(IDLE);
    engine.Frame(DT);
    // Asked again during the fade: the fade is not restarted and ends on time.
    animator.CrossFade(MOVE, 0.5f);
    engine.Frames(2, DT);
    // Had this call started a new 4-frame fade, the two frames below would end in the middle of
    // it, still in transition.
    animator.CrossFade(MOVE, 0.5f);
    engine.Frames(2, DT);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_NEAR(ArmZ(), -30.0f, 1e-3f);
    // Asked again after a clip that does not loop has finished: it is not replayed.
    animator.CrossFade(ATTACK, 0.0f);
    // 12 frames are 0.75 s, so the 0.5 s clip has ended. A replay would leave the time at 0.125
    // and the arm at 11.25 after the next frame.
    engine.Frames(12, DT);
    animator.CrossFade(ATTACK, 0.0f);
    engine.Frame(DT);
    EXPECT_GT(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    EXPECT_NEAR(ArmZ(), 90.0f, 1e-3f);
}

TEST_F(AnimatorTest, ACrossFadeBackToTheStateFadingOutTurnsTheFadeAround) {
    animator.SetController(BallManController());
    animator.Play(IDLE);
    engine.Frame(DT);
    animator.CrossFade(MOVE, 0.5f);
    engine.Frames(2, DT);             // halfway: -10
    animator.CrossFade(IDLE, 0.25f);  // 0.25 s, from the pose as it is
    // Idle is the state being left and also the new target, so it is reported as the next state
    // and not ignored as a repeat.
    EXPECT_EQ(animator.GetNextAnimatorStateInfo(0).shortNameHash, IDLE);
    engine.Frames(2, DT);
    // The new fade runs from -10 to 10 in 4 frames, so two frames reach 0.
    EXPECT_NEAR(ArmZ(), 0.0f, 1e-3f);
    engine.Frames(2, DT);
    EXPECT_NEAR(ArmZ(), 10.0f, 1e-3f);
    EXPECT_EQ(paint.color, Color::white());
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).shortNameHash, IDLE);
}

TEST_F(AnimatorTest, AFadeInterruptingAJumpStartsFromThePoseLastWritten) {
    animator.SetController(BallManController());
    animator.Play(ATTACK);
    // 3 frames are 0.1875 s, or 0.375 of the clip, and 0.375 * 90 = 33.75.
    engine.Frames(3, DT);  // the arm at 33.75, two frames after the jump's blend
    animator.Play(MOVE);
    animator.CrossFade(IDLE, 0.5f);  // before Move was ever written: from Attack's pose
    engine.Frames(4, DT);            // halfway to Idle's 10
    // The fade lasts 0.5 * 1 s = 8 frames, and (33.75 + 10) / 2 = 21.875. Starting from Move's -30
    // would give -10.
    EXPECT_NEAR(ArmZ(), 21.875f, 1e-3f);
}

TEST_F(AnimatorTest, WhatOnlyOneSideKeysBlendsWithItsRestValueAndIsThenLeftAlone) {
    // The rest pose is set before the controller is given, so 5 degrees and blue are the values
    // the animator blends from and later restores.
    arm.transform().SetLocalEulerAngles({0, 0, 5});
    paint.color = Color::blue();
    animator.SetController(BallManController());
    animator.CrossFade(MOVE, 0.5f);  // from the rest state, which keys nothing
    engine.Frames(2, DT);
    // Halfway from the rest angle 5 to -30 is -12.5; the colour goes halfway from blue to red in
    // the same way.
    EXPECT_NEAR(ArmZ(), -12.5f, 1e-3f);
    EXPECT_EQ(paint.color, Color(0.5f, 0, 0.5f, 1));
    engine.Frames(2, DT);
    EXPECT_EQ(paint.color, Color::red());
    // A fade of length 0 finishes in the next frame, which puts the rest values back.
    animator.CrossFade(NOTHING, 0.0f);
    engine.Frame(DT);
    EXPECT_NEAR(ArmZ(), 5.0f, 1e-3f);
    EXPECT_EQ(paint.color, Color::blue());
    // Physics or code may now move the arm: the animator keeps out of it.
    arm.transform().SetLocalEulerAngles({0, 0, 40});
    engine.Frames(3, DT);
    EXPECT_NEAR(ArmZ(), 40.0f, 1e-3f);
}

TEST_F(AnimatorTest, SpriteTracksSwitchSpritesThroughTheResolver) {
    const std::shared_ptr<Sprite> a = FakeSprite(), b = FakeSprite();
    // The lambda refers to the local sprites a and b, so frames that need the resolver must run
    // while this test body is active.
    engine.Module<AnimatorModule>().SetSpriteResolver([&](const std::string& path) {
        return path == "Sprites/A" ? a : path == "Sprites/B" ? b : nullptr;
    });
    auto c = BallManController();
    // Sprite keys have a list of their own, the last member of the track; the list of vector keys
    // stays empty.
    AnimationTrack sprites{"Body", ClipProperty::Sprite, {}, {{0, "Sprites/A"}, {0.5f, "Sprites/B"}}};
    c->states.push_back({"Blink", Clip("Blink", 1.0f, true, {sprites}), 1, "", true});
    animator.SetController(c);
    animator.Play(BLINK);
    std::vector<std::shared_ptr<Sprite>> seen;
    for (int i = 0; i < 5; ++i) {
        engine.Frames(4, DT);  // quarter seconds
        seen.push_back(paint.sprite);
    }
    // Samples fall at 0.25, 0.5, 0.75, 1 and 1.25 s. The second key takes over exactly at 0.5, and
    // at 1 s the loop is back at time 0, which shows A again.
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<Sprite>>{a, b, b, a, a}));
    // 20 frames run, but the sprite is set just three times: to A, to B and to A again.
    EXPECT_EQ(paint.spriteChanges, 3);  // set on change only
}

TEST_F(AnimatorTest, UnscaledAnimatorsPlayWhileTheTimeScaleIsZero) {
    for (bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled);
        animator.unscaledTime = unscaled;
        animator.SetController(BallManController());
        animator.Play(ATTACK);
        // The scale is set to 0 only after Play, and back to 1 below so that the next round starts
        // at normal speed.
        Time::SetTimeScale(0.0f);
        engine.Frames(2, DT);
        // Two frames are 0.125 s, a quarter of the 0.5 s clip, if the animator ignores the scale;
        // otherwise its time stands still.
        EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, unscaled ? 0.25f : 0.0f);
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(AnimatorTest, BadControllersAndCallsAreReportedAndNothingCrashes) {
    struct Case {
        const char* what;
        // A function pointer is enough because the lambdas capture nothing; each damages the fresh
        // controller in one way.
        void (*spoil)(AnimatorController&);
        const char* message;
    };
    const Case cases[] = {
        {"bad clip", [](AnimatorController& c) { c.states[1].clip = Clip("Broken", 0.0f, true, {}); },
         "state \"Idle\": clip \"Broken\": its length must be above 0 seconds"},
        {"missing default", [](AnimatorController& c) { c.defaultState = "Sleep"; },
         "the default state \"Sleep\" is not a state; \"Nothing\" is used"},
        {"missing speed parameter", [](AnimatorController& c) { c.parameters.clear(); },
         "the speed parameter \"AttackSpeed\" is not among the parameters; it starts at 1"},
        {"repeated state",
         [](AnimatorController& c) {
             c.states.push_back({"Idle", nullptr, 1, "", true});
         },
         "the state name \"Idle\" is used twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new controller for each case, since problems are reported once per controller and a
        // reused one would stay silent.
        auto controller = BallManController();
        c.spoil(*controller);
        LogCapture log;
        animator.SetController(controller);
        EXPECT_TRUE(log.Contains(c.message));
        // Despite the problem the controller is usable and starts in Nothing, even where the named
        // default does not exist.
        EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).shortNameHash, NOTHING);
        animator.Play(MOVE);
        // Idle is the state with the bad clip in the first case and the repeated name in the last,
        // so the fade runs through the damaged data.
        animator.CrossFade(IDLE, 0.25f);
        engine.Frames(4, DT);
        // A controller reports its problems once, however many animators use it.
        log.Clear();
        auto* second = root.AddComponent<Animator>();
        second->SetController(controller);
        EXPECT_FALSE(log.Contains(c.message));
        // Removed at once, so the next case starts with the fixture's animator alone on the root.
        Object::DestroyImmediate(Ref<Component>(second));
    }
}

TEST_F(AnimatorTest, TracksThatFindNoTargetAreSkippedWithAWarningNamingTheAnimator) {
    auto c = BallManController();
    c->states.push_back({"Wave",
                         Clip("Wave", 1.0f, true,
                              {Rotation("Body/Hand", {{0, 0}}), Tint("Body/Arm", {{0, Color::red()}}),
                               Rotation("Body/Arm", {{0, 30}})}),
                         1, "", true});
    LogCapture log;
    animator.SetController(c);
    // Each of the two bad tracks gives one entry, in track order, as soon as the controller is
    // set. This is an ASSERT because the lines below index both entries.
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].context, "BallMan");
    EXPECT_NE(log.entries()[0].message.find(
                  "state \"Wave\", track \"Body/Hand\" LocalRotation: no object at that path"),
              std::string::npos);
    EXPECT_NE(log.entries()[1].message.find("track \"Body/Arm\" Color: the object has nothing coloured"),
              std::string::npos);
    animator.Play(Animator::StringToHash("Wave"));
    engine.Frame(DT);
    EXPECT_NEAR(ArmZ(), 30.0f, 1e-3f);  // the good track still plays

    log.Clear();
    animator.Play(Animator::StringToHash("Dance"));
    // The third argument is the layer. Both calls are refused with a message.
    animator.CrossFade(IDLE, 0.1f, 2);
    EXPECT_TRUE(log.Contains("no state with hash"));
    EXPECT_TRUE(log.Contains("layer 2 does not exist"));
}

TEST_F(AnimatorTest, ADestroyedPartIsSkippedAndTheAnimatorLeavesWithItsObject) {
    animator.SetController(BallManController());
    animator.Play(MOVE);
    engine.Frame(DT);
    LogCapture log;
    // The arm is a child of the body, so both targets of Move's tracks go away while the state is
    // still playing.
    Object::Destroy(body);
    engine.Frames(3, DT);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // The animator sits on the root, so it stays registered after losing its targets; it leaves in
    // the frame after the root is destroyed.
    EXPECT_EQ(engine.Module<AnimatorModule>().animatorCount(), 1u);
    Object::Destroy(root);
    engine.Frame(DT);
    EXPECT_EQ(engine.Module<AnimatorModule>().animatorCount(), 0u);
}

TEST_F(AnimatorTest, ControllersAndClipsLoadFromResourcesAndPlay) {
    Resources::SetRoot(std::string(DROPFORT_FIXTURES_DIR) + "/anim");
    LogCapture log;
    auto controller = Resources::Load<AnimatorController>("BallMan");
    ASSERT_TRUE(controller);
    // The state's clip and the one loaded by name are the same object, not equal copies: assets
    // are shared.
    EXPECT_EQ(controller->states[1].clip, Resources::Load<AnimationClip>("Swing"));
    animator.SetController(controller);
    EXPECT_EQ(log.entries().size(), 0u);
    animator.SetFloat(ATTACK_SPEED, 2.0f);
    animator.CrossFade(Animator::StringToHash("Swing"), 0.0f);
    engine.Frames(2, DT);  // half of the 0.25 s it takes at double speed
    EXPECT_NEAR(ArmZ(), 45.0f, 1e-3f);
    EXPECT_NEAR(arm.transform().localPosition().x, 0.25f, 1e-5f);
    EXPECT_NEAR(paint.color.g, 0.5f, 1e-5f);
    EXPECT_NEAR(root.transform().localScale().x, 1.2f, 1e-5f);
    // The scale track changes x, while z keeps its value of 1.
    EXPECT_NEAR(root.transform().localScale().z, 1.0f, 1e-5f);
    // 6 frames in all are 0.375 s, past the 0.25 s the clip takes, so the last keys are held.
    engine.Frames(4, DT);
    EXPECT_EQ(paint.color, Color::red());
    EXPECT_NEAR(ArmZ(), 90.0f, 1e-3f);
}

TEST(AnimatorTemplate, AnAnimatorInATemplateBindsItsControllerWhenInstantiated) {
    // The swatch's type must be known before the template that names it is loaded. The fixture
    // tests add the component in code instead.
    RegisterType<TestSwatch>(TypeRegistry::Current());
    Engine engine;
    Resources::SetRoot(std::string(DROPFORT_FIXTURES_DIR) + "/anim");
    LogCapture log;
    GameObject* fighter = Instantiate(Resources::Load<Prefab>("Fighter"));
    ASSERT_TRUE(fighter);
    auto* animator = fighter->GetComponent<Animator>();
    ASSERT_TRUE(animator && animator->controller());
    EXPECT_EQ(animator->controller(), Resources::Load<AnimatorController>("BallMan"));
    Transform* arm = fighter->transform().Find("Body/Arm");
    EXPECT_NEAR(arm->localEulerAngles().z, 30.0f, 1e-3f);  // the default state keys nothing
    animator->CrossFade(Animator::StringToHash("Swing"), 0.0f);
    engine.Frames(2, DT);  // the animator's speed of 2: half of the clip in 0.125 s
    EXPECT_NEAR(arm->localEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_NEAR(fighter->GetComponentInChildren<TestSwatch>()->color.g, 0.5f, 1e-5f);
    EXPECT_EQ(log.entries().size(), 0u);
}

TEST_F(AnimatorTest, AStateNamingAMissingOrBrokenClipIsAnErrorOfTheControllersFile) {
    Resources::SetRoot(std::string(DROPFORT_FIXTURES_DIR) + "/anim");
    struct Case {
        const char* controller;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"NamesMissingClip", {"NamesMissingClip.asset.json: states: [1]: clip: missing asset \"Walk\""}},
        {"NamesBrokenClip",
         {"NamesBrokenClip.asset.json: states: [1]: clip: asset \"BrokenClip\" has errors",
          "BrokenClip.asset.json: tracks: [0]: keys[1]: expected [time, degrees]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        LogCapture log;
        // A bad clip makes the whole controller fail to load, unlike the problems above, which are
        // reported when the controller is set.
        EXPECT_FALSE(Resources::Load<AnimatorController>(c.controller));
        // The exact count matters: a broken clip gives two errors, one for the clip's own file and
        // one for the state that names it, and a missing clip gives one.
        ASSERT_EQ(log.Count(LogLevel::Error), c.mentions.size());
        for (const std::string& m : c.mentions) EXPECT_TRUE(log.Contains(m)) << m;
        // An animator without a controller stays still and says nothing.
        animator.SetController(nullptr);
        animator.Play(IDLE);
        engine.Frame(DT);
    }
    EXPECT_FALSE(Resources::Load<AnimationClip>("BrokenClip"));
}

TEST(AnimationClipFile, BadTracksAreLoadErrorsNamingTheTrackAndKey) {
    struct Case {
        const char* tracks;
        const char* error;
    };
    // Each entry breaks one rule. Times may not go back, but equal times are allowed, as the track
    // with a step in the next test shows.
    const Case cases[] = {
        {R"([{"path": "Arm", "property": "LocalRotation", "keys": [[0, 0], [1, 10, 20]]}])",
         "tracks: [0]: keys[1]: expected [time, degrees]"},
        {R"([{"property": "Color", "keys": [[0, "red"]]}])",
         "tracks: [0]: keys[0]: expected [time, r, g, b]"},
        {R"([{"property": "Sprite", "keys": [[0, 3]]}])",
         "tracks: [0]: keys[0]: expected [time, \"sprite path\"]"},
        {R"([{"property": "LocalScale", "keys": [[0, 1, 1], [1.5, 2, 2]]}])",
         "tracks: [0]: keys: key 1: time 1.5 is outside the clip's normalised time [0, 1]"},
        {R"([{"property": "LocalPosition", "keys": [[0.5, 0, 0], [0.25, 1, 1]]}])",
         "tracks: [0]: keys: key 1: times must not go back"},
        {R"([{"property": "LocalPosition", "keys": []}])",
         "tracks: [0]: keys: a track needs at least one key"},
        {R"([{"property": "Alpha", "keys": [[0, 1]]}])", "tracks: [0]: property: unknown value \"Alpha\""},
        {R"([{"path": "Arm", "keys": [[0, 1]]}])", "tracks: [0]: a track needs a \"property\""},
        {R"([{"path": "Arm", "property": "Color", "keys": [[0, 1, 1, 1]], "loop": true}])",
         "tracks: [0]: unknown member \"loop\" of a track"},
    };
    const TypeInfo* type = TypeRegistry::Current().Of<AnimationClip>();
    ASSERT_TRUE(type);
    for (const Case& c : cases) {
        AnimationClip clip;
        LoadContext ctx;
        try {
            // The tracks are wrapped in an otherwise valid clip of length 1, so the error can only
            // come from them.
            ReadRecord(*type, &clip, Json::parse(std::string(R"({"length": 1, "tracks": )") + c.tracks + "}"),
                       ctx);
            ADD_FAILURE() << "no error for " << c.tracks;
        } catch (const FieldError& e) {
            // rfind with position 0 looks for a match only at the start, so the message must begin
            // with the expected text and may go on after it.
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
}

TEST(AnimationTrackSample, AHintedSampleIsTheSearchedOneBitForBit) {
    AnimationTrack track{"", ClipProperty::LocalPosition, {}, {}};
    // Two keys at 0.5: a step there.
    for (auto [t, x] : std::vector<std::pair<float, float>>{
             {0.1f, -1}, {0.3f, 2}, {0.5f, 0.25f}, {0.5f, 7}, {0.8f, 3}, {0.9f, -0.5f}})
        track.keys.push_back({t, Vector4(x, x * 0.5f, -x, 0)});
    std::vector<float> times;
    // Steps of 0.01 forward let the hint move on gradually. The steps of -0.07 that follow leave
    // it beyond the wanted keys, and the last list jumps about, with the nearest floats on both
    // sides of the step at 0.5.
    for (int i = 0; i <= 100; ++i) times.push_back(static_cast<float>(i) / 100.0f);     // forward
    for (int i = 100; i >= 0; i -= 7) times.push_back(static_cast<float>(i) / 100.0f);  // back
    for (float t : {0.5f, 0.49999997f, 0.50000006f, 0.3f, 0.1f, 0.9f, 0.0f, 1.0f, 0.85f, 0.2f})
        times.push_back(t);
    // One hint is carried through all the times, so each sample starts from where the previous one
    // left it.
    uint32_t hint = 0;
    for (float t : times) {
        SCOPED_TRACE(t);
        const Vector4 hinted = track.Sample(t, hint), searched = track.Sample(t);
        // memcmp also tells -0 from 0.
        EXPECT_EQ(std::memcmp(&hinted, &searched, sizeof hinted), 0);
        // The hint names the first key of a pair, so hint + 1 must be a valid index too: at most 4
        // with these 6 keys, even for times before the first key or after the last.
        EXPECT_LT(hint + 1, track.keys.size());
    }
}
