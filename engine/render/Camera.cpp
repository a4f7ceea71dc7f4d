/*
 * Maps points between world, screen pixels and viewport for an orthographic camera. The
 * conversions go through worldToScreenMatrix, rebuilt on each call from the transform,
 * orthographicSize and the current screen size, and the way back uses its inverse. Enabling enters
 * the camera in the render module's list; disabling or destroying takes it out.
 */
#include "engine/render/Camera.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderModule.h"

namespace engine {

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

// On a 1920 by 1080 screen with orthographicSize 5, one unit is 1080 * 0.5 / 5 = 108 pixels, so a
// point one unit right of an unrotated camera lands at x = 960 + 108 = 1068.
Matrix4x4 Camera::worldToScreenMatrix() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The floor keeps a zero or negative size from dividing by zero or mirroring the view.
    const float pixelsPerUnit = h * 0.5f / std::max(orthographicSize, 1e-6f);
    const Transform& t = transform();
    // View: undo the camera's rotation and position (scale does not zoom a camera).
    Matrix4x4 view =
        glm::mat4_cast(glm::inverse(t.rotation())) * glm::translate(Matrix4x4(1.0f), -t.position());
    Matrix4x4 toPixels(1.0f);
    toPixels = glm::translate(toPixels, Vector3(w * 0.5f, h * 0.5f, 0.0f));
    // glm multiplies on the right, so a point is scaled first and then moved to the screen's
    // centre. z keeps scale 1 and stays a distance in world units.
    toPixels = glm::scale(toPixels, Vector3(pixelsPerUnit, pixelsPerUnit, 1.0f));
    return toPixels * view;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector4 s = worldToScreenMatrix() * Vector4(world, 1.0f);
    // The matrix has no perspective part, so w stays 1 and needs no divide.
    return {s.x, s.y, s.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Vector4 w = glm::inverse(worldToScreenMatrix()) * Vector4(screen, 1.0f);
    return {w.x, w.y, w.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    return ScreenToWorldPoint(
        {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z});
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 s = WorldToScreenPoint(world);
    return {s.x / static_cast<float>(Screen::width()), s.y / static_cast<float>(Screen::height()), s.z};
}

Bounds Camera::viewBounds() const { return viewBounds(worldToScreenMatrix()); }

Bounds Camera::viewBounds(const Matrix4x4& worldToScreen) const {
    // The screen's corners back through one inverse, as ScreenToWorldPoint maps each.
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const Matrix4x4 toWorld = glm::inverse(worldToScreen);
    const Vector2 screen[4] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
    Vector3 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = Vector3(toWorld * Vector4(screen[i], 0.0f, 1.0f));
    Bounds b;
    // Starting from a corner keeps the world origin out of the box unless it is really in view.
    b.SetMinMax(corners[0], corners[0]);
    for (const Vector3& c : corners) b.Encapsulate(c);
    b.extents.z = 1e30f;
    return b;
}

Camera* Camera::main() { return RenderModule::Current().mainCamera(); }

void Camera::OnEnable() { RenderModule::Current().Register(*this); }
void Camera::OnDisable() { RenderModule::Current().Unregister(*this); }
Camera::~Camera() {
    // A camera can outlive the engine, so both the engine and the module are looked up before use.
    if (Engine::HasCurrent())
        if (auto* m = Engine::Current().FindModule<RenderModule>()) m->Unregister(*this);
}

DF_REFLECT(Camera, "Camera") {
    type.Base<Behaviour>();
    type.Field("orthographicSize", &Camera::orthographicSize);
    type.Field("backgroundColor", &Camera::backgroundColor);
    type.Field("depth", &Camera::depth);
}

}  // namespace engine
