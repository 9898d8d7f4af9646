/*
 * Passes media results from whoever obtained them to the subscribed handlers through static
 * events; the trigger functions add no checks and keep no copy of the picture or playlist.
 */
#pragma once
// Downloaded pictures and promotional videos (EventsManager derives from this).
#include <memory>
#include <string>

#include "core/hub_event.h"

namespace uikit {
// Declared in its own namespace, since inside Quinterra the name would mean a different class.
class Sprite;
}

namespace Quinterra {

struct PromoVideosPlaylist;

struct MediaEvents {
    using ImageLoaded =
        engine::Delegate<void(const std::string& url, const std::shared_ptr<uikit::Sprite>& texture)>;
    using VideoPlaylist = engine::Delegate<void(const PromoVideosPlaylist& playlist)>;
    using VideoWatched = engine::Delegate<void()>;

    static inline HubEvent<ImageLoaded> OnImageLoaded;
    static inline HubEvent<VideoPlaylist> OnVideoPlaylist;
    static inline HubEvent<VideoWatched> OnVideoWatched;

    // The pointer comes by reference, so a handler that keeps the picture must copy the shared_ptr
    // to become an owner.
    static void Trigger_OnImageLoaded(const std::string& url, const std::shared_ptr<uikit::Sprite>& texture) {
        OnImageLoaded(url, texture);
    }
    static void Trigger_VideoPlaylist(const PromoVideosPlaylist& playlist) { OnVideoPlaylist(playlist); }
    static void Trigger_VideoWatched() { OnVideoWatched(); }
};

}  // namespace Quinterra
