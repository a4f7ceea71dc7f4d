/*
 * Checks that a transform's world matrix stays right when it is read, kept and then made stale by
 * a change to itself or to a transform above it. One chain of root, middle and leaf, plus a second
 * root, goes through a list of changes. Before each change every matrix is read, and after it each
 * is compared with one multiplied out afresh from the local values. The changes build on one
 * another, so their order is part of the test.
 */
#include <gtest/gtest.h>

#include <functional>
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

struct Chain {
    Transform* root;
    Transform* middle;
    Transform* leaf;
    Transform* other;  // a second root to move things under
};

struct Step {
    std::string name;
    std::function<void(Chain&)> change;
};

// A kept matrix must follow every way a transform or one above it can move; each step is applied
// after every matrix of the chain was read (and so kept).
TEST(TransformMatrixTest, KeptWorldMatrixFollowsEveryChangeAbove) {
    Engine engine;
    Chain c{};
    c.root = &GameObject::Create("root").transform();
    c.middle = &GameObject::Create("middle", c.root).transform();
    c.leaf = &GameObject::Create("leaf", c.middle).transform();
    c.other = &GameObject::Create("other").transform();
    c.root->SetLocalPosition({1, 2, 0});
    // Uneven and mirrored scale makes a wrong multiplication order show up in the leaf.
    c.middle->SetLocalScale({2, -1, 1});
    c.leaf->SetLocalPosition({0.5f, 0.25f, 0});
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
        // Reading fills the kept matrices. Without this a missed invalidation would pass
        // unnoticed, as the first read after the change would compute a fresh value.
        for (Transform* t : {c.root, c.middle, c.leaf, c.other}) (void)t->localToWorldMatrix();
        step.change(c);
        // The second root is checked too, since the middle hangs under it for part of the list.
        for (Transform* t : {c.root, c.middle, c.leaf, c.other})
            EXPECT_EQ(t->localToWorldMatrix(), Expected(*t)) << step.name << ": " << t->gameObject().name;
    }
}

}  // namespace
