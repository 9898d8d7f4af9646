#include "platform/engine/scene_manager.h"

#include <algorithm>

#include "platform/engine/debug.h"
#include "platform/engine/guard.h"
#include "platform/engine/named_registry.h"
#include "platform/engine/object_model.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

using detail::NamedRegistry;

NamedRegistry<SceneRegistry::Builder>& Builders() {
    static NamedRegistry<SceneRegistry::Builder> builders;
    return builders;
}

AsyncOperation Failed(std::string message) {
    Debug::LogError(message);
    AsyncOperation op = AsyncOperation::Create();
    op.Fail(std::move(message));
    return op;
}

}  // namespace

void SceneRegistry::Register(std::string name, Builder builder) {
    Builders().Register(std::move(name), std::move(builder));
}
void SceneRegistry::Unregister(std::string_view name) { Builders().Unregister(name); }
bool SceneRegistry::Contains(std::string_view name) { return Builders().Find(name) != nullptr; }

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto* model = detail::ObjectModel::Current();
    if (!model) return Failed("LoadSceneAsync needs a Runtime");
    if (!SceneRegistry::Contains(name)) {
        return Failed("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
    }
    detail::SceneRequest request;
    request.name = std::string(name);
    request.mode = mode;
    request.operation = AsyncOperation::Create();
    request.frame = Time::frameCount();
    AsyncOperation op = request.operation;
    model->sceneRequests.push_back(std::move(request));
    return op;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) { LoadSceneAsync(name, mode); }

AsyncOperation SceneManager::UnloadSceneAsync(std::string_view name) {
    Scene scene = GetSceneByName(name);
    if (!scene.IsValid()) return Failed("Scene '" + std::string(name) + "' can't be unloaded because it is not loaded");
    return UnloadSceneAsync(scene);
}

AsyncOperation SceneManager::UnloadSceneAsync(const Scene& scene) {
    auto* model = detail::ObjectModel::Current();
    if (!model) return Failed("UnloadSceneAsync needs a Runtime");
    if (!scene.isLoaded() || scene.data()->kept) return Failed("Scene to unload is invalid");
    detail::SceneRequest request;
    request.load = false;
    request.name = scene.name();
    request.target = scene.data();
    request.operation = AsyncOperation::Create();
    request.frame = Time::frameCount();
    AsyncOperation op = request.operation;
    model->sceneRequests.push_back(std::move(request));
    return op;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    auto* model = detail::ObjectModel::Current();
    if (!model) return {};
    for (const auto& s : model->scenes) {
        if (s->name == name) return Scene(s);
    }
    return {};
}

Scene SceneManager::GetActiveScene() {
    auto* model = detail::ObjectModel::Current();
    return model ? Scene(model->activeScene) : Scene();
}

bool SceneManager::SetActiveScene(const Scene& scene) {
    auto* model = detail::ObjectModel::Current();
    if (!model || !scene.isLoaded() || scene.data()->kept) return false;
    model->SetActive(scene.data());
    return true;
}

int SceneManager::sceneCount() {
    auto* model = detail::ObjectModel::Current();
    return model ? static_cast<int>(model->scenes.size()) : 0;
}

Scene SceneManager::GetSceneAt(int index) {
    auto* model = detail::ObjectModel::Current();
    if (!model || index < 0 || index >= static_cast<int>(model->scenes.size())) return {};
    return Scene(model->scenes[static_cast<std::size_t>(index)]);
}

namespace detail {

void ObjectModel::SetActive(const std::shared_ptr<SceneData>& scene) {
    if (activeScene == scene) return;
    Scene previous(activeScene);
    activeScene = scene;
    Guarded("an activeSceneChanged handler", [&] { SceneManager::activeSceneChanged.Invoke(previous, Scene(scene)); });
}

void ObjectModel::Unload(const std::shared_ptr<SceneData>& scene) {
    ClearScene(*scene);
    scene->loaded = false;
    scenes.erase(std::remove(scenes.begin(), scenes.end(), scene), scenes.end());
    if (activeScene == scene) activeScene.reset();
    Guarded("a sceneUnloaded handler", [&] { SceneManager::sceneUnloaded.Invoke(Scene(scene)); });
}

void ObjectModel::RunSceneRequests() {
    if (sceneRequests.empty()) return;
    const int frame = Time::frameCount();
    std::size_t done = 0;
    for (; done < sceneRequests.size(); ++done) {
        // Copied out: the steps below may queue further requests.
        SceneRequest request = sceneRequests[done];
        if (request.frame >= frame) break;
        if (request.load && !request.operation.allowSceneActivation()) {
            request.operation.SetProgress(0.9f);  // loaded, held before activation
            break;
        }
        if (!request.load) {
            std::shared_ptr<SceneData> target = request.target;
            if (target->loaded) {
                Unload(target);
                if (!activeScene && !scenes.empty()) SetActive(scenes.front());
            }
            request.operation.Complete();
            continue;
        }

        const SceneRegistry::Builder* builder = Builders().Find(request.name);
        if (!builder) {  // unregistered since it was asked for
            request.operation.Fail("Scene '" + request.name + "' couldn't be loaded because it is not registered");
            Debug::LogError(request.operation.error());
            continue;
        }
        if (request.mode == LoadSceneMode::Single) {
            auto others = scenes;
            for (auto& old : others) Unload(old);
        }
        std::shared_ptr<SceneData> scene = NewScene(request.name);
        scenes.push_back(scene);
        if (request.mode == LoadSceneMode::Single || !activeScene) SetActive(scene);

        std::shared_ptr<SceneData> outer = buildingScene;
        buildingScene = scene;
        BeginBatch();
        Guarded("the scene '" + request.name + "'", [&] { (*builder)(Scene(scene)); });
        buildingScene = outer;
        EndBatch();

        Times().levelLoadTime = Times().time;
        Guarded("a sceneLoaded handler", [&] { SceneManager::sceneLoaded.Invoke(Scene(scene), request.mode); });
        request.operation.Complete();
    }
    sceneRequests.erase(sceneRequests.begin(), sceneRequests.begin() + static_cast<std::ptrdiff_t>(done));
}

}  // namespace detail
}  // namespace engine
