/*
 * Registers the text's five public fields by name with the reflection system, on top of what
 * Graphic registers.
 */
#include "engine/ui/Text.h"

#include "engine/assets/Reflect.h"
#include "engine/render/Font.h"

namespace engine {

DF_REFLECT(Text, "Text") {
    type.Base<Graphic>();
    type.Field("text", &Text::text);
    type.Field("font", &Text::font);
    type.Field("fontSize", &Text::fontSize);
    type.Field("alignment", &Text::alignment);
    type.Field("wrap", &Text::wrap);
}

}  // namespace engine
