#pragma once
// A finite state machine over a context T. Set up once (add transitions, Init), Start it, then
// Update it once per tick: the first transition whose condition holds is taken, unless it leads to
// the current state, and then the current state's Update runs. General transitions are tried
// before the current state's own, each list in the order it was added. At most one change per
// Update. Updating allocates nothing.
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/AState.h"
#include "foundation/ConditionDelegate.h"
#include "foundation/Transition.h"

namespace FSM {

template <class T>
class Statemachine {
public:
    using TransitionMap = std::unordered_map<const AState<T>*, std::vector<Transition<T>>>;

    const TransitionMap& transitions() const { return _transitions; }
    const std::vector<Transition<T>>& generalTransitions() const { return _generalTransitions; }
    AState<T>* currentState() const { return _currentState; }

    // Sets the current state; calls no hook.
    void Init(AState<T>* initialState) { SetCurrent(initialState); }

    // Enters the current state. Throws std::logic_error before Init.
    void Start(T& context) { Current().Enter(context); }

    // Exit of the current state (if any), then Enter of `state`, even when `state` is current.
    void ChangeState(T& context, AState<T>* state) {
        if (_currentState) _currentState->Exit(context);
        SetCurrent(state);
        Current().Enter(context);
    }

    // One tick. Throws std::logic_error before Init; a condition's or hook's exception passes out.
    void Update(T& context) {
        const Transition<T>* t = GetTransition();
        if (t && t->to != _currentState) ChangeState(context, t->to);
        Current().Update(context);
    }

    // A general transition, tried from every state.
    void AddTransition(AState<T>* to, ConditionDelegate condition) {
        AddTransition(Transition<T>{to, std::move(condition)});
    }
    void AddTransition(Transition<T> transition) { _generalTransitions.push_back(std::move(transition)); }

    // A transition tried only while `from` is current.
    void AddTransition(AState<T>* from, AState<T>* to, ConditionDelegate condition) {
        AddTransition(from, Transition<T>{to, std::move(condition)});
    }
    void AddTransition(AState<T>* from, Transition<T> transition) {
        std::vector<Transition<T>>& list = _transitions[from];
        list.push_back(std::move(transition));
        if (from == _currentState) _currentTransitions = &list;
    }

private:
    AState<T>& Current() const {
        if (!_currentState)
            throw std::logic_error("state machine has no current state (Init was not called)");
        return *_currentState;
    }

    // The map's nodes stay where they are, so the current state's list is looked up on a change
    // of state rather than on every tick.
    void SetCurrent(AState<T>* state) {
        _currentState = state;
        auto it = _transitions.find(state);
        _currentTransitions = it == _transitions.end() ? nullptr : &it->second;
    }

    // The first general transition that holds, whatever its target; else the first of the
    // current state's own; else nullptr. Conditions after the one that holds are not called.
    const Transition<T>* GetTransition() const {
        for (const Transition<T>& t : _generalTransitions)
            if (t.condition()) return &t;
        if (!_currentTransitions) return nullptr;
        for (const Transition<T>& t : *_currentTransitions)
            if (t.condition()) return &t;
        return nullptr;
    }

    TransitionMap _transitions;
    std::vector<Transition<T>> _generalTransitions;
    AState<T>* _currentState = nullptr;
    const std::vector<Transition<T>>* _currentTransitions = nullptr;
};

}  // namespace FSM
