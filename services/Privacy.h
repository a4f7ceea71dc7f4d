#pragma once
// One partner of the consent panel: a button labelled `label` opening `link` (its
// privacy-policy page) when `display` is set.
#include <string>

#include "engine/assets/ReflectDecl.h"

struct Privacy {
    DF_REFLECTED(Privacy);

    std::string label;
    std::string link;
    bool display = true;
};
