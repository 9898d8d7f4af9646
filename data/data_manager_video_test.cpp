#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/testing/hub_fixture.h"
#include "core/events_manager.h"
#include "data/data_manager.h"
#include "data/local_data_manager.h"
#include "platform/engine/record.h"

namespace orvel::testing {
using ::testing::ElementsAre;
namespace fs = std::filesystem;

// A signed-in hub whose data folder lies inside the test's own folder, so the folder around it
// can hold a video too.
class GameVideoTest : public SandboxHubTest {
protected:
    static constexpr const char* kPlayer = "eu-west-1:7c1d-player";
    static constexpr const char* kStoredPlayer = "eu-west-1:stored-id";

    void SetUp() override {
        SandboxHubTest::SetUp();
        m_folder = m_dir.path() / "data";
        fs::create_directories(m_folder);
        engine::Application::SetPersistentDataPath(m_folder.string());
        StartHub();
        ASSERT_TRUE(UntilInitialized());
        SeededPlayer player;
        player.playerId = kPlayer;
        SignIn(player);
        hub->userIsLogged = true;
        hub->SetLocalPlayerId(kStoredPlayer, true);
        sandbox.Journal().Clear();
    }

    fs::path WriteVideo(const fs::path& path, const std::string& bytes = "mp4-bytes") {
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::vector<std::string> PutPaths() {
        std::vector<std::string> paths;
        for (const auto& entry : sandbox.Journal().Snapshot(sandbox::HostKind::ObjectStore))
            if (entry.method == "PUT") paths.push_back(entry.path);
        return paths;
    }
    void HoldTournament(const std::string& id, const std::string& turn, const char* type) {
        auto record = std::make_unique<TournamentModeData>();
        record->type = type;
        hub->playData.Set(std::move(record));
        hub->tournamentId = id;
        hub->turnId = turn;
    }
    bool VideoSentHeard() const {
        return EventsManager::OnVideoSent.Contains(EventsManager::VideoSent::From<&DataManager::VideoSent>(hub));
    }
    bool Until(const std::function<bool()>& done) { return runtime.RunUntil(done, 10); }
};

TEST_F(GameVideoTest, TheThreeObjectPathsAreFormEncodedAndLeaveOutThePlayersFirstTenCharacters) {
    int sent = 0;
    const auto token = EventsManager::OnVideoSent += [&] { ++sent; };
    MatchBeginData match;
    match.id = "m 1";
    hub->SetMatchData(match, false);
    hub->SendVideoFile({1, 2, 3});
    ASSERT_TRUE(Until([&] { return sent == 1; }));
    HoldTournament("t 1", "turn-1", TournamentModeData::TOURNAMENT_TYPE_TOURNAMENT);
    hub->SendVideoFile({4});
    ASSERT_TRUE(Until([&] { return sent == 2; }));
    HoldTournament("b-1", "bm 1", TournamentModeData::TOURNAMENT_TYPE_BRACKET);
    hub->SendVideoFile({5});
    ASSERT_TRUE(Until([&] { return sent == 3; }));
    EventsManager::OnVideoSent -= token;
    EXPECT_THAT(PutPaths(), ElementsAre("/games/zb21/matches/m+1/players/7c1d-player/video.mp4",
                                        "/games/zb21/tourns/t+1/turns/turn-1/video.mp4",
                                        "/games/zb21/brackets/b-1/bm+1/stored-id/video.mp4"));
    const auto stored = sandbox.Store().Get("games/zb21/tourns/t+1/turns/turn-1/video.mp4");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->contentType, "video/mp4");
    EXPECT_TRUE(hub->wasVideoSent());
}

TEST_F(GameVideoTest, AnAcceptedRestoreDeletesTheDataFoldersVideosAndItsRecordOnly) {
    const fs::path video = WriteVideo(m_folder / "game.mp4");
    const fs::path other = WriteVideo(m_folder / "older.mp4");
    const fs::path beside = WriteVideo(m_dir.path() / "beside.mp4");
    MatchBeginData match;
    match.id = "m-1";
    hub->SetMatchData(match, false);
    hub->StoreVideoInfo(video.string());
    const auto info = hub->GetVideoInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->matchId, "m-1");
    EXPECT_EQ(info->playerId, kPlayer);
    EXPECT_EQ(info->tournamentType, "");

    hub->RestoreVideoUpload();
    EXPECT_TRUE(hub->isSendingVideo);
    EXPECT_TRUE(VideoSentHeard());
    ASSERT_TRUE(Until([&] { return !hub->isSendingVideo; }));
    EXPECT_THAT(PutPaths(), ElementsAre("/games/zb21/matches/m-1/players/7c1d-player/video.mp4"));
    const auto stored = sandbox.Store().Get("games/zb21/matches/m-1/players/7c1d-player/video.mp4");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->body, "mp4-bytes");
    EXPECT_FALSE(fs::exists(video));
    EXPECT_FALSE(fs::exists(other));
    EXPECT_TRUE(fs::exists(beside));
    EXPECT_FALSE(hub->GetVideoInfo().has_value());
    EXPECT_FALSE(VideoSentHeard());
    EXPECT_TRUE(hub->wasVideoSent());
}

TEST_F(GameVideoTest, NoRestoreSignedOutDuringOneOrWithNothingStored) {
    hub->RestoreVideoUpload();
    EXPECT_FALSE(hub->isSendingVideo);
    hub->StoreVideoInfo(WriteVideo(m_folder / "game.mp4").string());
    hub->userIsLogged = false;
    hub->RestoreVideoUpload();
    EXPECT_FALSE(hub->isSendingVideo);
    hub->userIsLogged = true;
    hub->isSendingVideo = true;
    hub->RestoreVideoUpload();
    RunFor(1, 0.1);
    EXPECT_TRUE(PutPaths().empty());
    EXPECT_FALSE(VideoSentHeard());
}

