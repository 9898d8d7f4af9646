#pragma once
// A camera: what world objects (the card table) are drawn and hit-tested through. Screen
// coordinates are pixels from the bottom-left corner; z of a screen point is the distance in
// front of the camera.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// The state a copy of a Camera carries: a field added here is copied with the rest.
struct CameraSettings {
    bool m_orthographic = true;
    float m_orthographicSize = 5.0f;
    float m_fieldOfView = 60.0f;
    CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
    float m_depth = 0;
    int m_cullingMask = -1;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;

    bool operator==(const CameraSettings&) const = default;
};

class Camera : public Behaviour, protected CameraSettings {
public:
    // What a copy made by Instantiate carries over.
    const CameraSettings& settings() const { return *this; }
    bool orthographic() const { return m_orthographic; }
    void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
    // Half the view's height in world units.
    float orthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size; }
    float fieldOfView() const { return m_fieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    CameraClearFlags clearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    float depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    int cullingMask() const { return m_cullingMask; }
    void SetCullingMask(int mask) { m_cullingMask = mask; }

    // The screen's size unless a pixel size was set for this camera.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    void SetPixelSize(int width, int height);

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;

    // The enabled camera tagged "MainCamera" (else the first enabled one), or null.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    void OnEnable() override;
    void OnDisable() override;
    void CopyStateFrom(const Component& original) override;
};

}  // namespace engine
