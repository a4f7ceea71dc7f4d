/*
 * The prefix alone picks the store, and its case counts: a mistyped scheme is handed to SQLite as
 * a file name, without the connection bound.
 */
#include "SessionStore.h"

#include "PostgresSessionStore.h"
#include "SqliteSessionStore.h"

namespace gamesapi {

bool IsPostgresUrl(const std::string& db) {
    return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

std::unique_ptr<SessionStore> OpenSessionStore(const std::string& db, int connections) {
    if (IsPostgresUrl(db)) return std::make_unique<PostgresSessionStore>(db, connections);
    return std::make_unique<SqliteSessionStore>(db);
}

}  // namespace gamesapi
