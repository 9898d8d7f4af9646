/*
 * Points the app's persistent data path at the test's temporary folder and configures the storage
 * cipher with test values, then resets the application state afterwards.
 */
#include "data/testing/storage_fixture.h"

#include "data/storage_utilities.h"
#include "platform/engine/application.h"

namespace orvel::testing {
using namespace ::Quinterra;

void StorageFixture::SetUp() {
    ASSERT_FALSE(m_dir.path().empty());
    m_folder = m_dir.path();
    engine::Application::SetPersistentDataPath(m_folder.string());
    UseKeys(kTestKeyHex, kTestKeydHex, kTestIvHex);
}

void StorageFixture::TearDown() {
    engine::Application::ResetForTests();
}

// The three strings must be valid hex, because the decoded results are dereferenced directly.
void StorageFixture::UseKeys(const char* keyHex, const char* keydHex, const char* ivHex) {
    std::string error;
    ASSERT_TRUE(StorageUtilities::Configure(*crypto::FromHex(keyHex), *crypto::FromHex(keydHex),
                                            *crypto::FromHex(ivHex), error))
        << error;
}

}  // namespace orvel::testing
