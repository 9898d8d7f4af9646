/*
 * Runs the image cache and the image setters against a sandbox of hosts that journals each request
 * it receives. A test seeds or breaks a picture, starts a load on the platform manager, steps the
 * runtime frame by frame and then compares what the callback heard with the journal and the log.
 * Loads that should reach a host need SignIn first, since the fixture leaves the session signed
 * out. Faults set on a host stay until ClearFaults, so a test that retries clears them in between.
 */
#include "data/image_cache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/avatar_database.h"
#include "app/testing/hub_fixture.h"
#include "app/ui_databases.h"
#include "platform/engine/time.h"
#include "platform/uikit/texture.h"
#include "ui/image_setter.h"
#include "ui/testing/ui_root_fixture.h"

namespace orvel::testing {

// A signed-in hub over the sandbox, whose object store wants "s3" signatures, with two
// pictures seeded there and one on the content host; a UI root with the app's avatars.
class ImageCacheTest : public WithUiRoot<SandboxHubTest> {
protected:
    // What a load's callback received; `calls` tells a callback with no sprite from one that has
    // not run yet.
    struct Heard {
        int calls = 0;
        std::shared_ptr<uikit::Sprite> sprite;
        engine::Ref<uikit::Image> image;
    };

    // The cache belongs to the hub, so its pointer is fetched after the hub has initialized. The
    // broken picture is served as image/png with a text body, which makes the transfer succeed and
    // the decoding fail.
    void SetUp() override {
        WithUiRoot<SandboxHubTest>::SetUp();
        root->avatarDatabase = &App::AvatarDatabaseAsset();
        StartHub();
        ASSERT_TRUE(UntilInitialized());
        sandbox.SetObjectStoreSigned(true);
        sandbox.Store().Put("avatars/small/a.png", Png(4, 2), "image/png");
        sandbox.Store().Put("avatars/small/broken.png", "not a picture", "image/png");
        sandbox.Content().Put("pics/c.png", Png(3, 3), "image/png");
        image = uikit::CreateUIObject("Avatar")->AddComponent<uikit::Image>();
        cache = hub->GetImageCache();
    }

    static std::string Png(int width, int height) {
        uikit::Texture2D texture(width, height);
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) texture.SetPixel(x, y, uikit::Color(1, 0, 0, 1));
        const std::vector<std::uint8_t> bytes = texture.EncodeToPNG();
        return std::string(bytes.begin(), bytes.end());
    }
    static std::string StoreUrl(const std::string& path) { return ServerDataManager::BASE_S3_URL() + path; }

    // Captures `heard` by reference, so the Heard must outlive the load or the load must be
    // stopped first.
    ImageCache::Callback Into(Heard& heard) {
        return [&heard](std::shared_ptr<uikit::Sprite> sprite, engine::Ref<uikit::Image> img) {
            ++heard.calls;
            heard.sprite = std::move(sprite);
            heard.image = img;
        };
    }
    // StartCoroutine runs the load up to its first wait before it returns; a cached picture has
    // therefore been delivered by then.
    engine::Coroutine Load(const std::string& url, Heard& heard, ImageCache::Callback second = nullptr) {
        return manager->StartCoroutine(cache->LoadImage(url, image, Into(heard), std::move(second)));
    }
    // The default of 30 seconds lies above the cache's TIME_OUT of 20, so a load that times out is
    // still heard.
    bool UntilHeard(const Heard& heard, double seconds = 30) {
        return runtime.RunUntil([&] { return heard.calls > 0; }, seconds);
    }
    std::vector<sandbox::JournalEntry> Requests(sandbox::HostKind host) { return sandbox.Journal().Snapshot(host); }
    static std::vector<std::string> HeaderNames(const sandbox::JournalEntry& entry) {
        std::vector<std::string> names;
        for (const auto& [name, value] : entry.headers) names.push_back(name);
        return names;
    }

    ImageCache* cache = nullptr;
    engine::Ref<uikit::Image> image;
};

