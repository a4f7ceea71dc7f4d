#pragma once
// A marker component without behaviour of its own.
#include "foundation/QSBehaviour.h"

class Shortcut : public QSBehaviour {
public:
    DF_REFLECTED(Shortcut);
};
