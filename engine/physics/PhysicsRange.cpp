/*
 * Formats range errors for physics values and decides whether a refused value stops loading or is
 * only logged.
 */
#include "engine/physics/PhysicsRange.h"

#include <cmath>
#include <sstream>

#include "engine/assets/LoadContext.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::string Number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

std::string PhysicsRange::Beyond(float v, float limit) {
    // The negated comparison lets not-a-number through, because every comparison with it is false.
    // With limit 10000, a value of 20000 gives "must be from -10000 to 10000 (got 20000)".
    if (!(std::abs(v) > limit)) return {};
    return "must be from " + Number(-limit) + " to " + Number(limit) + " (got " + Number(v) + ")";
}

std::string PhysicsRange::Beyond(Vector2 v, float limit) {
    if (!(std::abs(v.x) > limit) && !(std::abs(v.y) > limit)) return {};
    return "must be from " + Number(-limit) + " to " + Number(limit) + " on each side (got " + Number(v.x) +
           ", " + Number(v.y) + ")";
}

bool PhysicsRange::Accept(const Component& owner, std::string_view field, const std::string& problem) {
    if (problem.empty()) return true;
    // The throw means that callers see false only for run-time objects.
    if (owner.gameObject().isAsset()) throw FieldError(problem);
    Log::Error(owner.gameObject().name + ": " + std::string(field) + " " + problem + "; the value is refused",
               &owner);
    return false;
}

}  // namespace engine
