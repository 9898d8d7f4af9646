/*
 * Runs a developer overlay, its three-tap menu and a panel of connectivity timings. The first
 * controller to wake outside PRODUCTION and SAND_BOX becomes the shared instance and survives
 * scene loads; debug buttons find it there when they start. The menu it opens receives a callback
 * and the current choices, and its save button calls back into the controller, which destroys the
 * menu and applies the choices. Coroutines end the tap window, sample the frame rate and clear the
 * debug line, while Update only copies their results into two labels. The timing panel works apart
 * from this, polling two lists it does not own.
 */
#include "core/debugger.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/localization_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "core/quinterra_settings.h"
#include "platform/engine/game_object.h"
#include "platform/engine/process_state.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/scroll_rect.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"

namespace Quinterra {

namespace {

constexpr float kTapResetSeconds = 2.0f;
constexpr float kDebugLineSeconds = 2.0f;
constexpr float kFrameRateSeconds = 0.5f;

// Tries the values 0 to ENVIRONMENT_COUNT - 1 and compares names exactly, so the enum has to stay
// contiguous from 0.
std::optional<ENVIRONMENT> EnvironmentNamed(const std::string& name) {
    for (int i = 0; i < QuinterraSettings::ENVIRONMENT_COUNT; ++i) {
        const auto environment = static_cast<ENVIRONMENT>(i);
        if (ToString(environment) == name) return environment;
    }
    return std::nullopt;
}

// Asked when a controller wakes and when a button registers, not on later switches: choosing
// SAND_BOX in the menu leaves a running overlay in place.
bool WithoutOverlay(ENVIRONMENT environment) {
    return environment == ENVIRONMENT::PRODUCTION || environment == ENVIRONMENT::SAND_BOX;
}

// The controller's own settings win over the manager's. The result is null when there is neither,
// so callers check it.
SO::SO_QuinterraSettings* SettingsOf(SO::SO_QuinterraSettings* own) {
    if (own) return own;
    ORVELManager* manager = ORVELManager::Instance();
    return manager ? &manager->Settings() : nullptr;
}

}  // namespace

DebuggerController* DebuggerController::s_instance = nullptr;
// Exists for its initializer, which hands ResetForTests to the engine during static
// initialization.
const bool kDebuggerResetRegistered = engine::OnProcessReset(&DebuggerController::ResetForTests);

DebuggerController* DebuggerController::Instance() { return s_instance; }

void DebuggerController::ResetForTests() { s_instance = nullptr; }

DebuggerMenu* DebuggerController::currentDebuggerMenu() const {
    engine::GameObject* menu = m_currentDebuggerMenu.Get();
    return menu ? menu->GetComponent<DebuggerMenu>() : nullptr;
}

// The environment is checked before the instance is claimed, so Instance() stays null where there
// is no overlay. Without any settings the environment counts as SAND_BOX, which also means no
// overlay.
void DebuggerController::Awake() {
    m_style = uikit::TextLook{};
    m_screenSize = engine::Screen::height();
    SO::SO_QuinterraSettings* settings = SettingsOf(m_settings);
    const ENVIRONMENT environment = settings ? settings->GetValue().Environment : ENVIRONMENT::SAND_BOX;
    if (WithoutOverlay(environment)) {
        gameObject()->SetActive(false);
        return;
    }
    if (!s_instance) {
        s_instance = this;
        engine::Object::DontDestroyOnLoad(gameObject());
        m_currentEnvironment = std::string(ToString(environment));
        m_fpsON = false;
    } else if (s_instance != this) {
        // Start and the debug button read this flag, so a duplicate that still gets its Start
        // neither places labels nor registers a button.
        m_destroying = true;
        engine::Object::Destroy(gameObject());
    }
}

void DebuggerController::Start() {
    if (m_destroying) return;
    // The integer division comes first: a height of 1080 gives 10, so the default size of 12
    // becomes 120 and the debug line gets 24.
    m_style.fontSize = m_fontSize * (m_screenSize / 100);
    m_style.color = m_fpsCounterColor;
    m_style.alignment = uikit::TextAnchor::LowerLeft;
    m_debugStyle = m_style;
    m_debugStyle.fontSize = m_style.fontSize / 5;
    // Canvas units are pixels here: the debug line sits one frame-rate font height up.
    Place(m_fpsLabel.Get(), m_style, 0);
    Place(m_debugLabel.Get(), m_debugStyle, static_cast<float>(m_style.fontSize));
}

namespace {

// The rectangle a label is drawn on: its backing when it has one, else its own.
uikit::RectTransform* BackingOf(uikit::Text* label) {
    engine::Transform* parent = label->transform()->parent();
    // A parent that carries the controller is no backing: resizing or hiding it would affect the
    // whole overlay, so the label's own rectangle is used instead.
    if (parent && parent->gameObject()->GetComponent<DebuggerController>() == nullptr)
        if (auto* backing = parent->gameObject()->GetComponent<uikit::RectTransform>()) return backing;
    return label->gameObject()->GetComponent<uikit::RectTransform>();
}

}  // namespace

// Prepares a label once and leaves it empty and hidden; from then on Show alone changes its text,
// width and visibility. A missing label is logged and skipped, and the other one still works.
void DebuggerController::Place(uikit::Text* label, const uikit::TextLook& look, float bottom) {
    if (!label) {
        Log::Show("DebuggerController: an overlay label is missing", Log::LogType::ERROR);
        return;
    }
    label->SetFontSize(look.fontSize);
    label->SetColor(look.color);
    label->SetAlignment(look.alignment);
    label->SetRaycastTarget(false);
    // The rectangle starts with no width, so wrapping would leave the text no room for a line.
    label->SetHorizontalOverflow(uikit::HorizontalWrapMode::Overflow);
    label->SetText({});
    if (uikit::RectTransform* rect = BackingOf(label)) {
        // With anchors and pivot in the bottom left corner, the position counts from there and a
        // wider text grows to the right.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({0, bottom});
        // The height is settled here, 150 for a font size of 120, and Show passes it on unchanged.
        // The width follows the text.
        rect->SetSizeDelta({0, static_cast<float>(look.fontSize) * 1.25f});
        rect->gameObject()->SetActive(false);
    }
}

void DebuggerController::Show(uikit::Text* label, const std::string& text) {
    if (!label) return;
    // The text goes in before preferredWidth is read below, because the width has to be that of
    // the new text.
    label->SetText(text);
    uikit::RectTransform* rect = BackingOf(label);
    if (!rect) return;
    rect->gameObject()->SetActive(!text.empty());
    // As wide as the text, so the backing hides no more of the screen than the text does.
    const float margin = static_cast<float>(label->fontSize()) / 4;
    // At font size 120 the margin is 30, so the backing is 60 wider than the text.
    rect->SetSizeDelta({text.empty() ? 0 : label->preferredWidth() + 2 * margin, rect->sizeDelta().y});
}

void DebuggerController::Update() {
    // No immediate-mode pass here: the two labels show what the overlay draws this frame.
    Show(m_fpsLabel.Get(), m_fpsON ? std::to_string(m_fps) : std::string());
    // With the counter off a posted line is hidden, not dropped: it is still held and its two
    // seconds run on.
    Show(m_debugLabel.Get(), m_fpsON ? debugLine_ : std::string());
}

void DebuggerController::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the live controller.
    if (s_instance == this) s_instance = nullptr;
}

