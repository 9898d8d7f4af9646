#pragma once
// The forced-update notice and the store page opened after it. The notice and its buttons come
// with the platform entry buttons; until then both calls are only counted.
namespace Quinterra {

class VersionUpdater {
public:
    virtual ~VersionUpdater() = default;

    // Shows the notice that the app must be updated (error code "400").
    virtual void Show() { ++m_showCount; }
    // Opens the store page when a forced update was asked for.
    virtual void OnAppQuit() { ++m_quitCount; }

    int showCount() const { return m_showCount; }
    int quitCount() const { return m_quitCount; }

private:
    int m_showCount = 0;
    int m_quitCount = 0;
};

}  // namespace Quinterra
