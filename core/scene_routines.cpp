/*
 * Wraps the engine's asynchronous scene work in coroutines. Loading and unloading share one
 * polling helper, while the clean-up routine awaits its operation directly.
 */
#include "core/scene_routines.h"

#include "platform/engine/gc.h"
#include "platform/engine/resources.h"

namespace Quinterra {

namespace {

// Both parameters are taken by value, so the coroutine frame owns them across suspensions. An
// operation that is already done finishes without waiting a frame.
engine::Routine AwaitThenFinish(engine::AsyncOperation operation, std::function<void()> finished) {
    while (!operation.isDone()) co_await engine::NextFrame();
    if (finished) finished();
}

}  // namespace

// Coroutines themselves, so that nothing starts before the routine does.
engine::Routine LoadSceneRoutine(std::string sceneName, engine::LoadSceneMode mode, std::function<void()> finished) {
    co_await AwaitThenFinish(engine::SceneManager::LoadSceneAsync(sceneName, mode), std::move(finished));
}

engine::Routine UnloadSceneRoutine(std::string sceneName, std::function<void()> finished) {
    co_await AwaitThenFinish(engine::SceneManager::UnloadSceneAsync(sceneName), std::move(finished));
}

engine::Routine CleanLoopRoutine(std::function<void()> finished) {
    engine::AsyncOperation unload = engine::Resources::UnloadUnusedAssets();
    co_await unload;
    engine::GC::Collect();
    co_await engine::NextFrame();
    if (finished) finished();
}

}  // namespace Quinterra
