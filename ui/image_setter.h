#pragma once
// The two usual callbacks of ImageCache::LoadImage: the picture into the image at once, or with
// a 0.33 s fade-in. Without a picture the image shows avatar 0 of the UI root's avatar database;
// an image already destroyed is left alone. They keep no state, so they are static: bind them as
// `&ImageSetter::SetImageWithFadeIn`. The fade runs on the platform manager and holds only the
// image, so it ends at alpha 1 whoever asked for it, or when the image goes.
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/sprite.h"

namespace Quinterra {

class ImageSetter : public engine::Behaviour {
public:
    static constexpr float FADE_SECONDS = 0.33f;

    static void SetImage(std::shared_ptr<uikit::Sprite> spr, engine::Ref<uikit::Image> img);
    static void SetImageWithFadeIn(std::shared_ptr<uikit::Sprite> spr, engine::Ref<uikit::Image> img);
    static engine::Routine FadeInSprite(engine::Ref<uikit::Image> img, std::shared_ptr<uikit::Sprite> spr);

private:
    // Avatar 0 into the image; false when there is a picture to show instead.
    static bool ShowDefault(const std::shared_ptr<uikit::Sprite>& spr, uikit::Image& img);
};

}  // namespace Quinterra
