#pragma once
// Pictures by URL, downloaded at most once per run and kept in memory until the app stops.
// LoadImage is a routine the caller starts (on the platform manager or on itself) and may stop;
// a stopped load calls nothing. Object-store pictures are fetched with a signed GET; other
// HTTPS hosts unsigned; any other scheme is refused.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/sprite.h"

namespace Quinterra {

class ServerDataManager;

class ImageCache {
public:
    // (sprite or none, the image the caller passed).
    using Callback = std::function<void(std::shared_ptr<uikit::Sprite>, engine::Ref<uikit::Image>)>;

    static constexpr int TIME_OUT = 20;
    static constexpr const char* ERROR_LINE = "ERROR DE GET, CALL: ";

    // Without a request layer every download is refused as without a session.
    explicit ImageCache(ServerDataManager* serverDataManager = nullptr);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // A cached picture: `_callback2` (when given), then `_callback`, in the first step. Otherwise
    // the download, then one frame, then `_callback` with the stored picture (none on failure).
    // The routine holds no reference to the cache: a cache gone meanwhile ends it silently.
    engine::Routine LoadImage(std::string _imageUrl, engine::Ref<uikit::Image> img, Callback _callback,
                              Callback _callback2 = nullptr);
    // A sprite over the whole texture, pivot at the centre, stored unless the name is held
    // already (the first picture stays).
    void Add(std::string _imageName, std::shared_ptr<uikit::Texture2D> _image);
    // The stored sprite, or none.
    std::shared_ptr<uikit::Sprite> GetImage(std::string_view _imageName) const;

private:
    struct State {
        ServerDataManager* server = nullptr;
        std::map<std::string, std::shared_ptr<uikit::Sprite>, std::less<>> images;
    };
    static void Add(State& state, std::string name, std::shared_ptr<uikit::Texture2D> texture);
    static std::shared_ptr<uikit::Sprite> Find(const State& state, std::string_view name);
    static engine::Routine Download(std::weak_ptr<State> state, std::string url, engine::Ref<uikit::Image> img,
                                    Callback callback);

    std::shared_ptr<State> m_state;
};

}  // namespace Quinterra
