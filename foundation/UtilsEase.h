#pragma once

// Polynomial easing curves over t in [0, 1].
struct UtilsEase {
    static float InQuad(float t) { return t * t; }
    static float OutQuad(float t) { return t * (2 - t); }
    static float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t; }
    static float InCubic(float t) { return t * t * t; }
    static float OutCubic(float t) { return (t - 1) * (t - 1) * (t - 1) + 1; }
    static float InOutCubic(float t) { return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1; }
    static float InQuart(float t) { return t * t * t * t; }
    static float OutQuart(float t) { return 1 - (t - 1) * (t - 1) * (t - 1) * (t - 1); }
    static float InOutQuart(float t) {
        const float u = t - 1;
        return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u;
    }
    static float InQuint(float t) { return t * t * t * t * t; }
    static float OutQuint(float t) {
        const float u = t - 1;
        return 1 + u * u * u * u * u;
    }
    static float InOutQuint(float t) {
        const float u = t - 1;
        return t < 0.5f ? 16 * t * t * t * t * t : 1 + 16 * u * u * u * u * u;
    }
};
