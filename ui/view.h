#pragma once
// The base of every full-screen view of the platform UI, the interfaces views and popups share,
// the views database and the readers of populate arguments.
#include <any>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/so_view_event.h"
#include "core/ui_types.h"
#include "platform/engine/component.h"
#include "platform/engine/subscriptions.h"
#include "platform/uikit/color.h"

namespace Quinterra {

class DataManager;
class ErrorManager;
class LocalizationManager;
class ORVELManager;
class PopsManager;
class UIManager;
class Validator;
class ViewsManager;
struct FullLocalizedError;

// The arguments a caller hands a view or popup after opening it; each defines its layout.
using PopulateArgs = std::vector<std::any>;

// Item `index` as a text: "" (and a log line naming `who`) when it is missing or not a text.
std::string ArgText(const PopulateArgs& args, std::size_t index, const char* who);
// Item `index` when it is a flag.
bool ArgBool(const PopulateArgs& args, std::size_t index, bool fallback, const char* who);

class IView {
public:
    virtual ~IView() = default;
    virtual void ClearListeners() = 0;
    virtual void Populate(PopulateArgs args) = 0;
    virtual void GoBack() = 0;
};

class ILocalizable {
public:
    virtual ~ILocalizable() = default;
    virtual void Localize() = 0;
};

class IAnalyzableVisibility {
public:
    virtual ~IAnalyzableVisibility() = default;
    virtual void AnalyzeShow() = 0;
    virtual void AnalyzeHide() = 0;
};

// The view templates of the UI scene, one pooled instance each, in this order.
struct ViewsDatabase {
    std::vector<std::string> items;
    std::size_t totalItems() const { return items.size(); }
};

// The name of a view type as analytics reports it ("LAYOUT_PLAY"); "" for a value outside the
// table.
std::string ViewTypeName(ViewsManagerType type);

// The references a view or popup takes on its first Init and drops on the global unsubscribe.
class PlatformRefs {
protected:
    // From the platform manager and its UI root; false (logged for `who`) without a manager.
    bool TakeRefs(const std::string& who);
    void DropRefs();
    // The key's text in the player's language; the key itself without a localization manager.
    std::string Localized(std::string_view key, bool toUpper = false) const;

    ORVELManager* orvelManager = nullptr;
    UIManager* uiManager = nullptr;
    ViewsManager* viewsManager = nullptr;
    LocalizationManager* localizationManager = nullptr;
    DataManager* dataManager = nullptr;
    ErrorManager* errorManger = nullptr;
    PopsManager* popupsManager = nullptr;
};

class View : public engine::Behaviour,
             public IView,
             public ILocalizable,
             public IAnalyzableVisibility,
             protected PlatformRefs {
public:
    using Type = ViewsManagerType;

    // Template data.
    Type type = Type::NONE;
    // Show and hide notices for analytics; may be empty.
    Analytics::SO_ViewEvent* ViewEvent = nullptr;

    // Takes the references on the first call (after the global unsubscribe, on the next one)
    // and applies the default banners; later calls only refresh the player's language.
    virtual void Init();
    virtual void SetExtendTopNavigationBar(bool enabled, uikit::Color color);
    virtual void SetExtendBottomNavigationBar(bool enabled, uikit::Color color);
    void Localize() override {}
    void ClearListeners() override {}
    void Populate(PopulateArgs args) override {}
    void GoBack() override {}
    // Called instead of Init when the back action returns to the view.
    virtual void FastInit() {}
    // A view of `type` was hidden (for views that subscribe to UIEvents::OnViewHidden).
    virtual void Hidden(Type type) {}
    virtual void OnNetworkConnectionTurnedOn() {}
    virtual void OnNetworkConnectionTurnedOff() {}

    void AnalyzeShow() final;
    void AnalyzeHide() final;

    void SetOwner(IView* owner) { m_owner = owner; }
    IView* owner() const { return m_owner; }
    void ResetPopulateInfo() { populateInfo.clear(); }
    // Drops the arguments, then the views manager's error recovery.
    void CanvelView();
    // The error asks for an update of the app (code "400").
    bool IsUpdateAppRequiredError(const FullLocalizedError& error) const;

    // The play gate, read from the platform manager when used: it is made and dropped with the
    // platform's sessions, so a view never keeps it.
    Validator* validator() const;

    std::string playerLanguage;
    bool exitWithError = false;
    PopulateArgs populateInfo;
    std::int32_t NetworkConnectionStatus = 0;

protected:
    // The global unsubscribe: drops the references, so the next Init takes them again.
    virtual void UnSuscribe();

    IView* m_owner = nullptr;

private:
    void ApplyDefaultBanners();
    engine::Subscriptions m_unsubscribe;
};

// The player's language for a view or popup: the signed-in player's, else the device's code.
std::string CurrentPlayerLanguage();

}  // namespace Quinterra
