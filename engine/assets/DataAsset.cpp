/*
 * Registers DataAsset without fields, as a base for its subclasses.
 */
#include "engine/assets/DataAsset.h"

#include "engine/assets/Reflect.h"

namespace engine {

DF_REFLECT(DataAsset, "DataAsset") {}

}  // namespace engine
