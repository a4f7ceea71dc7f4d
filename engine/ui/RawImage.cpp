/*
 * Hands the whole rectangle and uvRect to AddRect, and reflects uvRect as one Vector4. The texture
 * is not registered, so it has to be set from code.
 */
#include "engine/ui/RawImage.h"

#include "engine/assets/Reflect.h"

namespace engine {

void RawImage::Populate(const Rect& rect, std::vector<UiQuad>& out) const { AddRect(out, rect, uvRect); }

DF_REFLECT(RawImage, "RawImage") {
    type.Base<Graphic>();
    // [x, y, width, height]
    type.Property(
        "uvRect",
        [](const RawImage& r) { return Vector4(r.uvRect.x, r.uvRect.y, r.uvRect.width, r.uvRect.height); },
        [](RawImage& r, const Vector4& v) { r.uvRect = Rect(v.x, v.y, v.z, v.w); });
}

}  // namespace engine
