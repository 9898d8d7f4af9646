/*
 * These tests drive the calls and check what the event hub, the callbacks, the log and the request
 * journal then show. MiscCallsTest and ConfigurationTest talk to the fixture's sandbox, which can
 * be seeded with replies and given faults. ScriptedMiscTest swaps in a scripted transport, so that
 * every outcome of a call can be set up in a few frames. Many tests loop over rows inside one
 * fixture, so each pass must undo its faults and clear or compare against whatever the previous
 * pass left behind.
 */
#include "backend/server_misc_calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "analytics/analytics_connector.h"
#include "backend/testing/scripted_transport.h"
#include "backend/testing/transport_fixture.h"
#include "core/app_settings.h"
#include "core/events_manager.h"
#include "core/orvel_manager.h"
#include "data/data_manager.h"
#include "data/promo_videos_playlist.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The misc calls as the data hub makes them, with what the event hub raised.
class MiscCallsTest : public TransportTest {
protected:
    // An ASSERT that fails in the base SetUp returns only from that function, hence the check
    // before its objects are used. The order in which the tokens are pushed matters, because
    // TearDown finds them by index.
    void SetUp() override {
        TransportTest::SetUp();
        if (HasFatalFailure()) return;
        SignIn();
        misc = transport->miscellaneusCalls();
        m_tokens.push_back(EventsManager::OnMessageSent += [this] { ++messagesSent; });
        m_tokens.push_back(EventsManager::OnURLCheck += [this](const std::string& url, bool exists) {
            urlChecks.emplace_back(url, exists);
        });
        m_tokens.push_back(EventsManager::OnVideoPlaylist += [this](const PromoVideosPlaylist& p) {
            playlists.push_back(p);
        });
        m_tokens.push_back(EventsManager::OnVideoWatched += [this] { ++videosWatched; });
    }
    // The events are static and the handlers capture this fixture, so a handler left behind would
    // write into a destroyed object. Indices 0 to 3 follow the push order in SetUp; a new
    // subscription needs a line in both places.
    void TearDown() override {
        EventsManager::OnMessageSent -= m_tokens[0];
        EventsManager::OnURLCheck -= m_tokens[1];
        EventsManager::OnVideoPlaylist -= m_tokens[2];
        EventsManager::OnVideoWatched -= m_tokens[3];
        TransportTest::TearDown();
    }

    // Frames until `done` (the call's answer) holds.
    bool Until(const std::function<bool()>& done, double seconds = 10) { return runtime.RunUntil(done, seconds); }

    // Borrowed from the transport; the fixture does not delete it.
    ServerMiscCalls* misc = nullptr;
    int messagesSent = 0;
    // One entry for each event raised, in order: the address and whether it was found.
    std::vector<std::pair<std::string, bool>> urlChecks;
    std::vector<PromoVideosPlaylist> playlists;
    int videosWatched = 0;

private:
    std::vector<engine::DelegateToken> m_tokens;
};

// The space becomes "+", "&" becomes %26, and the two UTF-8 bytes of the accented letter become
// %c3%a9 in lower-case hex.
TEST_F(MiscCallsTest, ASupportMessageArrivesFormEscaped) {
    misc->SendSupport("a b&\xc3\xa9");
    ASSERT_TRUE(Until([&] { return messagesSent == 1; }));
    auto messages = sandbox.Misc().SupportMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, "a+b%26%c3%a9");
    // The raw body is compared too, which shows that JSON writing adds no second layer of
    // escaping.
    EXPECT_EQ(messages[0].rawBody, R"({"message":"a+b%26%c3%a9"})");
    EXPECT_EQ(messages[0].playerId, session.playerId);
    EXPECT_EQ(loadingShown, 1);
    EXPECT_EQ(loadingHidden, 1);
}

