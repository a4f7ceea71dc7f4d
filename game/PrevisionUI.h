#pragma once
// The preview of the next ball-man: follows the registered player's next-ball event for its
// whole life, showing the template's body sprite with a scale pop. Shown and hidden by the
// player's operator.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "foundation/QSBehaviour.h"

class BallMan;

class PrevisionUI : public QSBehaviour {
public:
    DF_REFLECTED(PrevisionUI);

    // `ballman`: the template that will be dropped next.
    void ShowNext(std::shared_ptr<BallMan> ballman);

    const engine::Ref<engine::Image>& image() const { return _iNext; }

protected:
    void Awake() override;

private:
    engine::Ref<engine::Image> _iNext;
};
