#include "engine/ui/Text.h"

#include "engine/assets/Reflect.h"

DF_ENUM_NAMES(engine::TextAnchor, {engine::TextAnchor::UpperLeft, "UpperLeft"},
              {engine::TextAnchor::UpperCenter, "UpperCenter"},
              {engine::TextAnchor::UpperRight, "UpperRight"}, {engine::TextAnchor::MiddleLeft, "MiddleLeft"},
              {engine::TextAnchor::MiddleCenter, "MiddleCenter"},
              {engine::TextAnchor::MiddleRight, "MiddleRight"}, {engine::TextAnchor::LowerLeft, "LowerLeft"},
              {engine::TextAnchor::LowerCenter, "LowerCenter"},
              {engine::TextAnchor::LowerRight, "LowerRight"});

namespace engine {

DF_REFLECT(Text, "Text") {
    type.Base<Graphic>();
    type.Field("text", &Text::text);
    type.Field("fontSize", &Text::fontSize);
    type.Field("alignment", &Text::alignment);
}

}  // namespace engine
