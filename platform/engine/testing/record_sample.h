#pragma once
// Sample server replies for record tests: JSON files in a testdata/ folder beside the tests that
// read them, named by their path in the source tree ("data/testdata/user_game.json").
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/files.h"
#include "platform/engine/record.h"

namespace orvel::testing {

namespace sample_detail {

// Every value the sample gives comes out equal in the dump (numbers as numbers, so 10 and 10.0
// match); a null in the sample stands for an absent key. Keys the sample lacks may come out with
// the record's defaults.
inline void Compare(const engine::Json& sample, const engine::Json& dumped, const std::string& path,
                    std::vector<std::string>& differences) {
    if (sample.is_null()) return;
    if (sample.is_object()) {
        if (!dumped.is_object()) {
            differences.push_back(path + ": not an object in the dump");
            return;
        }
        for (const auto& [key, value] : sample.items()) {
            const auto it = dumped.find(key);
            if (it == dumped.end()) {
                if (!value.is_null()) differences.push_back(path + "/" + key + ": not written back");
                continue;
            }
            Compare(value, *it, path + "/" + key, differences);
        }
    } else if (sample.is_array()) {
        if (!dumped.is_array() || dumped.size() != sample.size()) {
            differences.push_back(path + ": " + engine::DumpJson(dumped) + " in the dump");
            return;
        }
        for (std::size_t i = 0; i < sample.size(); ++i)
            Compare(sample[i], dumped[i], path + "/" + std::to_string(i), differences);
    } else if (sample != dumped) {
        differences.push_back(path + ": " + engine::DumpJson(sample) + " came back as " + engine::DumpJson(dumped));
    }
}

}  // namespace sample_detail

// The sample's text (to serve from the sandbox, say); fails the test when it cannot be read.
inline std::optional<std::string> SampleText(const std::string& path) {
    std::optional<std::string> text = engine::Files::Read(std::filesystem::path(ORVEL_SOURCE_DIR) / path);
    if (!text) ADD_FAILURE() << "no sample " << path;
    return text;
}

// Parses the sample into T, dumps the record and compares the dump with the sample, so a field
// the record drops or misreads fails the test. The record, for the test's own checks; none (and
// one failure) when the sample cannot be read or does not parse.
template <class T>
std::optional<T> ParseSample(const std::string& path) {
    const std::optional<std::string> text = SampleText(path);
    if (!text) return std::nullopt;
    std::string error;
    std::optional<T> record = engine::ParseRecord<T>(*text, error);
    if (!record) {
        ADD_FAILURE() << path << ": " << error;
        return record;
    }
    // The tree's reader is what the fast one is held to.
    std::string treeError;
    const std::optional<T> throughTree = engine::record_detail::ParseRecordThroughTree<T>(*text, treeError);
    if (!throughTree || engine::DumpRecord(*throughTree) != engine::DumpRecord(*record)) {
        ADD_FAILURE() << path << ": the tree's reader reads it otherwise (" << treeError << ")";
    }
    std::vector<std::string> differences;
    sample_detail::Compare(*engine::ParseJson(*text), engine::ToJson(*record), "", differences);
    for (const std::string& difference : differences) ADD_FAILURE() << path << " at " << difference;
    return record;
}

}  // namespace orvel::testing
