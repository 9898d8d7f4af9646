#pragma once
// A handle to a scene: the root objects of one loaded level. Copies name the same scene; a
// handle kept after the unload reads as not loaded.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

namespace detail {
struct SceneData;
}

class Scene {
public:
    Scene() = default;
    explicit Scene(std::shared_ptr<detail::SceneData> data) : m_data(std::move(data)) {}

    bool IsValid() const { return static_cast<bool>(m_data); }
    const std::string& name() const;
    bool isLoaded() const;
    int handle() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    bool operator==(const Scene& other) const { return m_data == other.m_data; }

    const std::shared_ptr<detail::SceneData>& data() const { return m_data; }

private:
    std::shared_ptr<detail::SceneData> m_data;
};

}  // namespace engine
