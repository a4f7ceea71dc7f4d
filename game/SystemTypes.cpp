/*
 * Fills the type registry with the reflected classes of the game's folders, then declares settings
 * and hooks up start-up and resource checks. RegisterSystemTypes is the one entry point and runs
 * its steps in a fixed order: SDK types, the game's types, the check of their bases, settings, and
 * last the hooks. The hooks are handed over as function pointers and are not called here. A new
 * reflected class in these folders needs its header included above and a line in RegisterTypes.
 */
#include "game/SystemTypes.h"

#include "combat/Addon.h"
#include "combat/BallMan.h"
#include "combat/BallmanAI.h"
#include "combat/CamShakeAddon.h"
#include "combat/DamageAddon.h"
#include "combat/DestroyOnHitAddon.h"
#include "combat/Entity.h"
#include "combat/FightManager.h"
#include "combat/Lifetime.h"
#include "combat/Melee.h"
#include "combat/Projectile.h"
#include "combat/RB2Controller.h"
#include "combat/Range.h"
#include "combat/VFXAddon.h"
#include "engine/assets/CheckResources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "foundation/ADataManager.h"
#include "foundation/ModifierBehaviour.h"
#include "foundation/QSBehaviour.h"
#include "foundation/QSBootstrapper.h"
#include "foundation/StatBehaviour.h"
#include "foundation/StatModifier.h"
#include "game/AResourcesManager.h"
#include "game/Cam.h"
#include "game/DataManager.h"
#include "game/DropHint.h"
#include "game/Game.h"
#include "game/GameResourceCheck.h"
#include "game/HealthUI.h"
#include "game/LevelUI.h"
#include "game/Map.h"
#include "game/MenuGame.h"
#include "game/MenuHome.h"
#include "game/MenuLose.h"
#include "game/MenuWin.h"
#include "game/PrevisionUI.h"
#include "game/ResourcesManager.h"
#include "game/ResultCard.h"
#include "game/RivalGauge.h"
#include "game/Shortcut.h"
#include "game/SuddenDeathUI.h"
#include "game/TowerHealthHUD.h"
#include "sdk/SdkTypes.h"
#include "services/ABTestingManager.h"
#include "services/AdjustManager.h"
#include "services/Ads.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/BaseManager.h"
#include "services/FBManager.h"
#include "services/GdprManager.h"
#include "services/I18nElement.h"
#include "services/I18nManager.h"
#include "services/I18nResourcesManager.h"
#include "services/MmpManager.h"
#include "services/NoInternetManager.h"
#include "services/PushNotificationManager.h"
#include "services/QSConfig.h"
#include "services/QSDataManager.h"
#include "services/QSManager.h"
#include "services/RateManager.h"
#include "services/RequestManager.h"
#include "services/SettingManager.h"
#include "services/SoundElement.h"
#include "services/SoundManager.h"
#include "services/SoundResourcesManager.h"
#include "services/TenjinManager.h"
#include "services/UtilsAds.h"
#include "services/VibrationManager.h"
#include "tower/AControl.h"
#include "tower/Activator.h"
#include "tower/ControlHandler.h"
#include "tower/InputArea.h"
#include "tower/Killzone.h"
#include "tower/KillzoneCountdown.h"
#include "tower/Mergable.h"
#include "tower/MergeFamilySO.h"
#include "tower/MergeOptionSO.h"
#include "tower/MergeSwapFamilySO.h"
#include "tower/PinDoor.h"
#include "tower/Player.h"
#include "tower/SpawnTableSO.h"
#include "tower/Spawnable.h"
#include "tower/Tower.h"
#include "tower/TowerAI.h"
#include "tower/TowerControl.h"
#include "tower/TowerPile.h"
#include "tower/TowerUser.h"

