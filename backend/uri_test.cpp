#include "backend/uri.h"

#include <gtest/gtest.h>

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
        ASSERT_EQ(uri.has_value(), row.text != nullptr);
        if (uri) EXPECT_EQ(uri->Text(), row.text);
    }
    EXPECT_TRUE(AbsoluteUri::Parse("https://API.test/a")->SameOrigin(*AbsoluteUri::Parse("https://api.test:443/b")));
    EXPECT_FALSE(AbsoluteUri::Parse("https://api.test/")->SameOrigin(*AbsoluteUri::Parse("http://api.test/")));
}

}  // namespace
}  // namespace Quinterra
