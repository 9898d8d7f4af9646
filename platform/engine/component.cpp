/*
 * Answers identity queries through the owning GameObject and hands routines and delayed calls to
 * the current ObjectModel. The component keeps its own lists of what it started, m_routines and
 * m_invokes, so that it can stop or query just those. With no current model, starting a routine
 * gives an empty Coroutine and scheduling a call does nothing.
 */
#include "platform/engine/component.h"

#include <algorithm>

#include "platform/engine/debug.h"
#include "platform/engine/object_model.h"
#include "platform/engine/runtime_impl.h"

namespace engine {
namespace {

// name() and tag() return references, so a component without a GameObject needs a string that
// outlives the call.
const std::string kNoName;

// Drops records that have run out or been cancelled. It runs when a call is added or cancelled by
// name, so the list does not grow with finished calls.
void Prune(std::vector<std::shared_ptr<detail::InvokeRecord>>& invokes) {
    invokes.erase(std::remove_if(invokes.begin(), invokes.end(), [](const auto& r) { return r->done || r->cancelled; }),
                  invokes.end());
}

}  // namespace

Component::~Component() = default;

Transform* Component::transform() const { return m_gameObject ? m_gameObject->transform() : nullptr; }
const std::string& Component::name() const { return m_gameObject ? m_gameObject->name() : kNoName; }
const std::string& Component::tag() const { return m_gameObject ? m_gameObject->tag() : kNoName; }
bool Component::CompareTag(std::string_view tag) const { return m_gameObject && m_gameObject->CompareTag(tag); }
std::string Component::DebugName() const { return name(); }

bool Component::isActiveAndEnabled() const {
    return m_live && !m_destroying;
}

Coroutine Component::StartCoroutine(Routine routine) {
    auto* model = detail::ObjectModel::Current();
    return model ? model->StartRoutine(*this, std::move(routine), nullptr) : Coroutine();
}

Coroutine Component::StartCoroutine(Routine routine, Ref<Object> owner) {
    auto* model = detail::ObjectModel::Current();
    if (!model) return {};
    // lifeBlock() separates a Ref that once named an object, now destroyed, from one that never
    // named any; the latter goes on and starts with a null owner.
    if (owner.lifeBlock() && !owner) return {};  // its owner is already gone: never runs
    return model->StartRoutine(*this, std::move(routine), owner.Get());
}

void Component::StopCoroutine(const Coroutine& coroutine) {
    if (!coroutine.runner()) return;
    auto it = std::find(m_routines.begin(), m_routines.end(), coroutine.runner());
    if (it == m_routines.end()) return;  // not one of ours (or already over)
    // The copy holds the runner across the erase, which might otherwise release the last reference
    // before the Runtime stops it.
    auto runner = *it;
    m_routines.erase(it);
    Runtime::StopCoroutine(coroutine);
}

void Component::StopAllCoroutines() {
    if (auto* model = detail::ObjectModel::Current()) model->StopRoutines(*this);
}

void Component::Invoke(std::string name, std::function<void()> action, float seconds) {
    // A repeat rate of 0 means a single call.
    InvokeRepeating(std::move(name), std::move(action), seconds, 0);
}

void Component::Invoke(std::function<void()> action, float seconds) {
    InvokeRepeating(std::string(), std::move(action), seconds, 0);
}

void Component::InvokeRepeating(std::string name, std::function<void()> action, float seconds, float repeatRate) {
    auto* model = detail::ObjectModel::Current();
    if (!model || !action || m_destroying) return;
    Prune(m_invokes);
    m_invokes.push_back(model->AddInvoke(*this, std::move(name), std::move(action), seconds, repeatRate));
}

void Component::CancelInvoke() {
    // The model shares these records, so clearing the list alone would not cancel them; the flag
    // has to be set first.
    for (auto& r : m_invokes) r->cancelled = true;
    m_invokes.clear();
}

void Component::CancelInvoke(std::string_view name) {
    for (auto& r : m_invokes) {
        if (r->name == name) r->cancelled = true;
    }
    Prune(m_invokes);
}

bool Component::IsInvoking() const {
    return std::any_of(m_invokes.begin(), m_invokes.end(), [](const auto& r) { return !r->done && !r->cancelled; });
}

bool Component::IsInvoking(std::string_view name) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(),
                       [&](const auto& r) { return !r->done && !r->cancelled && r->name == name; });
}

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Without a GameObject the new value is only stored; there is nothing to enable or disable
    // yet.
    if (!gameObject()) return;
    if (auto* model = detail::ObjectModel::Current()) model->Touch(static_cast<Component&>(*this));
}

}  // namespace engine
