/*
 * Exercises the preference store against real SQLite files in a temporary folder: round trips, row
 * layout, deletion, crashes, damage and storage errors. Many tests write through one Preferences
 * object, let its scope end, and open a second one to see what reached the disk. Raw SQLite
 * helpers play the part of another program that reads or edits the same table. FaultyStorage
 * supplies disk errors through static flags, which the fixture clears before and after each test.
 * LogCapture is set up before the action under test, so messages from opening the store are
 * counted too.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Preferences.h"
#include "tests/support/TempDir.h"

using namespace engine;
using dropfort::test::TempDir;
namespace fs = std::filesystem;

namespace {

// An SQLite VFS over the default one whose storage can turn read-only or full, so that the
// store meets the failures of a real disk (tests run as root, where file modes do not bite).
class FaultyStorage {
public:
    static constexpr const char* NAME = "dropfort-test-faulty";
    // Looked at when a database is opened, so it must be set before the store is constructed; a
    // connection that is already open keeps its access.
    static inline bool readOnly = false;
    // Looked at on each write, so it can be switched on while a store is open.
    static inline bool full = false;

    // Registers the VFS once per process; later calls return at once. The vfs object is static
    // because SQLite keeps the pointer after registration. The zero in the final call keeps the
    // platform's VFS as the default, so just the stores that ask for NAME meet the faults.
    static void Register() {
        static bool registered = false;
        if (registered) return;
        registered = true;
        sqlite3_initialize();
        Base() = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs vfs{};
        // Version 2 of the structure is the one that adds xCurrentTimeInt64, which is filled in
        // below.
        vfs.iVersion = 2;
        // SQLite allocates this many bytes for each open file. They must hold the wrapper and,
        // right behind it, the file object of the underlying VFS, whose size is known only at run
        // time.
        vfs.szOsFile = static_cast<int>(sizeof(File)) + Base()->szOsFile;
        vfs.mxPathname = Base()->mxPathname;
        vfs.zName = NAME;
        vfs.xOpen = &Open;
        vfs.xDelete = [](sqlite3_vfs*, const char* n, int s) { return Base()->xDelete(Base(), n, s); };
        vfs.xAccess = [](sqlite3_vfs*, const char* n, int f, int* out) {
            return Base()->xAccess(Base(), n, f, out);
        };
        vfs.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
            return Base()->xFullPathname(Base(), n, size, out);
        };
        vfs.xRandomness = [](sqlite3_vfs*, int n, char* out) { return Base()->xRandomness(Base(), n, out); };
        vfs.xSleep = [](sqlite3_vfs*, int us) { return Base()->xSleep(Base(), us); };
        vfs.xCurrentTime = [](sqlite3_vfs*, double* out) { return Base()->xCurrentTime(Base(), out); };
        vfs.xGetLastError = [](sqlite3_vfs*, int n, char* out) {
            return Base()->xGetLastError(Base(), n, out);
        };
        vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
            return Base()->xCurrentTimeInt64(Base(), out);
        };
        sqlite3_vfs_register(&vfs, 0);
    }

    static void Reset() { readOnly = full = false; }

private:
    // SQLite passes around a pointer to base, and As() casts it back to File, so base has to stay
    // the first member. real() points just past the wrapper, into the extra space reserved through
    // szOsFile.
    struct File {
        sqlite3_file base;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File* As(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    // A function-local static returned by reference: Register() assigns it, and the callbacks,
    // which cannot capture, read it from there.
    static sqlite3_vfs*& Base() {
        static sqlite3_vfs* base = nullptr;
        return base;
    }

    // Opens the underlying file in the space behind the wrapper. With readOnly set, a main
    // database loses its read-write and create flags and gains the read-only one, so SQLite itself
    // later rejects writes. Journals and other file kinds keep their flags.
    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        if (readOnly && (flags & SQLITE_OPEN_MAIN_DB))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        File* f = As(file);
        const int rc = Base()->xOpen(Base(), name, f->real(), flags, outFlags);
        // SQLite calls xClose after a failed open if pMethods is set. The wrapper therefore offers
        // its methods just when the underlying file has some, or the close would go through a null
        // table.
        f->base.pMethods = f->real()->pMethods ? &METHODS : nullptr;
        return rc;
    }

    // The initialiser is positional, so the lambdas must keep the order of sqlite3_io_methods:
    // close, read, write, truncate, sync, file size, lock, unlock, reserved-lock check, file
    // control, sector size, device characteristics. They forward to the file behind the wrapper;
    // the write is the one that can refuse.
    static inline const sqlite3_io_methods METHODS = {
        1,
        [](sqlite3_file* f) { return As(f)->real()->pMethods->xClose(As(f)->real()); },
        [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
            return As(f)->real()->pMethods->xRead(As(f)->real(), buf, n, at);
        },
        [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
            // Refuses before any byte is passed on, so the file keeps its former content. The same
            // table serves journals, whose writes fail too.
            if (full) return SQLITE_FULL;
            return As(f)->real()->pMethods->xWrite(As(f)->real(), buf, n, at);
        },
        [](sqlite3_file* f, sqlite3_int64 size) {
            return As(f)->real()->pMethods->xTruncate(As(f)->real(), size);
        },
        [](sqlite3_file* f, int flags) { return As(f)->real()->pMethods->xSync(As(f)->real(), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) {
            return As(f)->real()->pMethods->xFileSize(As(f)->real(), size);
        },
        [](sqlite3_file* f, int lock) { return As(f)->real()->pMethods->xLock(As(f)->real(), lock); },
        [](sqlite3_file* f, int lock) { return As(f)->real()->pMethods->xUnlock(As(f)->real(), lock); },
        [](sqlite3_file* f, int* out) {
            return As(f)->real()->pMethods->xCheckReservedLock(As(f)->real(), out);
        },
        [](sqlite3_file* f, int op, void* arg) {
            return As(f)->real()->pMethods->xFileControl(As(f)->real(), op, arg);
        },
        [](sqlite3_file* f) { return As(f)->real()->pMethods->xSectorSize(As(f)->real()); },
        [](sqlite3_file* f) { return As(f)->real()->pMethods->xDeviceCharacteristics(As(f)->real()); },
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,  // version 1: no shared memory, no mapping
    };
};

// Rows of the table as another program sees them: key, type, typeof(value), value as text.
std::vector<std::vector<std::string>> Rows(const fs::path& file) {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // The order by key makes the result comparable with a literal list. typeof shows the storage
    // class SQLite really used, next to the type name that the store wrote.
    sqlite3_prepare_v2(db, "SELECT key, type, typeof(value), CAST(value AS TEXT) FROM prefs ORDER BY key", -1,
                       &stmt, nullptr);
    // If the query could not be prepared, stmt is null, the first step returns an error code and
    // the result is empty.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < 4; ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            // sqlite3_column_text gives null for an SQL NULL, which cannot construct a
            // std::string; such a value is shown as empty text.
            row.emplace_back(text ? text : "");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// Uses its own connection through the default VFS. A failing ASSERT leaves this helper, not the
// test that called it.
void Exec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Value = std::variant<int, float, std::string>;
// The alternative held by value decides which setter and getter are used, so 1 and 1.0f would be
// stored as different types.
struct Entry {
    std::string key;
    Value value;
};

void Set(Preferences& p, const Entry& e) {
    if (auto* i = std::get_if<int>(&e.value))
        p.SetInt(e.key, *i);
    else if (auto* f = std::get_if<float>(&e.value))
        p.SetFloat(e.key, *f);
    else
        p.SetString(e.key, std::get<std::string>(e.value));
}

// The defaults passed to the getters differ from the values in ENTRIES, so a getter that falls
// back is noticed. NaN is unequal to itself and needs its own test. The sign is compared apart
// because -0.0f == 0.0f holds and would hide a lost sign.
void ExpectStored(const Preferences& p, const Entry& e) {
    SCOPED_TRACE("key " + e.key);
    ASSERT_TRUE(p.HasKey(e.key));
    if (auto* i = std::get_if<int>(&e.value)) {
        EXPECT_EQ(p.GetInt(e.key, 12345), *i);
    } else if (auto* f = std::get_if<float>(&e.value)) {
        const float got = p.GetFloat(e.key, 12345.0f);
        if (std::isnan(*f))
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_EQ(got, *f);
        EXPECT_EQ(std::signbit(got), std::signbit(*f));
    } else {
        EXPECT_EQ(p.GetString(e.key, "default"), std::get<std::string>(e.value));
    }
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty path would mean there is no temporary folder, and the files would land in the
        // working directory.
        ASSERT_FALSE(folder.path().empty());
        FaultyStorage::Register();
        FaultyStorage::Reset();
    }
    // The flags are static and outlive the fixture; without this a test that stops at an ASSERT
    // would leave them set.
    void TearDown() override { FaultyStorage::Reset(); }

    // Must be declared before file, whose initialiser uses it, since members are initialised in
    // declaration order.
    TempDir folder{"prefs"};
    fs::path file = folder.path() / Preferences::FILE_NAME;
};

// Values that tend to suffer in storage: the int limits, a fraction with no exact binary form,
// special floats, quotes that would break pasted SQL, and an empty key. SQLite turns a bound NaN
// into NULL, so that one cannot come back as an ordinary real. The text with a NUL needs its
// length, 3, or it would end after the first letter. The UTF-8 literal is split because the "a"
// that follows would be read as another hex digit of the escape.
const std::vector<Entry> ENTRIES = {
    {"LEVEL1", 7},
    {"int.min", std::numeric_limits<int>::min()},
    {"int.max", std::numeric_limits<int>::max()},
    {"float", 0.1f},
    {"float.negative.zero", -0.0f},
    {"float.infinity", std::numeric_limits<float>::infinity()},
    {"float.nan", std::numeric_limits<float>::quiet_NaN()},
    {"string.empty", std::string()},
    {"string.utf8", std::string("Fran\xC3\xA7"
                                "ais \xE6\x97\xA5\xE6\x9C\xAC")},
    {"string.sql", std::string("it's'); DROP TABLE prefs; --")},
    {"string.nul", std::string("a\0b", 3)},
    {"key with 'quote' and \xC3\xA9", 1},
    {"", std::string("empty key")},
};

TEST_F(PreferencesTest, EntriesReadBackAfterReopeningInAnOwnerOnlyFile) {
    {
        // The inner scope closes the store, so the values below come from the file and not from
        // memory.
        Preferences p(file);
        ASSERT_TRUE(p.persistent());
        for (const auto& e : ENTRIES) Set(p, e);
        p.SetInt("LEVEL1", 8);  // a second write replaces the first
        EXPECT_TRUE(p.Save());
    }
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    Preferences reopened(file);
    for (const auto& e : ENTRIES)
        if (e.key != "LEVEL1") ExpectStored(reopened, e);
    // The entry in the list says 7, but the later write of 8 must be the one that lasts.
    EXPECT_EQ(reopened.GetInt("LEVEL1", 0), 8);
    EXPECT_FALSE(reopened.HasKey("never.set"));
}

TEST_F(PreferencesTest, OtherProgramsSeeTypedRows) {
    {
        Preferences p(file);
        p.SetInt("i", 3);
        p.SetFloat("f", 1.5f);
        p.SetString("s", "text");
        // The same key is written as a float and then as text. One row is expected, with its type
        // name, storage class and value all replaced.
        p.SetFloat("changed", 2.0f);
        p.SetString("changed", "now text");
    }
    const std::vector<std::vector<std::string>> expected = {
        {"changed", "string", "text", "now text"},
        {"f", "float", "real", "1.5"},
        {"i", "int", "integer", "3"},
        {"s", "string", "text", "text"},
    };
    EXPECT_EQ(Rows(file), expected);

    // And the store reads rows that another program wrote; rows it cannot read are skipped.
    Exec(file,
         "INSERT INTO prefs VALUES('shell.int', 'int', 42), ('shell.string', 'string', 'hi'),"
         "('shell.bad', 'blob', x'00'), ('shell.big', 'int', 9999999999)");
    LogCapture log;
    Preferences p(file);
    // Of the four foreign rows two are usable. The type "blob" is unknown to the store, and
    // 9999999999 is above the int maximum of 2147483647. Both are skipped, with one warning
    // between them.
    EXPECT_EQ(p.GetInt("shell.int", 0), 42);
    EXPECT_EQ(p.GetString("shell.string"), "hi");
    EXPECT_FALSE(p.HasKey("shell.bad"));
    EXPECT_FALSE(p.HasKey("shell.big"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(PreferencesTest, ReadingAsAnotherTypeGivesTheDefault) {
    Preferences p(file);
    p.SetInt("i", 3);
    p.SetFloat("f", 1.5f);
    // Text that looks like a number: GetInt must still give its default, not 7. In the same way
    // the int 3 is not offered as 3.0.
    p.SetString("s", "7");
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // Defaults: -1, -1.0, "d".
    const Case cases[] = {
        {"i", 3, -1.0f, "d"},
        {"f", -1, 1.5f, "d"},
        {"s", -1, -1.0f, "7"},
        {"missing", -1, -1.0f, "d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(p.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(p.GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(p.GetString(c.key, "d"), c.asString);
    }
}

TEST_F(PreferencesTest, DeletionsAreDurableAndDeleteAllTakesEveryRow) {
    {
        Preferences p(file);
        p.SetInt("a", 1);
        p.SetInt("b", 2);
        p.DeleteKey("a");
        EXPECT_FALSE(p.HasKey("a"));
    }
    {
        Preferences p(file);
        EXPECT_FALSE(p.HasKey("a"));
        EXPECT_EQ(p.GetInt("b", 0), 2);
    }
    // The store cannot load a row of this type, so deleting just the keys it knows would leave the
    // row behind. DeleteAll has to empty the table itself.
    Exec(file, "INSERT INTO prefs VALUES('foreign', 'blob', x'01')");
    {
        Preferences p(file);
        p.DeleteAll();
        EXPECT_FALSE(p.HasKey("b"));
    }
    // Read over a separate connection, because a store would skip the foreign row and look empty
    // either way.
    EXPECT_TRUE(Rows(file).empty());
}

TEST_F(PreferencesTest, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
    // The child opens its own store after the fork, and the parent opens one after the child is
    // gone, because SQLite connections must not be carried across a fork.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Preferences p(file);
        // SIGKILL cannot be caught, so no destructor, exit handler or Save() follows these writes.
        // What the parent finds must have been committed by the setters themselves.
        p.SetInt("LEVEL1", 12);
        p.SetString("PSEUDO1", "killed");
        ::raise(SIGKILL);
        ::_exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Makes sure that the child died by the signal; a normal exit would prove nothing about a
    // kill.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    Preferences p(file);
    EXPECT_TRUE(p.persistent());
    EXPECT_EQ(p.GetInt("LEVEL1", 0), 12);
    EXPECT_EQ(p.GetString("PSEUDO1"), "killed");
}

TEST_F(PreferencesTest, ADamagedFileIsReportedOnceLeftAloneAndTheStoreGoesOnInMemory) {
    // The content lacks the header of an SQLite file, so the file is rejected as a whole and there
    // are no rows to rescue.
    const std::string garbage(4096, 'x');
    std::ofstream(file, std::ios::binary) << garbage;

    LogCapture log;
    Preferences p(file);
    EXPECT_FALSE(p.persistent());
    p.SetInt("LEVEL1", 3);
    p.SetString("PSEUDO1", "still works");
    p.DeleteKey("nothing");
    EXPECT_EQ(p.GetInt("LEVEL1", 0), 3);
    EXPECT_EQ(p.GetString("PSEUDO1"), "still works");
    EXPECT_FALSE(p.Save());

    // Opening, two writes, a deletion and a failed Save() together may produce one message, the
    // error from opening.
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_TRUE(log.Contains("file is not a database"));
    // Byte for byte the same: the store must not truncate or replace a file that it does not
    // recognise.
    EXPECT_EQ(ReadAll(file), garbage);
}

// The page number of the primary-key index, and the file's page size.
std::pair<long, long> IndexPage(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // Both stay 0 if a query gives no row, and the caller's ASSERT on the page number then stops
    // the test.
    long page = 0, size = 0;
    sqlite3_exec(
        db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'",
        [](void* out, int, char** values, char**) {
            // Stores the number and then yields 0 through the comma operator; any other return
            // value would make sqlite3_exec abort.
            return *static_cast<long*>(out) = std::atol(values[0]), 0;
        },
        &page, nullptr);
    sqlite3_exec(
        db, "PRAGMA page_size",
        [](void* out, int, char** values, char**) {
            return *static_cast<long*>(out) = std::atol(values[0]), 0;
        },
        &size, nullptr);
    sqlite3_close(db);
    return {page, size};
}

TEST_F(PreferencesTest, AFileFailingItsCheckIsRebuiltFromWhatReadsAndTheDamagedOneKeptAside) {
    {
        Preferences p(file);
        p.SetInt("LEVEL1", 7);
        p.SetString("PSEUDO1", "Ann");
        p.SetFloat("VOLUME1", 0.5f);
    }
    // Eight bytes of the index's cell pointers overwritten: rows read, look-ups by key do not.
    const auto [page, pageSize] = IndexPage(file);
    // 0 would mean that no index was found. Page 1 is excluded because it begins with the 100-byte
    // file header, which would shift the offset used below.
    ASSERT_GT(page, 1);
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // Pages count from 1, and the 8-byte header of a leaf page comes before its cell pointers.
        // With page 3 and 4096-byte pages, for example, the offset is 2 * 4096 + 8 = 8200.
        f.seekp((page - 1) * pageSize + 8);
        f.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
    }
    LogCapture log;
    {
        Preferences p(file);
        EXPECT_TRUE(p.persistent());
        EXPECT_EQ(p.GetInt("LEVEL1", 0), 7);
        EXPECT_EQ(p.GetString("PSEUDO1"), "Ann");
        EXPECT_EQ(p.GetFloat("VOLUME1", 0), 0.5f);
        // Upserts replace rows again instead of adding second ones.
        p.SetInt("LEVEL1", 8);
        p.SetInt("LEVEL1", 9);
    }
    // One message covers the whole repair: the failed check, the number of entries kept and the
    // name of the file set aside.
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.Contains("failed its check"));
    EXPECT_TRUE(log.Contains("3 entries kept"));
    EXPECT_TRUE(log.Contains("prefs.sqlite3.damaged"));
    EXPECT_TRUE(fs::exists(fs::path(file.string() + Preferences::DAMAGED_SUFFIX)));
    const std::vector<std::vector<std::string>> rows = Rows(file);
    // Two more writes to LEVEL1 must not add rows, which shows that the rebuilt table has a
    // working unique key. LEVEL1 sorts before the other two keys, so it is row 0.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], "LEVEL1");
    EXPECT_EQ(rows[0][3], "9");
    // The new file passes the check: it is opened without a word.
    LogCapture again;
    Preferences reopened(file);
    EXPECT_EQ(reopened.GetInt("LEVEL1", 0), 9);
    EXPECT_TRUE(again.entries().empty());
}

TEST_F(PreferencesTest, StoredTextOverTheLimitIsReadAsAbsentWithOneLine) {
    { Preferences p(file); }
    // One byte over the limit, 65537, while the second row has exactly 65536. Both go in through
    // raw SQL, as from another program, into the table that the first store created.
    const std::string big(Preferences::MAX_TEXT_BYTES + 1, 'x');
    Exec(file, ("INSERT INTO prefs VALUES('LANGUAGE1', 'string', '" + big + "'), ('PSEUDO1', 'string', '" +
                std::string(Preferences::MAX_TEXT_BYTES, 'y') + "')")
                   .c_str());
    LogCapture log;
    Preferences p(file);
    EXPECT_FALSE(p.HasKey("LANGUAGE1"));
    EXPECT_EQ(p.GetString("LANGUAGE1", "EN"), "EN");
    EXPECT_EQ(p.GetString("PSEUDO1").size(), Preferences::MAX_TEXT_BYTES) << "at the limit it is read";
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.Contains("LANGUAGE1: text over 65536 bytes, read as absent"));
}

TEST_F(PreferencesTest, AFileThatIsALinkOrNotARegularFileIsRefused) {
    const fs::path target = folder.path() / "elsewhere";
    std::ofstream(target) << "someone else's";
    // The link leads to a readable regular file, so a store that followed it would get as far as
    // the target's content.
    fs::create_symlink(target, file);
    LogCapture log;
    {
        Preferences p(file);
        EXPECT_FALSE(p.persistent());
        // Goes to memory; the target is compared afterwards to show that nothing was written
        // through the link.
        p.SetInt("LEVEL1", 2);
    }
    EXPECT_TRUE(log.Contains("a symbolic link"));
    EXPECT_EQ(ReadAll(target), "someone else's");
    // Removes the link itself, not its target, and frees the name for the FIFO.
    fs::remove(file);
    // Opening a FIFO for reading normally waits for a writer, so an attempt to open it could hang
    // the test.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    Preferences fifo(file);  // returns at once: a FIFO is never opened
    EXPECT_FALSE(fifo.persistent());
    EXPECT_TRUE(log.Contains("not a regular file"));
}

TEST_F(PreferencesTest, StorageFailuresAreReportedOnceAndTheStoreGoesOnInMemory) {
    struct Case {
        const char* name;
        bool readOnly;  // else the disk fills up after the file was opened
        const char* sqliteMessage;
    };
    const Case cases[] = {
        {"read-only file", true, "readonly database"},
        {"disk full", false, "disk is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new file that holds just "kept", written through the default
        // VFS.
        fs::remove(file);
        {
            Preferences before(file);
            before.SetInt("kept", 1);
        }
        // Set before the store opens, because the VFS reads this flag in Open.
        FaultyStorage::readOnly = c.readOnly;
        LogCapture log;
        {
            Preferences p(file, {.vfs = FaultyStorage::NAME});
            EXPECT_EQ(p.GetInt("kept", 0), 1);
            // Set after a successful open and read, so the first failure comes from a write.
            FaultyStorage::full = !c.readOnly;
            // The first failing write moves the store to memory. The later writes and the deletion
            // stay there without further messages, and the last value, 2, is what reads back.
            for (int i = 0; i < 3; ++i) p.SetInt("lost", i);
            p.DeleteKey("kept");
            p.SetString("also.lost", "x");
            EXPECT_FALSE(p.persistent());
            EXPECT_EQ(p.GetInt("lost", -1), 2);
            EXPECT_EQ(p.GetString("also.lost"), "x");
            EXPECT_FALSE(p.HasKey("kept"));
        }
        FaultyStorage::Reset();
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_TRUE(log.Contains(file.string()));
        EXPECT_TRUE(log.Contains(c.sqliteMessage)) << log.entries()[0].message;

        // The file still has its state from before the fault: "kept" is there although it was
        // deleted in memory, and "lost" did not reach the disk.
        Preferences after(file);
        EXPECT_EQ(after.GetInt("kept", 0), 1);
        EXPECT_FALSE(after.HasKey("lost"));
    }
}

TEST_F(PreferencesTest, AFileThatCannotBeCreatedLeavesTheStoreInMemory) {
    LogCapture log;
    // SQLite can create a database file but not the folder it belongs in, and the store does not
    // create that folder either.
    Preferences p(folder.path() / "missing" / Preferences::FILE_NAME);
    EXPECT_FALSE(p.persistent());
    p.SetInt("a", 1);
    EXPECT_EQ(p.GetInt("a", 0), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("missing"));
}

TEST_F(PreferencesTest, PlayerPrefsWorkInMemoryUntilOpenedThenUseTheDataFolder) {
    {
        Engine engine;
        PlayerPrefs::SetInt("before.open", 1);
        EXPECT_EQ(PlayerPrefs::GetInt("before.open", 0), 1);
        // There is no file behind the store yet, so Save() reports false although the values can
        // be read.
        EXPECT_FALSE(PlayerPrefs::Save());

        PlayerPrefs::Open(DataFolder(folder.path() / "data"));
        // Opening switches to the file's content; values set in memory before are not carried
        // over.
        EXPECT_FALSE(PlayerPrefs::HasKey("before.open"));
        PlayerPrefs::SetInt("LEVEL1", 4);
        PlayerPrefs::SetFloat("VOLUME1", 0.5f);
        PlayerPrefs::SetString("PSEUDO1", "me");
        EXPECT_TRUE(PlayerPrefs::Save());
    }
    {
        Engine engine;
        EXPECT_FALSE(PlayerPrefs::HasKey("LEVEL1"));  // a new engine starts in memory
        PlayerPrefs::Open(DataFolder(folder.path() / "data"));
        EXPECT_EQ(PlayerPrefs::GetInt("LEVEL1", 0), 4);
        EXPECT_EQ(PlayerPrefs::GetFloat("VOLUME1", 0), 0.5f);
        EXPECT_EQ(PlayerPrefs::GetString("PSEUDO1", ""), "me");
        // LEVEL1 holds an int, so a read as text gives the default, as with Preferences itself.
        EXPECT_EQ(PlayerPrefs::GetString("LEVEL1", "default"), "default");
        PlayerPrefs::DeleteKey("LEVEL1");
        EXPECT_FALSE(PlayerPrefs::HasKey("LEVEL1"));
        PlayerPrefs::DeleteAll();
        EXPECT_FALSE(PlayerPrefs::HasKey("PSEUDO1"));
    }
    EXPECT_TRUE(fs::exists(folder.path() / "data" / "prefs.sqlite3"));
}

}  // namespace
