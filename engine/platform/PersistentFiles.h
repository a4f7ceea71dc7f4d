#pragma once
// Makes what was just written to the data folder outlive the program. On the desktop the
// folder is on disk and a write is kept once it returns; in the browser the folder lives in
// memory over IndexedDB, and Flush starts copying it there (one copy at a time, another after
// it when more was written meanwhile).
namespace engine {

class PersistentFiles {
public:
    static void Flush();
};

}  // namespace engine
