#pragma once
// A trigger zone outside a tower's door: every ball-man whose collider enters it is activated
// (combat mode, its behaviour started, registered), on every entry.
#include "foundation/QSBehaviour.h"

namespace engine {
class Collider2D;
}

class Activator : public QSBehaviour {
public:
    DF_REFLECTED(Activator);

protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
