/*
 * Runs ArrayUtils::RemoveAt over a table of string vectors: first, middle and last elements, a
 * vector the removal empties, and indexes on both sides of the array.
 */
#include "core/array_utils.h"

#include <string>

#include <gtest/gtest.h>

namespace Quinterra {
namespace {

TEST(ArrayUtilsTest, RemoveAt) {
    const struct {
        std::vector<std::string> before;
        int index;
        std::vector<std::string> after;
    } cases[] = {
        {{"a", "b", "c"}, 0, {"b", "c"}},
        {{"a", "b", "c"}, 1, {"a", "c"}},
        {{"a", "b", "c"}, 2, {"a", "b"}},
        {{"a"}, 0, {}},
        // Outside the array: unchanged.
        {{"a", "b", "c"}, 3, {"a", "b", "c"}},
        {{"a", "b", "c"}, 100, {"a", "b", "c"}},
        {{"a", "b", "c"}, -1, {"a", "b", "c"}},
        {{}, 0, {}},
        {{}, -5, {}},
    };
    for (const auto& c : cases) {
        // RemoveAt edits its argument in place, so the const row is copied first.
        auto arr = c.before;
        ArrayUtils::RemoveAt(arr, c.index);
        EXPECT_EQ(arr, c.after) << "index " << c.index;
    }
}

}  // namespace
}  // namespace Quinterra
