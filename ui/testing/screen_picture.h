#pragma once
// A picture of the whole screen for a test: written into `folder`, and copied into the folder
// ORVEL_TEST_PICTURES names when it is set, for a look at it after the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/uikit/renderer.h"

namespace orvel::testing {

inline ::testing::AssertionResult SaveScreenPicture(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path path = folder / name;
    std::string error;
    if (!uikit::RenderToFile(nullptr, 540, 960, path.string(), &error))
        return ::testing::AssertionFailure() << "no picture: " << error;
    if (const char* keep = std::getenv("ORVEL_TEST_PICTURES")) {
        std::error_code copyError;
        std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                   std::filesystem::copy_options::overwrite_existing, copyError);
        if (copyError) return ::testing::AssertionFailure() << "not copied: " << copyError.message();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace orvel::testing
