#pragma once
// orvel --screens DIR: a PNG of the whole screen each time a scene has loaded or a view or popup
// (a root canvas built from a template, or one the platform UI shows) has opened, taken once its frame has settled (at the end
// of the frame after the opening, when Start and the layout have run). Files are named by order
// and view: "01-ZB21.png", "04-MaintenancePopup.png". Lives for the frame loop.
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/shown_screens.h"
#include "platform/engine/event.h"
#include "platform/engine/runtime.h"

namespace Quinterra::App {

class ScreenPictures {
public:
    explicit ScreenPictures(std::filesystem::path folder);
    ~ScreenPictures();
    ScreenPictures(const ScreenPictures&) = delete;
    ScreenPictures& operator=(const ScreenPictures&) = delete;

    // Makes the folder; false, with the reason, when it cannot be made.
    bool Ready(std::string& error) const;
    // A picture of what shows at the end of the next frame, named `name` in the order.
    void Picture(const std::string& name) { Opened(name); }
    // Openings whose picture is not written yet.
    int pending() const { return m_pending; }
    const std::vector<std::filesystem::path>& written() const { return m_written; }

private:
    void LookForViews();
    void Opened(const std::string& view);
    engine::Routine Take(std::string view);

    std::filesystem::path m_folder;
    int m_count = 0;
    int m_pending = 0;
    std::vector<std::filesystem::path> m_written;
    std::unordered_set<int> m_seen;
    engine::DelegateToken m_sceneToken = 0;
    engine::DelegateToken m_tickToken = 0;
    ShownScreens m_screens;
};

}  // namespace Quinterra::App