// Each call adds a listener, so a button is registered once; a second registration would count
// every tap twice.
void DebuggerController::InitializeDebuggerButton(uikit::Button* debuggerButton) {
    if (!debuggerButton) return;
    SO::SO_QuinterraSettings* settings = SettingsOf(m_settings);
    if (!settings || WithoutOverlay(settings->GetValue().Environment)) {
        debuggerButton->gameObject()->SetActive(false);
        return;
    }
    debuggerButton->onClick.AddListener(engine::Delegate<void()>::From<&DebuggerController::TryToOpenDebugger>(this));
}

void DebuggerController::TryToOpenDebugger() {
    // The test uses the count before this tap: taps one and two see 0 and 1, the third sees 2 and
    // goes on to open the menu.
    if (m_currentTouches++ >= 2) {
        // Only the last menu made could ever be closed: a second one stays shut.
        if (m_currentDebuggerMenu) return;
        engine::GameObject* made = engine::Object::Instantiate(m_debuggerInterface);
        DebuggerMenu* menu = made ? made->GetComponent<DebuggerMenu>() : nullptr;
        // A template without a menu component is destroyed and not recorded, so the next tap
        // within the window tries again.
        if (!menu) {
            Log::Show("DebuggerController: the menu template " + m_debuggerInterface + " holds no menu",
                      Log::LogType::ERROR);
            if (made) engine::Object::Destroy(made);
            return;
        }
        m_currentDebuggerMenu = made;
        ORVELManager* manager = ORVELManager::Instance();
        const std::string onboarding =
            manager && manager->parts() ? manager->parts()->CurrentOnboardingId(*manager) : std::string();
        // The callback holds a Ref instead of a bare pointer and checks it when called, so a save
        // that comes after the controller is gone does nothing.
        menu->SetCallDelegate(
            [self = engine::Ref<DebuggerController>(this)](const std::string& environment,
                                                           const std::string& onBoarding, bool fpsOn) {
                if (self) self->SaveDebuggerState(environment, onBoarding, fpsOn);
            },
            m_currentEnvironment, onboarding, m_fpsON);
        return;
    }
    // Only a tap that finds no timer running starts one, so the window counts from the first tap
    // and later taps do not extend it. Opening the menu does not reset the count; this timer does.
    if (!m_resetRoutine.isRunning()) m_resetRoutine = StartCoroutine(ResetTouches());
}

