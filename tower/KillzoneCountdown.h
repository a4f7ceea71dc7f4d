#pragma once
// The overflow's countdown, shown at the killzone's line: while the killzone's timer runs, the
// whole seconds left ("3", "2", "1"), each new number popping in; nothing otherwise.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "foundation/QSBehaviour.h"

class Killzone;

class KillzoneCountdown : public QSBehaviour {
public:
    DF_REFLECTED(KillzoneCountdown);
    void LateUpdate() override;

    // The number shown for `timer` seconds left: its whole seconds rounded up; 0 shows nothing.
    static int SecondsShown(float timer);

private:
    engine::Ref<Killzone> _killzone;
    // What shows the number (switched on and off) and its texts.
    engine::Ref<engine::GameObject> _holder;
    engine::Ref<engine::Text> _label;
    engine::Ref<engine::Text> _shadow;
    int _shown = -1;
};
