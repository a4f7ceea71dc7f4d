/*
 * Writes the stored level number into a text whenever the component is enabled, provided both are
 * there.
 */
#include "game/LevelUI.h"

#include <string>

#include "engine/assets/Reflect.h"
#include "game/DataManager.h"

DF_REFLECT(LevelUI, "LevelUI") {
    type.Base<QSBehaviour>();
    type.Field("_tLevel", &LevelUI::_tLevel);
}

void LevelUI::OnEnable() { Refresh(); }

void LevelUI::Refresh() {
    if (!dataManager() || !_tLevel) return;
    _tLevel->text = std::to_string(dataManager()->GetLevel());
}