namespace {

// Each reflected class of the five folders, bases before the classes built on them.
void RegisterTypes(engine::TypeRegistry& registry) {
    // The blocks run foundation, game, tower, combat, services, which differs from the
    // alphabetical order of the includes, so look a class up by its folder. The foundation block
    // ends with StatModifier.
    engine::RegisterType<ADataManager>(registry);
    // Modifier is nested in ModifierBehaviour but is a reflected type of its own, so it has its
    // own line, ahead of the class that encloses it.
    engine::RegisterType<StatSystem::ModifierBehaviour::Modifier>(registry);
    engine::RegisterType<StatSystem::ModifierBehaviour>(registry);
    // Comes before the game block because classes there, such as RivalGauge, Shortcut,
    // SuddenDeathUI and TowerHealthHUD, derive from it.
    engine::RegisterType<QSBehaviour>(registry);
    engine::RegisterType<StatSystem::StatBehaviour>(registry);
    engine::RegisterType<StatSystem::StatModifier>(registry);
    // The game folder starts here and ends with TowerHealthHUD. Classes of that folder used only
    // through static calls, such as GameResourceCheck, have no line, as they are not registered as
    // types.
    engine::RegisterType<AResourcesManager>(registry);
    engine::RegisterType<Cam>(registry);
    engine::RegisterType<DataManager>(registry);
    engine::RegisterType<DropHint>(registry);
    engine::RegisterType<Game>(registry);
    engine::RegisterType<HealthUI>(registry);
    engine::RegisterType<LevelUI>(registry);
    engine::RegisterType<Map>(registry);
    engine::RegisterType<MenuGame>(registry);
    engine::RegisterType<MenuHome>(registry);
    engine::RegisterType<MenuLose>(registry);
    engine::RegisterType<MenuWin>(registry);
    engine::RegisterType<PrevisionUI>(registry);
    engine::RegisterType<ResourcesManager>(registry);
    engine::RegisterType<ResultCard>(registry);
    engine::RegisterType<RivalGauge>(registry);
    engine::RegisterType<Shortcut>(registry);
    engine::RegisterType<SuddenDeathUI>(registry);
    engine::RegisterType<TowerHealthHUD>(registry);
    // The tower folder starts here and ends with TowerUser. AControl and ControlHandler are the
    // two in this block that live in the Controller namespace, so they are written with it.
    engine::RegisterType<Controller::AControl>(registry);
    engine::RegisterType<Activator>(registry);
    engine::RegisterType<Controller::ControlHandler>(registry);
    engine::RegisterType<InputArea>(registry);
    engine::RegisterType<Killzone>(registry);
    engine::RegisterType<KillzoneCountdown>(registry);
    engine::RegisterType<Mergable>(registry);
    engine::RegisterType<MergeFamilySO>(registry);
    engine::RegisterType<MergeOptionSO>(registry);
    engine::RegisterType<MergeSwapFamilySO>(registry);
    engine::RegisterType<PinDoor>(registry);
    engine::RegisterType<Player>(registry);
    engine::RegisterType<SpawnTableSO>(registry);
    engine::RegisterType<Spawnable>(registry);
    engine::RegisterType<Tower>(registry);
    engine::RegisterType<TowerAI>(registry);
    engine::RegisterType<TowerControl>(registry);
    engine::RegisterType<TowerPile>(registry);
    engine::RegisterType<TowerUser>(registry);
    // The combat folder starts here and ends with VFXAddon. Addon stands first, out of step with
    // the alphabetical order of the rest.
    engine::RegisterType<Addon>(registry);
    engine::RegisterType<BallMan>(registry);
    engine::RegisterType<BallmanAI>(registry);
    engine::RegisterType<CamShakeAddon>(registry);
    engine::RegisterType<DamageAddon>(registry);
    engine::RegisterType<DestroyOnHitAddon>(registry);
    engine::RegisterType<Entity>(registry);
    engine::RegisterType<FightManager>(registry);
    engine::RegisterType<Lifetime>(registry);
    engine::RegisterType<Melee>(registry);
    engine::RegisterType<Projectile>(registry);
    engine::RegisterType<RB2Controller>(registry);
    engine::RegisterType<Range>(registry);
    engine::RegisterType<VFXAddon>(registry);
    // The services folder starts here and runs to the end of the list.
    engine::RegisterType<ABTestingManager>(registry);
    engine::RegisterType<AdjustManager>(registry);
    engine::RegisterType<Ads>(registry);
    engine::RegisterType<AdsManager>(registry);
    engine::RegisterType<AnalyticsManager>(registry);
    engine::RegisterType<BaseManager>(registry);
    engine::RegisterType<FBManager>(registry);
    // No header named after Privacy is included above; its declaration arrives through another
    // include. The same holds for MmpBaseManager and Notification below, so search for the class
    // name rather than a file name.
    engine::RegisterType<Privacy>(registry);
    engine::RegisterType<GdprManager>(registry);
    engine::RegisterType<I18nElement>(registry);
    engine::RegisterType<I18nManager>(registry);
    engine::RegisterType<I18nResourcesManager>(registry);
    engine::RegisterType<MmpBaseManager>(registry);
    engine::RegisterType<MmpManager>(registry);
    engine::RegisterType<NoInternetManager>(registry);
    engine::RegisterType<PushNotificationManager>(registry);
    engine::RegisterType<Notification>(registry);
    engine::RegisterType<QSConfig>(registry);
    engine::RegisterType<QSDataManager>(registry);
    engine::RegisterType<QSManager>(registry);
    engine::RegisterType<RateManager>(registry);
    engine::RegisterType<RequestManager>(registry);
    engine::RegisterType<SettingManager>(registry);
    engine::RegisterType<SoundElement>(registry);
    engine::RegisterType<SoundManager>(registry);
    engine::RegisterType<SoundResourcesManager>(registry);
    engine::RegisterType<TenjinManager>(registry);
    engine::RegisterType<UtilsAds>(registry);
    engine::RegisterType<VibrationManager>(registry);
}

// These are static calls, so settings can be declared before an object of any of these classes
// exists. A class that gains settings of its own needs a line here, as registering its type in the
// list above is a separate step.
void DeclareSettings() {
    AdsManager::DeclareSettings();
    GdprManager::DeclareSettings();
    QSConfig::DeclareSettings();
    RequestManager::DeclareSettings();
    TenjinManager::DeclareSettings();
}

}  // namespace

void RegisterSystemTypes() {
    // The initialiser of a function-local static runs once, even when several threads arrive
    // together, and the others wait until it is done. If a step throws, the static stays
    // uninitialised and the next call starts again from the first step. Nothing called inside may
    // call RegisterSystemTypes again, because re-entering the initialiser is undefined behaviour.
    static const bool registered = [] {
        sdk::RegisterSdkTypes();
        // Read only during the first call, so the registry that is current at that moment is the
        // one filled.
        engine::TypeRegistry& registry = engine::TypeRegistry::Current();
        RegisterTypes(registry);
        // Has to follow the complete list: run earlier, it could meet a class whose base has not
        // been registered yet.
        registry.CheckBases();
        DeclareSettings();
        // Only the address is passed, so the service set-up does not run during registration but
        // when the engine reaches its first scene.
        engine::Engine::RegisterBeforeFirstScene(&QSBootstrapper::ExecuteQSManager);
        engine::RegisterResourceCheck(&GameResourceCheck::Run);
        engine::RegisterResourceCheck(&I18nResourcesManager::CheckTables);
        // The value carries no meaning. It gives the static something to hold, and the cast to
        // void below keeps the compiler from warning about an unused variable.
        return true;
    }();
    (void)registered;
}
