#pragma once
// The show and hide event of views and popups: an asset event carrying the view's id, which
// keeps the last {Name, IsOpen} it was given. The UI framework raises it; the analytics
// subscribe to it. Declared here, under the UI, because views and popups hold it.
#include <string>

#include "core/so_events.h"

namespace Quinterra::Analytics {

// The view the event spoke of last.
struct AnalyticsViewData {
    std::string Name;
    bool IsOpen = false;
};

class SO_ViewEvent : public SO::SO_StringEvent {
public:
    // Stores {viewId, isOpen}, then raises the event with the view id.
    void Trigger(const std::string& viewId, bool isOpen) {
        ViewData.Name = viewId;
        ViewData.IsOpen = isOpen;
        SO::SO_StringEvent::Trigger(viewId);
    }
    void Trigger(const std::string& viewId) override { Trigger(viewId, true); }
    void TriggerTest() override {
        TestValue = ViewData.Name;
        SO::SO_StringEvent::Trigger(TestValue);
    }

    AnalyticsViewData ViewData;
};

}  // namespace Quinterra::Analytics
