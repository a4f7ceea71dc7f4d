#pragma once
// Registers the scene camera, through which screen positions become world positions.
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "foundation/QSBehaviour.h"

class Cam : public QSBehaviour {
public:
    DF_REFLECTED(Cam);
    static constexpr int EXECUTION_ORDER = -1;

    engine::Ref<engine::Camera> qsCamera;

protected:
    void Awake() override;
};
