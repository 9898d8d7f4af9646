#pragma once
// The developer overlay of tester builds: a debug button that, tapped three times in quick
// succession, opens a menu to switch the backend environment, force an onboarding variant and
// turn on a frame-rate counter; a short debug line other parts post; and a panel of the
// connectivity checks' durations. There is no overlay in PRODUCTION and SAND_BOX builds (the
// timing panel makes no such check). Nothing is stored: a restart brings the shipped values back.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/manager_parts.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/color.h"
#include "platform/uikit/view_kit.h"

namespace uikit {
class Button;
class Dropdown;
class RectTransform;
class ScrollRect;
class Text;
class Toggle;
}  // namespace uikit

namespace Quinterra {

namespace SO {
class SO_QuinterraSettings;
}

class DebuggerMenu;

class DebuggerController : public engine::Behaviour {
public:
    // ---- scene data
    SO::SO_QuinterraSettings* m_settings = nullptr;
    // The menu's template.
    std::string m_debuggerInterface;
    uikit::Color m_fpsCounterColor = uikit::Color::white();
    // The frame rate's font size, in hundredths of the screen height.
    int m_fontSize = 12;
    // Not read: the debug line is always a fifth of the frame rate's size.
    int m_debugFontSize = 5;
    // The two labels that draw the overlay, each stretched over a backing of its own on the
    // controller's canvas; the backings are placed and fitted to the text.
    engine::Ref<uikit::Text> m_fpsLabel;
    engine::Ref<uikit::Text> m_debugLabel;

    // The live controller, or none.
    static DebuggerController* Instance();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Hides the button in PRODUCTION and SAND_BOX; otherwise its taps call TryToOpenDebugger.
    void InitializeDebuggerButton(uikit::Button* debuggerButton);
    // Counts a tap; the third within two seconds of the first opens the menu (one at a time).
    void TryToOpenDebugger();
    // The menu's save: closes it, then switches the environment, the onboarding id and the
    // frame-rate counter.
    void SaveDebuggerState(const std::string& environment, const std::string& onBoarding, bool fpsOn);
    // An ENVIRONMENT name into the settings record; any other name changes nothing (logged).
    void SetCurrentEnvironment(const std::string& environment);
    // Shows the line for two seconds; a newer line replaces it and gets its own two seconds.
    void ShowDebugText(std::string newLine);

    int currentTouches() const { return m_currentTouches; }
    bool destroying() const { return m_destroying; }
    const std::string& currentEnvironment() const { return m_currentEnvironment; }
    bool fpsOn() const { return m_fpsON; }
    int fps() const { return m_fps; }
    const std::string& debugLine() const { return debugLine_; }
    int screenSize() const { return m_screenSize; }
    const uikit::TextLook& style() const { return m_style; }
    const uikit::TextLook& debugStyle() const { return m_debugStyle; }
    DebuggerMenu* currentDebuggerMenu() const;

    static void ResetForTests();

private:
    engine::Routine ResetTouches();
    engine::Routine MeasureFrameRate();
    engine::Routine ClearDebugLine();
    void Place(uikit::Text* label, const uikit::TextLook& look, float bottom);
    static void Show(uikit::Text* label, const std::string& text);

    int m_currentTouches = 0;
    engine::Coroutine m_resetRoutine;
    engine::Coroutine m_fpsRoutine;
    engine::Coroutine m_clearRoutine;
    bool m_destroying = false;
    std::string m_currentEnvironment;
    bool m_fpsON = false;
    engine::Ref<engine::GameObject> m_currentDebuggerMenu;
    int m_fps = 0;
    uikit::TextLook m_style;
    uikit::TextLook m_debugStyle;
    int m_screenSize = 0;
    std::string debugLine_;

    static DebuggerController* s_instance;
};

class DebuggerMenu : public engine::Behaviour {
public:
    using CallDelegate = std::function<void(const std::string& environment, const std::string& onboarding, bool fpsOn)>;

    // The names of ENVIRONMENT 0, 2 and 3 (PRODUCTION is not offered) and the onboarding
    // variants, "" forcing none.
    static constexpr std::array<const char*, 3> m_environmentOptions{"SAND_BOX", "BETA", "DEVELOPMENT"};
    static constexpr std::array<const char*, 4> m_onBoardingOptions{"", "X001", "X004", "X005"};

    // ---- template data
    engine::Ref<uikit::Dropdown> m_environmentDropdown;
    engine::Ref<uikit::Dropdown> m_onBoardingDropdown;
    engine::Ref<uikit::Toggle> m_fpsToggle;
    engine::Ref<uikit::Button> m_saveButton;
    // Labels holding a text key, shown in the player's language when the menu starts.
    std::vector<engine::Ref<uikit::Text>> m_localizedLabels;

    // Keeps the callback and the values, and fills both lists: each selects the first option
    // equal to its value, and keeps the template's selection when none is.
    void SetCallDelegate(CallDelegate callDelegate, std::string currentEnvironment, std::string currentOnboarding,
                         bool currentFPSState);
    // The callback with the selected environment, onboarding id and the toggle's state.
    void ButtonAction();
    void Start() override;

private:
    CallDelegate m_callDelegate;
    std::string m_environment;
    std::string m_onboarding;
    bool m_fpsOn = false;
};

// The debug button's component: hands its button to the live controller when it starts.
class DebuggerButton : public engine::Behaviour {
public:
    engine::Ref<uikit::Button> m_debuggerButton;
    void Start() override;
};

// The connectivity checks' durations in two columns: one line per check, the count and the
// whole-number average, rebuilt whenever a list's length changes.
class DebugNetworkController : public engine::Behaviour {
public:
    // ---- template data
    engine::Ref<uikit::RectTransform> methodOneRoot;
    engine::Ref<uikit::RectTransform> methodTwoRoot;
    // The template of one line of a column (a label).
    std::string lineTemplate;
    engine::Ref<uikit::Text> MethodOneAverage;
    engine::Ref<uikit::Text> MethodTwoAverage;
    engine::Ref<uikit::Text> countOne;
    engine::Ref<uikit::Text> countTwo;

    void Start() override;
    void Update() override;

    int rebuilds() const { return m_rebuilds; }
    uikit::ScrollRect* scrollRect() const;

private:
    void Rebuild();
    void Column(const std::vector<ConnectionExecutionTime>* list, uikit::RectTransform* root, uikit::Text* count,
                uikit::Text* average);

    const std::vector<ConnectionExecutionTime>* methodOne = nullptr;
    const std::vector<ConnectionExecutionTime>* methodTwo = nullptr;
    std::vector<engine::Ref<engine::GameObject>> m_itemsInstanciated;
    float lengthLastOne = 0;
    float lengthLastTwo = 0;
    engine::Ref<uikit::ScrollRect> m_scrollRect;
    int m_rebuilds = 0;
};

}  // namespace Quinterra
