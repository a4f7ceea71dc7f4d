#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/detail/PhysicsAccess.h"

using namespace engine;

namespace {

// The world matrix computed afresh from the local values up the chain.
Matrix4x4 Expected(const Transform& t) {
    // Scale applies first, then rotation, then translation, because the rightmost factor acts
    // first on a point.
    const Matrix4x4 local = glm::translate(Matrix4x4(1.0f), t.localPosition()) *
                            glm::mat4_cast(t.localRotation()) * glm::scale(Matrix4x4(1.0f), t.localScale());
    // The parent's matrix goes on the left, so a point passes through the local matrix before
    // those of its ancestors; the recursion ends at a transform without a parent.
    return t.parent() ? Expected(*t.parent()) * local : local;
}

// A point of `t`'s space carried up the chain by the quaternion product, afresh.
Vector3 ExpectedPoint(const Transform& t, const Vector3& p) {
    const Vector3 local = t.localRotation() * (t.localScale() * p) + t.localPosition();
    return t.parent() ? ExpectedPoint(*t.parent(), local) : local;
}

struct Chain {
    Transform* root;
    Transform* middle;
    Transform* leaf;
    Transform* other;  // a second root to move things under
};

// root > middle (mirrored in y) > leaf, each off its parent's origin, and a second root.
Chain MakeChain() {
    Chain c{};
    c.root = &GameObject::Create("root").transform();
    c.middle = &GameObject::Create("middle", c.root).transform();
    c.leaf = &GameObject::Create("leaf", c.middle).transform();
    c.other = &GameObject::Create("other").transform();
    c.root->SetLocalPosition({1, 2, 0});
    c.middle->SetLocalScale({2, -1, 1});
    c.leaf->SetLocalPosition({0.5f, 0.25f, 0});
    return c;
}

struct Step {
    std::string name;
    std::function<void(Chain&)> change;
};

// A kept matrix must follow every way a transform or one above it can move; each step is applied
// after every matrix of the chain was read (and so kept).
TEST(TransformMatrixTest, KeptWorldMatrixFollowsEveryChangeAbove) {
    Engine engine;
    Chain c = MakeChain();
    c.other->SetLocalPosition({-3, 4, 0});
    c.other->SetLocalEulerAngles({0, 0, 30});

    const std::vector<Step> steps = {
        {"root moved",
         [](Chain& k) {
             k.root->SetLocalPosition({5, -1, 0});
         }},
        {"root turned",
         [](Chain& k) {
             k.root->SetLocalEulerAngles({0, 0, 45});
         }},
        {"root scaled",
         [](Chain& k) {
             k.root->SetLocalScale({0.5f, 3, 1});
         }},
        {"middle placed in world",
         [](Chain& k) {
             k.middle->SetPosition({2, 2, 0});
         }},
        {"middle turned in world",
         [](Chain& k) {
             k.middle->SetRotation(Euler({0, 0, -20}));
         }},
        {"root posed by physics",
         [](Chain& k) {
             detail::PhysicsAccess::SetWorldPose(*k.root, {-7, 3, 0}, Euler({0, 0, 10}));
         }},
        {"middle posed by physics",
         [](Chain& k) {
             detail::PhysicsAccess::SetWorldPose(*k.middle, {1, 1, 0}, Euler({0, 0, 70}));
         }},
        {"middle under another parent, world kept", [](Chain& k) { k.middle->SetParent(k.other, true); }},
        {"that parent moved",
         [](Chain& k) {
             k.other->SetLocalPosition({9, 9, 0});
         }},
        {"middle under the root, locals kept", [](Chain& k) { k.middle->SetParent(k.root, false); }},
        {"middle made a root", [](Chain& k) { k.middle->SetParent(nullptr, true); }},
        {"leaf moved alone",
         [](Chain& k) {
             k.leaf->Translate({1, 0, 0});
         }},
    };
    for (const Step& step : steps) {
        for (Transform* t : {c.root, c.middle, c.leaf, c.other}) (void)t->localToWorldMatrix();
        step.change(c);
        for (Transform* t : {c.root, c.middle, c.leaf, c.other})
            EXPECT_EQ(t->localToWorldMatrix(), Expected(*t)) << step.name << ": " << t->gameObject().name;
    }
}

// A pose written back by physics leaves the children's kept matrices alone: each must still be
// made again when next read, whatever is read first, and only then (its stamp says which).
TEST(TransformMatrixTest, ChildrenOfAPoseWrittenByPhysicsAreRemadeWhenNextRead) {
    struct Case {
        std::string name;
        std::function<void(Chain&)> change;
        bool leafRemade;
    };
    const std::vector<Case> cases = {
        {"root posed",
         [](Chain& k) {
             detail::PhysicsAccess::SetWorldPose(*k.root, {-7, 3, 0}, Euler({0, 0, 10}));
         },
         true},
        {"root posed twice",
         [](Chain& k) {
             detail::PhysicsAccess::SetWorldPose(*k.root, {1, 1, 0}, Euler({0, 0, 20}));
             detail::PhysicsAccess::SetWorldPose(*k.root, {2, 1, 0}, Euler({0, 0, 25}));
         },
         true},
        {"root then middle posed",
         [](Chain& k) {
             detail::PhysicsAccess::SetWorldPose(*k.root, {4, 0, 0}, Euler({0, 0, -30}));
             detail::PhysicsAccess::SetWorldPose(*k.middle, {0, 6, 0}, Euler({0, 0, 90}));
         },
         true},
        {"root posed, then moved by code",
         [](Chain& k) {
             detail::PhysicsAccess::SetWorldPose(*k.root, {3, 3, 0}, Euler({0, 0, 5}));
             k.root->SetLocalPosition({-2, 0, 0});
         },
         true},
        {"root posed, then middle made a root",
         [](Chain& k) {
             detail::PhysicsAccess::SetWorldPose(*k.root, {8, -1, 0}, Euler({0, 0, 15}));
             k.middle->SetParent(nullptr, true);
         },
         true},
        {"another root posed",
         [](Chain& k) {
             detail::PhysicsAccess::SetWorldPose(*k.other, {0, -5, 0}, Euler({0, 0, 40}));
         },
         false},
    };
    for (const Case& test : cases) {
        Engine engine;
        Chain c = MakeChain();
        const uint32_t before = c.leaf->worldMatrixStamp();
        test.change(c);
        // The leaf first: it has to look up the chain for what moved.
        for (Transform* t : {c.leaf, c.middle, c.root, c.other})
            EXPECT_EQ(t->localToWorldMatrix(), Expected(*t)) << test.name << ": " << t->gameObject().name;
        EXPECT_EQ(c.leaf->worldMatrixStamp() != before, test.leafRemade) << test.name;
    }
}

// Bit for bit GLM's products, signed zeros included: a zero's sign shows in what is drawn and
// read from the matrix (a mirror's determinant, an angle taken from two entries), and world
// positions feed the physics and the game.
TEST(TransformMatrixTest, WorldMatrixAndPointsAreGlmsBitForBit) {
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    const float nz = -0.0f;
    const std::vector<Pose> poses = {
        {{0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}},
        {{nz, nz, nz}, {1, nz, nz, nz}, {nz, 1, nz}},
        {{-3.5f, 2.25f, 0}, Euler({0, 0, 30}), {-1, 1, 1}},
        {{1e-7f, -4e5f, 0.5f}, Euler({0, 0, 180}), {0.25f, -2, 1}},
        {{7, nz, -1}, Euler({20, 35, -75}), {1.5f, 1.5f, -0.5f}},
        {{-0.1f, 0.3f, 0}, Quaternion(0, 0, 0, 1), {-1, -1, 1}},
        {{2, 3, 0}, glm::normalize(Quaternion(0.9f, nz, 0, -0.4f)), {0, 1, 1}},
    };
    Engine engine;
    // Every pose under every other (and as a root), so parents with signed zeros are met too.
    for (const Pose& above : poses) {
        for (const Pose& own : poses) {
            Transform& parent = GameObject::Create("parent").transform();
            Transform& child = GameObject::Create("child", &parent).transform();
            for (auto [t, pose] : {std::pair{&parent, above}, std::pair{&child, own}}) {
                t->SetLocalPosition(pose.position);
                t->SetLocalRotation(pose.rotation);
                t->SetLocalScale(pose.scale);
            }
            for (const Transform* t : {&parent, &child}) {
                const std::string where = t->gameObject().name + " at " +
                                          std::to_string(&own - poses.data()) + " under " +
                                          std::to_string(&above - poses.data());
                const Matrix4x4 got = t->localToWorldMatrix(), want = Expected(*t);
                EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << where;
                for (const Pose& point : poses) {
                    const Vector3 placed = t->TransformPoint(point.position),
                                  wanted = ExpectedPoint(*t, point.position);
                    EXPECT_EQ(std::memcmp(&placed, &wanted, sizeof placed), 0) << where;
                }
                const Vector3 at = t->position(),
                              wanted = t->parent() ? ExpectedPoint(*t->parent(), t->localPosition())
                                                   : t->localPosition();
                EXPECT_EQ(std::memcmp(&at, &wanted, sizeof at), 0) << where;
            }
        }
    }
}

// A root moved, made again after each move: the signs of its position, zeros of either sign and
// infinities all show in the matrix, as do a turn or a scale between moves.
TEST(TransformMatrixTest, ARootsMatrixAfterMovesIsGlmsBitForBit) {
    const float nz = -0.0f, inf = std::numeric_limits<float>::infinity();
    const std::vector<Vector3> positions = {
        {1, 2, 0},    {3, 5, 0},   {3, 5, nz}, {-3, 5, 0},       {-3, -5, 0}, {0, -5, 0},
        {nz, -5, 0},  {nz, nz, 0}, {0, 0, 0},  {2, 0, 1},        {inf, 1, 0}, {inf, 2, 0},
        {1, -inf, 0}, {4, 1, 0},   {4, 2, 0},  {1e-7f, 4e5f, 0},
    };
    const std::vector<std::pair<Quaternion, Vector3>> poses = {
        {{1, 0, 0, 0}, {1, 1, 1}},
        {{1, 0, 0, 0}, {-1, 1, 1}},
        {{1, nz, nz, nz}, {1, 1, 1}},
        {Euler({0, 0, 90}), {1, 1, 1}},
        {Quaternion(0, 0, 0, 1), {-1, 1, 1}},
        {Euler({20, 35, -75}), {nz, 2, 1}},
    };
    Engine engine;
    Transform& root = GameObject::Create("root").transform();
    Transform& child = GameObject::Create("child", &root).transform();
    child.SetLocalPosition({0.5f, nz, 0});
    for (size_t i = 0; i < poses.size(); ++i) {
        root.SetLocalRotation(poses[i].first);
        root.SetLocalScale(poses[i].second);
        for (size_t j = 0; j < positions.size(); ++j) {
            if (j % 2) {
                root.SetLocalPosition(positions[j]);
            } else {
                detail::PhysicsAccess::SetWorldPose(root, positions[j], root.localRotation());
            }
            for (const Transform* t : {&root, &child}) {
                const Matrix4x4 got = t->localToWorldMatrix(), want = Expected(*t);
                EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                    << t->gameObject().name << " at " << j << " posed " << i;
            }
        }
    }
}

}  // namespace
