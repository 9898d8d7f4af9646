/*
 * Runs the request routines of ServerDataManager against a sandbox that plays the API and the
 * object store, and checks what was sent, answered, broadcast and logged. A test describes a
 * request as a RoutineCall, lets the fixture run it to its end, then reads the Answer, the
 * sandbox's journal and the captured log. Journal, log, broadcast list and loading counter belong
 * to the fixture and keep growing, so loops clear them before each case whose entries they count.
 * Most tests are tables over the routines, because the routines differ in header set, error
 * reporting, log lines and the order of these steps.
 */
#include "backend/server_data_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "analytics/analytics_connector.h"
#include "backend/server_player_calls.h"
#include "backend/testing/routine_driver.h"
#include "backend/testing/transport_fixture.h"
#include "core/app_settings.h"
#include "core/error_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "data/data_manager.h"
#include "platform/base/date_time.h"
#include "platform/crypto/hash.h"
#include "platform/engine/application.h"
#include "platform/net/tls.h"
#include "platform/net/web_request.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The two-byte letter makes a length counted in characters differ from one counted in bytes: the
// length headers must say 15, not 14. The hex escape ends at the backslash of the following quote,
// so no later character is drawn into it.
constexpr const char* kJsonBody = "{\"name\":\"Zo\xc3\xab\"}";  // 15 bytes, 14 characters
// Errors made from a reply carry this whole text in ExtraInfo, so the failure tests compare
// against it unparsed.
constexpr const char* kErrorBody = "{\"code\":\"UserNotFoundException\",\"message\":\"who?\"}";

// Names are compared letter for letter. The lower-case "content-length" of a header set is thereby
// told apart from the "Content-Length" that HTTP framing adds.
const std::map<std::string, std::string, std::less<>> kHeaderNames{
    {"S", "X-Amz-Content-SHA256"}, {"L", "content-length"},   {"T", "content-type"},
    {"V", "X-Zun-Version"},        {"GV", "X-Zun-Game-Version"}, {"GI", "X-Zun-Game-Id"},
    {"I", "X-Zun-Instance-Id"},    {"O", "X-Zun-Os"},          {"K", "X-Amz-Security-Token"},
    {"P", "player-Id"},            {"A", "X-Zun-Analytics-Player-Id"}, {"C", "x-zun-geo-country-code"},
    {"At", "X-Zun-Attribution"},   {"B", "X-Zun-Build-Type"},  {"ACL", "x-amz-acl"}};

// The header set of each routine, in order.
const char* SetOf(Routine routine) {
    // Ids are parted by single spaces and stand in wire order. Tests also look for " L ", " C "
    // and " At " with a space on both sides, which works because none of these ids stands first or
    // last in a set.
    switch (routine) {
        // Only this set has the player id, and it puts the session token before the analytics id
        // where the other sets with both put it after.
        case Routine::Get: return "S L T V GV GI I O K P A C At B";
        case Routine::Post: return "S L T V GV GI I O A K At C B";
        // Without an L the length of the body is left to HTTP framing; the public POST and both
        // uploads are the same in this.
        case Routine::Put: return "S T V GV GI I O A K At C B";
        case Routine::Delete: return "S L T V GV GI I O A K At B";
        case Routine::GetWithoutSession: return "S L T V GV GI I O A K B";
        case Routine::PostWithoutSession: return "S T V GV GI I O A K B";
        case Routine::PutBytes: return "S T V GV GI I O A ACL K At B";
        case Routine::PutBytesAsJson: return "S T V GV GI I O A K At B";
        // With no S in the set, the payload hash is not sent as a header, so the header test skips
        // the hash check for this routine.
        case Routine::PayPalGet: return "GI I O K B";
    }
    // Reached only by a value that matches no case; an empty set then makes the header comparison
    // fail instead of passing unnoticed.
    return "";
}

// The two uploads come in through IsUpload. DELETE and the GETs have none, so a listed length is
// "0" for them and the hash is that of empty text.
bool HasBody(Routine r) {
    return r == Routine::Post || r == Routine::PostWithoutSession || r == Routine::Put || IsUpload(r);
}

// The loops over this array are what makes a test cover every routine. A new routine needs an
// entry here, a set in SetOf and, if its address differs, a case in CallOf.
constexpr Routine kAll[] = {Routine::Get,    Routine::GetWithoutSession, Routine::Post,
                            Routine::PostWithoutSession, Routine::Put, Routine::Delete,
                            Routine::PutBytes, Routine::PutBytesAsJson, Routine::PayPalGet};

// Every routine against routes that answer 200 with an empty body, signed where the routine
// signs; the object store checks signatures too.
class RequestTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        // A failed ASSERT in the base set-up returns only from that function, so the rest, which
        // needs the sandbox and the managers, has to be skipped here.
        if (HasFatalFailure()) return;
        // An empty body lets the log tests expect received lines with nothing after "FULL = ".
        auto empty = [](const sandbox::Request&) { return sandbox::Response{200, {}, ""}; };
        for (const char* method : {"GET", "POST", "PUT", "DELETE"})
            sandbox.AddRoute(method, "t/item", empty, sandbox::Signing::Signed);
        // These routes are not marked as signed, so the routines without a session can succeed on
        // them.
        for (const char* method : {"GET", "POST"}) sandbox.AddRoute(method, "t/public", empty);
        sandbox.SetObjectStoreSigned(true);
        // Both ids are given before any request, since they become the values of "player-Id" and
        // "X-Zun-Analytics-Player-Id" that the header test looks for.
        data->SetLocalPlayerId("player-0001", false);
        analytics->SetAnalyticsId("analytics-77");
        SignIn();
    }

    // Gives a call that succeeds as it stands: an address the routine may send to, a body where it
    // has one, and no error callback or flags. Tests then change just the field they are about.
    RoutineCall CallOf(Routine routine) const {
        RoutineCall call;
        call.routine = routine;
        switch (routine) {
            case Routine::GetWithoutSession:
            case Routine::PostWithoutSession: call.url = Api("t/public"); break;
            case Routine::PutBytes: call.url = Bucket("games/zb21/matches/m1/players/video.mp4"); break;
            case Routine::PutBytesAsJson: call.url = Bucket("games/zb21/matches/m1/players/score.json"); break;
            default: call.url = Api("t/item"); break;
        }
        if (HasBody(routine)) call.body = kJsonBody;
        // The other calls start without a query, so a "?" in their target can only come from the
        // routine itself.
        if (routine == Routine::PayPalGet) call.query = "amount=10&currency=eur";
        return call;
    }

    // Tells which host's journal entries belong to a routine: uploads arrive at the object store,
    // the rest at the API.
    HostKind HostOf(Routine routine) const { return IsUpload(routine) ? HostKind::ObjectStore : HostKind::Api; }

    // The default limit of 10 s is below the 20 s and 30 s time-outs of the routines, so a request
    // that ends only by timing out is reported here as not finished. Tests that need the time-out
    // start the routine themselves and advance the clock.
    Answer Send(const RoutineCall& call, double seconds = 10) {
        Answer answer;
        EXPECT_TRUE(RunToEnd(MakeRoutine(*transport, call, answer), seconds)) << NameOf(call.routine);
        return answer;
    }

    // Replays a received request from outside the transport, changed by `change`.
    long Replay(const sandbox::JournalEntry& entry, const std::function<void(sandbox::JournalEntry&)>& change) {
        // The change is made on a copy, so one received request can be replayed several times,
        // each time with a single difference.
        sandbox::JournalEntry copy = entry;
        change(copy);
        engine::WebRequest request("https://" + sandbox.Authority(copy.host) + copy.target, copy.method);
        if (!copy.body.empty()) request.SetUploadHandler(engine::UploadHandlerRaw(copy.body));
        // Listed leaves out what HTTP framing adds, such as the length; the new request makes its
        // own. The signature headers are repeated as received and not computed again, so a changed
        // request keeps its old signature.
        for (const auto& [name, value] : Listed(copy.headers)) request.SetRequestHeader(name, value);
        auto op = request.SendWebRequest();
        EXPECT_TRUE(runtime.RunUntil([&] { return op.isDone(); }, 10));
        return request.responseCode();
    }
};