TEST_F(MiscCallsTest, TheSupportLoadingIsHiddenOnceOnEveryPath) {
    struct Row {
        const char* name;
        std::function<void()> arrange;
    };
    // The three rows fail at different points: the server's answer, the missing connection and the
    // missing session. In each of them the indicator has to be hidden exactly once.
    for (const Row& row : {Row{"server error", [&] { sandbox.SetFault(HostKind::Api, sandbox::Fault::Status(500, "{}")); }},
                           Row{"offline", [&] { SetOnline(false); }},
                           Row{"no session", [&] { transport->ClearSession(); }}}) {
        SCOPED_TRACE(row.name);
        row.arrange();
        // Reset after the row is arranged, so that only what SendSupport itself shows and hides is
        // counted.
        loadingShown = loadingHidden = 0;
        // Until below waits for a log line that the previous row also wrote; without clearing, it
        // would hold at once.
        log.Clear();
        misc->SendSupport("help");
        ASSERT_TRUE(Until([&] { return log.Contains("ERROR SENDING SUPPORT"); }));
        // Extra frames after the failure line give a second, unwanted hide time to show up in the
        // count.
        runtime.RunFrames(3);
        EXPECT_TRUE(std::ranges::any_of(log.Lines(), [](const auto& line) {
            return line.text == "ERROR SENDING SUPPORT" && line.type == engine::LogType::Log;
        }));
        EXPECT_EQ(loadingShown, 1);
        EXPECT_EQ(loadingHidden, 1);
        // All three conditions are restored whichever row changed them, so the next row fails only
        // for its own reason.
        sandbox.ClearFaults();
        SetOnline(true);
        SignIn();
    }
    // These totals span all the rows: no success event was raised and no message was recorded by
    // the sandbox.
    EXPECT_EQ(messagesSent, 0);
    EXPECT_THAT(sandbox.Misc().SupportMessages(), IsEmpty());
}

TEST_F(MiscCallsTest, CheckUrlAnswersWhetherTheAddressAnswers) {
    // The base address ends in a slash, so the rows append "promo/..." while the seeded paths
    // begin with "/promo/...".
    const std::string base = sandbox.BaseUrl(HostKind::ContentHost);
    sandbox.Misc().SeedHeadStatus(HostKind::ContentHost, "/promo/ok.mp4", 200);
    sandbox.Misc().SeedHeadStatus(HostKind::ContentHost, "/promo/gone.mp4", 404);
    struct Row {
        const char* name;
        std::string url;
        std::function<void()> arrange;
        bool exists;
    };
    for (const Row& row : {Row{"empty", "", [] {}, false},
                           Row{"success", base + "promo/ok.mp4", [] {}, true},
                           Row{"error status", base + "promo/gone.mp4", [] {}, false},
                           Row{"offline", base + "promo/ok.mp4", [&] { SetOnline(false); }, false},
                           Row{"stall", base + "promo/ok.mp4",
                               [&] { sandbox.SetFault(HostKind::ContentHost, sandbox::Fault::Stall()); }, false}}) {
        SCOPED_TRACE(row.name);
        urlChecks.clear();
        // Cleared for each row, because the rows that must send nothing are checked by an empty
        // journal.
        sandbox.Journal().Clear();
        row.arrange();
        misc->CheckURL(row.url);
        // Finding no answer at 19 seconds shows that the later one comes from the time-out and not
        // from an immediate failure. The next step takes the clock to 20.5 seconds.
        if (std::string(row.name) == "stall") {
            Advance(19);
            EXPECT_THAT(urlChecks, IsEmpty());
            Advance(1.5);
        }
        ASSERT_TRUE(Until([&] { return !urlChecks.empty(); }));
        // Matching the whole list also proves that the check was answered once, with the address
        // unchanged.
        EXPECT_THAT(urlChecks, ElementsAre(std::pair{row.url, row.exists}));
        // An empty address is answered by the routine itself, and an offline device is noticed
        // before anything is sent.
        if (row.url.empty() || std::string(row.name) == "offline") {
            EXPECT_EQ(sandbox.Journal().Size(), 0u);
        }
        sandbox.ClearFaults();
        SetOnline(true);
    }
    // A bare HEAD: no headers of the app's own.
    misc->CheckURL(base + "promo/ok.mp4");
    ASSERT_TRUE(Until([&] { return Requests(HostKind::ContentHost).size() == 1; }));
    auto entry = Requests(HostKind::ContentHost).at(0);
    EXPECT_EQ(entry.method, "HEAD");
    EXPECT_THAT(Names(Listed(entry.headers)), IsEmpty());
}

