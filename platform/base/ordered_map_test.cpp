#include "platform/base/ordered_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/strings.h"

namespace base {
namespace {

template <class Map>
std::vector<std::string> Keys(const Map& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

using Names = std::vector<std::string>;

TEST(OrderedMap, KeepsInsertionOrder) {
    OrderedMap<std::string, int> map;
    map["zeta"] = 1;
    map["alpha"] = 2;
    map.insert({"mid", 3});
    EXPECT_EQ(Keys(map), (Names{"zeta", "alpha", "mid"}));

    // Assigning, inserting again or reading keeps the place and, for insert, the value.
    map["zeta"] = 10;
    EXPECT_FALSE(map.insert({"alpha", 99}).second);
    map.insert_or_assign("mid", 30);
    EXPECT_EQ(Keys(map), (Names{"zeta", "alpha", "mid"}));
    EXPECT_EQ(map.at("zeta"), 10);
    EXPECT_EQ(map.at("alpha"), 2);
    EXPECT_EQ(map.at("mid"), 30);

    EXPECT_EQ(map.erase("alpha"), 1u);
    EXPECT_EQ(map.erase("alpha"), 0u);
    map["alpha"] = 4;
    EXPECT_EQ(Keys(map), (Names{"zeta", "mid", "alpha"}));
    EXPECT_EQ(map.find("nothing"), map.end());
    EXPECT_THROW(map.at("nothing"), std::out_of_range);
    EXPECT_EQ(map.size(), 3u);

    auto next = map.erase(map.find("zeta"));
    EXPECT_EQ(next->first, "mid");
    EXPECT_FALSE(map.contains("zeta"));
}

TEST(OrderedMap, CopiesAndMovesKeepTheirOwnIndex) {
    OrderedMap<std::string, int> original = {{"b", 1}, {"a", 2}};
    OrderedMap<std::string, int> copy = original;
    copy["a"] = 20;
    copy.erase("b");
    EXPECT_EQ(original.at("a"), 2);
    EXPECT_EQ(Keys(original), (Names{"b", "a"}));
    EXPECT_EQ(Keys(copy), (Names{"a"}));

    OrderedMap<std::string, int> moved = std::move(original);
    moved["c"] = 3;
    EXPECT_EQ(moved.find("b")->second, 1);
    EXPECT_EQ(Keys(moved), (Names{"b", "a", "c"}));
    copy = moved;
    EXPECT_EQ(copy, moved);
    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(copy.find("b"), copy.end());
}

TEST(OrderedMap, CaseInsensitiveHeaders) {
    OrderedMap<std::string, std::string, OrdinalIgnoreCaseHash, OrdinalIgnoreCaseEqual> headers;
    headers["Content-Type"] = "application/json";
    headers["X-Amz-Date"] = "20150830T123600Z";
    headers["content-type"] = "text/plain";
    EXPECT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers.begin()->first, "Content-Type");  // the first spelling stays
    EXPECT_EQ(headers.begin()->second, "text/plain");
    EXPECT_TRUE(headers.contains(std::string_view("x-amz-date")));
}

}  // namespace
}  // namespace base
