#include "data/storage_format.h"

#include <gtest/gtest.h>

#include "platform/base/encoding.h"

namespace Quinterra::StorageFormat {
namespace {

TEST(StorageFormat, StringHashMatchesKnownNames) {
    EXPECT_EQ(StringHash(u"abc"), 1099313834);
    EXPECT_EQ(StringHash(u""), static_cast<std::int32_t>(5381u + 5381u * 1566083941u));
    // An embedded zero ends the walk, as the end of the text does.
    EXPECT_EQ(StringHash(std::u16string_view(u"ab\0zz", 5)), StringHash(u"ab"));
    // Text ids hash their UTF-16 code units.
    EXPECT_EQ(StringHash(std::string_view("abc")), 1099313834);
    EXPECT_EQ(StringHash(std::string_view("caf\xC3\xA9")), StringHash(u"caf\u00E9"));
    EXPECT_EQ(FileName("abc"), "1099313834.ORVELF");
}

TEST(StorageFormat, StringHashCanBeNegative) {
    bool sawNegative = false;
    for (char16_t c = u'a'; c <= u'z' && !sawNegative; ++c) {
        const std::u16string id = std::u16string(u"key") + c;
        if (StringHash(id) < 0) {
            sawNegative = true;
            EXPECT_EQ(FileName(base::Utf16ToUtf8(id)).front(), '-');
        }
    }
    EXPECT_TRUE(sawNegative);
}

TEST(StorageFormat, DecimalTextRoundTrips) {
    const std::vector<std::uint8_t> bytes = {12, 0, 255, 7};
    EXPECT_EQ(ByteArrayToString(bytes), "12,0,255,7");
    EXPECT_EQ(ByteArrayToString({}), "");
    EXPECT_EQ(StringToByteArray("12,0,255,7"), bytes);
    EXPECT_EQ(StringToByteArray(""), std::vector<std::uint8_t>{});
}

TEST(StorageFormat, DecimalTextRejectsForeignText) {
    for (const char* bad : {"256", "1,,2", "1,2,", ",1", "1, 2", "-1", "+1", "0001", "a", "1;2"}) {
        EXPECT_FALSE(StringToByteArray(bad).has_value()) << bad;
    }
}

TEST(StorageFormat, WrapperIsHeaderArrayAndEnd) {
    const std::vector<std::uint8_t> bytes = {0xAA, 0xBB, 0xCC};
    const auto stream = WrapByteArray(bytes);
    const std::vector<std::uint8_t> expected = {
        0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00,                                                   // header
        0x0F, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02,  // array of 3 bytes
        0xAA, 0xBB, 0xCC, 0x0B};                                      // bytes, message end
    EXPECT_EQ(stream, expected);
    EXPECT_EQ(stream.size(), bytes.size() + kWrapperOverhead);
    EXPECT_EQ(UnwrapByteArray(stream), bytes);
    EXPECT_EQ(UnwrapByteArray(WrapByteArray({})), std::vector<std::uint8_t>{});
}

TEST(StorageFormat, WrapperRejectsEverythingElse) {
    const auto good = WrapByteArray(std::vector<std::uint8_t>{1, 2, 3, 4});
    auto mutate = [&](std::size_t at, std::uint8_t value) {
        auto copy = good;
        copy[at] = value;
        return copy;
    };
    EXPECT_FALSE(UnwrapByteArray(std::span(good).first(good.size() - 1)));  // truncated
    auto longer = good;
    longer.push_back(0x0B);
    EXPECT_FALSE(UnwrapByteArray(longer));         // trailing bytes
    EXPECT_FALSE(UnwrapByteArray(mutate(0, 1)));   // not a header record
    EXPECT_FALSE(UnwrapByteArray(mutate(9, 2)));   // other version
    EXPECT_FALSE(UnwrapByteArray(mutate(17, 16))); // another record type
    EXPECT_FALSE(UnwrapByteArray(mutate(18, 2)));  // another object id
    EXPECT_FALSE(UnwrapByteArray(mutate(22, 5)));  // length disagrees with the stream
    EXPECT_FALSE(UnwrapByteArray(mutate(25, 0x80)));  // negative length
    EXPECT_FALSE(UnwrapByteArray(mutate(26, 8)));  // not bytes
    EXPECT_FALSE(UnwrapByteArray(mutate(good.size() - 1, 0)));  // no message end
    EXPECT_FALSE(UnwrapByteArray({}));
}

}  // namespace
}  // namespace Quinterra::StorageFormat
