// The data hub's game video: the upload after a game, the pending upload kept in "waitingVideo"
// and started again later, and the clean-up once an upload was accepted. Files are read and
// deleted only inside the app's data folder.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "backend/server_data_manager.h"
#include "backend/server_match_calls.h"
#include "backend/server_tournament_calls.h"
#include "core/events_manager.h"
#include "core/log.h"
#include "data/data_manager.h"
#include "platform/base/encoding.h"
#include "platform/engine/application.h"
#include "platform/engine/record.h"

namespace Quinterra {
namespace {

namespace fs = std::filesystem;

// The number of leading characters left out of a player id in a bracket key. The id must be longer
// than this: the 11 characters of "player-0001" leave "1", while 10 would leave nothing.
constexpr std::size_t kPlayerIdPrefix = 10;

fs::path DataFolder() { return fs::path(engine::Application::persistentDataPath()); }

// The path resolved, when it names something inside the data folder.
std::optional<fs::path> InsideDataFolder(const std::string& path) {
    std::error_code ec;
    // weakly_canonical resolves links and ".." and also accepts a path whose end does not exist. A
    // file that is already gone therefore still gets a path, and the caller decides what that
    // means.
    const fs::path folder = fs::weakly_canonical(DataFolder(), ec);
    if (ec || folder.empty()) return std::nullopt;
    const fs::path file = fs::weakly_canonical(fs::path(path), ec);
    if (ec) return std::nullopt;
    const fs::path relative = file.lexically_relative(folder);
    // With the folder /data/app, /data/app/a.mp4 becomes a.mp4 and passes, /data/x.mp4 becomes
    // ../x.mp4 and is refused, and the folder itself becomes "." and is refused too.
    if (relative.empty() || relative == "." || *relative.begin() == "..") return std::nullopt;
    return file;
}

void LogDeleteError(const std::error_code& ec) { Log::Show("Error deleting = " + ec.message(), Log::LogType::ERROR); }

}  // namespace

// For game g, id 12 and turn 3 the key is games/g/tourns/12/turns/3, or games/g/brackets/12/3/
// followed by the shortened player id. Each part is encoded separately, so a slash inside an id
// cannot add a level.
std::optional<std::string> DataManager::TournamentVideoKey(const std::string& id, const std::string& turn,
                                                           bool bracket) const {
    const std::string gameId = GameId();
    if (gameId.empty()) return std::nullopt;
    const std::string prefix = "games/" + base::FormUrlEncode(gameId);
    if (!bracket) return prefix + "/tourns/" + base::FormUrlEncode(id) + "/turns/" + base::FormUrlEncode(turn);
    const std::string player = GetLocalPlayerId();
    if (player.size() <= kPlayerIdPrefix) return std::nullopt;
    return prefix + "/brackets/" + base::FormUrlEncode(id) + "/" + base::FormUrlEncode(turn) + "/" +
           base::FormUrlEncode(std::string_view(player).substr(kPlayerIdPrefix));
}

void DataManager::SendVideoFile(std::vector<std::uint8_t> bytes) {
    // Reset before the first return, so that the success of an earlier video does not stand for
    // this one.
    videoSent = false;
    if (!m_serverManager) return;
    // An empty tournamentId means a match game, which is sent by match and player id. Only
    // tournament games need a key.
    if (tournamentId.empty()) {
        const MatchBeginData* match = m_matchData.Get();
        m_serverManager->matchCalls()->SendGameVideo(std::move(bytes), match ? match->id : std::string(),
                                                     GetPlayerData().playerId);
        return;
    }
    const auto key = TournamentVideoKey(tournamentId, turnId, IsBracketPlay(playData.Get()));
    if (!key) {
        Log::Show("Video not sent: it has no key", Log::LogType::ERROR);
        return;
    }
    m_serverManager->tournamentCalls()->SendGameVideo(std::move(bytes), *key);
}

void DataManager::StoreVideoInfo(const std::string& videoPath) {
    if (!localDataManager) return;
    if (!m_matchData && !tournamentId.empty()) SetMatchData(MatchBeginData{}, false);
    // Null when there is no play data or it is of another kind. The type is then stored empty, and
    // RestoreVideoUpload looks for it again.
    const auto* tournament = dynamic_cast<const TournamentModeData*>(playData.Get());
    LocalDataManager::VideoInfo info;
    info.matchId = m_matchData ? m_matchData->id : std::string();
    info.videoPath = videoPath;
    info.playerId = GetPlayerData().playerId;
    info.tournamentId = tournamentId;
    info.turnId = turnId;
    // Read first at the restore: the play data does not outlive a sign-in.
    info.tournamentType = !tournamentId.empty() && tournament ? tournament->type : std::string();
    localDataManager->SetWaitingVideo(engine::DumpRecord(info), true);
}

// An empty result means either that nothing is waiting or that the stored text does not parse.
// Only the second is logged, and the text stays stored.
std::optional<LocalDataManager::VideoInfo> DataManager::GetVideoInfo() const {
    if (!localDataManager || !localDataManager->hasWaitingVideo()) return std::nullopt;
    std::string error;
    auto info = engine::ParseRecord<LocalDataManager::VideoInfo>(localDataManager->GetWaitingVideo(), error);
    if (!info) Log::Show("The waiting video does not read: " + error, Log::LogType::ERROR);
    return info;
}

void DataManager::DeleteVideoInfo() {
    if (localDataManager) localDataManager->DeleteWaitingVideo(true);
    // Only the data folder's own videos: the folder around it is not the app's.
    std::error_code ec;
    // Lists the top level only. Every .mp4 file there goes, whether or not the waiting record
    // named it.
    fs::directory_iterator it(DataFolder(), ec);
    if (ec) {
        LogDeleteError(ec);
        return;
    }
    for (const fs::directory_entry& entry : it) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".mp4") continue;
        // remove also returns false when the file was already gone, so only a set error code
        // counts as a failure.
        if (!fs::remove(entry.path(), ec) && ec) LogDeleteError(ec);
    }
}

