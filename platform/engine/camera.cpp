/*
 * Converts points between world, viewport and screen space and tracks the enabled cameras.
 * Viewport coordinates run from 0 to 1 across the view, and the screen functions only scale them
 * by the pixel size. OnEnable and OnDisable maintain the list that main() searches.
 */
#include "platform/engine/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"

namespace engine {
namespace {

// Holds plain pointers in the order of enabling; OnDisable must remove a camera before it is
// destroyed.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

int Camera::pixelWidth() const { return m_pixelWidth > 0 ? m_pixelWidth : Screen::width(); }
int Camera::pixelHeight() const { return m_pixelHeight > 0 ? m_pixelHeight : Screen::height(); }
float Camera::aspect() const {
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}
void Camera::SetPixelSize(int width, int height) {
    m_pixelWidth = width;
    m_pixelHeight = height;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform* t = transform();
    // Undoes the camera's position and rotation, leaving z as the distance in front of it.
    Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
    float halfHeight = m_orthographicSize;
    if (!m_orthographic) {
        // In perspective the view grows with distance: 60 degrees at z 10 gives 10 * tan(30°),
        // about 5.77.
        halfHeight = local.z * std::tan(m_fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
        // Keeps a point at the camera's own depth from dividing by zero.
        if (std::fabs(halfHeight) < 1e-6f) halfHeight = 1e-6f;
    }
    float halfWidth = halfHeight * aspect();
    // With orthographic size 5, a local y of 2.5 becomes (0.5 + 1) * 0.5 = 0.75.
    return {(local.x / halfWidth + 1) * 0.5f, (local.y / halfHeight + 1) * 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Transform* t = transform();
    // Perspective needs the depth in viewport.z; at 0 every point lands on the camera's position.
    float halfHeight = m_orthographic
                           ? m_orthographicSize
                           : viewport.z * std::tan(m_fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
    float halfWidth = halfHeight * aspect();
    Vector3 local{(viewport.x * 2 - 1) * halfWidth, (viewport.y * 2 - 1) * halfHeight, viewport.z};
    return t->position() + t->rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    return ViewportToWorldPoint({w > 0 ? screen.x / w : 0, h > 0 ? screen.y / h : 0, screen.z});
}

Camera* Camera::main() {
    for (Camera* c : Enabled()) {
        if (c->CompareTag("MainCamera")) return c;
    }
    return Enabled().empty() ? nullptr : Enabled().front();
}

const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

void Camera::OnEnable() { Enabled().push_back(this); }

void Camera::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Camera::CopyStateFrom(const Component& original) {
    // Assigns only the CameraSettings part. The cast is unchecked, so original must be a Camera.
    static_cast<CameraSettings&>(*this) = static_cast<const Camera&>(original).settings();
}

}  // namespace engine
