/*
 * Registers the corner and the size as four separately named fields for reflection.
 */
#include "engine/ui/Rect.h"

#include "engine/assets/Reflect.h"

namespace engine {

DF_REFLECT(Rect, "Rect") {
    type.Field("x", &Rect::x);
    type.Field("y", &Rect::y);
    type.Field("width", &Rect::width);
    type.Field("height", &Rect::height);
}

}  // namespace engine