// Checks everything before it changes any state: the record, the kind of tournament, the key and
// then the file. Flags and subscription are set only when the bytes are in memory.
void DataManager::RestoreVideoUpload() {
    if (!localDataManager || !localDataManager->hasWaitingVideo() || isSendingVideo || !userIsLogged) return;
    const auto info = GetVideoInfo();
    if (!info) return;
    // For cases that another try would not mend. It removes the stored record but no file.
    auto drop = [this](const std::string& why) {
        Log::Show("Waiting video dropped: " + why, Log::LogType::ERROR);
        isSendingVideo = false;
        localDataManager->DeleteWaitingVideo(true);
    };
    const bool versus = info->tournamentId.empty();
    std::string type = info->tournamentType;
    // The record has no type if the play data was not a tournament's when it was stored. If the
    // current play data cannot tell either, the record is kept, because the key's form depends on
    // the kind.
    if (!versus && type.empty()) {
        if (const auto* tournament = dynamic_cast<const TournamentModeData*>(playData.Get())) type = tournament->type;
        if (type.empty()) {
            Log::Show("Waiting video kept: its kind of tournament is not known yet", Log::LogType::WARNING);
            return;
        }
    }
    if (versus ? GameId().empty() || info->playerId.size() <= kPlayerIdPrefix
               : !TournamentVideoKey(info->tournamentId, info->turnId, type == TournamentModeData::TOURNAMENT_TYPE_BRACKET)) {
        drop("it has no key");
        return;
    }
    const auto file = InsideDataFolder(info->videoPath);
    std::error_code ec;
    if (!file || !fs::is_regular_file(*file, ec)) {
        drop(file ? "the file is gone" : "the file is outside the data folder");
        return;
    }
    std::ifstream in(*file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        drop("the file does not read");
        return;
    }
    // Set before the send, because done can run inside the call when the upload cannot start. Set
    // afterwards, the flag would stay up with nothing being sent.
    isSendingVideo = true;
    // Removes a subscription left by an earlier try, so that one raise does not run VideoSent
    // twice.
    UnsubscribeVideoSent();
    EventsManager::OnVideoSent += EventsManager::VideoSent::From<&DataManager::VideoSent>(this);
    m_videoSentSubscribed = true;
    // The answer may come after the hub has ended. The weak pointer lets the callback find that
    // out before it touches this.
    auto done = [this, alive = std::weak_ptr<bool>(m_alive)](bool accepted) {
        auto flag = alive.lock();
        // An accepted upload needs nothing here, since the clean-up belongs to VideoSent.
        if (!flag || !*flag || accepted) return;
        // Still pending: the next restore point tries again.
        UnsubscribeVideoSent();
        isSendingVideo = false;
    };
    if (versus) SendRestoredVideoFileMatch(std::move(bytes), info->matchId, info->playerId, std::move(done));
    else SendRestoredVideoFileTournament(std::move(bytes), info->tournamentId, info->turnId, std::move(done), type);
}

void DataManager::SendRestoredVideoFileMatch(std::vector<std::uint8_t> bytes, const std::string& matchId,
                                             const std::string& playerId, VideoCompletion done) {
    videoSent = false;
    if (!m_serverManager) {
        // Reports the failure at once, so that RestoreVideoUpload's callback takes the sending
        // flag down again.
        if (done) done(false);
        return;
    }
    m_serverManager->matchCalls()->SendGameVideo(std::move(bytes), matchId, playerId, std::move(done));
}

void DataManager::SendRestoredVideoFileTournament(std::vector<std::uint8_t> bytes, const std::string& id,
                                                  const std::string& turn, VideoCompletion done,
                                                  const std::string& tournamentType) {
    videoSent = false;
    // A given type decides by itself; the current play data is asked only when there is none.
    const bool bracket = tournamentType.empty() ? IsBracketPlay(playData.Get())
                                                : tournamentType == TournamentModeData::TOURNAMENT_TYPE_BRACKET;
    const auto key = TournamentVideoKey(id, turn, bracket);
    if (!m_serverManager || !key) {
        Log::Show("Video not sent: it has no key", Log::LogType::ERROR);
        if (done) done(false);
        return;
    }
    m_serverManager->tournamentCalls()->SendGameVideo(std::move(bytes), *key, std::move(done));
}

// The flag makes a repeated call do nothing and ties the removal to a subscription made by
// RestoreVideoUpload.
void DataManager::UnsubscribeVideoSent() {
    if (!m_videoSentSubscribed) return;
    m_videoSentSubscribed = false;
    EventsManager::OnVideoSent -= EventsManager::VideoSent::From<&DataManager::VideoSent>(this);
}

void DataManager::VideoSent() {
    // Comes first, so that the handler runs once for each restored upload.
    UnsubscribeVideoSent();
    if (const auto info = GetVideoInfo(); info && !info->videoPath.empty()) {
        const auto file = InsideDataFolder(info->videoPath);
        std::error_code ec;
        if (!file) {
            Log::Show("Waiting video outside the data folder: not deleted", Log::LogType::ERROR);
        } else if (!fs::remove(*file, ec) && ec) {
            LogDeleteError(ec);
            // Keeps the waiting record when the file could not be deleted. A file that was already
            // gone is no error and goes on to the clean-up below.
            return;
        }
    }
    DeleteVideoInfo();
}

// Changes only the flags; the stored record and the files are left to VideoSent.
void DataManager::ClearSendingVideo() {
    videoSent = true;
    isSendingVideo = false;
}

}  // namespace Quinterra
