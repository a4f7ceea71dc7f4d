#pragma once
#include "foundation/AState.h"
#include "foundation/ConditionDelegate.h"

namespace FSM {

// Leads to `to` when `condition` holds. Owned by the machine that lists it.
template <class T>
struct Transition {
    AState<T>* to = nullptr;
    ConditionDelegate condition;
};

}  // namespace FSM
