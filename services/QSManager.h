#pragma once
// The service root: the top component of the service tree, created before the first scene.
#include "engine/core/Ref.h"
#include "services/BaseManager.h"

class QSManager : public BaseManager {
public:
    DF_REFLECTED(QSManager);
    // Created before every service manager of its tree.
    static constexpr int EXECUTION_ORDER = -20;

    // The one live root; empty until the first root is created.
    inline static engine::Ref<QSManager> instance;

    // True in development builds, false in store builds.
    static bool IsTestBuild();
};
