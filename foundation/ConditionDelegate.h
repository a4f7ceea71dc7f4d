#pragma once
#include <functional>

namespace FSM {

// Allows a transition. Bound by its creator to whatever it inspects; called from Update, so it
// must not add transitions to the machine that calls it.
using ConditionDelegate = std::function<bool()>;

}  // namespace FSM
