#pragma once
// On RuntimeTest: a started sandbox whose date check reads the fixture's virtual clock, and the
// parts of the app the transport works with: the platform manager with its settings, error
// chain, connectivity checker and analytics front, and the data hub with its transport. The
// settings point every environment's hosts at the sandbox. Per test.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/server_data_manager.h"
#include "backend/testing/test_session.h"
#include "core/full_localized_error.h"
#include "core/localization_manager.h"
#include "core/texts_localization.h"
#include "data/preferences_data.h"
#include "platform/engine/debug.h"
#include "platform/engine/event.h"
#include "platform/engine/runtime.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/engine/testing/temp_dir.h"
#include "sandbox/sandbox.h"

namespace Quinterra {
class AnalyticsConnector;
class DataManager;
class NetworkController;
class ORVELManager;
}  // namespace Quinterra

namespace orvel::testing {
using namespace ::Quinterra;

using sandbox::HostKind;

class TransportTest : public RuntimeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Seeds the session in the sandbox and gives the transport and the data hub one record
    // with it; the expiry is an hour ahead.
    void SignIn(const TestSession& session = {});
    // Runs the routine on the platform manager until it ends; false after `seconds` of engine
    // time.
    bool RunToEnd(engine::Routine routine, double seconds = 10);
    // Passes engine time in quarter-second frames (long waits, time-outs).
    void Advance(double seconds) { RunFor(seconds, 0.25); }
    // The device's reachability, read by the next check.
    void SetOnline(bool online);

    // BASE_API_URL / BASE_S3_URL + path.
    static std::string Api(std::string_view path);
    static std::string Bucket(std::string_view path);

    std::vector<sandbox::JournalEntry> Requests(HostKind host = HostKind::Api);
    // The headers as received, less what HTTP framing adds ("Host" always, "Content-Length"
    // unless `keepContentLength`).
    static sandbox::Headers Listed(const sandbox::Headers& headers, bool keepContentLength = false);
    static std::vector<std::string> Names(const sandbox::Headers& headers);

    // The two ways a request is answered unsent, in this order: offline, then (online again)
    // without a session; each with the error the transport makes for it.
    struct UnsentMode {
        const char* name;
        std::function<void()> arrange;
        FullLocalizedError error;
    };
    std::vector<UnsentMode> UnsentModes();

    // Log lines holding `fragment`.
    std::vector<std::string> LogLines(std::string_view fragment) const;

    // Set before SetUp: the data hub gets the app's parts (the games-history model among them).
    bool withHubParts = false;

    orvel::testing::TempDir m_dir;
    sandbox::Sandbox sandbox;
    TestSession session;

    ORVELManager* manager = nullptr;
    Quinterra::NetworkController* checker = nullptr;
    AnalyticsConnector* analytics = nullptr;
    PreferencesData preferences;
    // English texts of the errors the tests meet.
    TextsLocalization texts;
    LocalizationManager localization;
    DataManager* data = nullptr;
    ServerDataManager* transport = nullptr;

    // What the hubs raised during the test.
    int loadingShown = 0;
    int loadingHidden = 0;
    std::vector<FullLocalizedError> broadcasts;

private:
    engine::DelegateToken m_showToken = 0;
    engine::DelegateToken m_hideToken = 0;
    engine::DelegateToken m_errorToken = 0;
};

}  // namespace orvel::testing