// ---- base URLs

TEST_F(RequestTest, BaseUrlsFollowTheEnvironmentOnEveryUse) {
    // The expected addresses come from the sandbox's own authority, as its ports are not known
    // beforehand.
    const std::string api = "https://" + sandbox.Authority(HostKind::Api);
    const std::string bucket = "https://" + sandbox.Authority(HostKind::ObjectStore) + "/";
    struct Row {
        ENVIRONMENT environment;
        std::string api;
        std::string bucket;
    };
    for (const Row& row : {Row{ENVIRONMENT::SAND_BOX, api + "/v1/", bucket},
                           Row{ENVIRONMENT::PRODUCTION, api + "/v1/", bucket},
                           Row{ENVIRONMENT::BETA, api + "/beta/", bucket},
                           Row{ENVIRONMENT::DEVELOPMENT, api + "/v1/", bucket},
                           Row{static_cast<ENVIRONMENT>(7), "", ""}}) {
        // Only the setting changes between rows while the transport stays the same, so an address
        // remembered from an earlier row would show up as a mismatch.
        manager->Settings().GetValue().Environment = row.environment;
        EXPECT_EQ(ServerDataManager::BASE_API_URL(), row.api) << static_cast<int>(row.environment);
        EXPECT_EQ(ServerDataManager::BASE_S3_URL(), row.bucket) << static_cast<int>(row.environment);
    }
    // Each environment has hosts of its own.
    AppSettings::Shared().Set("hosts.production.api", "api.example.test");
    // The loop ended on the value 7, so the environment has to be set again before the changed
    // production host can be seen.
    manager->Settings().GetValue().Environment = ENVIRONMENT::PRODUCTION;
    EXPECT_EQ(ServerDataManager::BASE_API_URL(), "https://api.example.test/v1/");
}

TEST_F(RequestTest, AnEmptyBaseUrlSendsNothing) {
    // Outside the enumeration both base addresses are "", and the joined address is plain
    // "t/item", with neither scheme nor host. The routines without a session must refuse it too,
    // although they are not bound to one origin by a signature.
    manager->Settings().GetValue().Environment = static_cast<ENVIRONMENT>(9);
    for (Routine routine : kAll) {
        RoutineCall call = CallOf(routine);
        call.url = (IsUpload(routine) ? ServerDataManager::BASE_S3_URL() : ServerDataManager::BASE_API_URL()) + "t/item";
        Answer answer = Send(call);
        EXPECT_EQ(answer.count, 1) << NameOf(routine);
        EXPECT_EQ(answer.text, "ERROR") << NameOf(routine);
    }
    EXPECT_EQ(sandbox.Journal().Size(), 0u);
}

// ---- header sets

struct Optionals {
    // Becomes the suffix of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    // Two values mean that no country header is sent: the empty text and "NO_IOS_PLATFORM".
    std::string geo;
    bool attribution;
    // Full sends no build header; NoPayments sends its own name.
    BUILD_TYPE build;
};

class HeaderSetTest : public RequestTest, public ::testing::WithParamInterface<Optionals> {};

// Turns the ids of SetOf into the expected names, drops the optional ones that this case leaves
// out, adds the signature pair and compares names and order with what arrived. Values are checked
// afterwards one by one, so a failure tells a wrong set from a wrong value.
TEST_P(HeaderSetTest, EachRoutineSendsExactlyItsSetThenTheSignature) {
    const Optionals& o = GetParam();
    data->GetPlayerData().geoCountryCode = o.geo;
    if (o.attribution) {
        ServerPlayerCalls::AttributionData attribution;
        attribution.network = "Organic";
        attribution.trackerToken = "abc123";
        analytics->SetAttribution(attribution);
    }
    manager->Settings().GetValue().BuildType = o.build;
    // The placeholder is a non-empty text, so testing for emptiness alone would expect a country
    // header with the placeholder in it.
    const bool geoSent = !o.geo.empty() && o.geo != "NO_IOS_PLATFORM";

    for (Routine routine : kAll) {
        SCOPED_TRACE(NameOf(routine));
        // Leaves only this routine's request in the journal, so the size check below also proves
        // that it sent exactly one.
        sandbox.Journal().Clear();
        const RoutineCall call = CallOf(routine);
        Answer answer = Send(call);
        ASSERT_EQ(answer.count, 1);
        auto requests = Requests(HostOf(routine));
        ASSERT_EQ(requests.size(), 1u);
        const auto& entry = requests[0];
        EXPECT_EQ(entry.status, 200) << entry.body;

        std::vector<std::string> expected;
        std::istringstream ids(SetOf(routine));
        for (std::string id; ids >> id;) {
            // An absent option must remove its header altogether; one sent with an empty value
            // would still appear in the list of names and fail the comparison.
            if ((id == "C" && !geoSent) || (id == "At" && !o.attribution) || (id == "B" && o.build == BUILD_TYPE::Full))
                continue;
            expected.push_back(kHeaderNames.at(id));
        }
        // The signer adds its two headers last, date before authorization, because the
        // authorization covers the date.
        if (IsSigned(routine)) {
            expected.push_back("X-Amz-Date");
            expected.push_back("Authorization");
        }
        EXPECT_THAT(Names(Listed(entry.headers)), ElementsAreArray(expected));

        // HTTP framing adds a length only where the set has none and a body goes.
        const bool listsLength = std::string(SetOf(routine)).find(" L ") != std::string::npos;
        // The exact spelling matters here: a length listed by the set is lower case and must not
        // be counted as framing.
        const auto framing = sandbox::FindHeader(entry.headers, "Content-Length");
        int framingCount = 0;
        for (const auto& h : entry.headers) framingCount += h.first == "Content-Length";
        if (HasBody(routine) && !listsLength) {
            // For the public POST, for instance, framing has to add one length of 15. Where the
            // set lists its own length, a second one would make the request carry two.
            EXPECT_EQ(framingCount, 1);
            EXPECT_EQ(std::string(framing.value_or("")), std::to_string(call.body.size()));
        } else {
            EXPECT_EQ(framingCount, 0);
        }

        // A missing header reads as "<absent>", which no check expects, so it fails with a
        // readable message instead of passing as an empty value.
        auto value = [&](const char* name) { return std::string(sandbox::FindHeader(entry.headers, name).value_or("<absent>")); };
        if (listsLength) {
            // 15 for the POST, and 0 for the GETs and the DELETE, whose sets list a length
            // although no body goes.
            EXPECT_EQ(value("content-length"), std::to_string(call.body.size()));
        }
        if (routine != Routine::PayPalGet) {
            EXPECT_EQ(value("X-Amz-Content-SHA256"), crypto::Sha256Hex(call.body));
            // Only the video upload has a type of its own; the score file goes to the same bucket
            // as JSON.
            EXPECT_EQ(value("content-type"), routine == Routine::PutBytes ? "video/mp4" : "application/json");
            EXPECT_EQ(value("X-Zun-Version"), "3.5.2");
            EXPECT_EQ(value("X-Zun-Game-Version"), "1.4.2");
            EXPECT_EQ(value("X-Zun-Analytics-Player-Id"), "analytics-77");
        }
        EXPECT_EQ(value("X-Zun-Game-Id"), "zb21");
        EXPECT_EQ(value("X-Zun-Instance-Id"), data->GetDeviceId());
        EXPECT_EQ(value("X-Zun-Os"), "Android");
        // Routines without a session still send the token header, with a fixed word in place of a
        // token, so its presence alone doesn't show that a request is signed.
        EXPECT_EQ(value("X-Amz-Security-Token"), IsSigned(routine) ? session.sessionToken : "NOSESSIONPRESENT");
        if (routine == Routine::Get) {
            EXPECT_EQ(value("player-Id"), "player-0001");
        }
        if (routine == Routine::PutBytes) {
            EXPECT_EQ(value("x-amz-acl"), "public-read");
        }
        if (geoSent && std::string(SetOf(routine)).find(" C ") != std::string::npos) {
            EXPECT_EQ(value("x-zun-geo-country-code"), o.geo);
        }
        if (o.attribution && std::string(SetOf(routine)).find(" At ") != std::string::npos) {
            // The header holds the dumped record, so the comparison follows any field added to it.
            EXPECT_EQ(value("X-Zun-Attribution"), engine::DumpRecord(*analytics->GetAttribution()));
        }
        if (o.build == BUILD_TYPE::NoPayments) {
            EXPECT_EQ(value("X-Zun-Build-Type"), "NoPayments");
        }
        if (IsSigned(routine)) {
            const std::string authorization = value("Authorization");
            EXPECT_THAT(authorization, ::testing::StartsWith("AWS4-HMAC-SHA256 Credential=" + session.accessKeyId + "/"));
            // The credential scope names the service that checks the signature. Object-store
            // uploads signed for execute-api, or API calls signed for s3, would be refused.
            EXPECT_THAT(authorization, ::testing::HasSubstr(IsUpload(routine) ? "/eu-west-1/s3/aws4_request"
                                                                              : "/eu-west-1/execute-api/aws4_request"));
            // Every header of the set is signed, with the signer's date and host.
            std::vector<std::string> signedNames{"host"};
            // Rebuilds the signed-header list from what arrived. Host is put in by hand because
            // Listed doesn't show it.
            for (const auto& [name, v] : Listed(entry.headers)) {
                // The authorization header carries the signature and so cannot be part of what is
                // signed.
                if (name == "Authorization") continue;
                std::string lower = name;
                // The detour over unsigned char is needed because std::tolower is undefined for
                // negative char values.
                for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                signedNames.push_back(lower);
            }
            // Signature Version 4 wants the names in lower case, sorted and joined by semicolons.
            // The payment page without options gives
            // "host;x-amz-date;x-amz-security-token;x-zun-game-id;x-zun-instance-id;x-zun-os".
            std::ranges::sort(signedNames);
            std::string list;
            for (const auto& name : signedNames) list += (list.empty() ? "" : ";") + name;
            // The closing comma is part of the match: it proves that the list ends there, so an
            // additional signed name at the end is noticed.
            EXPECT_THAT(authorization, ::testing::HasSubstr("SignedHeaders=" + list + ","));
        }
    }
}

