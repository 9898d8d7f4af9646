#pragma once
// A small string-keyed state machine. States are not owned: whoever builds the machine keeps
// its states alive for as long as the machine.
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quinterra {

class IState {
public:
    virtual ~IState() = default;
    // The state's key: unique within one machine and never changing.
    virtual std::string GetID() = 0;
    virtual void OnEnter() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnExit() = 0;
};

class FiniteStateMachine {
public:
    using const_iterator = std::vector<IState*>::const_iterator;

    FiniteStateMachine() = default;
    // Adds each state in order; a repeated id throws as Add does.
    explicit FiniteStateMachine(const std::vector<IState*>& states);
    FiniteStateMachine(std::initializer_list<IState*> states) : FiniteStateMachine(std::vector<IState*>(states)) {}
    template <class Range>
    explicit FiniteStateMachine(const Range& states) {
        for (IState* state : states) Add(state);
    }

    // Throws std::invalid_argument "State already added to the FMS" for an id already present.
    void Add(IState* state);

    // Exits the current state (even when it is the one asked for) and enters the state of `id`.
    // An unknown id throws std::invalid_argument "State: " + id + " not in the FMS" and changes
    // nothing.
    void SetState(const std::string& id);

    // The state of `id`, or null (logged) when there is none.
    IState* GetState(const std::string& id) const;

    // OnUpdate of the current state, if any.
    void Update();

    IState* Current() const { return m_current; }

    // The states in the order they were added.
    const_iterator begin() const { return m_order.begin(); }
    const_iterator end() const { return m_order.end(); }

private:
    std::unordered_map<std::string, IState*> m_states;
    std::vector<IState*> m_order;
    IState* m_current = nullptr;
};

}  // namespace Quinterra