engine::Routine DebuggerController::ResetTouches() {
    // The wait follows the game's time scale: at scale 0 it does not end and the count is kept.
    co_await engine::WaitForSeconds(kTapResetSeconds);
    m_currentTouches = 0;
}

// Also works with no menu open. The three choices are independent: a rejected environment name
// still lets the onboarding id and the counter change.
void DebuggerController::SaveDebuggerState(const std::string& environment, const std::string& onBoarding,
                                           bool fpsOn) {
    if (engine::GameObject* menu = m_currentDebuggerMenu.Get()) {
        menu->SetActive(false);
        engine::Object::Destroy(menu);
    }
    // TryToOpenDebugger refuses to open a menu while this reference is set, so it is emptied here.
    m_currentDebuggerMenu.Reset();
    SetCurrentEnvironment(environment);
    if (ORVELManager* manager = ORVELManager::Instance(); manager && manager->parts())
        manager->parts()->SetCurrentOnboardingId(*manager, onBoarding);
    m_fpsON = fpsOn;
    // A loop that was switched off may still be in its half-second wait. Switched on again in that
    // time, it simply carries on, and a second loop beside it is avoided.
    if (m_fpsON && !m_fpsRoutine.isRunning()) m_fpsRoutine = StartCoroutine(MeasureFrameRate());
}

void DebuggerController::SetCurrentEnvironment(const std::string& environment) {
    const std::optional<ENVIRONMENT> named = EnvironmentNamed(environment);
    SO::SO_QuinterraSettings* settings = SettingsOf(m_settings);
    // Both checks come before any write, so the displayed name and the settings record change
    // together or not at all.
    if (!named || !settings) {
        Log::Show("DebuggerController: \"" + environment + "\" is not an environment; it stays " + m_currentEnvironment,
                  Log::LogType::WARNING);
        return;
    }
    m_currentEnvironment = environment;
    // The stored record itself, changed in place: every reader sees the new environment at once.
    QuinterraSettings& record = settings->GetValue();
    record.Environment = *named;
    settings->SetValue(record);
}