TEST_F(ImageCacheTest, TheObjectStoreTakesTheSignedGetAndASecondLoadSendsNothing) {
    SignIn();
    const std::string url = StoreUrl("avatars/small/a.png");
    Heard heard;
    Load(url, heard);
    // A load that has to download calls nothing in its first step.
    EXPECT_EQ(heard.calls, 0);
    ASSERT_TRUE(UntilHeard(heard));
    ASSERT_NE(heard.sprite, nullptr);
    EXPECT_EQ(heard.image.Get(), image.Get());
    // The sprite covers the whole seeded picture, which SetUp made 4 by 2.
    EXPECT_EQ(heard.sprite->rect().width, 4);
    EXPECT_EQ(heard.sprite->rect().height, 2);
    EXPECT_FLOAT_EQ(heard.sprite->normalizedPivot().x, 0.5f);
    EXPECT_EQ(hub->GetImageFromCache(url), heard.sprite);

    const std::vector<sandbox::JournalEntry> sent = Requests(sandbox::HostKind::ObjectStore);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].status, 200);
    // The four of the set, in that order, among what the client added.
    std::vector<std::string> ours;
    // The outer loop walks the headers as sent and the inner one merely selects, so `ours` keeps
    // the order on the wire. With the loops swapped it would follow the wanted list and the order
    // check would prove nothing.
    for (const std::string& name : HeaderNames(sent[0]))
        for (const char* wanted : {"X-Amz-Content-SHA256", "content-length", "content-type", "X-Amz-Security-Token"})
            if (name == wanted) ours.push_back(name);
    EXPECT_THAT(ours, ::testing::ElementsAre("X-Amz-Content-SHA256", "content-length", "content-type",
                                             "X-Amz-Security-Token"));
    EXPECT_TRUE(sandbox::FindHeader(sent[0].headers, "Authorization"));

    // Cached: both callbacks in the same step, the extra one first, no request.
    std::vector<std::string> order;
    std::shared_ptr<uikit::Sprite> first;
    Heard again;
    manager->StartCoroutine(cache->LoadImage(
        url, image,
        [&](std::shared_ptr<uikit::Sprite> sprite, engine::Ref<uikit::Image>) {
            order.push_back("callback");
            again.sprite = sprite;
        },
        [&](std::shared_ptr<uikit::Sprite> sprite, engine::Ref<uikit::Image>) {
            order.push_back("callback2");
            first = sprite;
        }));
    // Checked before any frame has run, which shows that a hit finishes within the starting step.
    EXPECT_THAT(order, ::testing::ElementsAre("callback2", "callback"));
    EXPECT_EQ(first, heard.sprite);
    EXPECT_EQ(again.sprite, heard.sprite);
    // A few frames give a stray request time to reach the journal; the count must still be 1.
    runtime.RunFrames(3);
    EXPECT_EQ(Requests(sandbox::HostKind::ObjectStore).size(), 1u);

    // Another query is another picture.
    Heard other;
    // The cache key is the full URL with its query, so the same stored object is fetched again and
    // gets a sprite of its own. This also sends a non-empty query through the signing.
    Load(url + "?v=2", other);
    ASSERT_TRUE(UntilHeard(other));
    ASSERT_NE(other.sprite, nullptr);
    EXPECT_NE(other.sprite, heard.sprite);
    EXPECT_EQ(Requests(sandbox::HostKind::ObjectStore).size(), 2u);
}

// Sizes 2 and 5 tell the two textures apart: a width of 2 shows that the second Add was ignored.
TEST_F(ImageCacheTest, AddKeepsTheFirstPictureOfAName) {
    auto one = std::make_shared<uikit::Texture2D>(2, 2);
    auto two = std::make_shared<uikit::Texture2D>(5, 5);
    hub->AddImageToCache("icon", one);
    hub->AddImageToCache("icon", two);
    ASSERT_NE(cache->GetImage("icon"), nullptr);
    EXPECT_EQ(cache->GetImage("icon")->texture(), one);
    EXPECT_EQ(cache->GetImage("icon")->rect().width, 2);
    EXPECT_EQ(cache->GetImage("other"), nullptr);
}

