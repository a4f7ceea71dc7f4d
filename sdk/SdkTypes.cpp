/*
 * Registers the engine's types first, then this library's types, settings and resource check, from
 * the initialiser of a function-local static.
 */
#include "sdk/SdkTypes.h"

#include "engine/EngineTypes.h"
#include "engine/assets/CheckResources.h"
#include "engine/assets/TypeRegistry.h"
#include "sdk/AttributionJournal.h"
#include "sdk/HouseAdScreens.h"
#include "sdk/MediationSettings.h"
#include "sdk/Sdks.h"

namespace sdk {

void RegisterSdkTypes() {
    // The language initialises such a static once, even when first calls race, so no type can be
    // registered twice.
    static const bool registered = [] {
        engine::RegisterEngineTypes();
        engine::TypeRegistry& registry = engine::TypeRegistry::Current();
        engine::RegisterType<HouseCreative>(registry);
        engine::RegisterType<MediationSettings>(registry);
        registry.CheckBases();
        AttributionJournal::DeclareSettings();
        MediationSettings::DeclareSettings();
        Sdks::DeclareSettings();
        engine::RegisterResourceCheck(&CheckHouseAdScreens);
        return true;
    }();
    (void)registered;
}

}  // namespace sdk
