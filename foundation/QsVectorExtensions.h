#pragma once
#include "engine/core/Math.h"

// Vector helpers for 2D and 3D float vectors.
struct QsVectorExtensions {
    // A random point whose distance from the origin lies between minRadius and maxRadius.
    static engine::Vector2 GetPointBetweenCircle(float minRadius, float maxRadius);
    static engine::Vector3 GetPointBetweenSphere(float minRadius, float maxRadius);

    static engine::Vector3 NoX(engine::Vector3 v) { return {0, v.y, v.z}; }
    static engine::Vector3 NoY(engine::Vector3 v) { return {v.x, 0, v.z}; }
    static engine::Vector3 NoZ(engine::Vector3 v) { return {v.x, v.y, 0}; }
    static engine::Vector2 NoX(engine::Vector2 v) { return {0, v.y}; }
    static engine::Vector2 NoY(engine::Vector2 v) { return {v.x, 0}; }
    static engine::Vector3 Right(engine::Vector3 v) { return {v.x, 0, 0}; }
    static engine::Vector3 Up(engine::Vector3 v) { return {0, v.y, 0}; }
    static engine::Vector3 Forward(engine::Vector3 v) { return {0, 0, v.z}; }

    // -1 when |v| > m, 1 when smaller, 0 when equal (compared squared).
    static int CompareMagnitude(engine::Vector2 v, float m);
    static int CompareMagnitude(engine::Vector3 v, float m);
    // -1 when the distance of a and b is greater than d, 1 when smaller, 0 when equal.
    static int CompareDistance(engine::Vector2 a, engine::Vector2 b, float d);
    static int CompareDistance(engine::Vector3 a, engine::Vector3 b, float d);
};
