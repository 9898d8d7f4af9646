#include "platform/base/guid.h"

#include <gtest/gtest.h>

#include <set>

namespace base {
namespace {

TEST(Guid, FormsAndParsing) {
    const auto guid = Guid::Parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    ASSERT_TRUE(guid.has_value());
    EXPECT_EQ(guid->ToString(), "6f9619ff-8b86-d011-b42d-00c04fc964ff");
    EXPECT_EQ(guid->ToString("N"), "6f9619ff8b86d011b42d00c04fc964ff");
    EXPECT_EQ(guid->ToString("B"), "{6f9619ff-8b86-d011-b42d-00c04fc964ff}");
    EXPECT_EQ(guid->ToString("p"), "(6f9619ff-8b86-d011-b42d-00c04fc964ff)");
    for (std::string_view form : {"6f9619ff8b86d011b42d00c04fc964ff", "{6F9619FF-8B86-D011-B42D-00C04FC964FF}",
                                  " (6f9619ff-8b86-d011-b42d-00c04fc964ff)\n"}) {
        EXPECT_EQ(Guid::Parse(form), guid) << form;
    }
    for (std::string_view bad : {"", "6f9619ff-8b86-d011-b42d-00c04fc964f", "6f9619ff-8b86-d011-b42d-00c04fc964fg",
                                 "6f9619ff_8b86_d011_b42d_00c04fc964ff", "{6f9619ff-8b86-d011-b42d-00c04fc964ff)",
                                 "6f9619ff8b86d011b42d00c04fc964ff00"}) {
        EXPECT_FALSE(Guid::Parse(bad).has_value()) << bad;
    }
    EXPECT_TRUE(Guid::Empty().IsEmpty());
    EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
}

TEST(Guid, NewGuidsAreRandomVersionFour) {
    std::set<Guid> seen;
    for (int i = 0; i < 1000; ++i) {
        const Guid guid = Guid::NewGuid();
        const std::string text = guid.ToString();
        EXPECT_EQ(text[14], '4');
        EXPECT_NE(std::string_view("89ab").find(text[19]), std::string_view::npos);
        EXPECT_EQ(Guid::Parse(text), guid);
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
}  // namespace base