TEST_F(MiscCallsTest, ThePromoPlaylistIsParsedAndRaised) {
    // The second item has only an id, which shows that an item may leave fields out and still be
    // parsed.
    sandbox.Misc().SetPlaylist(R"({"items":[{"id":"v1","url":"https://cdn.test/v1.mp4","fake":1},{"id":"v2"}]})");
    misc->GetPromoVideoPlaylist();
    ASSERT_TRUE(Until([&] { return !playlists.empty(); }));
    ASSERT_EQ(playlists[0].items.size(), 2u);
    EXPECT_EQ(playlists[0].items[0].url, "https://cdn.test/v1.mp4");
    EXPECT_EQ(playlists[0].items[0].fake, 1);
    EXPECT_EQ(playlists[0].items[1].id, "v2");

    // The first reply is not JSON at all; the second is valid JSON whose items field has the wrong
    // type. Both must end like a failed request.
    for (const char* reply : {"{bad", R"({"items":"none"})"}) {
        sandbox.Misc().SetPlaylist(reply);
        log.Clear();
        misc->GetPromoVideoPlaylist();
        ASSERT_TRUE(Until([&] { return log.Contains("ERROR GETTING PROMO VIDEOS PLAYLIST"); })) << reply;
    }
    sandbox.SetFault(HostKind::Api, sandbox::Fault::Status(500, "{}"));
    log.Clear();
    misc->GetPromoVideoPlaylist();
    ASSERT_TRUE(Until([&] { return log.Contains("ERROR GETTING PROMO VIDEOS PLAYLIST"); }));
    // The one playlist is from the successful call at the top; the two malformed replies and the
    // status 500 added none.
    EXPECT_EQ(playlists.size(), 1u);
    // Log::LogType::MESSAGE reaches the engine as an ordinary log line, not as an error.
    EXPECT_TRUE(std::ranges::any_of(log.Lines(), [](const auto& line) {
        return line.text == "ERROR GETTING PROMO VIDEOS PLAYLIST" && line.type == engine::LogType::Log;
    }));
}

TEST_F(MiscCallsTest, WatchedMarksSendTheAnalyticsEventOnlyAfterTheOnboarding) {
    // The expected number of events is for one call. Each row makes two calls, one for a video and
    // one for an ad, hence the doubling in the comparison below.
    struct Row {
        const char* step;
        std::size_t events;
    };
    for (const Row& row : {Row{"", 0}, Row{"PromoPage", 0}, Row{"DONE", 1}}) {
        SCOPED_TRACE(row.step);
        data->localDataManager->SetTutorialStep(row.step, false);
        // Neither count is reset between rows, so each row measures its own increase.
        const int before = videosWatched;
        const std::size_t eventsBefore = analytics->sentEvents().size();
        // The space and the slash in the id test the escaping: unescaped, the slash would split
        // the id into two path segments.
        misc->SetVideoAsWatched("v 1/x");
        ASSERT_TRUE(Until([&] { return videosWatched == before + 1; }));
        misc->SetVideoAdAsWatched();
        ASSERT_TRUE(Until([&] { return videosWatched == before + 2; }));
        // The routine sends the analytics event before it raises the watched event, so once
        // videosWatched has moved there is nothing left to wait for.
        EXPECT_EQ(analytics->sentEvents().size() - eventsBefore, 2 * row.events);
    }
    // Three rows with one call of each kind make 3 and 3. Only the "DONE" row sends analytics,
    // once for each of its two calls, which makes 2 in all.
    EXPECT_EQ(sandbox.Misc().WatchedCount("v 1/x"), 3);
    EXPECT_EQ(sandbox.Misc().AdWatchedCount(), 3);
    EXPECT_THAT(analytics->sentEvents(), ElementsAre("2_Reward_ZB_Ad_Completion", "2_Reward_ZB_Ad_Completion"));
    EXPECT_EQ(LogLines("SIMPLE EVENT TRIGGERED : 2_Reward_ZB_Ad_Completion").size(), 2u);
    auto posts = Requests();
    ASSERT_FALSE(posts.empty());
    // The path on the wire holds the escaped id, while the sandbox counted it under the decoded "v
    // 1/x" above.
    EXPECT_EQ(posts[0].path, "/v1/player/videos/v%201%2Fx/watched");
    EXPECT_EQ(posts[0].body, "{}");

    // Without the analytics front the event is skipped; a failure raises nothing.
    engine::Object::DestroyImmediate(analytics->gameObject());
    // Cleared so that no later code reads the object that was just destroyed.
    analytics = nullptr;
    const int before = videosWatched;
    misc->SetVideoAdAsWatched();
    ASSERT_TRUE(Until([&] { return videosWatched == before + 1; }));
    sandbox.SetFault(HostKind::Api, sandbox::Fault::Status(500, "{}"));
    misc->SetVideoAdAsWatched();
    // A failed mark raises no event that could be waited for, so the test runs a fixed number of
    // frames and then checks that the count stood still.
    runtime.RunFrames(30);
    EXPECT_EQ(videosWatched, before + 1);
}

// ---- remote configuration

class ConfigurationTest : public MiscCallsTest {
protected:
    // Inside this fixture and its tests this name hides the call groups' Result template. It
    // records how often the callback ran and what it was last given.
    struct Result {
        int count = 0;
        bool ok = false;
        std::string text;
    };
    // Runs one download to its answer. The callback writes into the local result, and the two
    // frames after the answer would reveal a second one.
    Result Download(double advance = 0) {
        Result result;
        misc->GetS3Config([&](bool ok, const std::string& text) {
            ++result.count;
            result.ok = ok;
            result.text = text;
        });
        // Until gives up after 10 seconds, which is less than the request time-out, so a stalled
        // row has to pass the time here first.
        if (advance > 0) Advance(advance);
        EXPECT_TRUE(Until([&] { return result.count > 0; }));
        runtime.RunFrames(2);
        EXPECT_EQ(result.count, 1);
        return result;
    }
};

TEST_F(ConfigurationTest, EachEnvironmentReadsItsOwnFile) {
    const std::string body = R"({"marketsURL":{"android":"https://store.test/a","ios":"https://store.test/i"},)"
                             R"("setup":{"maintenance":true}})";
    struct Row {
        ENVIRONMENT environment;
        const char* folder;
    };
    for (const Row& row : {Row{ENVIRONMENT::SAND_BOX, "sand_box"}, Row{ENVIRONMENT::PRODUCTION, "production"},
                           Row{ENVIRONMENT::BETA, "beta"}, Row{ENVIRONMENT::DEVELOPMENT, "development"}}) {
        SCOPED_TRACE(row.folder);
        sandbox.Journal().Clear();
        // Only the row's own folder holds a file, so a request for another environment's folder
        // would find nothing and fail.
        sandbox.Content().Clear();
        // The setting is changed in place; the routine reads it when it builds the address.
        manager->Settings().GetValue().Environment = row.environment;
        sandbox.Content().Put(std::string("games/zb21/conf/") + row.folder + "/config.json", body, "application/json");
        // Emptied first, so the values checked below cannot be left over from the previous row,
        // which used the same body.
        data->SetConfig({});
        Result result = Download();
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.text, body);
        EXPECT_EQ(data->GetConfig().marketsURL.android, "https://store.test/a");
        EXPECT_TRUE(data->GetConfig().setup.maintenance);
        auto requests = Requests(HostKind::ContentHost);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].target, std::string("/games/zb21/conf/") + row.folder + "/config.json");
        // A plain GET: nothing of the signed set.
        for (const auto& [name, value] : requests[0].headers) {
            EXPECT_EQ(name.find("X-Amz"), std::string::npos) << name;
            EXPECT_EQ(name.find("X-Zun"), std::string::npos) << name;
            EXPECT_NE(name, "Authorization");
        }
    }
}