TEST_F(GameVideoTest, ARefusedRestoreKeepsItsRecordThroughALaterAcceptedUpload) {
    const fs::path video = WriteVideo(m_folder / "game.mp4");
    MatchBeginData match;
    match.id = "m-1";
    hub->SetMatchData(match, false);
    hub->StoreVideoInfo(video.string());
    sandbox.SetFault(sandbox::HostKind::ObjectStore, sandbox::Fault::Status(500));
    hub->RestoreVideoUpload();
    ASSERT_TRUE(Until([&] { return !hub->isSendingVideo; }));
    EXPECT_FALSE(VideoSentHeard());
    EXPECT_TRUE(hub->GetVideoInfo().has_value());

    sandbox.ClearFaults();
    hub->SendVideoFile({9});
    ASSERT_TRUE(Until([&] { return hub->wasVideoSent(); }));
    EXPECT_TRUE(hub->GetVideoInfo().has_value());
    EXPECT_TRUE(fs::exists(video));
}

TEST_F(GameVideoTest, ABracketRecordRestoredAfterASignInGoesUnderBrackets) {
    const fs::path video = WriteVideo(m_folder / "game.mp4");
    HoldTournament("b-1", "bm-1", TournamentModeData::TOURNAMENT_TYPE_BRACKET);
    hub->StoreVideoInfo(video.string());
    const auto info = hub->GetVideoInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->matchId, "");
    EXPECT_EQ(info->tournamentId, "b-1");
    EXPECT_EQ(info->tournamentType, "bracket");
    // A sign-in drops the play data.
    hub->ClearAllData();
    hub->userIsLogged = true;
    hub->RestoreVideoUpload();
    ASSERT_TRUE(Until([&] { return !hub->isSendingVideo; }));
    EXPECT_THAT(PutPaths(), ElementsAre("/games/zb21/brackets/b-1/bm-1/stored-id/video.mp4"));
    EXPECT_FALSE(hub->GetVideoInfo().has_value());
}

TEST_F(GameVideoTest, AnOldTournamentRecordFollowsThePlayDataAndWaitsWithoutIt) {
    const fs::path video = WriteVideo(m_folder / "game.mp4");
    // As a record stored before the type was kept reads.
    hub->localDataManager->SetWaitingVideo(R"({"matchId":"","videoPath":")" + video.string() +
                                               R"(","playerId":"eu-west-1:7c1d-player","tournamentId":"t-1","turnId":"turn-1"})",
                                           true);
    EXPECT_EQ(hub->GetVideoInfo()->tournamentType, "");
    hub->RestoreVideoUpload();
    EXPECT_FALSE(hub->isSendingVideo);
    EXPECT_TRUE(hub->GetVideoInfo().has_value());
    EXPECT_GE(LogCount("Waiting video kept"), 1u);

    HoldTournament("t-1", "turn-1", TournamentModeData::TOURNAMENT_TYPE_TOURNAMENT);
    hub->RestoreVideoUpload();
    ASSERT_TRUE(Until([&] { return !hub->isSendingVideo; }));
    EXPECT_THAT(PutPaths(), ElementsAre("/games/zb21/tourns/t-1/turns/turn-1/video.mp4"));
}

TEST_F(GameVideoTest, ARecordThatCannotBeSentIsDroppedAndNothingOutsideTheDataFolderIsTouched) {
    const fs::path outside = WriteVideo(m_dir.path() / "outside.mp4");
    struct Case {
        const char* name;
        std::string path;
        std::string playerId;
    };
    for (const Case& c : {Case{"outside the data folder", outside.string(), kPlayer},
                          Case{"climbing out of it", (m_folder / ".." / "outside.mp4").string(), kPlayer},
                          Case{"a missing file", (m_folder / "gone.mp4").string(), kPlayer},
                          Case{"a short player id", WriteVideo(m_folder / "game.mp4").string(), "player-09"}}) {
        SCOPED_TRACE(c.name);
        LocalDataManager::VideoInfo info{"m-1", c.path, c.playerId, "", "", ""};
        hub->localDataManager->SetWaitingVideo(engine::DumpRecord(info), true);
        hub->RestoreVideoUpload();
        EXPECT_FALSE(hub->isSendingVideo);
        EXPECT_FALSE(hub->GetVideoInfo().has_value());
        EXPECT_TRUE(fs::exists(outside));
    }
    RunFor(1, 0.1);
    EXPECT_TRUE(PutPaths().empty());

    // An accepted upload whose stored path lies outside deletes only inside.
    LocalDataManager::VideoInfo info{"m-1", outside.string(), kPlayer, "", "", ""};
    hub->localDataManager->SetWaitingVideo(engine::DumpRecord(info), true);
    hub->VideoSent();
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_FALSE(hub->GetVideoInfo().has_value());
}

TEST_F(GameVideoTest, AStoredRecordThatDoesNotReadIsAbsent) {
    hub->localDataManager->SetWaitingVideo("{not json", true);
    EXPECT_FALSE(hub->GetVideoInfo().has_value());
    hub->RestoreVideoUpload();
    EXPECT_FALSE(hub->isSendingVideo);
    EXPECT_GE(LogCount("The waiting video does not read"), 1u);
}

}  // namespace orvel::testing