// The third case mixes an absent country with a present attribution, so an option whose absence
// wrongly removes another one is found.
INSTANTIATE_TEST_SUITE_P(Optional, HeaderSetTest,
                         ::testing::Values(Optionals{"AllPresent", "ES", true, BUILD_TYPE::NoPayments},
                                           Optionals{"AllAbsent", "", false, BUILD_TYPE::Full},
                                           Optionals{"NoIosPlatform", "NO_IOS_PLATFORM", true, BUILD_TYPE::Full}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestTest, HeaderValuesLoseLineBreaks) {
    // Left as it is, this value would end the country header and begin a second one on the wire.
    data->GetPlayerData().geoCountryCode = "ES\r\nX-Injected: 1";
    Answer answer = Send(CallOf(Routine::Get));
    EXPECT_EQ(answer.text, "");
    auto entry = Requests().at(0);
    // Both break characters are dropped and nothing is put in their place, so "ES" and
    // "X-Injected" run together in one value.
    EXPECT_EQ(sandbox::FindHeader(entry.headers, "x-zun-geo-country-code").value_or(""), "ESX-Injected: 1");
    EXPECT_FALSE(sandbox::FindHeader(entry.headers, "X-Injected"));
    // The 200 shows that the signature was made over the cleaned value; signed over the raw one,
    // it wouldn't match what the server received.
    EXPECT_EQ(entry.status, 200);
}

TEST_F(RequestTest, GivenHeaderMapsReplaceOrExtendTheSet) {
    // A build type that is normally sent makes it visible who adds that header after a given map:
    // the GET without a session does, the upload and the payment page do not.
    manager->Settings().GetValue().BuildType = BUILD_TYPE::NoPayments;
    // A given map stands for the whole set: the token too, or the server refuses the request.
    ServerDataManager::HeaderMap given{{"X-Custom", "one"}, {"X-Amz-Security-Token", session.sessionToken}};
    struct Row {
        Routine routine;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> signature{"X-Amz-Date", "Authorization"};
    for (const Row& row :
         {Row{Routine::GetWithoutSession, {"X-Custom", "X-Amz-Security-Token", "X-Zun-Build-Type"}},
          Row{Routine::PutBytes, {"X-Custom", "X-Amz-Security-Token", "X-Amz-Date", "Authorization"}},
          Row{Routine::PayPalGet, {"X-Custom", "X-Amz-Security-Token", "X-Amz-Date", "Authorization"}}}) {
        SCOPED_TRACE(NameOf(row.routine));
        sandbox.Journal().Clear();
        RoutineCall call = CallOf(row.routine);
        call.headers = given;
        Send(call);
        auto requests = Requests(HostOf(row.routine));
        ASSERT_EQ(requests.size(), 1u);
        auto names = Names(Listed(requests[0].headers));
        // The upload handler's own type goes when the map has none.
        std::erase(names, "Content-Type");
        // Order counts as well: the map's entries keep their own order, and the signature pair
        // follows them.
        EXPECT_THAT(names, ElementsAreArray(row.expected));
        EXPECT_EQ(requests[0].status, 200);
    }

    // AWSPut adds its extra headers after the set, signed with it.
    sandbox.Journal().Clear();
    RoutineCall put = CallOf(Routine::Put);
    put.headers = ServerDataManager::HeaderMap{{"ignore-nickname-chances", "true"}};
    Send(put);
    auto entry = Requests().at(0);
    auto names = Names(Listed(entry.headers));
    // Sizes are unsigned, so the index three from the end would wrap round to a huge number if
    // fewer names had arrived.
    ASSERT_GE(names.size(), 3u);
    // The last two places belong to X-Amz-Date and Authorization, which puts an added header
    // directly before them.
    EXPECT_EQ(names[names.size() - 3], "ignore-nickname-chances");
    EXPECT_THAT(std::string(sandbox::FindHeader(entry.headers, "Authorization").value_or("")),
                ::testing::HasSubstr("ignore-nickname-chances"));
    EXPECT_EQ(entry.status, 200);
}

// ---- signatures hold only for what was signed

TEST_F(RequestTest, SignedRequestsAreAcceptedAndRefusedWhenChanged) {
    for (Routine routine : kAll) {
        if (!IsSigned(routine)) continue;
        SCOPED_TRACE(NameOf(routine));
        sandbox.Journal().Clear();
        Send(CallOf(routine));
        auto requests = Requests(HostOf(routine));
        ASSERT_EQ(requests.size(), 1u);
        const auto original = requests[0];
        ASSERT_EQ(original.status, 200);

        // The unchanged replay must pass first. It shows that the sandbox accepts a repeated
        // request, so each 403 below comes from the change and not from the repetition.
        EXPECT_EQ(Replay(original, [](auto&) {}), 200);
        EXPECT_EQ(Replay(original,
                         [](sandbox::JournalEntry& e) {
                             for (auto& h : e.headers)
                                 if (h.first == "X-Zun-Game-Id") h.second = "other-game";
                         }),
                  403);
        EXPECT_EQ(Replay(original,
                         [](sandbox::JournalEntry& e) {
                             // The change has to leave a well-formed target: "?extra=1" is added
                             // where there is no query, else a "1" at its end, so that
                             // "currency=eur" becomes "currency=eur1".
                             e.target = e.query.empty() ? e.target + "?extra=1" : e.path + "?" + e.query + "1";
                         }),
                  403);
        if (!original.body.empty()) {
            // Flips one bit of the last byte but one, turning the closing quote into "#". The
            // length stays 15, so only the payload hash can give the change away.
            EXPECT_EQ(Replay(original, [](sandbox::JournalEntry& e) { e.body[e.body.size() - 2] ^= 1; }), 403);
        }
    }
}

// ---- query and cache breaker

TEST_F(RequestTest, GetsCarryTheCacheBreakerSignedAsSent) {
    for (Routine routine : {Routine::Get, Routine::GetWithoutSession}) {
        // The second query holds an escaped "&". It must arrive as "%26": decoded it would split
        // the value in two, escaped again it would read "%2526".
        for (std::string query : {"", "q=a%26b"}) {
            SCOPED_TRACE(std::string(NameOf(routine)) + " " + query);
            sandbox.Journal().Clear();
            RoutineCall call = CallOf(routine);
            call.query = query;
            // Read before the request is made, so the comparison needs a test clock that does not
            // move between this line and the building of the address.
            const std::string ticks = std::to_string(base::DateTime::Now().Ticks());
            Send(call);
            auto entry = Requests().at(0);
            // With a query the breaker is joined by "&", as in "q=a%26b&noCache=" and the ticks;
            // without one it stands alone, with no leading "&". Status 200 then shows that it was
            // added before signing.
            EXPECT_EQ(entry.query, query.empty() ? "noCache=" + ticks : query + "&noCache=" + ticks);
            EXPECT_EQ(entry.status, 200);
        }
    }
    for (Routine routine : {Routine::Post, Routine::PostWithoutSession, Routine::Put, Routine::Delete,
                            Routine::PutBytes, Routine::PutBytesAsJson}) {
        sandbox.Journal().Clear();
        Send(CallOf(routine));
        auto entry = Requests(HostOf(routine)).at(0);
        // The payment page is left out of both loops because it carries a query without a breaker,
        // which the next test checks on the final address.
        EXPECT_EQ(entry.target.find('?'), std::string::npos) << NameOf(routine);
    }
}

TEST_F(RequestTest, PayPalGetHandsOverARequestThatReplaysFromOutside) {
    for (std::string query : {"amount=10&currency=eur", ""}) {
        SCOPED_TRACE(query);
        sandbox.Journal().Clear();
        RoutineCall call = CallOf(Routine::PayPalGet);
        call.query = query;
        Answer answer = Send(call);
        ASSERT_EQ(answer.count, 1);
        // The callback gets the address as sent, with no cache breaker, and without a trailing "?"
        // when the query is empty. The web view must repeat just this text, since the signature
        // covers it.
        EXPECT_EQ(answer.text, query.empty() ? Api("t/item") : Api("t/item") + "?" + query);
        // Whoever repeats the request sets Host itself from the address, so it is not among the
        // headers handed over.
        EXPECT_FALSE(answer.headers.contains("Host"));
        for (const char* name : {"Authorization", "X-Amz-Date", "X-Amz-Security-Token"})
            EXPECT_TRUE(answer.headers.contains(name)) << name;

        // The web view's side: the same URL and headers, nothing else.
        engine::WebRequest replay = engine::WebRequest::Get(answer.text);
        for (const auto& [name, value] : answer.headers) replay.SetRequestHeader(name, value);
        auto op = replay.SendWebRequest();
        ASSERT_TRUE(runtime.RunUntil([&] { return op.isDone(); }, 10));
        EXPECT_EQ(replay.responseCode(), 200);
        // One entry is the routine's own request, the other the replay from outside.
        EXPECT_EQ(Requests().size(), 2u);
    }
}

// ---- outcomes

TEST_F(RequestTest, ASuccessAnswersTheBodyAsItCame) {
    // Answers 201 to show that success is not tied to status 200; the inner space of the body
    // shows that the text isn't parsed and written anew.
    sandbox.AddRoute("GET", "t/body", [](const sandbox::Request&) { return sandbox::Response::Json(201, "[1, 2]"); },
                     sandbox::Signing::Signed);
    for (Routine routine : kAll) {
        Answer answer = Send(CallOf(routine));
        ASSERT_EQ(answer.count, 1) << NameOf(routine);
        // Its answer is the final address and not the body, so the comparison with "" does not
        // apply.
        if (routine == Routine::PayPalGet) continue;
        EXPECT_EQ(answer.text, "") << NameOf(routine);
        if (routine == Routine::Delete) {
            EXPECT_FALSE(answer.error);
        }
    }
    RoutineCall get = CallOf(Routine::Get);
    get.url = Api("t/body");
    EXPECT_EQ(Send(get).text, "[1, 2]");
    EXPECT_THAT(broadcasts, IsEmpty());
}

// One way of calling a routine and how often its failure reaches the error callback and the
// broadcast. The "ERROR" answer is not counted here because it is the same in every row.
struct FailureRow {
    Routine routine;
    bool withErrorCallback;
    int callbacks;   // error callback calls
    int broadcasts;  // ErrorManager::OnServerError raises
};

TEST_F(RequestTest, AnErrorStatusReportsAsEachRoutineDoes) {
    // For GET and PUT an error callback takes the place of the broadcast, while for POST it comes
    // on top of it. Only the routines that accept such a callback have a second row. The video
    // upload broadcasts, the score upload stays silent.
    const std::vector<FailureRow> rows{
        {Routine::Get, false, 0, 1},           {Routine::Get, true, 1, 0},
        {Routine::GetWithoutSession, false, 0, 0}, {Routine::Post, false, 0, 1},
        {Routine::Post, true, 1, 1},           {Routine::PostWithoutSession, false, 0, 0},
        {Routine::PostWithoutSession, true, 1, 0}, {Routine::Put, false, 0, 1},
        {Routine::Put, true, 1, 0},            {Routine::Delete, false, 0, 1},
        {Routine::PutBytes, false, 0, 1},      {Routine::PutBytesAsJson, false, 0, 0},
        {Routine::PayPalGet, false, 0, 0}};
    sandbox.SetFault(HostKind::Api, sandbox::Fault::Status(404, kErrorBody));
    sandbox.SetFault(HostKind::ObjectStore, sandbox::Fault::Status(404, kErrorBody));
    // Built from the same body by the same error manager, so the check holds whatever wording the
    // manager finds for that code.
    const FullLocalizedError expected = manager->errorManager->GetError(kErrorBody);
    for (const FailureRow& row : rows) {
        SCOPED_TRACE(std::string(NameOf(row.routine)) + (row.withErrorCallback ? " with callback" : ""));
        broadcasts.clear();
        RoutineCall call = CallOf(row.routine);
        call.withErrorCallback = row.withErrorCallback;
        Answer answer = Send(call);
        ASSERT_EQ(answer.count, 1);
        EXPECT_EQ(answer.text, "ERROR");
        ASSERT_EQ(static_cast<int>(answer.errorCallbacks.size()), row.callbacks);
        for (const auto& e : answer.errorCallbacks) EXPECT_EQ(e.ExtraInfo, kErrorBody);
        ASSERT_EQ(static_cast<int>(broadcasts.size()), row.broadcasts);
        for (const auto& e : broadcasts) {
            EXPECT_EQ(e.ExtraInfo, kErrorBody);
            EXPECT_EQ(e.ErrorDescription, expected.ErrorDescription);
        }
        if (row.routine == Routine::Delete) {
            ASSERT_TRUE(answer.error);
            EXPECT_EQ(answer.error->ExtraInfo, kErrorBody);
        }
        if (row.routine == Routine::PayPalGet) {
            ASSERT_EQ(answer.headers.size(), 1u);
            // On failure the header map is no header set: its single entry has the error's
            // ExtraInfo as the key and its description as the value.
            EXPECT_EQ(answer.headers.at(kErrorBody), expected.ErrorDescription);
        }
    }
}

TEST_F(RequestTest, ADroppedConnectionFailsOnceWithOneRequestSent) {
    sandbox.SetFault(HostKind::Api, sandbox::Fault::Drop());
    sandbox.SetFault(HostKind::ObjectStore, sandbox::Fault::Drop());
    for (Routine routine : kAll) {
        SCOPED_TRACE(NameOf(routine));
        sandbox.Journal().Clear();
        Answer answer = Send(CallOf(routine));
        EXPECT_EQ(answer.count, 1);
        EXPECT_EQ(answer.text, "ERROR");
        // A count of one rules out a second attempt after the connection broke, which matters for
        // calls that change something on the server.
        EXPECT_EQ(sandbox.Journal().Size(), 1u);
    }
    // Cut in the middle of the body: no reply, status 0.
    sandbox.ClearFaults();
    sandbox.AddRoute("GET", "t/long", [](const sandbox::Request&) { return sandbox::Response::Json(200, R"({"items":[1,2,3,4]})"); },
                     sandbox::Signing::Signed);
    // This fault is set for one method and path, and the reply breaks off after it has begun. A
    // part of the body must not be handed over as a success.
    sandbox.SetFault(HostKind::Api, "GET", "t/long", sandbox::Fault::DropMidReply());
    sandbox.Journal().Clear();
    log.Clear();
    RoutineCall call = CallOf(Routine::Get);
    call.url = Api("t/long");
    EXPECT_EQ(Send(call).text, "ERROR");
    EXPECT_EQ(sandbox.Journal().Size(), 1u);
    auto errors = LogLines("ESPECIAL INFO");
    ASSERT_EQ(errors.size(), 1u);
    // The first flag is the network error, the second the HTTP error. A cut connection gives True,
    // False and code 0, where a 404 gives False, True and 404.
    EXPECT_THAT(errors[0], ::testing::HasSubstr(" True - (http Error) False Code 0 Error "));
}

TEST_F(RequestTest, AStallFailsAtTheRoutinesOwnTimeOut) {
    sandbox.SetFault(HostKind::Api, sandbox::Fault::Stall());
    sandbox.SetFault(HostKind::ObjectStore, sandbox::Fault::Stall());
    for (Routine routine : kAll) {
        SCOPED_TRACE(NameOf(routine));
        sandbox.Journal().Clear();
        // Written as plain numbers and not taken from TIME_OUT and UPLOAD_TIME_OUT, so a change of
        // those constants fails this test.
        const double limit = IsUpload(routine) ? 30 : 20;
        Answer answer;
        engine::Coroutine running = manager->StartCoroutine(MakeRoutine(*transport, CallOf(routine), answer));
        // Checks both sides of the limit: at 19 s nothing may have been answered, at 20.5 s the
        // failure must be there; for uploads the points are 29 s and 30.5 s.
        Advance(limit - 1);
        EXPECT_EQ(answer.count, 0);
        Advance(1.5);
        EXPECT_TRUE(running.isDone());
        EXPECT_EQ(answer.count, 1);
        EXPECT_EQ(answer.text, "ERROR");
        EXPECT_EQ(sandbox.Journal().Size(), 1u);
    }
}

TEST_F(RequestTest, AnUploadTakingTwentyFiveSecondsSucceeds) {
    sandbox.SetFault(HostKind::ObjectStore, sandbox::Fault::Stall());
    for (Routine routine : {Routine::PutBytes, Routine::PutBytesAsJson}) {
        Answer answer;
        engine::Coroutine running = manager->StartCoroutine(MakeRoutine(*transport, CallOf(routine), answer));
        // 25 s lies between the two limits, so an upload that ran with the ordinary 20 s would
        // already have answered.
        Advance(25);
        EXPECT_EQ(answer.count, 0);
        sandbox.ClearFault(HostKind::ObjectStore);  // the reply goes out now
        EXPECT_TRUE(runtime.RunUntil([&] { return running.isDone(); }, 2));
        EXPECT_EQ(answer.text, "") << NameOf(routine);
        // The stall was lifted to let the reply out and has to be back before the second upload
        // starts.
        sandbox.SetFault(HostKind::ObjectStore, sandbox::Fault::Stall());
    }
    auto stored = sandbox.Store().Get("games/zb21/matches/m1/players/video.mp4");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->contentType, "video/mp4");
    EXPECT_EQ(stored->acl, "public-read");
    auto score = sandbox.Store().Get("games/zb21/matches/m1/players/score.json");
    ASSERT_TRUE(score);
    EXPECT_EQ(score->contentType, "application/json");
    // The score file is stored without an access setting, unlike the video, whose upload asks for
    // public reading.
    EXPECT_EQ(score->acl, "");
}

TEST_F(RequestTest, AnErrorBodyThatIsNotJsonStillMakesTheError) {
    const std::string page = "<html>Bad Gateway</html>";
    sandbox.SetFault(HostKind::Api, sandbox::Fault::Status(502, page, "text/html"));
    Answer answer = Send(CallOf(Routine::Post));
    EXPECT_EQ(answer.text, "ERROR");
    ASSERT_EQ(broadcasts.size(), 1u);
    // The text that couldn't be parsed is kept whole in ExtraInfo, while the description still
    // gets some wording to show.
    EXPECT_EQ(broadcasts[0].ExtraInfo, page);
    EXPECT_FALSE(broadcasts[0].ErrorDescription.empty());
}

TEST_F(RequestTest, AServerOutsideTheTrustedAuthoritiesFailsWithoutAStatus) {
    // Verification stays on: without the sandbox's CA its certificate is refused.
    net::SetCaFile("");
    Answer answer = Send(CallOf(Routine::Get));
    EXPECT_EQ(answer.text, "ERROR");
    auto errors = LogLines("ESPECIAL INFO");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr(" True - (http Error) False Code 0 Error "));
    // The journal stays empty because the connection ends during the TLS handshake, before any
    // request is written. A dropped connection looks the same in the log but leaves one entry.
    EXPECT_THAT(Requests(), IsEmpty());
}