// Keeps the sandbox's seeded file and the app's record in step: a seed that the app could not
// parse would fail here.
TEST_F(ConfigurationTest, TheSandboxSeedsAConfigurationTheAppReads) {
    sandbox::SeedConfiguration(sandbox.Content(), "zb21");
    Result result = Download();
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(data->GetConfig().marketsURL.ios, "https://apps.apple.com/app/orvel-21/id1500000021");
    // The promo part is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(data->GetConfig().promo);
    EXPECT_FALSE(data->GetConfig().promo->empty());
}

// The caller gets the same short text for each cause, while the log has to name the cause exactly
// once.
TEST_F(ConfigurationTest, EveryFailureAnswersTheDownloadError) {
    struct Row {
        const char* name;
        std::function<void()> arrange;
        double advance;
        const char* cause;  // what the one failure line says after the download error
    };
    // No row sets an environment, so the fixture's own is used, and its folder is sand_box.
    const std::string path = "games/zb21/conf/sand_box/config.json";
    for (const Row& row :
         {Row{"missing file", [] {}, 0, "ERROR DOWNLOADING S3: HTTP 404"},
          Row{"refused", [&] { AppSettings::Shared().Set("hosts.content", "127.0.0.1:1"); }, 0, "Connection refused"},
          Row{"stall", [&] {
                  sandbox.Content().Put(path, "{}", "application/json");
                  sandbox.SetFault(HostKind::ContentHost, sandbox::Fault::Stall());
              }, 21, "ERROR DOWNLOADING S3: Request timeout"},
          Row{"not JSON", [&] { sandbox.Content().Put(path, "{bad", "application/json"); }, 0,
              "ERROR DOWNLOADING S3: malformed reply"},
          Row{"wrong type", [&] { sandbox.Content().Put(path, R"({"setup":{"maintenance":"yes"}})", "application/json"); }, 0,
              "ERROR DOWNLOADING S3: malformed reply"}}) {
        SCOPED_TRACE(row.name);
        row.arrange();
        // Starts from an empty configuration, so that the check below would notice a failed
        // download that stored something.
        data->SetConfig({});
        // This capture hides the fixture's log and is new for each row, so the count of one covers
        // this download alone.
        engine::LogCapture log;
        Result result = Download(row.advance);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.text, "ERROR DOWNLOADING S3");
        EXPECT_EQ(log.Count("ERROR DOWNLOADING S3: "), 1u);
        EXPECT_TRUE(log.Contains(row.cause)) << row.cause;
        EXPECT_EQ(data->GetConfig().marketsURL.android, "");
        sandbox.ClearFaults();
        sandbox.Content().Clear();
        // Undoes the "refused" row, which pointed the setting at another address; the rows after
        // it need the sandbox host again.
        AppSettings::Shared().Set("hosts.content", sandbox.Authority(HostKind::ContentHost));
    }
}

