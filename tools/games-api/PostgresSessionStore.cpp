/*
 * Runs the store's SQL over a bounded pool of libpq connections. Each public operation takes a
 * Lease, which borrows an idle connection or opens one while the bound allows, and gives it back
 * when the operation ends, by return or by throw. `_mutex` guards `_idle` and `_open` but is not
 * held while a query runs or a connection is being made, so threads wait for each other only when
 * the pool is exhausted. Add alone tries again after a lost connection; the other operations throw
 * at the first failure.
 */
#include "PostgresSessionStore.h"

#include <libpq-fe.h>

#include <chrono>
#include <memory>
#include <string_view>
#include <thread>

namespace gamesapi {

namespace {

constexpr const char* SCHEMA =
    // Two servers starting together must not both create the table.
    "SELECT pg_advisory_lock(7219);"
    "CREATE TABLE IF NOT EXISTS sessions(id bigserial PRIMARY KEY,"
    " received timestamptz NOT NULL DEFAULT now(), body jsonb NOT NULL,"
    " game text, bundle text, sample text, device_key text, session_key text);"
    "CREATE UNIQUE INDEX IF NOT EXISTS sessions_once ON sessions(device_key, session_key);"
    "CREATE INDEX IF NOT EXISTS sessions_game ON sessions(game, received);"
    "CREATE INDEX IF NOT EXISTS sessions_bundle ON sessions(bundle);"
    "CREATE INDEX IF NOT EXISTS sessions_sample ON sessions(sample);"
    "CREATE TABLE IF NOT EXISTS settings(game text PRIMARY KEY, record jsonb NOT NULL);"
    "SELECT pg_advisory_unlock(7219);";

// NULLs do not conflict in the unique index, so a session lacking either key gets a new row on
// each post. With both keys a repeat keeps its row, and RETURNING yields the id on either path.
constexpr const char* UPSERT =
    "INSERT INTO sessions(body, game, bundle, sample, device_key, session_key)"
    " VALUES($1::jsonb, $2, $3, $4, $5, $6)"
    " ON CONFLICT (device_key, session_key) DO UPDATE SET received = now(), body = excluded.body,"
    " game = excluded.game, bundle = excluded.bundle, sample = excluded.sample RETURNING id";

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

std::string Message(pg_conn* conn) {
    std::string text = PQerrorMessage(conn);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// The connection is gone, or the server is shutting down or starting: worth a new connection.
bool Unreachable(pg_conn* conn, const PGresult* result) {
    if (PQstatus(conn) != CONNECTION_OK) return true;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // A result without an SQLSTATE on a good connection is not taken for an outage; no result at
    // all is.
    if (!state) return result == nullptr;
    const std::string_view code(state);
    return code.substr(0, 2) == "08" || code == "57P01" || code == "57P02" || code == "57P03";
}

// A data exception (class 22, e.g. a \u0000 in a string jsonb cannot hold): the body's fault.
bool DataRefused(const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state && std::string_view(state).substr(0, 2) == "22";
}

// A null pointer is how libpq takes an SQL NULL. The pointer otherwise leads into `text`, which
// must outlive the query.
const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// The server could not be reached for a new connection.
class ConnectFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace

// A pooled connection, given back when it goes out of scope.
class PostgresSessionStore::Lease {
public:
    // When Acquire throws, no Lease exists and its destructor does not run, so nothing is given
    // back that was never taken.
    explicit Lease(PostgresSessionStore& store) : _store(store), _conn(store.Acquire()) {}
    ~Lease() { _store.Release(_conn); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    pg_conn* get() const { return _conn; }

private:
    PostgresSessionStore& _store;
    pg_conn* _conn;
};

// A bound below 1 becomes 1, since with 0 the first Acquire would wait forever.
PostgresSessionStore::PostgresSessionStore(std::string url, int connections)
    : _url(std::move(url)), _maxConnections(connections < 1 ? 1 : connections) {
    pg_conn* conn = Connect();
    Result setup(PQexec(conn, SCHEMA));
    // PQexec hands back the result of the last statement it ran. Rows therefore mean the closing
    // unlock was reached; a failure earlier in the string stops it there and comes back as an
    // error.
    if (PQresultStatus(setup.get()) != PGRES_TUPLES_OK) {
        const std::string why = Message(conn);
        PQfinish(conn);
        throw std::runtime_error("postgresql: cannot make the sessions table (" + why + ")");
    }
    std::lock_guard lock(_mutex);
    _idle.push_back(conn);
    ++_open;
}

PostgresSessionStore::~PostgresSessionStore() {
    // Closes the idle connections only, so every Lease must have ended before the store is
    // destroyed.
    for (pg_conn* conn : _idle) PQfinish(conn);
}

pg_conn* PostgresSessionStore::Connect() {
    pg_conn* conn = PQconnectdb(_url.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        // The message names the host and the reason, never the password of the string.
        const std::string why = conn ? Message(conn) : "out of memory";
        // A failed attempt still leaves an object to free, and its message must be copied out
        // first.
        PQfinish(conn);
        throw ConnectFailed("postgresql: cannot connect (" + why + ")");
    }
    return conn;
}

pg_conn* PostgresSessionStore::Acquire() {
    std::unique_lock lock(_mutex);
    // Wakes for a returned connection or for a free slot under the bound.
    _released.wait(lock, [this] { return !_idle.empty() || _open < _maxConnections; });
    if (!_idle.empty()) {
        pg_conn* conn = _idle.back();
        _idle.pop_back();
        return conn;
    }
    // The slot is claimed before unlocking: with a bound of 4 and 3 open, a second thread arriving
    // during this connect sees 4 and waits instead of opening a fifth.
    ++_open;
    lock.unlock();
    try {
        return Connect();
    } catch (...) {
        // Gives the claimed slot back and wakes one waiter, which may now try to connect itself;
        // otherwise each failure would shrink the pool for good.
        lock.lock();
        --_open;
        _released.notify_one();
        throw;
    }
}

void PostgresSessionStore::Release(pg_conn* conn) {
    std::lock_guard lock(_mutex);
    if (PQstatus(conn) == CONNECTION_OK) {
        _idle.push_back(conn);
    } else {
        PQfinish(conn);
        --_open;
    }
    // Needed in both cases: a closed connection frees a slot that a waiter can fill.
    _released.notify_one();
}

int64_t PostgresSessionStore::Add(const SessionRow& row) {
    const char* values[] = {row.body.c_str(),   OrNull(row.game),      OrNull(row.bundle),
                            OrNull(row.sample), OrNull(row.deviceKey), OrNull(row.sessionKey)};
    // Checked only after a failed attempt, so at least one attempt is made, and one already under
    // way is not cut short.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(RETRY_SECONDS);
    for (int attempt = 0;; ++attempt) {
        std::string why;
        try {
            Lease lease(*this);
            Result result(PQexecParams(lease.get(), UPSERT, 6, nullptr, values, nullptr, nullptr, 0));
            if (PQresultStatus(result.get()) == PGRES_TUPLES_OK && PQntuples(result.get()) == 1)
                return std::stoll(PQgetvalue(result.get(), 0, 0));
            // Order matters from here: refused data and other SQL errors leave the loop at once,
            // since repeating them would not help, and only an outage goes on to the retry. The
            // catch below takes ConnectFailed alone, so these throws pass it.
            why = Message(lease.get());
            if (DataRefused(result.get())) throw RejectedSession("postgresql: " + why);
            if (!Unreachable(lease.get(), result.get()))
                throw std::runtime_error("postgresql: cannot store a session (" + why + ")");
            // A connection that saw the server go away may still read as good: drop it.
            PQreset(lease.get());
        } catch (const ConnectFailed& e) {
            why = e.what();
        }
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("postgresql: cannot store a session (" + why + ")");
        // The lease has ended by now, so the wait holds no connection. The first five waits are 50
        // ms, to ride out a brief drop; later ones are 250 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(attempt < 5 ? 50 : 250));
    }
}

void PostgresSessionStore::ReplaceSettings(const std::vector<SettingsRow>& rows) {
    Lease lease(*this);
    const auto run = [&](const char* sql, int n, const char* const* values) {
        Result result(PQexecParams(lease.get(), sql, n, nullptr, values, nullptr, nullptr, 0));
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
            // Copied before the ROLLBACK, which replaces the message. Without the ROLLBACK a still
            // good connection would return to the pool inside a failed transaction.
            const std::string why = Message(lease.get());
            PQclear(PQexec(lease.get(), "ROLLBACK"));
            throw std::runtime_error("postgresql: cannot store the settings (" + why + ")");
        }
    };
    run("BEGIN", 0, nullptr);
    // Inside the transaction, so readers see the old records until COMMIT, and a bad row, such as
    // a repeated game key, leaves them all in place.
    run("DELETE FROM settings", 0, nullptr);
    for (const SettingsRow& row : rows) {
        const char* values[] = {row.game.c_str(), row.record.c_str()};
        run("INSERT INTO settings(game, record) VALUES($1, $2::jsonb)", 2, values);
    }
    run("COMMIT", 0, nullptr);
}

StoredSettings PostgresSessionStore::FindSettings(const std::string& game) {
    Lease lease(*this);
    const char* values[] = {game.c_str()};
    // Both answers come from one statement and so one snapshot. It yields exactly one row even for
    // an unknown game, whose first column is then NULL.
    Result result(PQexecParams(lease.get(),
                               "SELECT (SELECT record::text FROM settings WHERE game = $1),"
                               " EXISTS(SELECT 1 FROM settings)",
                               1, nullptr, values, nullptr, nullptr, 0));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) != 1)
        throw std::runtime_error("postgresql: cannot read the settings (" + Message(lease.get()) + ")");
    StoredSettings found;
    if (!PQgetisnull(result.get(), 0, 0))
        found.record.emplace(PQgetvalue(result.get(), 0, 0),
                             static_cast<size_t>(PQgetlength(result.get(), 0, 0)));
    found.any = std::string_view(PQgetvalue(result.get(), 0, 1)) == "t";
    return found;
}

std::vector<std::string> PostgresSessionStore::All() {
    Lease lease(*this);
    Result result(PQexec(lease.get(), "SELECT body::text FROM sessions ORDER BY id"));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        throw std::runtime_error("postgresql: cannot read the sessions (" + Message(lease.get()) + ")");
    std::vector<std::string> out;
    const int n = PQntuples(result.get());
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out.emplace_back(PQgetvalue(result.get(), i, 0),
                         static_cast<size_t>(PQgetlength(result.get(), i, 0)));
    return out;
}

}  // namespace gamesapi