// ---- answers without sending

TEST_F(RequestTest, OfflineEveryRoutineAnswersAndSendsNothing) {
    SetOnline(false);
    // Offline errors are made from a fixed key and not from a reply, so the key itself appears as
    // ExtraInfo.
    const FullLocalizedError noNetwork = manager->errorManager->GetError("no_network_connection");
    for (Routine routine : kAll) {
        SCOPED_TRACE(NameOf(routine));
        broadcasts.clear();
        Answer answer = Send(CallOf(routine));
        ASSERT_EQ(answer.count, 1);
        EXPECT_EQ(answer.text, "ERROR");
        // Only the DELETE broadcasts its no-network error.
        EXPECT_EQ(broadcasts.size(), routine == Routine::Delete ? 1u : 0u);
        if (routine == Routine::Delete) {
            ASSERT_TRUE(answer.error);
            EXPECT_EQ(answer.error->ExtraInfo, "no_network_connection");
        }
        if (routine == Routine::PayPalGet) {
            ASSERT_EQ(answer.headers.size(), 1u);
            EXPECT_EQ(answer.headers.at("no_network_connection"), noNetwork.ErrorDescription);
        }
    }
    EXPECT_EQ(sandbox.Journal().Size(), 0u);
    // Nine requests ran into the missing network, yet the change is told once: the listener hears
    // of a change of status, not of each failed check.
    EXPECT_EQ(LogLines("Turn Off the network").size(), 1u);
    // Back online once the checker's window has passed: the change is told.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    // The checker keeps its last result for a short time. Without this step the request could
    // still be answered from the offline status.
    Advance(0.5);
    EXPECT_EQ(Send(CallOf(Routine::Get)).text, "");
    EXPECT_EQ(LogLines("Turn On the network").size(), 1u);
}

