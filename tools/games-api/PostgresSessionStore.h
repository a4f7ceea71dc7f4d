#pragma once
// Sessions in a PostgreSQL database, shared by every server given the same connection string:
//   sessions(id bigserial PRIMARY KEY, received timestamptz NOT NULL, body jsonb NOT NULL,
//            game, bundle, sample, device_key, session_key text)
// with (device_key, session_key) unique and indexes on the game and time, the bundle and the
// sample; and settings(game text PRIMARY KEY, record jsonb NOT NULL). Connections are opened as requests need
// them, up to a bound; a connection lost (the database restarting) is opened again and the write tried again
// for a few seconds, which is safe because a write of the same session replaces its row.
#include <condition_variable>
#include <mutex>
#include <vector>

#include "SessionStore.h"

struct pg_conn;

namespace gamesapi {

class PostgresSessionStore : public SessionStore {
public:
    // Connects once and makes the table and indexes when missing. Throws std::runtime_error
    // when the database cannot be reached.
    PostgresSessionStore(std::string url, int connections);
    ~PostgresSessionStore() override;
    PostgresSessionStore(const PostgresSessionStore&) = delete;
    PostgresSessionStore& operator=(const PostgresSessionStore&) = delete;

    int64_t Add(const SessionRow& row) override;
    std::vector<std::string> All() override;
    void ReplaceSettings(const std::vector<SettingsRow>& rows) override;
    StoredSettings FindSettings(const std::string& game) override;

    // How long a write keeps trying while the database cannot be reached.
    static constexpr int RETRY_SECONDS = 10;

private:
    class Lease;
    pg_conn* Connect();
    pg_conn* Acquire();
    // Gives `conn` back to the pool, or closes it when it is broken.
    void Release(pg_conn* conn);

    const std::string _url;
    const int _maxConnections;
    std::mutex _mutex;
    std::condition_variable _released;
    std::vector<pg_conn*> _idle;
    int _open = 0;
};

}  // namespace gamesapi