engine::Routine DebuggerController::MeasureFrameRate() {
    while (m_fpsON) {
        // A frame of no duration has no rate: the last one stays.
        if (const float frame = engine::Time::unscaledDeltaTime(); frame > 0)
            m_fps = static_cast<int>(1.0f / frame);
        co_await engine::WaitForSeconds(kFrameRateSeconds);
    }
}

void DebuggerController::ShowDebugText(std::string newLine) {
    // A newer line gets its own two seconds: the older line's clear goes with it.
    if (m_clearRoutine.isRunning()) StopCoroutine(m_clearRoutine);
    debugLine_ = std::move(newLine);
    m_clearRoutine = StartCoroutine(ClearDebugLine());
}

// With one line posted at 0 seconds and another at 1.5, only the second clear is left and it comes
// at 3.5.
engine::Routine DebuggerController::ClearDebugLine() {
    co_await engine::WaitForSeconds(kDebugLineSeconds);
    debugLine_.clear();
}

// ---- the menu

namespace {

// The index found counts within these options, so it fits a dropdown that had none before: BETA is
// 1 in the environment list. The selection is set without notifying, so filling the list does not
// look like a choice by the user.
void Fill(uikit::Dropdown* list, const auto& options, const std::string& value) {
    if (!list) return;
    std::vector<std::string> texts(options.begin(), options.end());
    list->AddOptions(texts);
    const auto found = std::find(texts.begin(), texts.end(), value);
    if (found != texts.end()) list->SetValueWithoutNotify(static_cast<int>(found - texts.begin()));
    list->RefreshShownValue();
}

// A missing list or a value outside it gives an empty string. The range is checked first because
// operator[] on a vector does not check.
std::string Selected(const uikit::Dropdown* list) {
    if (!list || list->value() < 0 || list->value() >= static_cast<int>(list->options().size())) return {};
    return list->options()[static_cast<std::size_t>(list->value())].text;
}

}  // namespace

// The controller calls this right after creating the menu. It has to come before Start, which
// copies m_fpsOn into the toggle.
void DebuggerMenu::SetCallDelegate(CallDelegate callDelegate, std::string currentEnvironment,
                                   std::string currentOnboarding, bool currentFPSState) {
    m_callDelegate = std::move(callDelegate);
    m_environment = std::move(currentEnvironment);
    m_onboarding = std::move(currentOnboarding);
    m_fpsOn = currentFPSState;
    Fill(m_environmentDropdown.Get(), m_environmentOptions, m_environment);
    Fill(m_onBoardingDropdown.Get(), m_onBoardingOptions, m_onboarding);
}

void DebuggerMenu::Start() {
    if (m_saveButton)
        m_saveButton->onClick.AddListener(engine::Delegate<void()>::From<&DebuggerMenu::ButtonAction>(this));
    else
        Log::Show("DebuggerMenu: no save button", Log::LogType::ERROR);
    if (m_fpsToggle) m_fpsToggle->SetIsOnWithoutNotify(m_fpsOn);
    ORVELManager* manager = ORVELManager::Instance();
    if (LocalizationManager* texts = manager ? manager->localizationManager() : nullptr) {
        // The label's text is the key and is overwritten by its translation, so this can run only
        // once per label.
        for (const engine::Ref<uikit::Text>& label : m_localizedLabels)
            if (label) label->SetText(texts->GetLocalizedText(label->text()));
    }
}

void DebuggerMenu::ButtonAction() {
    if (!m_callDelegate) return;
    // The callback destroys this menu: it gets copies.
    const CallDelegate call = m_callDelegate;
    // The arguments are evaluated before the call, so the lists and the toggle are read while the
    // menu still exists.
    call(Selected(m_environmentDropdown.Get()), Selected(m_onBoardingDropdown.Get()), m_fpsToggle && m_fpsToggle->isOn());
}