TEST_F(RequestTest, OnlyAGetThatSkipsTheCheckKeepsTheLastStatus) {
    // This first request makes the checker store an online status, which the skipping request
    // below then relies on.
    EXPECT_EQ(Send(CallOf(Routine::Get)).text, "");
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Advance(0.5);  // past the checker's window
    RoutineCall skipping = CallOf(Routine::Get);
    skipping.skipCheckConnection = true;
    // Skipping the check means trusting the stored status. The sandbox is still reachable, so the
    // request goes out and succeeds.
    EXPECT_EQ(Send(skipping).text, "");
    EXPECT_EQ(Requests().size(), 2u);
    // Every other routine checks again once the window has passed.
    Advance(0.5);
    RoutineCall post = CallOf(Routine::Post);
    // AWSPost has no such parameter, so setting the flag on the call must change nothing.
    post.skipCheckConnection = true;
    EXPECT_EQ(Send(post).text, "ERROR");
    // Still the two from the GETs: the refused POST left no entry.
    EXPECT_EQ(Requests().size(), 2u);
}

TEST_F(RequestTest, WithoutASessionSignedRoutinesAnswerErrorAndSendNothing) {
    transport->ClearSession();
    EXPECT_TRUE(data->GetServerSessionData());  // the data hub's copy stays
    const FullLocalizedError general = manager->errorManager->GetError("no session");
    for (Routine routine : kAll) {
        SCOPED_TRACE(NameOf(routine));
        sandbox.Journal().Clear();
        Answer answer = Send(CallOf(routine));
        ASSERT_EQ(answer.count, 1);
        if (!IsSigned(routine)) {
            // Routines that do not sign need no session and go on working after it was cleared.
            EXPECT_EQ(answer.text, "");
            continue;
        }
        EXPECT_EQ(answer.text, "ERROR");
        EXPECT_EQ(sandbox.Journal().Size(), 0u);
        if (routine == Routine::Delete) {
            ASSERT_TRUE(answer.error);
            // A missing session has no code of its own for the player; the description is the one
            // of code "999".
            EXPECT_EQ(answer.error->ErrorDescription, manager->errorManager->GetErrorByCode("999", "").ErrorDescription);
        }
        if (routine == Routine::PayPalGet) {
            EXPECT_EQ(answer.headers.at("no session"), general.ErrorDescription);
        }
    }
    // A missing session is not broadcast by any routine, not even by DELETE, which does broadcast
    // when offline.
    EXPECT_THAT(broadcasts, IsEmpty());

    // The start line as usual, then one error line.
    log.Clear();
    const RoutineCall get = CallOf(Routine::Get);
    Send(get);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_THAT(log.Lines()[0].text, ::testing::StartsWith("GET CALL " + get.url + " [Call START Time ="));
    // The refusal line names the routine itself, "AWSGet", where the failure lines for a reply say
    // only "GET".
    EXPECT_EQ(log.Lines()[1].text, "No Session: ERROR DE AWSGet, CALL: " + get.url);
    EXPECT_EQ(log.Lines()[1].type, engine::LogType::Error);

    // A record without credentials signs nothing either.
    transport->serverSessionData = std::make_shared<ServerSessionData>();
    // The pointer is set here but the record has no keys, so testing the pointer alone would not
    // be enough.
    EXPECT_EQ(Send(CallOf(Routine::Get)).text, "ERROR");
    // The last turn of the loop cleared the journal and sent nothing, so a zero covers everything
    // after it.
    EXPECT_EQ(Requests().size(), 0u);
}