TEST_F(ImageCacheTest, FailuresLogTheLineCallBackEmptyAndAreTriedAgain) {
    SignIn();
    const std::string url = StoreUrl("avatars/small/a.png");
    // The host answers with a status, so this counts as an HTTP error and not a network one: the
    // log line reads False, then True 403.
    sandbox.SetFault(sandbox::HostKind::ObjectStore, "GET", "/avatars/small/a.png", sandbox::Fault::Status(403));
    Heard refused;
    Load(url, refused);
    ASSERT_TRUE(UntilHeard(refused));
    EXPECT_EQ(refused.sprite, nullptr);
    EXPECT_EQ(log.Count("ERROR DE GET, CALL: " + url +
                        " -- ESPECIAL INFO (Networ Error) False - (http Error) True 403"),
              1u);
    EXPECT_EQ(cache->GetImage(url), nullptr);

    sandbox.ClearFaults();
    Heard retried;
    // The failed load left no entry behind, so the same URL is requested again.
    Load(url, retried);
    ASSERT_TRUE(UntilHeard(retried));
    EXPECT_NE(retried.sprite, nullptr);

    // A body that is no picture: nothing stored.
    const std::string broken = StoreUrl("avatars/small/broken.png");
    // The reply itself succeeds here, so the failure comes from the decoder and is logged with a
    // different line from the one above.
    Heard undecoded;
    Load(broken, undecoded);
    ASSERT_TRUE(UntilHeard(undecoded));
    EXPECT_EQ(undecoded.sprite, nullptr);
    EXPECT_EQ(cache->GetImage(broken), nullptr);
    EXPECT_EQ(log.Count("does not decode"), 1u);
}

TEST_F(ImageCacheTest, AStalledPictureEndsAtTwentySeconds) {
    SignIn();
    const std::string url = StoreUrl("avatars/small/a.png");
    sandbox.SetFault(sandbox::HostKind::ObjectStore, "GET", "/avatars/small/a.png", sandbox::Fault::Stall());
    // At 0.25 s a frame the 20 s timeout takes about 80 frames, and the upper bound of 22 s leaves
    // 8 frames of slack.
    runtime.SetFrameSeconds(0.25);
    const double started = engine::Time::unscaledTimeAsDouble();
    Heard stalled;
    Load(url, stalled);
    // The limit of 40 s must exceed the timeout, or the wait would give up before the load does.
    ASSERT_TRUE(UntilHeard(stalled, 40));
    const double waited = engine::Time::unscaledTimeAsDouble() - started;
    EXPECT_GE(waited, 20.0);
    EXPECT_LT(waited, 22.0);
    EXPECT_EQ(stalled.sprite, nullptr);
    // A timeout counts as a connection error, which is logged with status 0.
    EXPECT_EQ(log.Count("ERROR DE GET, CALL: " + url + " -- ESPECIAL INFO (Networ Error) True - (http Error) False 0"),
              1u);
    sandbox.ClearFaults();
}

TEST_F(ImageCacheTest, OtherHostsGoUnsignedAndOtherSchemesNowhere) {
    SignIn();
    Heard content;
    Load(sandbox.BaseUrl(sandbox::HostKind::ContentHost) + "pics/c.png", content);
    ASSERT_TRUE(UntilHeard(content));
    EXPECT_NE(content.sprite, nullptr);
    std::vector<sandbox::JournalEntry> picture;
    // Narrowed to the picture's path, so other requests to the content host do not disturb the
    // count.
    for (const sandbox::JournalEntry& entry : Requests(sandbox::HostKind::ContentHost))
        if (entry.path == "/pics/c.png") picture.push_back(entry);
    ASSERT_EQ(picture.size(), 1u);
    EXPECT_FALSE(sandbox::FindHeader(picture[0].headers, "Authorization"));
    EXPECT_FALSE(sandbox::FindHeader(picture[0].headers, "X-Amz-Security-Token"));

    // The object store over plain HTTP, and a file: both refused without a request.
    const std::size_t before = sandbox.Journal().Size();
    // The first address has the store's own authority and differs in its scheme alone, so HTTPS is
    // what decides.
    for (std::string url : {"http://" + sandbox.Authority(sandbox::HostKind::ObjectStore) + "/avatars/small/a.png",
                            std::string("file:///etc/passwd")}) {
        Heard refused;
        Load(url, refused);
        // Silent in the starting step and heard exactly one frame later, like the other outcomes
        // that arrive without a request.
        EXPECT_EQ(refused.calls, 0) << url;
        runtime.RunFrame();
        EXPECT_EQ(refused.calls, 1) << url;
        EXPECT_EQ(refused.sprite, nullptr) << url;
    }
    EXPECT_EQ(sandbox.Journal().Size(), before);
    EXPECT_EQ(log.Count("not an HTTPS address"), 2u);
}

