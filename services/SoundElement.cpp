/*
 * Tells the element's owner of its destruction by running onDestroyAction, if one was set.
 */
#include "services/SoundElement.h"

#include "engine/assets/Reflect.h"

DF_REFLECT(SoundElement, "SoundElement") {
    type.Base<engine::Behaviour>();
    type.Field("audioSource", &SoundElement::audioSource);
}

void SoundElement::OnDestroy() {
    if (onDestroyAction) onDestroyAction();
}
