/*
 * Checks that asset fields parsed from a record resolve to the instances their loaders share, and
 * that names which cannot be resolved give null with one log line each.
 */
#include "platform/uikit/sprites.h"

#include <gtest/gtest.h>

#include "platform/engine/debug.h"
#include "platform/engine/record.h"
#include "platform/uikit/font.h"

namespace uikit {
namespace {

struct Badge {
    engine::AssetName<Sprite> icon;
    engine::AssetName<Font> font;
};

ORVEL_RECORD(Badge, icon, font)

TEST(AssetFieldsTest, SpriteAndFontFieldsResolveToTheSharedInstances) {
    // Starts from an empty cache, so the icon is not one left by an earlier test.
    Sprites::ClearCache();
    std::optional<Badge> badge = engine::ParseRecord<Badge>(R"({"icon": "textures/orvel_qr", "font": "DejaVuSans"})");
    ASSERT_TRUE(badge);
    std::shared_ptr<Sprite> icon = badge->icon.Get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon, Sprites::Load("textures/orvel_qr"));
    EXPECT_GT(icon->rect().width, 0.0f);
    std::shared_ptr<Font> font = badge->font.Get();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(engine::AssetName<Font>("DejaVuSans.ttf").Get(), font);  // one face, however it is spelt
    EXPECT_EQ(font, badge->font.Get());
    EXPECT_TRUE(font->HasBoldFace());

    // Capturing begins after the successful lookups, so the line count below covers only the
    // failing ones.
    engine::LogCapture log;
    EXPECT_EQ(engine::AssetName<Sprite>("icons/nowhere").Get(), nullptr);
    EXPECT_EQ(engine::AssetName<Font>("NoSuchFace").Get(), nullptr);
    EXPECT_EQ(engine::AssetName<Font>("../fonts/DejaVuSans").Get(), nullptr);
    // An empty sprite name is answered by AssetResolver before Sprites::Load is reached, so
    // nothing is logged or cached.
    EXPECT_EQ(engine::AssetName<Sprite>().Get(), nullptr);
    EXPECT_EQ(engine::AssetName<Font>("").Get(), nullptr);
    EXPECT_EQ(log.Count("icons/nowhere"), 1u);
    EXPECT_EQ(log.Count("NoSuchFace"), 1u);
    EXPECT_EQ(log.Count("../fonts/DejaVuSans"), 1u);
    EXPECT_EQ(log.Lines().size(), 3u);  // an unset field is no error
    // Also drops the null remembered for "icons/nowhere".
    Sprites::ClearCache();
}

}  // namespace
}  // namespace uikit