TEST_F(RequestTest, SignedRoutinesSendOnlyToTheirOwnOrigin) {
    const std::string content = sandbox.BaseUrl(HostKind::ContentHost);
    const std::string bucket = sandbox.BaseUrl(HostKind::ObjectStore);
    struct Row {
        Routine routine;
        std::string url;
    };
    // Each row leaves the allowed origin in one respect: another host, plain http, another name
    // for the host with the port unchanged, a user part before the host, or the API and the bucket
    // exchanged. These calls would carry session credentials, so an answer of "ERROR" isn't
    // enough; nothing may be sent.
    for (const Row& row : {Row{Routine::Get, content + "v1/t/item"}, Row{Routine::Post, bucket + "v1/t/item"},
                           Row{Routine::Put, "http://" + sandbox.Authority(HostKind::Api) + "/v1/t/item"},
                           Row{Routine::Delete, "https://localhost:" + std::to_string(sandbox.Port(HostKind::Api)) + "/v1/t/item"},
                           Row{Routine::PayPalGet, "https://x@" + sandbox.Authority(HostKind::Api) + "/v1/t/item"},
                           Row{Routine::PutBytes, Api("games/v.mp4")}, Row{Routine::PutBytesAsJson, content + "s.json"}}) {
        SCOPED_TRACE(row.url);
        RoutineCall call = CallOf(row.routine);
        call.url = row.url;
        Answer answer = Send(call);
        EXPECT_EQ(answer.count, 1);
        EXPECT_EQ(answer.text, "ERROR");
    }
    EXPECT_EQ(sandbox.Journal().Size(), 0u);
    // Six rows fail the comparison of origins. The address with a user part isn't accepted as an
    // absolute URL at all and gets the other message.
    EXPECT_EQ(LogLines("Host Not Allowed: ERROR DE ").size(), 6u);
    EXPECT_EQ(LogLines("Not An Absolute URL: ERROR DE PayPalGet").size(), 1u);
}

TEST_F(RequestTest, ARedirectIsNeverFollowed) {
    const std::string elsewhere = sandbox.BaseUrl(HostKind::ContentHost) + "games/zb21/x.json";
    auto redirect = [elsewhere](const sandbox::Request&) {
        return sandbox::Response{302, {{"Location", elsewhere}}, "moved"};
    };
    sandbox.AddRoute("GET", "t/moved", redirect, sandbox::Signing::Signed);
    sandbox.AddRoute("GET", "t/moved-public", redirect);
    RoutineCall get = CallOf(Routine::Get);
    get.url = Api("t/moved");
    // The 302 counts as an answer like any other: its body is handed over as a success and the
    // Location header isn't used.
    EXPECT_EQ(Send(get).text, "moved");
    RoutineCall open = CallOf(Routine::GetWithoutSession);
    open.url = Api("t/moved-public");
    EXPECT_EQ(Send(open).text, "moved");
    // Following the redirect would take the request, with its headers, to a host outside the
    // configured origin.
    EXPECT_EQ(Requests(HostKind::ContentHost).size(), 0u);
    EXPECT_EQ(Requests().size(), 2u);
}

// ---- log lines

// `prefix` + an "o" time (seven fraction digits, then "Z" or the offset) + "]".
bool IsTimedLine(const std::string& text, const std::string& prefix) {
    if (!text.starts_with(prefix) || !text.ends_with("]")) return false;
    // The subtraction cannot wrap: the prefixes used end in "=", so a text that starts with one
    // and ends in "]" is at least one character longer.
    const std::string time = text.substr(prefix.size(), text.size() - prefix.size() - 1);
    const auto dot = time.find('.');
    // The dot and seven digits take eight places. With the dot at index 19 the time needs at least
    // 27 characters, before any zone mark.
    if (dot == std::string::npos || time.size() < dot + 8) return false;
    for (std::size_t i = dot + 1; i < dot + 8; ++i)
        if (time[i] < '0' || time[i] > '9') return false;
    // Seven digits after a dot don't yet make a time, so the whole text must parse as well.
    return base::DateTime::ParseIso8601(time).has_value();
}

