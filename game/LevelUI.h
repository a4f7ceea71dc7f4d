#pragma once
// The level badge of the home and in-game screens: its text shows the stored level (1-based)
// each time the badge's menu is shown, so that after a win the home screen already reads the
// next level. The word beside the number is a translated text of its own.
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "foundation/QSBehaviour.h"

class LevelUI : public QSBehaviour {
public:
    DF_REFLECTED(LevelUI);

    // Puts the stored level into the text; without a data manager the text is left as it is.
    void Refresh();

    const engine::Ref<engine::Text>& text() const { return _tLevel; }

protected:
    void OnEnable() override;

private:
    engine::Ref<engine::Text> _tLevel;
};
