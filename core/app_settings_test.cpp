/*
 * Tests the settings store through real files in a temporary folder and a simulated environment.
 * Most tests write a JSON text, load it with chosen arguments and compare what the typed reads,
 * the unused arguments or the error line give. They cover flattening, the order in which sources
 * override each other, the choice of file, failures that must leave earlier values alone, and the
 * hiding of secrets. The last test instead loads the settings file from the app's own data folder,
 * so it depends on the assets being in place.
 */
#include "core/app_settings.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "platform/engine/debug.h"

namespace Quinterra {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder and a map that stands for the environment, so ORVEL_ variables
// set on the machine cannot change a result.
class AppSettingsTest : public ::testing::Test {
protected:
    // The process id and the test name together keep tests that run in parallel processes out of
    // each other's folder.
    void SetUp() override {
        folder = fs::temp_directory_path() / ("orvel_settings_" + std::to_string(getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // path is returned. Writing the same name again replaces the file.
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The lookup holds the fixture, not a copy of the map, so it sees what environment contains
    // when Load runs.
    AppSettings::Sources From(const fs::path& file, std::vector<std::string> args = {}) {
        return {file, std::move(args), [this](const std::string& name) -> std::optional<std::string> {
                    auto it = environment.find(name);
                    if (it == environment.end()) return std::nullopt;
                    return it->second;
                }};
    }

    fs::path folder;
    std::map<std::string, std::string> environment;
};

// Holds one value of each kind the flattening treats differently: plain scalars, a group two
// levels deep, a flagged secret and a null.
const char kSample[] = R"({
  "environment": "SAND_BOX",
  "frames": 60,
  "scale": 0.5,
  "verbose": false,
  "hosts": {"sandbox": {"api": "127.0.0.1:8443"}},
  "storage": {"cipher-key": {"value": "k3y-material", "secret": true}},
  "empty": null
})";

TEST_F(AppSettingsTest, ReadsTheFileWithGroupsAndTypes) {
    AppSettings settings;
    std::string error;
    ASSERT_TRUE(settings.Load(From(Write("s.json", kSample)), error)) << error;
    // Keys come back in sorted order, not file order, with groups joined by dots.
    EXPECT_EQ(settings.Keys(), (std::vector<std::string>{"empty", "environment", "frames", "hosts.sandbox.api",
                                                         "scale", "storage.cipher-key", "verbose"}));
    EXPECT_EQ(settings.GetString("environment"), "SAND_BOX");
    EXPECT_EQ(settings.GetString("hosts.sandbox.api"), "127.0.0.1:8443");
    EXPECT_EQ(settings.GetInt("frames"), 60);
    EXPECT_EQ(settings.GetDouble("scale"), 0.5);
    // The fallback is the opposite of the stored value, so the check fails if the entry is not
    // found.
    EXPECT_FALSE(settings.GetBool("verbose", true));
    // A null in the file is a present setting with empty text, so the fallback "x" is not used.
    EXPECT_EQ(settings.GetString("empty", "x"), "");
    EXPECT_EQ(settings.GetString("absent", "fallback"), "fallback");
    EXPECT_FALSE(settings.Has("absent"));
    EXPECT_EQ(settings.GetString("storage.cipher-key"), "k3y-material");
    EXPECT_TRUE(settings.IsSecret("storage.cipher-key"));
    EXPECT_FALSE(settings.IsSecret("environment"));

    // Capturing starts after the good reads, so the count of 2 below belongs to the two malformed
    // reads alone.
    engine::LogCapture capture;
    EXPECT_EQ(settings.GetInt("environment", 7), 7);  // malformed: fallback, logged without the value
    EXPECT_EQ(settings.GetInt("storage.cipher-key", 3), 3);
    EXPECT_EQ(capture.Count("is not a whole number"), 2u);
    EXPECT_FALSE(capture.Contains("k3y-material"));
}

// Each row gives the environment, the arguments, one key with its expected text, and the arguments
// that must be left over. In the row with "--stay", "--frames" takes "10" as its value, while
// "--stay", "x" and "--help" match no setting and remain in their order.
TEST_F(AppSettingsTest, EnvironmentAndCommandLineOverride) {
    const fs::path file = Write("s.json", kSample);
    const struct {
        std::map<std::string, std::string> environment;
        std::vector<std::string> args;
        std::string key, expected;
        std::vector<std::string> unused;
    } cases[] = {
        {{}, {}, "environment", "SAND_BOX", {}},
        {{{"ORVEL_ENVIRONMENT", "BETA"}}, {}, "environment", "BETA", {}},
        {{{"ORVEL_HOSTS_SANDBOX_API", "10.0.0.1:1"}}, {}, "hosts.sandbox.api", "10.0.0.1:1", {}},
        {{}, {"--environment", "PRODUCTION"}, "environment", "PRODUCTION", {}},
        {{}, {"--environment=DEVELOPMENT"}, "environment", "DEVELOPMENT", {}},
        {{{"ORVEL_ENVIRONMENT", "BETA"}}, {"--environment=PRODUCTION"}, "environment", "PRODUCTION", {}},
        {{}, {"--hosts-sandbox-api", "h:2"}, "hosts.sandbox.api", "h:2", {}},
        {{}, {"--hosts.sandbox.api=h:3"}, "hosts.sandbox.api", "h:3", {}},
        {{}, {"--verbose"}, "verbose", "true", {}},
        {{}, {"--verbose", "--stay"}, "verbose", "true", {"--stay"}},
        {{}, {"--verbose", "false"}, "verbose", "false", {}},
        {{}, {"--stay", "--frames", "10", "x", "--help"}, "frames", "10", {"--stay", "x", "--help"}},
        {{}, {"--frames=", "--unknown=1"}, "frames", "", {"--unknown=1"}},
    };
    for (const auto& c : cases) {
        // Must be set before Load, which asks the lookup for each key. The store is new in each
        // round, so no override carries over to the next row.
        environment = c.environment;
        AppSettings settings;
        std::string error;
        ASSERT_TRUE(settings.Load(From(file, c.args), error)) << error;
        EXPECT_EQ(settings.GetString(c.key), c.expected) << c.key;
        EXPECT_EQ(settings.UnusedArguments(), c.unused) << c.key;
    }
}

TEST_F(AppSettingsTest, SettingsFileCanBeChosen) {
    const fs::path other = Write("other.json", R"({"environment": "BETA", "icon": "textures/a.png"})");
    AppSettings settings;
    std::string error;
    // The file field is empty, so the path has to come from the option; the lookup finds nothing,
    // which rules out ORVEL_SETTINGS.
    ASSERT_TRUE(settings.Load({{}, {"--settings", other.string()}, [](const std::string&) { return std::nullopt; }},
                              error))
        << error;
    EXPECT_EQ(settings.GetString("environment"), "BETA");
    // The relative path resolves against the folder of the chosen file, not the working directory.
    EXPECT_EQ(settings.GetPath("icon"), folder / "textures/a.png");
    EXPECT_TRUE(settings.UnusedArguments().empty());

    // With neither a file nor an option given, the variable is next in line, ahead of the default
    // file.
    environment = {{"ORVEL_SETTINGS", other.string()}};
    AppSettings fromEnvironment;
    ASSERT_TRUE(fromEnvironment.Load(From({}), error)) << error;
    EXPECT_EQ(fromEnvironment.GetString("environment"), "BETA");
}

TEST_F(AppSettingsTest, BadFilesAreOneClearError) {
    // The texts carry "secret-value" near the mistake, where a parser message might quote it. Byte
    // 14 in the "tru" row is 3 bytes for the first line with its "\r\n" plus 11 for the second
    // with its "\n". The last two rows hold a sound file and fail on the arguments.
    const struct {
        std::string text;
        std::vector<std::string> args;
        std::string fragment;
    } cases[] = {
        {R"({"a": "secret-value", )", {}, "malformed JSON at byte"},
        {R"({"k": {"value": "secret-value", "secret": true} "x": 1})", {}, "malformed JSON at byte"},
        {"{\n\"a\": 1,\n\"b\" 2}", {}, "malformed JSON at byte 15"},  // counted over the lines before
        {"{\r\n  \"k\": tru\n}", {}, "malformed JSON at byte 14"},
        {R"({"secret-value": 1e400})", {}, "a number out of range"},
        {R"(["secret-value"])", {}, "must be a JSON object"},
        {R"({"a.b": 1, "a": {"b": 2}})", {}, "share the name"},
        {R"({"a-b": 1, "a_b": 2})", {}, "share the name"},
        {R"({"frames": 1})", {"--frames"}, "option --frames needs a value"},
        {R"({"frames": 1})", {"--settings"}, "option --settings needs a file"},
    };
    for (const auto& c : cases) {
        AppSettings settings;
        // This entry is in no file, so finding it after the failed Load shows that the old store
        // was not replaced.
        settings.Set("kept", "yes");
        std::string error;
        EXPECT_FALSE(settings.Load(From(Write("bad.json", c.text), c.args), error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        EXPECT_EQ(error.find("secret-value"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(settings.GetString("kept"), "yes");  // a failed load keeps what was there
    }
    // A missing file fails at the read, before any parsing, and has its own message.
    AppSettings settings;
    std::string error;
    EXPECT_FALSE(settings.Load(From(folder / "missing.json"), error));
    EXPECT_NE(error.find("cannot read the settings file"), std::string::npos) << error;
}

TEST_F(AppSettingsTest, SecretsAreNeverDescribed) {
    // Overriding a secret from the environment must keep its mark, so the new value has to be
    // hidden too.
    environment = {{"ORVEL_STORAGE_CIPHER_KEY", "from-environment"}};
    AppSettings settings;
    std::string error;
    ASSERT_TRUE(settings.Load(From(Write("s.json", kSample)), error)) << error;
    // Covers a secret added at run time, which never passed through the file.
    settings.Set("runtime.token", "tok-123", true);
    EXPECT_EQ(settings.GetString("storage.cipher-key"), "from-environment");
    const std::string text = settings.Describe();
    EXPECT_NE(text.find("environment = SAND_BOX\n"), std::string::npos);
    EXPECT_NE(text.find("storage.cipher-key = ***\n"), std::string::npos);
    EXPECT_NE(text.find("runtime.token = ***\n"), std::string::npos);
    EXPECT_EQ(text.find("from-environment"), std::string::npos);
    EXPECT_EQ(text.find("tok-123"), std::string::npos);
}

TEST(ShippedSettingsTest, CarryTheSeedKeyMaterialAsSecrets) {
    AppSettings settings;
    std::string error;
    // The lookup returns nothing and no arguments are given, so only the file's own contents are
    // checked.
    ASSERT_TRUE(settings.Load({AppSettings::DefaultFile(), {}, [](const std::string&) { return std::nullopt; }}, error))
        << error;
    for (const char* key : {"seed.key-file", "seed.default-digits"}) {
        EXPECT_TRUE(settings.Has(key)) << key;
        EXPECT_TRUE(settings.IsSecret(key)) << key;
    }
    // Read as text, so leading zeros would count towards the eight digits.
    const std::string digits = settings.GetString("seed.default-digits");
    EXPECT_EQ(digits.size(), 8u);
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);

    // GetPath resolves the name against the settings file's folder. If the file cannot be opened,
    // bytes stays empty and the size check fails.
    std::ifstream in(settings.GetPath("seed.key-file"), std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GE(bytes.size(), 700u);
    // The eight bytes are the PNG signature, so the key file has to begin as a PNG image.
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
}

}  // namespace
}  // namespace Quinterra
