#pragma once
// A curve of keyframes evaluated as the engine does: a cubic Hermite between neighbouring keys
// (the left key's out-tangent, the right key's in-tangent), clamped outside the keys.
#include <initializer_list>
#include <vector>

namespace uikit {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // An S-shaped ease with flat tangents at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // No keys give 0; one key gives its value everywhere.
    float Evaluate(float time) const;

    // Inserted in time order. Returns the new key's index, or -1 when a key already sits at
    // that time.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Replaces key index with key (re-sorted); returns its new index, or -1.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return m_keys; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(m_keys.size()); }
    const Keyframe& operator[](int index) const { return m_keys.at(static_cast<std::size_t>(index)); }

private:
    std::vector<Keyframe> m_keys;
};

}  // namespace uikit
