#include "backend/uri.h"

#include <gtest/gtest.h>

#include <string_view>

namespace Quinterra {
namespace {

TEST(AbsoluteUriTest, ReadsBackWhatItParsedAndRefusesOddHosts) {
    const struct {
        std::string_view url;
        const char* text;  // nullptr: refused
    } cases[] = {
        {"HTTPS://API.Example.com:443/v1?x=1#f", "https://api.example.com/v1?x=1"},
        {"http://h:8080", "http://h:8080/"},
        {"http://[::1]:80/p", "http://[::1]/p"},
        {"http://((((([::0/", nullptr},
        {"http://a:b:80/", nullptr},
        {"http://[::1/", nullptr},
        {"http://[zz::1]/", nullptr},
        {std::string_view("http://[::1\0]:76", 16), nullptr},
        {"http://a b/", nullptr},
        {"http://user@h/", nullptr},
        {"http://h:65536/", nullptr},
        {"ftp://h/", nullptr},
    };
    for (const auto& c : cases) {
        const auto uri = AbsoluteUri::Parse(c.url);
        if (!c.text) {
            EXPECT_FALSE(uri.has_value()) << c.url;
            continue;
        }
        ASSERT_TRUE(uri.has_value()) << c.url;
        EXPECT_EQ(uri->Text(), c.text);
        EXPECT_EQ(AbsoluteUri::Parse(uri->Text())->Text(), c.text);
    }
}

}  // namespace
}  // namespace Quinterra
