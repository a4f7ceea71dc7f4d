#pragma once
// A state of a Statemachine<T>. States carry no per-owner data: every hook gets the context, so
// one set of state objects serves many machines. Told apart by identity only; not owned by the
// machines that use them, so they must outlive those machines.
namespace FSM {

template <class T>
class AState {
public:
    virtual ~AState() = default;

    // Called by the machine's owner, never by the machine.
    virtual void Init(T& context) {}
    virtual void Enter(T& context) {}
    virtual void Update(T& context) {}
    virtual void Exit(T& context) {}
};

}  // namespace FSM