TEST_F(RequestTest, RequestsWriteTheirLines) {
    struct Row {
        Routine routine;
        std::string start;
        bool end;
    };
    // An empty start means the routine writes no start line. Only the GET with a session and the
    // payment page write an end line, and both say "GET CALL" in it.
    for (const Row& row : {Row{Routine::Get, "GET CALL ", true}, Row{Routine::Post, "POST CALL ", false},
                           Row{Routine::PostWithoutSession, "PUBLIC POST CALL ", false},
                           Row{Routine::Put, "PUT CALL ", false}, Row{Routine::Delete, "DELETE CALL ", false},
                           Row{Routine::PutBytes, "PUT BYTES CALL ", false},
                           Row{Routine::PutBytesAsJson, "PUT BYTES AS JSON TO S3 CALL ", false},
                           Row{Routine::GetWithoutSession, "", false}, Row{Routine::PayPalGet, "", true}}) {
        SCOPED_TRACE(NameOf(row.routine));
        log.Clear();
        const RoutineCall call = CallOf(row.routine);
        Send(call);
        auto lines = log.Lines();
        std::vector<std::string> texts;
        for (const auto& l : lines) texts.push_back(l.text);
        // Index of the next line not yet accounted for. Each expected line moves it on, which
        // checks the order as well as the text.
        std::size_t next = 0;
        if (!row.start.empty()) {
            ASSERT_GT(texts.size(), next);
            EXPECT_TRUE(IsTimedLine(texts[next], row.start + call.url + " [Call START Time =")) << texts[next];
            EXPECT_EQ(lines[next].type, engine::LogType::Log);
            ++next;
        }
        if (row.end) {
            ASSERT_GT(texts.size(), next);
            EXPECT_TRUE(IsTimedLine(texts[next], "GET CALL " + call.url + " [Call END Time =")) << texts[next];
            EXPECT_EQ(lines[next].type, engine::LogType::Log);
            ++next;
        }
        if (row.routine == Routine::Post || row.routine == Routine::PostWithoutSession) {
            ASSERT_GT(texts.size(), next);
            // Written on success too. Body and error are both empty here, so only the fixed words
            // remain, with a space at the end.
            EXPECT_EQ(texts[next], std::string(row.routine == Routine::Post ? "RECIBIDO DE POST FULL = "
                                                                            : "RECIBIDO PUBLIC POST FULL = ") +
                                       " ERROR = ");
            EXPECT_EQ(lines[next].type, engine::LogType::Log);
            ++next;
        }
        // Any line that was not expected, wherever it stands, makes the total differ.
        EXPECT_EQ(texts.size(), next);
    }
}

TEST_F(RequestTest, FailuresWriteTheirErrorLines) {
    sandbox.SetFault(HostKind::Api, sandbox::Fault::Status(404, kErrorBody));
    // The common end of the lines: the two error flags, the code, the status line and the reply
    // body. The routines differ only in what stands before it.
    const std::string tail =
        std::string(" False - (http Error) True Code 404 Error HTTP/1.1 404 Not Found Content ") + kErrorBody;
    struct Row {
        Routine routine;
        std::string line;
    };
    const std::string url = Api("t/item");
    const std::string open = Api("t/public");
    // The DELETE line holds no address, and the payment page writes its separator without the
    // spaces. The uploads have no row because they write no such line. The texts are compared
    // whole, odd spellings included, so they must stay as they are.
    for (const Row& row :
         {Row{Routine::Get, "ERROR DE GET, CALL: " + url + " -- ESPECIAL INFO (Networ Error)" + tail},
          Row{Routine::GetWithoutSession, "ERROR DE GET, CALL: " + open + " -- ESPECIAL INFO (Networ Error)" + tail},
          Row{Routine::Post, "ERROR DE POST, CALL: " + url + " -- ESPECIAL INFO (Networ Error)" + tail},
          Row{Routine::PostWithoutSession, "ERROR PUBLIC POST, CALL: " + open + " -- ESPECIAL INFO (Networ Error)" + tail},
          Row{Routine::Put, "ERROR DE PUT, CALL: " + url + " -- ESPECIAL INFO (Networ Error)" + tail},
          Row{Routine::Delete, "ERROR DE DELETE -- ESPECIAL INFO (Networ Error)" + tail},
          Row{Routine::PayPalGet, "ERROR DE GET, CALL: " + url + "--ESPECIAL INFO(Networ Error)" + tail}}) {
        SCOPED_TRACE(NameOf(row.routine));
        log.Clear();
        Send(CallOf(row.routine));
        auto errors = LogLines("ESPECIAL INFO");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], row.line);
        if (row.routine == Routine::Post) {
            // A failed POST writes the reply twice, in the error line and here, which is why
            // redaction has to cover both.
            EXPECT_EQ(LogLines("RECIBIDO").at(0),
                      std::string("RECIBIDO DE POST FULL = ") + kErrorBody + " ERROR = HTTP/1.1 404 Not Found");
        }
    }
}

TEST_F(RequestTest, OfflineLinesNameTheRoutine) {
    SetOnline(false);
    struct Row {
        Routine routine;
        std::string line;
    };
    // The wording differs by routine: the POST gives the address after "AWSPost :", while the GET
    // without a session stops at "CALL: ".
    for (const Row& row :
         {Row{Routine::GetWithoutSession, "No Network Connection: ERROR DE GET, CALL: "},
          Row{Routine::Post, "No Network Connection: ERROR DE POST, CALL: AWSPost :" + Api("t/item")},
          Row{Routine::PostWithoutSession, "No Network Connection: ERROR PUBLIC POST, CALL: "},
          Row{Routine::Put, "No Network Connection: ERROR DE PUT -- ESPECIAL INFO (Networ Error) "},
          Row{Routine::Delete, "No Network Connection: ERROR DE DELETE -- ESPECIAL INFO (Networ Error) "},
          Row{Routine::PutBytes, "No Network Connection: ERROR DE AWSPutBytes -- ESPECIAL INFO (Networ Error) "},
          Row{Routine::PutBytesAsJson,
              "No Network Connection: ERROR DE AWSPutBytesAsJsonToS3 -- ESPECIAL INFO (Networ Error) "},
          Row{Routine::PayPalGet, "No Network Connection: ERROR DE PaypalGet, CALL: "}}) {
        log.Clear();
        Send(CallOf(row.routine));
        auto lines = LogLines("No Network Connection");
        ASSERT_EQ(lines.size(), 1u) << NameOf(row.routine);
        EXPECT_EQ(lines[0], row.line);
    }
    log.Clear();
    Send(CallOf(Routine::Get));
    // This GET comes last on purpose: the first offline request also logs the change of the
    // network status, which would spoil the check for an empty log.
    EXPECT_THAT(log.Lines(), IsEmpty());
}

// What a routine did, in order: its callbacks, the broadcast and its lines, each with its level
// ("!" an error, "?" any other level but a message).
std::string TraceOf(const std::vector<engine::LogCapture::Line>& lines) {
    std::string trace;
    for (const auto& line : lines) {
        std::string step;
        // Markers are written by the tests as a name in angle brackets, and the two brackets are
        // cut off: "<result>" becomes "result". Lines that fit none of the branches, such as start
        // and end lines, are left out of the trace.
        if (line.text.starts_with("<")) step = line.text.substr(1, line.text.size() - 2);
        else if (line.text.starts_with("No Network Connection")) step = "no-network line";
        else if (line.text.find("ESPECIAL INFO") != std::string::npos) step = "error line";
        else if (line.text.starts_with("RECIBIDO")) step = "received line";
        else continue;
        // The mark keeps the level in the comparison, so an error line written as a plain message
        // loses its "!" and fails the row.
        if (line.type != engine::LogType::Log) step += line.type == engine::LogType::Error ? "!" : "?";
        trace += (trace.empty() ? "" : ", ") + step;
    }
    return trace;
}