TEST_F(ImageCacheTest, SignedOutNothingIsSentAndTheCallbackHearsNothingAFrameLater) {
    Heard heard;
    // The address is one that would be signed and sent; the missing session is what stops it.
    Load(StoreUrl("avatars/small/a.png"), heard);
    runtime.RunFrames(3);
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.sprite, nullptr);
    EXPECT_TRUE(Requests(sandbox::HostKind::ObjectStore).empty());

    // A load stopped before it ends calls nothing.
    SignIn();
    // The stall holds the request open, so the stop lands in the middle of the download.
    sandbox.SetFault(sandbox::HostKind::ObjectStore, "GET", "/avatars/small/a.png", sandbox::Fault::Stall());
    Heard stopped;
    engine::Coroutine running = Load(StoreUrl("avatars/small/a.png"), stopped);
    runtime.RunFrames(3);
    manager->StopCoroutine(running);
    sandbox.ClearFaults();
    // With the fault gone, these frames would let a late reply through if the stopped load were
    // still listening.
    runtime.RunFrames(5);
    EXPECT_EQ(stopped.calls, 0);
}

TEST_F(ImageCacheTest, TheSettersFadeInOrShowTheFirstAvatar) {
    auto sprite = uikit::Sprite::Create(std::make_shared<uikit::Texture2D>(2, 2), {0, 0, 2, 2}, {0.5f, 0.5f});
    const auto avatar0 = App::AvatarDatabaseAsset().GetAvatar(0);

    ImageSetter::SetImage(sprite, image);
    EXPECT_EQ(image->sprite(), sprite);
    // Without a sprite both setters fall back to avatar 0 of the database that SetUp put on the
    // root.
    ImageSetter::SetImage(nullptr, image);
    EXPECT_EQ(image->sprite(), avatar0);
    ImageSetter::SetImageWithFadeIn(nullptr, image);
    EXPECT_EQ(image->sprite(), avatar0);
    ImageSetter::SetImage(sprite, engine::Ref<uikit::Image>());  // gone already: nothing

    // The fade outlives the setter that started it, and ends at alpha 1 after 0.33 s.
    runtime.SetFrameSeconds(0.1);
    runtime.RunFrame();
    engine::GameObject* holder = engine::GameObject::Create("Setter");
    holder->AddComponent<ImageSetter>();
    ImageSetter::SetImageWithFadeIn(sprite, image);
    // The setter's object is destroyed right after the call, and the frames below show the fade
    // going on without it.
    engine::Object::Destroy(holder);
    EXPECT_EQ(image->sprite(), sprite);
    const float start = image->color().a;
    EXPECT_LT(start, 1.0f);
    // With 0.1 s a frame, one frame leaves the 0.33 s fade partway; five more make 0.6 s, well
    // past its end.
    runtime.RunFrame();
    EXPECT_GT(image->color().a, start);
    EXPECT_LT(image->color().a, 1.0f);
    runtime.RunFrames(5);
    EXPECT_FLOAT_EQ(image->color().a, 1.0f);

    // An image destroyed half-way ends its fade without a fault.
    ImageSetter::SetImageWithFadeIn(sprite, image);
    runtime.RunFrame();
    engine::Object::Destroy(image->gameObject());
    runtime.RunFrames(6);
    // The reference turns false once its object is destroyed, which shows the image was really
    // gone while the fade still had time to run.
    EXPECT_FALSE(image);
}

}  // namespace orvel::testing
