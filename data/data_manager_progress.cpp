// The player's progress: the level from the wins and the level table, and the starter-pack
// milestone from the ZB matches and the configuration's milestone list. "currentLevel" is the
// level last shown (-1 unknown), "starterPackMilestone" the milestone last shown ("NONE" none).
#include <utility>

#include "core/manager_parts.h"
#include "core/orvel_manager.h"
#include "core/so_variables.h"
#include "data/data_manager.h"

namespace Quinterra {
namespace {

constexpr const char* kStarterPackEvent = "StarterPack";
constexpr const char* kNoMilestone = "NONE";

}  // namespace

void DataManager::SetStats(Stats stats) {
    // Has to run before Set: it compares the new statistics with the held ones, and after Set
    // there would be no increase left to see.
    CheckStats(stats);
    m_playerStats.Set(std::move(stats));
    // A first load sets the level silently: no level-up for what was reached before.
    if (StoredLevel() == -1) UpdateLevelReached();
}

// Does nothing on a first load or without an increase in ZB matches. The calculation comes first
// because it moves m_currentMilestone, which is then stored if "NONE" was held. The event goes out
// on each increase, with an empty milestone when no new one was reached.
void DataManager::CheckStats(const Stats& newStats) {
    const Stats* held = m_playerStats.Get();
    if (!held || !held->AreIncrementedZBMatches(newStats)) return;
    const std::string milestone = CalculateCurrentStarterPackMilestone(newStats);
    if (localDataManager && localDataManager->GetStarterPackMilestone() == kNoMilestone)
        localDataManager->SetStarterPackMilestone(m_currentMilestone, true);
    SendStartedPackEvent(milestone);
}

std::int32_t DataManager::StoredLevel() const { return localDataManager ? localDataManager->GetCurrentLevel() : -1; }

// The configuration's table wins over the manager's. The pointer is borrowed from whichever is
// used, and null when there is neither.
const std::vector<Level>* DataManager::LevelTable() const {
    if (const auto& levels = GetConfig().setup.levels) return &*levels;
    if (m_manager && m_manager->Levels) return &m_manager->Levels->GetValue();
    return nullptr;
}

// Walks the table from its end, so it relies on rows in ascending order. With levels 1, 2, 3 at 0,
// 5, 10 wins and level 1 stored, 7 wins fail level 3 and give 2. With level 3 stored, the same
// wins give 0, as lower levels are skipped.
std::int32_t DataManager::CalculateCurrentLevel() const {
    const std::int32_t wins = m_playerStats ? m_playerStats->GetTotalWin() : 0;
    const std::int32_t stored = std::max(StoredLevel(), 0);
    const std::vector<Level>* table = LevelTable();
    if (!table) return 0;
    for (auto it = table->rbegin(); it != table->rend(); ++it) {
        if (it->LevelId < stored) continue;
        if (wins >= it->MatchesWin) return it->LevelId;
    }
    return 0;
}

// Returns -1 both when no level is stored yet and when the calculated one is not higher.
std::int32_t DataManager::IsNewLevelReached() const {
    const std::int32_t stored = StoredLevel();
    if (stored == -1) return -1;
    const std::int32_t level = CalculateCurrentLevel();
    return level > stored ? level : -1;
}

void DataManager::UpdateLevelReached() {
    if (localDataManager) localDataManager->SetCurrentLevel(CalculateCurrentLevel(), true);
}

// Changes state: a milestone is returned once, then remembered in m_currentMilestone. With "first"
// at 3 and "second" at 10, 9 matches give "first", 9 again give "", 10 give "second". Without an
// analytics front it returns before remembering, so the milestone can still be reached later.
std::string DataManager::CalculateCurrentStarterPackMilestone(const Stats& stats) {
    const auto& milestones = GetConfig().setup.starterPacks;
    if (!milestones || !m_manager || !m_manager->analytics) return {};
    const std::int32_t played = stats.GetTotalZBMatches();
    for (auto it = milestones->rbegin(); it != milestones->rend(); ++it) {
        if (it->matchesPlayed > played) continue;
        if (it->milestoneName == m_currentMilestone) return {};
        m_currentMilestone = it->milestoneName;
        return m_currentMilestone;
    }
    return {};
}

void DataManager::SendStartedPackEvent(const std::string& milestone) {
    ManagerParts* parts = m_manager ? m_manager->parts() : nullptr;
    if (parts) parts->SendAnalyticsPropertiesEvent(*m_manager, kStarterPackEvent, {{"milestone", milestone}});
}

// Stays non-empty until the stored milestone equals the current one, so asking does not use it up.
std::string DataManager::IsNewStartedPackMileStoneReached() const {
    const std::string stored = localDataManager ? localDataManager->GetStarterPackMilestone() : std::string();
    return m_currentMilestone != stored ? m_currentMilestone : std::string();
}

}  // namespace Quinterra
