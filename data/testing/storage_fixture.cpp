#include "data/testing/storage_fixture.h"

#include <cstdlib>

#include "data/storage_utilities.h"
#include "platform/engine/application.h"

namespace Quinterra::testing {

void StorageFixture::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvel-data-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    engine::Application::SetPersistentDataPath(m_folder.string());
    UseKeys(kTestKeyHex, kTestKeydHex, kTestIvHex);
}

void StorageFixture::TearDown() {
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
    engine::Application::ResetForTests();
}

void StorageFixture::UseKeys(const char* keyHex, const char* keydHex, const char* ivHex) {
    std::string error;
    ASSERT_TRUE(StorageUtilities::Configure(*crypto::FromHex(keyHex), *crypto::FromHex(keydHex),
                                            *crypto::FromHex(ivHex), error))
        << error;
}

}  // namespace Quinterra::testing
