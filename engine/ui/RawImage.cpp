#include "engine/ui/RawImage.h"

#include "engine/assets/Reflect.h"

namespace engine {

void RawImage::Populate(std::vector<UiQuad>& out) const { AddRect(out, rectTransform().rect(), uvRect); }

DF_REFLECT(RawImage, "RawImage") {
    type.Base<Graphic>();
    type.Field("uvRect", &RawImage::uvRect);
}

}  // namespace engine
