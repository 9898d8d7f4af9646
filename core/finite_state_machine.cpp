/*
 * Looks states up by id in a map, keeps their adding order in a vector and tracks the current one
 * by pointer, null until the first SetState.
 */
#include "core/finite_state_machine.h"

#include <stdexcept>

#include "core/log.h"

namespace Quinterra {

FiniteStateMachine::FiniteStateMachine(const std::vector<IState*>& states) {
    for (IState* state : states) Add(state);
}

void FiniteStateMachine::Add(IState* state) {
    if (!state) throw std::invalid_argument("FiniteStateMachine: a state is null");
    std::string id = state->GetID();
    // Both checks precede both insertions, so a refused state leaves the machine unchanged.
    if (m_states.contains(id)) throw std::invalid_argument("State already added to the FMS");
    m_states.emplace(std::move(id), state);
    m_order.push_back(state);
}

void FiniteStateMachine::SetState(const std::string& id) {
    auto found = m_states.find(id);
    if (found == m_states.end()) throw std::invalid_argument("State: " + id + " not in the FMS");
    if (m_current) m_current->OnExit();
    // Moved between the hooks: OnExit still sees the old state through Current(), OnEnter the new
    // one.
    m_current = found->second;
    m_current->OnEnter();
}

IState* FiniteStateMachine::GetState(const std::string& id) const {
    auto found = m_states.find(id);
    if (found != m_states.end()) return found->second;
    Log::Show(id + " not found");
    return nullptr;
}

void FiniteStateMachine::Update() {
    if (m_current) m_current->OnUpdate();
}

}  // namespace Quinterra
