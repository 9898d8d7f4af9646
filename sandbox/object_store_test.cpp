#include "sandbox/object_store.h"
#include "sandbox/sandbox.h"
#include "sandbox/testing/sandbox_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace sandbox {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ObjectStoreTest : public orvel::testing::SandboxTest {};

TEST_F(ObjectStoreTest, PutKeepsBytesTypeAndAclForGetAndHead) {
    std::string video("\x00\x00\x00\x18" "ftypmp42\xff\xfe", 14);
    auto put = client->Send({"PUT", Url(HostKind::ObjectStore, "videos/p1/clip%201.mp4"),
                             {{"Content-Type", "video/mp4"}, {"x-amz-acl", "public-read"}},
                             video});
    ASSERT_EQ(put.code, CURLE_OK) << put.error;
    EXPECT_EQ(put.status, 200);

    auto stored = sandbox.Store().Get("videos/p1/clip 1.mp4");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->body == video);
    EXPECT_EQ(stored->contentType, "video/mp4");
    EXPECT_EQ(stored->acl, "public-read");

    auto get = client->Get(Url(HostKind::ObjectStore, "videos/p1/clip%201.mp4"));
    EXPECT_EQ(get.status, 200);
    EXPECT_TRUE(get.body == video);
    EXPECT_EQ(get.Header("Content-Type"), "video/mp4");

    auto head =
        client->Send({"HEAD", Url(HostKind::ObjectStore, "videos/p1/clip%201.mp4"), {}, {}});
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.Header("Content-Length"), std::to_string(video.size()));
    EXPECT_EQ(head.body, "");

    // A second PUT without type or acl replaces all three.
    client->Send({"PUT", Url(HostKind::ObjectStore, "videos/p1/clip%201.mp4"), {}, "{}"});
    stored = sandbox.Store().Get("videos/p1/clip 1.mp4");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->body, "{}");
    EXPECT_EQ(stored->contentType, "");
    EXPECT_EQ(stored->acl, "");
}

TEST_F(ObjectStoreTest, MissingKeysAnswer404) {
    auto get = client->Get(Url(HostKind::ObjectStore, "nothing/here"));
    EXPECT_EQ(get.status, 404);
    EXPECT_THAT(get.body, HasSubstr("<Code>NoSuchKey</Code>"));
    EXPECT_EQ(client->Send({"HEAD", Url(HostKind::ObjectStore, "nothing/here"), {}, {}}).status,
              404);
}

TEST_F(ObjectStoreTest, ContentHostServesSeededFilesOnly) {
    const std::string config = R"({"setup":{"maintenance":false}})";
    sandbox.Content().Put("games/7/conf/sand_box/config.json", config, "application/json");

    auto get = client->Get(Url(HostKind::ContentHost, "games/7/conf/sand_box/config.json"));
    EXPECT_EQ(get.status, 200);
    EXPECT_EQ(get.body, config);
    EXPECT_EQ(get.Header("Content-Type"), "application/json");
    auto head = client->Send(
        {"HEAD", Url(HostKind::ContentHost, "games/7/conf/sand_box/config.json"), {}, {}});
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.Header("Content-Length"), std::to_string(config.size()));

    EXPECT_EQ(client->Get(Url(HostKind::ContentHost, "games/7/conf/beta/config.json")).status, 404);
    EXPECT_EQ(client->Send({"PUT", Url(HostKind::ContentHost, "games/x"), {}, "x"}).status, 405);
    EXPECT_FALSE(sandbox.Content().Get("games/x"));
    // The two hosts keep separate state.
    EXPECT_EQ(client->Get(Url(HostKind::ObjectStore, "games/7/conf/sand_box/config.json")).status,
              404);
}

TEST(ObjectStoreFiles, PutFolderLoadsEveryFileUnderItsRelativePath) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("orvel-store-" + std::to_string(::getpid()));
    fs::create_directories(root / "games/7/conf/beta");
    std::ofstream(root / "games/7/conf/beta/config.json") << "{}";
    std::ofstream(root / "logo.png") << "PNG";

    ObjectStore store;
    EXPECT_EQ(PutFolder(store, root), 2u);
    EXPECT_THAT(store.Keys(), ElementsAre("games/7/conf/beta/config.json", "logo.png"));
    EXPECT_EQ(store.Get("logo.png")->contentType, "image/png");
    EXPECT_EQ(store.Get("games/7/conf/beta/config.json")->contentType, "application/json");
    EXPECT_FALSE(PutFolder(store, root / "missing"));
    fs::remove_all(root);
}

}  // namespace
}  // namespace sandbox