// ---- on the scripted transport: each call's answer to a success, a failure status, a malformed
// body and an offline device, and the configuration's time-out in virtual time

class ScriptedMiscTest : public MiscCallsTest {
protected:
    // The swap comes after the base SetUp has signed in and fetched misc. That same misc object
    // stays in use, and its requests now go to the scripted transport.
    void SetUp() override {
        MiscCallsTest::SetUp();
        if (HasFatalFailure()) return;
        fake = &UseScripted(*transport);
    }

    ScriptedTransport* fake = nullptr;
    int configAnswers = 0;
    bool configOk = false;
    std::string configText;
};

// The trace prints these as numbers: 0 is Success, 1 FailureStatus, 2 Malformed and 3 Offline.
enum class Outcome { Success, FailureStatus, Malformed, Offline };

TEST_F(ScriptedMiscTest, EachCallAnswersSuccessFailureMalformedAndOffline) {
    // One row for each call, run against all four outcomes: 6 calls make 24 passes. The method and
    // pattern serve both to script the reply and to count what was sent.
    struct Call {
        const char* name;
        const char* method;
        const char* pattern;
        std::string reply;
        // The reply is parsed into a record.
        bool parsed;
        std::function<void()> start;
        // The conditions ask for exactly one event or answer, so a call that reported its success
        // twice would not pass.
        std::function<bool()> succeeded;
    };
    const std::string config = R"({"marketsURL":{"android":"https://store.test/a","ios":"https://store.test/i"}})";
    const std::vector<Call> calls{
        {"support", "POST", "player/support", "{}", false, [&] { misc->SendSupport("help"); },
         [&] { return messagesSent == 1; }},
        {"check URL", "HEAD", "promo/ok.mp4", "", false, [&] { misc->CheckURL("https://cdn.test/promo/ok.mp4"); },
         [&] { return urlChecks.size() == 1 && urlChecks[0].second; }},
        {"videos", "GET", "player/videos", R"({"items":[{"id":"v1"}]})", true, [&] { misc->GetPromoVideoPlaylist(); },
         [&] { return playlists.size() == 1 && playlists[0].items.at(0).id == "v1"; }},
        {"video watched", "POST", "player/videos/v1/watched", "{}", false, [&] { misc->SetVideoAsWatched("v1"); },
         [&] { return videosWatched == 1; }},
        {"ad watched", "POST", "player/videos/ads/watched", "{}", false, [&] { misc->SetVideoAdAsWatched(); },
         [&] { return videosWatched == 1; }},
        {"configuration", "GET", "config.json", config, true,
         [&] {
             misc->GetS3Config([&](bool ok, const std::string& text) {
                 ++configAnswers;
                 configOk = ok;
                 configText = text;
             });
         },
         [&] { return configAnswers == 1 && configOk && configText == config; }},
    };
    for (const Call& call : calls) {
        for (Outcome outcome : {Outcome::Success, Outcome::FailureStatus, Outcome::Malformed, Outcome::Offline}) {
            SCOPED_TRACE(std::string(call.name) + " / " + std::to_string(static_cast<int>(outcome)));
            fake->Clear();
            log.Clear();
            // The success conditions compare with absolute counts, so every counter goes back to
            // zero before each pass.
            messagesSent = videosWatched = configAnswers = 0;
            urlChecks.clear();
            playlists.clear();
            configOk = false;
            switch (outcome) {
                case Outcome::Success: fake->Answer(call.method, call.pattern, call.reply); break;
                case Outcome::FailureStatus: fake->Answer(call.method, call.pattern, R"({"code":"boom"})", 500); break;
                case Outcome::Malformed: fake->Answer(call.method, call.pattern, "{bad"); break;
                // A good reply is scripted here as well, so the call can fail only because the
                // device is offline.
                case Outcome::Offline:
                    fake->Answer(call.method, call.pattern, call.reply);
                    SetOnline(false);
                    break;
            }
            call.start();
            // A fixed number of frames is used because some failures raise nothing to wait for; a
            // scripted reply is through within these three.
            runtime.RunFrames(3);
            // A reply taken as text (a HEAD reads none) has nothing to misread.
            EXPECT_EQ(call.succeeded(), outcome == Outcome::Success || (outcome == Outcome::Malformed && !call.parsed));
            // Offline, only the configuration download (which never checks first) is sent, and fails.
            const bool sent = outcome != Outcome::Offline || std::string(call.name) == "configuration";
            EXPECT_EQ(fake->SentTo(call.method, call.pattern).size(), sent ? 1u : 0u);
            // R5: one line, and no default record passed on as a success.
            EXPECT_EQ(log.Count("Malformed reply to"), outcome == Outcome::Malformed && call.parsed ? 1u : 0u);
            // Of the calls in this table, only the configuration is given a callback, so its
            // failures can be checked as an answer and not just as a missing success.
            if (std::string(call.name) == "configuration" && outcome != Outcome::Success) {
                EXPECT_EQ(configAnswers, 1);
                EXPECT_EQ(configText, "ERROR DOWNLOADING S3");
            }
            SetOnline(true);
        }
    }
}

