/*
 * Wraps the curves in plain functions from float to float, so callers need not name the tweening
 * enum. No formula is kept here: each public function picks an enum value and hands t to the one
 * private helper.
 */
#pragma once
// Polynomial easing curves over t in [0, 1]: the tweening facility's own curves, by name.
#include "engine/tween/Ease.h"

// In curves start slowly, Out curves end slowly and InOut curves do both; Quad, Cubic, Quart and
// Quint are the powers 2 to 5.
struct UtilsEase {
    static float InQuad(float t) { return Curve(engine::tween::Ease::InQuad, t); }
    static float OutQuad(float t) { return Curve(engine::tween::Ease::OutQuad, t); }
    static float InOutQuad(float t) { return Curve(engine::tween::Ease::InOutQuad, t); }
    static float InCubic(float t) { return Curve(engine::tween::Ease::InCubic, t); }
    static float OutCubic(float t) { return Curve(engine::tween::Ease::OutCubic, t); }
    static float InOutCubic(float t) { return Curve(engine::tween::Ease::InOutCubic, t); }
    static float InQuart(float t) { return Curve(engine::tween::Ease::InQuart, t); }
    static float OutQuart(float t) { return Curve(engine::tween::Ease::OutQuart, t); }
    static float InOutQuart(float t) { return Curve(engine::tween::Ease::InOutQuart, t); }
    static float InQuint(float t) { return Curve(engine::tween::Ease::InQuint, t); }
    static float OutQuint(float t) { return Curve(engine::tween::Ease::OutQuint, t); }
    static float InOutQuint(float t) { return Curve(engine::tween::Ease::InOutQuint, t); }

private:
    // Passes t on as given, without clamping it.
    static float Curve(engine::tween::Ease ease, float t) { return engine::tween::Evaluate(ease, t); }
};
