/*
 * Puts a loaded picture into an image, either at once or through an alpha ramp stepped once per
 * frame, after both setters have let ShowDefault settle the case of no picture.
 */
#include "ui/image_setter.h"

#include <algorithm>
#include <utility>

#include "core/log.h"
#include "core/orvel_manager.h"
#include "platform/engine/time.h"
#include "ui/ui_manager.h"

namespace Quinterra {

bool ImageSetter::ShowDefault(const std::shared_ptr<uikit::Sprite>& spr, uikit::Image& img) {
    if (spr) return false;
    ORVELManager* manager = ORVELManager::Instance();
    UIManager* root = manager ? manager->uIManager() : nullptr;
    const AvatarPictures* avatars = root ? root->ShellAvatarDatabase() : nullptr;
    img.SetSprite(avatars ? avatars->GetAvatar(0) : nullptr);
    return true;
}

void ImageSetter::SetImage(std::shared_ptr<uikit::Sprite> spr, engine::Ref<uikit::Image> img) {
    if (!img || ShowDefault(spr, *img)) return;
    img->SetSprite(std::move(spr));
}

void ImageSetter::SetImageWithFadeIn(std::shared_ptr<uikit::Sprite> spr, engine::Ref<uikit::Image> img) {
    if (!img || ShowDefault(spr, *img)) return;
    img->SetSprite(nullptr);
    ORVELManager* manager = ORVELManager::Instance();
    if (!manager) {
        // Nothing to run the fade on: the picture shows at once.
        img->SetSprite(std::move(spr));
        return;
    }
    // The routine takes both arguments by value, so its own frame keeps the picture and the handle
    // across the waits.
    manager->StartCoroutine(FadeInSprite(std::move(img), std::move(spr)));
}

engine::Routine ImageSetter::FadeInSprite(engine::Ref<uikit::Image> img, std::shared_ptr<uikit::Sprite> spr) {
    if (!img) co_return;
    img->SetSprite(std::move(spr));
    float counter = 0.0f;
    // Tested again after each wait, since the image can be destroyed between two frames.
    while (img) {
        counter += engine::Time::deltaTime();
        uikit::Color color = img->color();
        // At 0.11 s alpha is about 0.33; a long frame that takes the counter to 0.40 is capped at
        // 1 and ends the fade below.
        color.a = std::min(1.0f, counter / FADE_SECONDS);
        img->SetColor(color);
        if (counter >= FADE_SECONDS) co_return;
        co_await engine::NextFrame();
    }
}

}  // namespace Quinterra