TEST_F(ScriptedMiscTest, AMalformedReplyIsAnErrorValueWithTheParsersText) {
    // The typed layer through a call group of the test's own, as a later group would use it.
    struct Probe : ServerCallGroup {
        using ServerCallGroup::ServerCallGroup;
        // The result is written through the reference, so the caller has to keep it alive until
        // the routine has ended.
        engine::Routine Videos(Result<PromoVideosPlaylist>& out) { return Get(out, "player/videos"); }
    } probe(*transport);
    for (const char* body : {"{bad", R"({"items":"none"})"}) {
        SCOPED_TRACE(body);
        fake->Answer("GET", "player/videos", body);
        log.Clear();
        Result<PromoVideosPlaylist> playlist;
        ASSERT_TRUE(RunToEnd(probe.Videos(playlist)));
        ASSERT_FALSE(playlist.ok());
        // After a parsing failure the body is still available as the reply, and the error carries
        // the parser's text behind a fixed prefix. The size check asks for some text there without
        // depending on its wording.
        EXPECT_EQ(playlist.reply(), body);
        EXPECT_THAT(playlist.error().ExtraInfo, ::testing::StartsWith("malformed_reply: "));
        EXPECT_GT(playlist.error().ExtraInfo.size(), std::string("malformed_reply: ").size());
        EXPECT_EQ(playlist.error().ErrorDescription, "Something went wrong");
        EXPECT_EQ(log.Count("Malformed reply to GET " + Api("player/videos")), 1u);
    }
    // The transport's failure: the error it made from the reply.
    fake->Answer("GET", "player/videos", R"({"code":"USER_NOT_FOUND"})", 404);
    Result<PromoVideosPlaylist> playlist;
    ASSERT_TRUE(RunToEnd(probe.Videos(playlist)));
    ASSERT_FALSE(playlist.ok());
    // Here the roles are reversed: the reply is the plain word "ERROR" and the server's body is
    // found in the error's ExtraInfo.
    EXPECT_EQ(playlist.reply(), "ERROR");
    EXPECT_EQ(playlist.error().ExtraInfo, R"({"code":"USER_NOT_FOUND"})");
}

