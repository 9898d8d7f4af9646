/*
 * Checks the picture conversions by round trip and by failure: a gradient goes out as JPEG text
 * and comes back nearly equal, PNG text comes back exactly, and unusable input gives an empty
 * result with one error line. The fixture's log is part of what is checked, in success as well as
 * in failure.
 */
#include "ui/serialization_utils.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/encoding.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/uikit/sprite.h"
#include "platform/uikit/texture.h"

namespace orvel::testing {
namespace {

using Quinterra::SerializationUtils;

// A smooth picture, as photos are: JPEG keeps it within a few levels.
std::shared_ptr<uikit::Texture2D> Gradient(int width, int height) {
    auto texture = std::make_shared<uikit::Texture2D>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texture->SetPixel(x, y, uikit::Color(static_cast<float>(x) / width, static_cast<float>(y) / height, 0.5f, 1));
    return texture;
}

// The largest gap in red, green or blue over all pixels; alpha is left out. The loop runs over the
// first picture's pixels, so both must have the same size, which the caller asserts beforehand.
int MaxDifference(const uikit::Texture2D& a, const uikit::Texture2D& b) {
    int worst = 0;
    const auto pa = a.GetPixels32();
    const auto pb = b.GetPixels32();
    for (std::size_t i = 0; i < pa.size(); ++i) {
        worst = std::max({worst, std::abs(pa[i].r - pb[i].r), std::abs(pa[i].g - pb[i].g), std::abs(pa[i].b - pb[i].b)});
    }
    return worst;
}

class SerializationUtilsTest : public RuntimeTest {};

TEST_F(SerializationUtilsTest, PictureSurvivesSerializeAndDeserialize) {
    const auto picture = Gradient(64, 48);
    const std::string text = SerializationUtils::SerializeSprite(picture.get());
    ASSERT_FALSE(text.empty());
    const auto jpeg = base::Base64Decode(text);
    ASSERT_TRUE(jpeg && jpeg->size() > 2);
    EXPECT_EQ((*jpeg)[0], 0xFF);  // a JPEG stream
    EXPECT_EQ((*jpeg)[1], 0xD8);

    const auto sprite = SerializationUtils::DeserializeSprite(text);
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->texture()->width(), 64);
    ASSERT_EQ(sprite->texture()->height(), 48);
    EXPECT_EQ(sprite->rect(), engine::Rect(0, 0, 64, 48));
    EXPECT_EQ(sprite->normalizedPivot(), engine::Vector2(0.5f, 0.5f));
    // JPEG is lossy, so the pixels are compared with a tolerance of 12 levels out of 255 and not
    // for equality.
    EXPECT_LE(MaxDifference(*picture, *sprite->texture()), 12);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SerializationUtilsTest, PngTextLoadsExactly) {
    const auto picture = Gradient(5, 3);
    const auto sprite = SerializationUtils::DeserializeSprite(base::Base64Encode(picture->EncodeToPNG()));
    ASSERT_NE(sprite, nullptr);
    // PNG is lossless, so here every pixel has to match, alpha included.
    EXPECT_EQ(sprite->texture()->GetPixels32(), picture->GetPixels32());
}

TEST_F(SerializationUtilsTest, BadTextOrPictureLogsAndGivesNone) {
    const std::vector<std::uint8_t> notAPicture = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    auto truncated = Gradient(16, 16)->EncodeToPNG();
    // Half of the file still starts with the PNG signature, so this input gets past the Base64
    // step and has to be turned down while loading the picture.
    truncated.resize(truncated.size() / 2);
    // The inputs fail at different stages: "QUJD=" has five characters where padded Base64 needs a
    // multiple of four, while the last two are proper Base64 around bytes that are no complete
    // picture.
    for (const std::string& bad : {std::string("not base64 at all!"), std::string(""), std::string("QUJD="),
                                   base::Base64Encode(notAPicture), base::Base64Encode(truncated)}) {
        // Cleared for each input, so the count of one below belongs to this input alone.
        log.Clear();
        EXPECT_EQ(SerializationUtils::DeserializeSprite(bad), nullptr) << bad;
        EXPECT_EQ(log.Count("Invalid image string or unable to deserialize"), 1u) << bad;
    }
}

TEST_F(SerializationUtilsTest, NothingToEncodeLogsAndGivesEmptyText) {
    EXPECT_EQ(SerializationUtils::SerializeSprite(nullptr), "");
    const uikit::Texture2D empty;
    EXPECT_EQ(SerializationUtils::SerializeSprite(&empty), "");
    // One line for the null pointer and one for the texture without pixels.
    EXPECT_EQ(log.Count("Error serializing image"), 2u);
}

}  // namespace
}  // namespace orvel::testing
