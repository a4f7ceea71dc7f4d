/*
 * Both resets write to the given transform and return it for chaining; {1, 0, 0, 0} is the
 * identity because w comes first.
 */
#include "foundation/QSTransformExtensions.h"

using engine::Transform;

Transform& QSTransformExtensions::ResetLocalTransform(Transform& t) {
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalRotation({1, 0, 0, 0});
    t.SetLocalScale({1, 1, 1});
    return t;
}

Transform& QSTransformExtensions::ResetWorldTransform(Transform& t) {
    t.SetPositionAndRotation({0, 0, 0}, {1, 0, 0, 0});
    // Scale is reset only locally, so a scaled parent still affects the world size.
    t.SetLocalScale({1, 1, 1});
    return t;
}