TEST_F(ScriptedMiscTest, AStalledConfigurationEndsByItsTimeOutInVirtualTime) {
    fake->Stall("GET", "config.json");
    int answers = 0;
    // Starts as true, so the check for false proves that the handler wrote it.
    bool downloaded = true;
    const engine::DelegateToken token = DataManager::OnConfigAnswered += [&](bool ok, std::string) {
        ++answers;
        downloaded = ok;
    };
    const double start = runtime.clock().Now();
    data->DownloadConfig();
    // There is no answer at 19.5 seconds, and one must come within the next 2, so an early failure
    // cannot pass for a time-out.
    Advance(19.5);
    EXPECT_EQ(answers, 0);
    ASSERT_TRUE(runtime.RunUntil([&] { return answers > 0; }, 2));
    // The handler captures locals of this test and the event is static, so it is removed once the
    // answer is in.
    DataManager::OnConfigAnswered -= token;
    EXPECT_FALSE(downloaded);
    EXPECT_NEAR(runtime.clock().Now() - start, ServerDataManager::TIME_OUT, 1);
    EXPECT_EQ(fake->SentTo("GET", "config.json").size(), 1u);
    // A failed download still finishes the hub's start: it counts as initialized, and one request
    // was sent with no second try.
    EXPECT_TRUE(data->IsInitialized());
    EXPECT_EQ(data->GetConfig().marketsURL.android, data->GetConfig().marketsURL.ios);
}

// Checks the signed request as the transport was given it: the full path, the escaped body, and a
// header list that begins with the content hash and ends with the authorization.
TEST_F(ScriptedMiscTest, TheJournalKeepsWhatWasSent) {
    fake->Answer("POST", "player/support", "{}");
    misc->SendSupport("a b");
    runtime.RunFrames(2);
    ASSERT_EQ(fake->journal.size(), 1u);
    const ScriptedTransport::Sent& sent = fake->journal[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/v1/player/support");
    EXPECT_EQ(sent.body, R"({"message":"a+b"})");
    ASSERT_FALSE(sent.headers.empty());
    EXPECT_EQ(sent.headers.front().first, "X-Amz-Content-SHA256");
    EXPECT_EQ(sent.headers.back().first, "Authorization");
    // The sandbox saw nothing, so the scripted transport stood in for the network completely.
    EXPECT_THAT(sandbox.Journal().Snapshot(HostKind::Api), IsEmpty());
}

}  // namespace
}  // namespace orvel::testing
