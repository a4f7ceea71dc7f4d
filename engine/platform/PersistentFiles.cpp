#include "engine/platform/PersistentFiles.h"

namespace engine {

// Files on disk are kept already.
void PersistentFiles::Flush() {}

}  // namespace engine
