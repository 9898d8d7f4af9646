#pragma once
// What orvel sets up before its first frame so the platform can start: the data folder, the
// storage cipher values, the settings asset, its own sandbox (unless told to use the configured
// hosts), and the scenes and templates. Then it loads the game's first scene, whose launcher
// starts everything else. Kept for the frame loop; its end stops the sandbox.
#include <memory>
#include <ostream>
#include <string>

namespace sandbox {
class Sandbox;
}

namespace Quinterra {
class AppSettings;
}

namespace Quinterra::App {

class AppStartUp {
public:
    AppStartUp();
    ~AppStartUp();
    AppStartUp(const AppStartUp&) = delete;
    AppStartUp& operator=(const AppStartUp&) = delete;

    // False, with one clear line in `error`, when a setting cannot be used (a storage key of
    // the wrong length or with equal halves, a settings record that does not read, no first
    // scene) or the sandbox does not start. With `ownSandbox` the settings' environment, the
    // content host and the CA file are pointed at a sandbox started here, which serves the
    // shipped configuration.
    bool Prepare(AppSettings& settings, bool ownSandbox, std::ostream& out, std::string& error);
    // Loads the first scene (needs the Runtime).
    void LoadFirstScene();

    sandbox::Sandbox* ownSandbox() const { return m_sandbox.get(); }

private:
    std::unique_ptr<sandbox::Sandbox> m_sandbox;
    bool m_registered = false;
};

}  // namespace Quinterra::App
