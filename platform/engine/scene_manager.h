#pragma once
// Scenes: named builders that make a level's objects, loaded and unloaded by the frame loop.
// A load asked for in frame N activates at step 2 of frame N+1: a single load first unloads
// every other scene (objects kept with DontDestroyOnLoad live on), then the builder runs, the
// new objects wake, and sceneLoaded is raised. The first scene loaded stays active until a
// single load or SetActiveScene; new root objects go to the active scene. Loading a scene
// that is already loaded, additively, makes a second instance.
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/async_operation.h"
#include "platform/engine/event.h"
#include "platform/engine/scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class SceneRegistry {
public:
    using Builder = std::function<void(Scene scene)>;

    // Registering a name again replaces its builder.
    static void Register(std::string name, Builder builder);
    static void Unregister(std::string_view name);
    static bool Contains(std::string_view name);
};

class SceneManager {
public:
    // An unknown name fails the operation at once (and logs it).
    static AsyncOperation LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation UnloadSceneAsync(std::string_view name);
    static AsyncOperation UnloadSceneAsync(const Scene& scene);

    // The first loaded scene of that name (an invalid Scene when none).
    static Scene GetSceneByName(std::string_view name);
    static Scene GetActiveScene();
    static bool SetActiveScene(const Scene& scene);
    static int sceneCount();
    static Scene GetSceneAt(int index);

    static inline StaticEvent<Scene, LoadSceneMode> sceneLoaded;
    static inline StaticEvent<Scene> sceneUnloaded;
    static inline StaticEvent<Scene, Scene> activeSceneChanged;  // previous, new
};

}  // namespace engine