// Callbacks and broadcasts are made to write into the same log as the routines, so a single list
// shows how they interleave. For a failed POST with a callback it reads "callback, broadcast,
// result, error line!, received line".
TEST_F(RequestTest, EachRoutineAnswersItsFailureInItsOwnOrder) {
    struct Row {
        const char* name;
        Routine routine;
        bool withErrorCallback;
        bool offline;
        std::string trace;
    };
    const std::vector<Row> rows{
        {"get", Routine::Get, false, false, "broadcast, result, error line!"},
        {"get with callback", Routine::Get, true, false, "callback, result, error line!"},
        {"get without session", Routine::GetWithoutSession, false, false, "result, error line!"},
        {"post", Routine::Post, false, false, "broadcast, result, error line!, received line"},
        {"post with callback", Routine::Post, true, false, "callback, broadcast, result, error line!, received line"},
        {"public post with callback", Routine::PostWithoutSession, true, false,
         "callback, result, error line!, received line"},
        {"put", Routine::Put, false, false, "broadcast, result, error line!"},
        {"put with callback", Routine::Put, true, false, "callback, result, error line!"},
        {"delete", Routine::Delete, false, false, "broadcast, result, error line!"},
        {"video upload", Routine::PutBytes, false, false, "broadcast, result"},
        {"score upload", Routine::PutBytesAsJson, false, false, "result"},
        {"payment page", Routine::PayPalGet, false, false, "result, error line!"},
        {"get offline", Routine::Get, true, true, "result"},
        {"get without session offline", Routine::GetWithoutSession, false, true, "no-network line!, result"},
        {"post offline", Routine::Post, true, true, "no-network line!, result"},
        {"public post offline", Routine::PostWithoutSession, true, true, "no-network line!, result"},
        {"put offline", Routine::Put, true, true, "no-network line!, result"},
        {"delete offline", Routine::Delete, false, true, "broadcast, result, no-network line!"},
        {"video upload offline", Routine::PutBytes, false, true, "result, no-network line!"},
        {"score upload offline", Routine::PutBytesAsJson, false, true, "result, no-network line!"},
        {"payment page offline", Routine::PayPalGet, false, true, "no-network line!, result"}};
    const engine::DelegateToken token =
        ErrorManager::OnServerError += [](const FullLocalizedError&) { Log::Show("<broadcast>"); };
    // Both faults stay set for all rows. They do not disturb the offline rows, whose requests
    // never reach the sandbox.
    sandbox.SetFault(HostKind::Api, sandbox::Fault::Status(404, kErrorBody));
    sandbox.SetFault(HostKind::ObjectStore, sandbox::Fault::Status(404, kErrorBody));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetOnline(!row.offline);
        log.Clear();
        RoutineCall call = CallOf(row.routine);
        call.withErrorCallback = row.withErrorCallback;
        Answer answer;
        answer.trace = [](const char* step) { Log::Show("<" + std::string(step) + ">"); };
        ASSERT_TRUE(RunToEnd(MakeRoutine(*transport, call, answer)));
        EXPECT_EQ(TraceOf(log.Lines()), row.trace);
    }
    // The event doesn't belong to this test, so a handler left on it would go on writing markers
    // into later logs.
    ErrorManager::OnServerError -= token;
}

TEST_F(RequestTest, FlaggedBodiesAndSecretsStayOutOfTheLog) {
    sandbox.AddRoute("POST", "t/profile",
                     [](const sandbox::Request&) { return sandbox::Response::Json(200, R"({"email":"me@x.test"})"); },
                     sandbox::Signing::Signed);
    RoutineCall post = CallOf(Routine::Post);
    post.url = Api("t/profile");
    post.redactBody = true;
    // The flag concerns the log alone; the caller still gets the whole body.
    EXPECT_EQ(Send(post).text, R"({"email":"me@x.test"})");
    EXPECT_EQ(LogLines("RECIBIDO").at(0), "RECIBIDO DE POST FULL = *** ERROR = ");

    sandbox.SetFault(HostKind::Api, sandbox::Fault::Status(500, R"({"email":"me@x.test"})"));
    // These four write an error line with the reply in it. The routines not listed are either
    // uploads, which write none, or were not given the flag here.
    for (Routine routine : {Routine::Get, Routine::Put, Routine::Delete, Routine::PayPalGet}) {
        log.Clear();
        RoutineCall call = CallOf(routine);
        call.redactBody = true;
        Send(call);
        auto errors = LogLines("ESPECIAL INFO");
        ASSERT_EQ(errors.size(), 1u) << NameOf(routine);
        EXPECT_THAT(errors[0], ::testing::EndsWith(" Content ***"));
    }
    sandbox.ClearFaults();
    // Runs every routine once more without the flag, as the session's secrets must stay out of the
    // log whether or not a body is hidden.
    for (Routine routine : kAll) Send(CallOf(routine));
    // Covers the lines since the last Clear: the failed payment page and the nine successful calls
    // after it.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(session.sessionToken), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(session.secretKey), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("NOSESSIONPRESENT"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("AWS4-HMAC-SHA256"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("me@x.test"), std::string::npos) << line.text;
    }
}

TEST_F(RequestTest, ACallerThatShowedTheLoadingGetsItHiddenOnEveryError) {
    // The error body is an empty JSON object, so the error is made without a known code. Both
    // hosts fail because the list below has API calls and uploads.
    auto fail = [&] {
        sandbox.SetFault(HostKind::Api, sandbox::Fault::Status(500, "{}"));
        sandbox.SetFault(HostKind::ObjectStore, sandbox::Fault::Status(500, "{}"));
    };
    struct Row {
        const char* name;
        std::function<void()> arrange;
        bool withErrorCallback;
    };
    const std::vector<Row> rows{{"failure", fail, false},
                                {"failure with callback", fail, true},
                                {"offline", [&] { SetOnline(false); }, false},
                                {"no session", [&] { transport->ClearSession(); }, false}};
    // The routines without a session are left out: in the "no session" row they would succeed and
    // have nothing to hide.
    for (Routine routine : {Routine::Get, Routine::Post, Routine::Put, Routine::Delete, Routine::PutBytes,
                            Routine::PutBytesAsJson, Routine::PayPalGet}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(NameOf(routine)) + " " + row.name);
            // Each row leaves something behind, be it a fault, an offline status or a cleared
            // session, so all three are put back before the next one is arranged.
            sandbox.ClearFaults();
            SetOnline(true);
            SignIn();
            row.arrange();
            loadingHidden = 0;
            RoutineCall call = CallOf(routine);
            call.showedLoading = true;
            call.withErrorCallback = row.withErrorCallback;
            EXPECT_EQ(Send(call).text, "ERROR");
            // Exactly once, although a failed POST with a callback reports its error in two ways.
            // Hiding twice could take away an indicator that someone else had shown in the
            // meantime.
            EXPECT_EQ(loadingHidden, 1);
        }
    }
    // Without the flag, a failure hides nothing it did not show, broadcast or not.
    sandbox.ClearFaults();
    fail();
    SetOnline(true);
    SignIn();
    broadcasts.clear();
    loadingHidden = 0;
    EXPECT_EQ(Send(CallOf(Routine::Get)).text, "ERROR");
    EXPECT_EQ(broadcasts.size(), 1u);
    // The broadcast still goes out, so hiding hangs on the flag and not on the release of an
    // error.
    EXPECT_EQ(loadingHidden, 0);
}

}  // namespace
}  // namespace orvel::testing
