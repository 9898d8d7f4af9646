/*
 * Looks up the graphic on Awake and once more at an update that finds the reference empty, so an
 * icon can be updated before Awake has run; if no graphic turns up, the update does nothing.
 * Content and visibility are separate: an update leaves the object as active or hidden as it was.
 */
#pragma once
// The two badges a button shows: a picture or a number. Each finds its graphic on its own object
// or the first one below it.
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/sprite.h"
#include "platform/uikit/text.h"

namespace Quinterra {

class NotificationImageIcon : public engine::Behaviour {
public:
    void Awake() override { InitNotification(); }
    void InitNotification() { m_notificationImage = GetComponentInChildren<uikit::Image>(true); }
    void UpdateNotificationImage(std::shared_ptr<uikit::Sprite> img) {
        if (!m_notificationImage) InitNotification();
        if (m_notificationImage) m_notificationImage->SetSprite(std::move(img));
    }
    void ActiveIcon(bool state) { gameObject()->SetActive(state); }
    bool GetIconState() const { return gameObject()->activeSelf(); }

    uikit::Image* image() const { return m_notificationImage.Get(); }

private:
    // Tested before use, because the lookup may find nothing.
    engine::Ref<uikit::Image> m_notificationImage;
};

class NotificationNumberIcon : public engine::Behaviour {
public:
    void Awake() override { InitNotification(); }
    void InitNotification() { m_notificationText = GetComponentInChildren<uikit::Text>(true); }
    void UpdateNotificationNumber(int number) {
        if (!m_notificationText) InitNotification();
        // Zero is written as a plain 0 and does not hide the badge; the caller does that through
        // ActiveIcon.
        if (m_notificationText) m_notificationText->SetText(std::to_string(number));
    }
    void ActiveIcon(bool state) { gameObject()->SetActive(state); }
    bool GetIconState() const { return gameObject()->activeSelf(); }

    uikit::Text* text() const { return m_notificationText.Get(); }

private:
    engine::Ref<uikit::Text> m_notificationText;
};

}  // namespace Quinterra
