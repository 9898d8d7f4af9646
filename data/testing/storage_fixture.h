#pragma once
// A fresh data folder per test, made the app's persistent data folder, and the storage cipher
// values of the tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/crypto/bytes.h"
#include "platform/engine/testing/temp_dir.h"

namespace Quinterra {}

namespace orvel::testing {
using namespace ::Quinterra;

// Test values only; the app's come from its settings.
inline const char* const kTestKeyHex = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
inline const char* const kTestKeydHex = "0123456789abcdeffedcba9876543210";
inline const char* const kTestIvHex = "000102030405060708090a0b0c0d0e0f";

class StorageFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Uses other cipher values from now on (a foreign installation).
    static void UseKeys(const char* keyHex, const char* keydHex, const char* ivHex);

    orvel::testing::TempDir m_dir;
    std::filesystem::path m_folder;
};

}  // namespace orvel::testing
