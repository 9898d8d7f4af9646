#include "ui/ui_utilities.h"

#include "core/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/process_state.h"
#include "platform/engine/screen.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/rect_transform.h"

namespace Quinterra {
namespace {

struct Anchors {
    float top = 0;
    float bottom = 0;
};
Anchors& Applied() {
    static Anchors anchors;
    return anchors;
}
const bool kResetRegistered = engine::OnProcessReset([] { Applied() = {}; });

}  // namespace

uikit::RectTransform* UIUtilities::CreateFullSizeContainer(uikit::RectTransform* parent, std::string name) {
    if (!parent) {
        Log::Show("UIUtilities: no parent for the container " + name, Log::LogType::ERROR);
        return nullptr;
    }
    engine::GameObject* object = uikit::CreateUIObject(std::move(name), parent);
    auto* rect = object->GetComponent<uikit::RectTransform>();
    rect->SetLocalScale(engine::Vector3::one());
    rect->SetAnchors(engine::Vector2::zero(), engine::Vector2::one());
    rect->SetAnchoredPosition(engine::Vector2::zero());
    rect->SetPosition(engine::Vector3::zero());
    rect->SetLocalPosition(engine::Vector3::zero());
    rect->SetSizeDelta(engine::Vector2::zero());
    return rect;
}

float SafeArea::GetTopAnchor() { return Applied().top; }
float SafeArea::GetBottomAnchor() { return Applied().bottom; }

void SafeArea::Awake() { Apply(); }

void SafeArea::Update() {
    const engine::Vector2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    if (engine::Screen::safeArea() != m_applied || screen.x != m_screen.x || screen.y != m_screen.y) Apply();
}

void SafeArea::Apply() {
    m_applied = engine::Screen::safeArea();
    m_screen = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    if (!(m_screen.y > 0)) return;
    Applied() = {m_applied.yMax() / m_screen.y, m_applied.yMin() / m_screen.y};
    if (auto* rect = dynamic_cast<uikit::RectTransform*>(transform())) uikit::SafeAreaFitter::ApplySafeArea(*rect, m_applied, m_screen);
}

}  // namespace Quinterra
