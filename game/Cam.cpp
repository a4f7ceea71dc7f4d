/*
 * On waking, runs the base step first, then hands itself to SetCam.
 */
#include "game/Cam.h"

#include "engine/assets/Reflect.h"

DF_REFLECT(Cam, "Cam") {
    type.Base<QSBehaviour>();
    type.Field("qsCamera", &Cam::qsCamera);
}

void Cam::Awake() {
    QSBehaviour::Awake();
    SetCam(engine::Ref<Cam>(this));
}
