#pragma once
// Where the error chain hides the loading indicator. The UI event hub points it at
// UIEvents::Trigger_HideLoading; while nothing is set a hide goes nowhere.
#include <functional>

namespace Quinterra {

class LoadingIndicatorHook {
public:
    using HideHandler = std::function<void(bool unLockHide)>;
    static void SetHideHandler(HideHandler handler);
    static void Hide(bool unLockHide);
};

}  // namespace Quinterra