// ---- the button

void DebuggerButton::Start() {
    DebuggerController* owner = GetComponentInParent<DebuggerController>(true);
    // A copy's button goes with it.
    if (owner && owner->destroying()) return;
    // With no live controller the button is left as it is, without a listener.
    if (DebuggerController* live = DebuggerController::Instance()) live->InitializeDebuggerButton(m_debuggerButton.Get());
}

// ---- the timing panel

uikit::ScrollRect* DebugNetworkController::scrollRect() const { return m_scrollRect.Get(); }

// The panel keeps pointers to the two vectors themselves, not to their elements, so they stay
// valid when a list grows. The vectors must outlive the panel.
void DebugNetworkController::Start() {
    m_itemsInstanciated.clear();
    m_scrollRect = GetComponentInParent<uikit::ScrollRect>(true);
    ORVELManager* manager = ORVELManager::Instance();
    if (manager && manager->parts()) {
        const ManagerParts::ConnectionTimings timings = manager->parts()->Timings(*manager);
        methodOne = timings.methodOne;
        methodTwo = timings.methodTwo;
    }
    if (!methodOne || !methodTwo) Log::Show("DebugNetworkController: no connectivity checker", Log::LogType::WARNING);
    // Shown before the first check: no entries, count 0, average 0.
    Column(nullptr, nullptr, countOne.Get(), MethodOneAverage.Get());
    Column(nullptr, nullptr, countTwo.Get(), MethodTwoAverage.Get());
}

void DebugNetworkController::Update() {
    const float one = methodOne ? static_cast<float>(methodOne->size()) : 0.0f;
    const float two = methodTwo ? static_cast<float>(methodTwo->size()) : 0.0f;
    // Only lengths are compared: a changed entry in a list of the same length causes no rebuild.
    // The stored lengths start at 0, so lists that already hold entries are drawn on the first
    // update.
    if (one == lengthLastOne && two == lengthLastTwo) return;
    lengthLastOne = one;
    lengthLastTwo = two;
    Rebuild();
}

// Remakes both columns even when only one list grew.
void DebugNetworkController::Rebuild() {
    ++m_rebuilds;
    for (const engine::Ref<engine::GameObject>& item : m_itemsInstanciated) {
        if (!item) continue;
        // Hidden before it is destroyed, so an old line that lasts a little longer does not show
        // among the new ones.
        item->SetActive(false);
        engine::Object::Destroy(item.Get());
    }
    m_itemsInstanciated.clear();
    Column(methodOne, methodOneRoot.Get(), countOne.Get(), MethodOneAverage.Get());
    Column(methodTwo, methodTwoRoot.Get(), countTwo.Get(), MethodTwoAverage.Get());
}

void DebugNetworkController::Column(const std::vector<ConnectionExecutionTime>* list, uikit::RectTransform* root,
                                    uikit::Text* count, uikit::Text* average) {
    std::int64_t sum = 0;
    std::int64_t entries = 0;
    if (list) {
        for (const ConnectionExecutionTime& entry : *list) {
            sum += entry.executionTime;
            ++entries;
            // The entry is already in the sum and count, so a missing root or line template costs
            // the lines but not the figures.
            if (!root) continue;
            engine::GameObject* line = engine::Object::Instantiate(lineTemplate, root);
            uikit::Text* text = line ? line->GetComponentInChildren<uikit::Text>() : nullptr;
            if (!text) {
                if (line) engine::Object::Destroy(line);
                continue;
            }
            text->SetText(std::to_string(entry.executionTime));
            // Recorded so that the next Rebuild can remove it.
            m_itemsInstanciated.emplace_back(line);
        }
    }
    // An empty column has no average: it shows 0.
    if (count) count->SetText(std::to_string(entries));
    // Integer division drops the fraction: 10 and 25 give 35 / 2 = 17.
    if (average) average->SetText(std::to_string(entries ? sum / entries : 0));
}

}  // namespace Quinterra
