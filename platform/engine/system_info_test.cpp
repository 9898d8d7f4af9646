#include "platform/engine/system_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/files.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/engine/testing/temp_dir.h"

namespace engine {
namespace {

class SystemInfoTest : public ::testing::Test {
protected:
    void SetUp() override { Application::SetPersistentDataPath(m_tmp / "data"); }
    std::string IdFile() const { return m_tmp / "data/device_id"; }

    orvel::testing::ProcessStateReset m_reset;
    orvel::testing::TempDir m_tmp;
};

TEST_F(SystemInfoTest, DeviceIdIsMadeOnceAndKeptAcrossRestarts) {
    std::string id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(IdFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    SystemInfo::ResetForTests();  // a restart: nothing in memory
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);

    // Another data folder is another installation.
    orvel::testing::TempDir other;
    Application::SetPersistentDataPath(other.path().string());
    SystemInfo::ResetForTests();
    EXPECT_NE(SystemInfo::deviceUniqueIdentifier(), id);
}

TEST_F(SystemInfoTest, UnreadableStoredIdIsReplacedAndLogged) {
    ASSERT_TRUE(Files::WriteAtomic(IdFile(), "not-an-id"));
    LogCapture log;
    std::string id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_TRUE(log.Contains("device id"));
    EXPECT_EQ(Files::Read(IdFile()).value_or(""), id + "\n");
}

TEST_F(SystemInfoTest, KeptIdFileIsTightenedAndCrashTemporariesGo) {
    ASSERT_TRUE(Files::WriteAtomic(IdFile(), "0123456789abcdef0123456789abcdef\n"));
    ASSERT_EQ(::chmod(IdFile().c_str(), 0644), 0);
    const std::string stale = IdFile() + ".tmp-a1B2c3";
    std::ofstream(stale) << "half an id";
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "0123456789abcdef0123456789abcdef");
    struct stat st {};
    ASSERT_EQ(::stat(IdFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST_F(SystemInfoTest, DeviceDescriptionsCanBeSet) {
    EXPECT_FALSE(SystemInfo::operatingSystem().empty());
    SystemInfo::SetOperatingSystem("Android OS 13 / API-33");
    SystemInfo::SetDeviceModel("Pixel 7");
    SystemInfo::SetDeviceName("test phone");
    SystemInfo::SetDeviceUniqueIdentifier("fixed");
    EXPECT_EQ(SystemInfo::operatingSystem(), "Android OS 13 / API-33");
    EXPECT_EQ(SystemInfo::deviceModel(), "Pixel 7");
    EXPECT_EQ(SystemInfo::deviceName(), "test phone");
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "fixed");
}

}  // namespace
}  // namespace engine
