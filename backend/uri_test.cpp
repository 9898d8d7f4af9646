/*
 * Checks AbsoluteUri through tables that pair a URL with the text it should be written as, or with
 * nullptr where Parse must refuse it. The first test also compares origins; the second also parses
 * each written text again. Both cover lower-casing, default ports, added slashes, dropped
 * fragments, IPv6 hosts and refusals of bad hosts, ports and schemes.
 */
#include "backend/uri.h"

#include <gtest/gtest.h>

#include <string_view>

namespace Quinterra {
namespace {

TEST(AbsoluteUriTest, AbsoluteFormsAndRefusals) {
    struct Row {
        const char* url;
        const char* text;  // nullptr: refused
    };
    for (const Row& row : {Row{"HTTPS://Api.Test/v1/x?a=1#frag", "https://api.test/v1/x?a=1"},
                           Row{"https://api.test:443", "https://api.test/"},
                           Row{"https://api.test?x=1", "https://api.test/?x=1"},
                           Row{"https://api.test/p?", "https://api.test/p?"},
                           Row{"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/a"},
                           Row{"https://[::1]:8443/a", "https://[::1]:8443/a"},
                           Row{"https://[::1]/a", "https://[::1]/a"},
                           Row{"https://user@api.test/", nullptr},
                           Row{"ftp://api.test/", nullptr},
                           Row{"api.test/v1", nullptr},
                           Row{"https:///v1", nullptr},
                           Row{"https://[::1/a", nullptr},
                           Row{"https://api.test:80x/", nullptr},
                           Row{"https://api.test:70000/", nullptr}}) {
        SCOPED_TRACE(row.url);
        const auto uri = AbsoluteUri::Parse(row.url);
        // Ends the test at the first row wrongly read or refused; the trace then names its URL.
        ASSERT_EQ(uri.has_value(), row.text != nullptr);
        if (uri) EXPECT_EQ(uri->Text(), row.text);
    }
    // Letter case, an explicit default port and the path don't count towards the origin: both
    // sides have api.test and 443.
    EXPECT_TRUE(AbsoluteUri::Parse("https://API.test/a")->SameOrigin(*AbsoluteUri::Parse("https://api.test:443/b")));
    EXPECT_FALSE(AbsoluteUri::Parse("https://api.test/")->SameOrigin(*AbsoluteUri::Parse("http://api.test/")));
}


TEST(AbsoluteUriTest, ReadsBackWhatItParsedAndRefusesOddHosts) {
    const struct {
        // A view with a length, not a C string, so that one row can carry a NUL inside its
        // brackets: 16 characters, the NUL included.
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
