#pragma once
// An orthographic camera looking along +z. The main camera (Camera::main()) is the enabled
// camera tagged "MainCamera", else the first enabled camera; it is the one the world is drawn
// through and that virtual cameras drive.
//
// Screen points are pixels with the origin at the bottom left and y up; their z is the distance
// in front of the camera (world z minus the camera's z).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Behaviour {
public:
    DF_REFLECTED(Camera);

    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    // Half the height of the view, in world units.
    float orthographicSize = 5.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Among several cameras without the main tag, not used for choosing; kept for templates.
    float depth = -1.0f;

    // Width over height of the screen.
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // Viewport points: (0, 0) bottom left to (1, 1) top right of the screen.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // World → screen pixels (x, y) and depth (z), as a matrix.
    Matrix4x4 worldToScreenMatrix() const;
    // The world rectangle seen, as bounds around the camera (z extent unbounded).
    Bounds viewBounds() const;
    // The same from this frame's worldToScreenMatrix(), already made.
    Bounds viewBounds(const Matrix4x4& worldToScreen) const;

    // nullptr when no camera is enabled.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
};

}  // namespace engine
