#pragma once
// Brings the service tree into being before the first scene loads.
class QSBootstrapper {
public:
    // Instantiates the template "QSManager" and keeps it across scene loads. Registered with the
    // engine as a before-first-scene hook, so it runs once per launch; nothing else calls it.
    static void ExecuteQSManager();
};
