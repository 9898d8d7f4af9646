#pragma once
// The component of the transition scene "Launcher". Whoever wants a switch between the platform
// UI, the game and the quick rules tutorial writes a launch action into the settings record and
// loads "Launcher" additively; when the scene is enabled this component reads the action,
// clears it and runs the matching sequence, which ends (all but ExitGame) by unloading
// "Launcher" itself.
#include <functional>
#include <string>

#include "core/quinterra_settings.h"
#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_manager.h"

namespace uikit {
class Image;
}

namespace Quinterra {

class SceneLauncher : public engine::Behaviour {
public:
    static constexpr const char* UI_SCENE = "orVelUI";
    static constexpr const char* LAUNCHER_SCENE = "Launcher";
    static constexpr const char* TUTORIAL_SCENE = "Tutorial";
    static constexpr float UNLOAD_DELAY = 0.33f;

    // The camera of the "Launcher" scene (scene data).
    engine::Ref<engine::Camera> camera;

    // Takes the image of its own object and the settings asset of the platform manager, shows
    // the settings' background, then carries out a pending action at once, else waits for the
    // asset's change event.
    void OnEnable() override;
    void OnDisable() override;

    // Starts the sequence of the pending action, then resets the action to None in place. None
    // or a value outside 1 to 6 does nothing and leaves the record unchanged.
    void Launch();
    // Raised by any scene launcher with each action it carries out, as its sequence starts.
    static inline engine::StaticEvent<LaunchAction> OnLaunched;

    // The sequences.
    engine::Routine EnterOrvel();
    engine::Routine ExitOrvel();
    engine::Routine EnterGame();
    engine::Routine ExitGame();
    engine::Routine OpenQT();
    engine::Routine CloseQT();

    // Wait UNLOAD_DELAY, then rotate.
    engine::Routine SequenceRotateToPortraid();
    engine::Routine SequenceRotateToLandscape();
    // Only a landscape game on a mobile platform, outside the editor, rotates: the orientation
    // is asked for, then the routine waits frame by frame for the resolution to follow, and one
    // frame more. Otherwise it ends after one frame.
    engine::Routine RotateToPortrait();
    engine::Routine RotateToLandscape();
    // The platform manager drops the UI root, then CleanLoop.
    engine::Routine CleanOrvelSceneResources();
    engine::Routine CleanLoop(std::function<void()> finished = {});
    engine::Routine LoadAsyncScene(std::string sceneName, engine::LoadSceneMode mode,
                                   std::function<void()> finished = {});
    engine::Routine UnloadAsyncScene(std::string sceneName, std::function<void()> finished = {});

    SO::SO_QuinterraSettings* launcherSettings() const { return m_launcherSettings; }
    uikit::Image* background() const { return m_background.Get(); }

private:
    bool RotatesForGame() const;
    // The quick-tutorial sequences show the game beneath the launcher scene.
    void SeeThrough();

    engine::Ref<uikit::Image> m_background;
    SO::SO_QuinterraSettings* m_launcherSettings = nullptr;
    bool m_waitingForAction = false;
};

}  // namespace Quinterra
