/*
 * Passes each flush on to dropfort_storage_sync, a function with C linkage.
 */
#include "engine/platform/PersistentFiles.h"

extern "C" void dropfort_storage_sync();

namespace engine {

void PersistentFiles::Flush() { dropfort_storage_sync(); }

}  // namespace engine
