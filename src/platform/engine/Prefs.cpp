#include "platform/engine/Prefs.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spdlog/fmt/fmt.h>
#include <sqlite3.h>

#include "platform/engine/Log.h"
#include "platform/engine/SaveFile.h"

namespace dp {

namespace {

// Stored in the `kind` column; the values are on disk, so never renumber them.
enum class Kind : int { Int = 1, Float = 2, Text = 3 };

// A row copied out of SQLite, so it outlives the statement's reset. Of i, d and s, only the one
// matching valueType is filled.
struct Row {
    Kind kind = Kind::Int;
    int valueType = SQLITE_NULL; // SQLite's storage class of `value`
    sqlite3_int64 i = 0;
    double d = 0.0;
    std::string s;
};

// SQLite's own file layer takes paths of at most 512 bytes. A database in a folder deeper than that is
// reached through the process's handle on the folder ("/proc/self/fd/N/prefs.sqlite"), a short name the
// kernel resolves; this layer passes such a name on as it stands, where SQLite's would follow the link back
// to the long path. Everything else is SQLite's own layer.
constexpr const char* kHandlePrefix = "/proc/self/fd/";
constexpr size_t kLongestPlainPath = 480; // below SQLite's limit, with room for its own additions

sqlite3_vfs* Unix() {
    static sqlite3_vfs* unix = sqlite3_vfs_find("unix");
    return unix;
}

int FullName(sqlite3_vfs*, const char* name, int size, char* out) {
    if (std::strncmp(name, kHandlePrefix, std::strlen(kHandlePrefix)) != 0)
        return Unix()->xFullPathname(Unix(), name, size, out);
    if (static_cast<int>(std::strlen(name)) >= size) return SQLITE_CANTOPEN;
    sqlite3_snprintf(size, out, "%s", name);
    return SQLITE_OK;
}

const char* ShortNames() {
    static const char* name = [] {
        static sqlite3_vfs vfs = *Unix();
        vfs.zName = "dp-short-names";
        vfs.xFullPathname = &FullName;
        sqlite3_vfs_register(&vfs, 0);
        return vfs.zName;
    }();
    return name;
}

bool Damaged(int code) {
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    int folder = -1;              // the handle a long path is reached through, while the database is open
    int together = 0;             // depth of Together calls under way
    bool failed = false;          // a write inside them failed
    std::set<std::string> warned; // keys whose stored value was out of range, said once a run
    bool onDisk = false;
    Prefs::WriteFault fault;

    ~Store() { Shut(); }

    void Shut() {
        for (sqlite3_stmt** stmt : {&set, &get, &remove, &removeAll}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
        if (folder >= 0) ::close(folder);
        folder = -1;
        together = 0;
        failed = false;
        onDisk = false;
    }

    // The name SQLite is given for `path`, and the file layer to take it with (null for SQLite's own).
    std::string Reach(const std::string& path, const char*& vfs) {
        vfs = nullptr;
        if (path == ":memory:") return path;
        std::error_code ec;
        const std::filesystem::path full = std::filesystem::absolute(path, ec);
        if (ec || full.string().size() <= kLongestPlainPath) return path;
        if (folder < 0) folder = ::open(full.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) return path; // SQLite then says why the path cannot be opened
        vfs = ShortNames();
        return kHandlePrefix + std::to_string(folder) + "/" + full.filename().string();
    }

    // Opens (creating) the database at `path` for reading and writing. On failure the store is left closed,
    // `error` holds SQLite's message and `code` its primary result code.
    bool Connect(const std::string& path, std::string& error, int& code) {
        Shut();
        const char* vfs = nullptr;
        const std::string name = Reach(path, vfs);
        code = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
        if (code != SQLITE_OK) {
            error = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
            code &= 0xff;
            Shut();
            return false;
        }
        return Setup(error, code);
    }

    // Reads the database at `path` into a store in memory, writing nothing beside it: for a folder that takes
    // no writes (read-only, or a full disk). On failure `code` is SQLite's primary result code.
    bool ConnectCopy(const std::string& path, std::string& error, int& code) {
        Shut();
        code = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
        if (code != SQLITE_OK) {
            error = sqlite3_errstr(code);
            Shut();
            return false;
        }
        const char* vfs = nullptr;
        const std::string name = Uri(Reach(path, vfs));
        // Read-only first, which still sees changes left in the write-ahead log; then as an unchanging file,
        // which needs no side files at all.
        bool copied = CopyFrom(name + "?mode=ro", vfs, error, code) ||
                      CopyFrom(name + "?immutable=1", vfs, error, code);
        copied = copied && Setup(error, code);
        if (!copied) Shut();
        return copied;
    }

    bool CopyFrom(const std::string& uri, const char* vfs, std::string& error, int& code) {
        sqlite3* source = nullptr;
        int rc = sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs);
        if (rc == SQLITE_OK) {
            sqlite3_backup* backup = sqlite3_backup_init(db, "main", source, "main");
            rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(db);
            if (backup && sqlite3_backup_finish(backup) != SQLITE_OK && rc == SQLITE_DONE)
                rc = sqlite3_errcode(db);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) error = sqlite3_errstr(rc);
        // A damaged file found on either try counts, whatever the other one said.
        if (rc != SQLITE_OK && !Damaged(code)) code = rc & 0xff;
        sqlite3_close(source);
        return rc == SQLITE_OK;
    }

    // Escapes the characters that have a meaning in a URI: "a?b" becomes "file:a%3fb". Unescaped,
    // the rest of the name would be read as query parameters.
    static std::string Uri(const std::string& path) {
        std::string uri = "file:";
        for (char c : path) {
            if (c == '%' || c == '?' || c == '#')
                uri += fmt::format("%{:02x}", static_cast<unsigned char>(c));
            else
                uri += c;
        }
        return uri;
    }

    bool Setup(std::string& error, int& code) {
        // Waits up to 2000 ms for a lock held by another connection before reporting busy.
        sqlite3_busy_timeout(db, 2000);
        // A file that is not a database only shows up here, at the first statement, not at open.
        const char* setup = "PRAGMA journal_mode=WAL;"
                            "PRAGMA synchronous=NORMAL;"
                            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                            "kind INTEGER NOT NULL, value);";
        code = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
        bool ok = code == SQLITE_OK;
        ok = ok && Prepare("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", &set);
        ok = ok && Prepare("SELECT kind, value FROM prefs WHERE key = ?1", &get);
        ok = ok && Prepare("DELETE FROM prefs WHERE key = ?1", &remove);
        ok = ok && Prepare("DELETE FROM prefs", &removeAll);
        if (!ok) {
            error = sqlite3_errmsg(db);
            // A failed Prepare leaves `code` at SQLITE_OK, so the real code is fetched from the
            // connection. The mask then drops extended detail (779 becomes 11, SQLITE_CORRUPT),
            // because Open compares primary codes.
            if (code == SQLITE_OK) code = sqlite3_errcode(db);
            code &= 0xff;
            Shut();
        }
        return ok;
    }

    bool Prepare(const char* sql, sqlite3_stmt** out) {
        // The persistent flag tells SQLite that the statement will be kept and reused many times.
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    }

    // Anything used before Open (or after Close) still has somewhere to go.
    bool Ready() {
        if (db) return true;
        std::string error;
        int code = 0;
        if (!Connect(":memory:", error, code)) {
            Log::Error("Prefs: cannot create an in-memory store: " + error);
            return false;
        }
        return true;
    }
};

// Built on first use; its destructor closes the database at normal program exit.
Store& TheStore() {
    static Store store;
    return store;
}

// SQLITE_STATIC makes SQLite keep the pointer without copying, so `key` must stay alive until the
// bindings are cleared. The explicit length keeps any zero bytes inside the key.
void BindKey(sqlite3_stmt* stmt, const std::string& key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Runs a statement that returns no rows, then readies it for reuse. Returns SQLite's message on failure; a
// failure inside Together makes the whole of it fail.
std::optional<std::string> Run(sqlite3_stmt* stmt, const std::string& key) {
    Store& store = TheStore();
    std::optional<std::string> error;
    if (const int fault = store.fault ? store.fault(key) : 0)
        error = sqlite3_errstr(fault);
    else if (sqlite3_step(stmt) != SQLITE_DONE)
        error = sqlite3_errmsg(sqlite3_db_handle(stmt));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (error && store.together > 0) store.failed = true;
    return error;
}

template <typename BindValue>
void Put(const std::string& key, Kind kind, BindValue bindValue) {
    Store& store = TheStore();
    if (!store.Ready()) return;
    BindKey(store.set, key);
    sqlite3_bind_int(store.set, 2, static_cast<int>(kind));
    bindValue(store.set);
    if (auto error = Run(store.set, key)) Log::Error("Prefs: saving \"" + key + "\" failed: " + *error);
}

// Gives nothing both for a missing key and for a failed read; only the failure is logged.
std::optional<Row> Fetch(const std::string& key) {
    Store& store = TheStore();
    if (!store.Ready()) return std::nullopt;
    sqlite3_stmt* stmt = store.get;
    BindKey(stmt, key);
    std::optional<Row> row;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        row.emplace();
        row->kind = static_cast<Kind>(sqlite3_column_int(stmt, 0));
        row->valueType = sqlite3_column_type(stmt, 1);
        switch (row->valueType) {
        case SQLITE_INTEGER:
            row->i = sqlite3_column_int64(stmt, 1);
            break;
        case SQLITE_FLOAT:
            row->d = sqlite3_column_double(stmt, 1);
            break;
        case SQLITE_TEXT: {
            // The text is asked for before its byte count, so the count describes the UTF-8 form.
            // Both must be read before the reset, which invalidates the pointer.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            if (text) row->s.assign(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
            break;
        }
        default:
            break;
        }
    } else if (rc != SQLITE_DONE) {
        Log::Error("Prefs: reading \"" + key + "\" failed: " + sqlite3_errmsg(store.db));
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return row;
}

std::optional<int32_t> AsInt(const std::optional<Row>& row) {
    if (!row || row->kind != Kind::Int || row->valueType != SQLITE_INTEGER) return std::nullopt;
    // The column can hold 64-bit integers; one such as 3000000000 is treated as missing rather
    // than wrapped.
    if (row->i < std::numeric_limits<int32_t>::min() || row->i > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(row->i);
}

std::optional<float> AsFloat(const std::optional<Row>& row) {
    if (!row || row->kind != Kind::Float) return std::nullopt;
    // SQLite turns a bound NaN into NULL.
    if (row->valueType == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    // The value column has no declared type, so SQLite keeps a bound 2.0 as a float instead of
    // turning it into an integer.
    if (row->valueType != SQLITE_FLOAT) return std::nullopt;
    // Every float is exactly representable as a double, so this narrowing gives back the written bits.
    return static_cast<float>(row->d);
}

std::optional<std::string> AsText(const std::optional<Row>& row) {
    if (!row || row->kind != Kind::Text || row->valueType != SQLITE_TEXT) return std::nullopt;
    return row->s;
}

} // namespace

namespace {

bool SomethingAt(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a symbolic link whose target is gone still counts as
    // something in the way.
    return ::lstat(path.c_str(), &info) == 0;
}

// Moves a database that cannot be used aside, with its side files (a stale log would be replayed into the
// new database), and starts a new one in its place.
bool ReplaceBroken(Store& store, const std::string& path, const std::string& why) {
    std::string error;
    // An empty result means the move failed. The store must already be closed here, which a failed
    // Connect or ConnectCopy ensures.
    const std::string aside = SetAside(path, error);
    if (aside.empty()) {
        Log::Error("Prefs: " + path + " cannot be used (" + why + ") nor moved aside: " + error);
        return false;
    }
    for (const char* side : {"-wal", "-shm"})
        if (SomethingAt(path + side)) SetAside(path + side, error);
    int code = 0;
    if (!store.Connect(path, error, code)) {
        Log::Error("Prefs: cannot start a new " + path + ": " + error);
        return false;
    }
    Log::Warning("Prefs: " + path + " could not be used (" + why + "); it was kept as " + aside +
                 " and a new one started");
    return true;
}

} // namespace

bool Prefs::Open(const std::string& folder) {
    const std::string path = JoinPath(folder, "prefs.sqlite");
    Store& store = TheStore();
    store.warned.clear();
    std::string error;
    int code = 0;
    if (store.Connect(path, error, code)) return store.onDisk = true;
    if (SomethingAt(path)) {
        // A folder in its place is no database either, and moving it aside loses nothing.
        const bool notOne = Damaged(code) || std::filesystem::is_directory(path);
        std::string copyError;
        int copyCode = 0;
        if (!notOne && store.ConnectCopy(path, copyError, copyCode)) {
            Log::Warning("Prefs: " + path + " cannot be written (" + error +
                         "); its values are read, but changes are kept in memory only for this run");
            return false;
        }
        const bool broken = notOne || Damaged(copyCode);
        if (broken && ReplaceBroken(store, path, notOne ? error : copyError)) return store.onDisk = true;
        // Nothing shows that the file is damaged (it may be locked, or out of reach): it stays as it is.
        if (!broken) {
            Log::Error("Prefs: " + path + " cannot be opened (" + error +
                       "); it is left as it is, and preferences are kept in memory only for this run");
            store.Ready();
            return false;
        }
    }
    Log::Error("Prefs: cannot open " + path + ": " + error + "; preferences are kept in memory only");
    store.Ready();
    return false;
}

void Prefs::Close() {
    TheStore().Shut();
}

bool Prefs::KeptOnDisk() {
    return TheStore().onDisk;
}

void Prefs::SetInt(const std::string& key, int32_t value) {
    Put(key, Kind::Int, [value](sqlite3_stmt* stmt) { sqlite3_bind_int(stmt, 3, value); });
}

int32_t Prefs::GetInt(const std::string& key, int32_t defaultValue) {
    return AsInt(Fetch(key)).value_or(defaultValue);
}

int32_t Prefs::GetIntWithin(const std::string& key, int32_t defaultValue, int32_t min, int32_t max) {
    const std::optional<int32_t> stored = AsInt(Fetch(key));
    if (!stored) return defaultValue;
    const int32_t value = std::clamp(*stored, min, std::max(min, max));
    if (value != *stored && TheStore().warned.insert(key).second)
        Log::Warning(fmt::format("Prefs: \"{}\" holds {}, outside {} to {}; it is read as {}", key, *stored,
                                 min, std::max(min, max), value));
    return value;
}

void Prefs::SetFloat(const std::string& key, float value) {
    Put(key, Kind::Float,
        [value](sqlite3_stmt* stmt) { sqlite3_bind_double(stmt, 3, static_cast<double>(value)); });
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    return AsFloat(Fetch(key)).value_or(defaultValue);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Put(key, Kind::Text, [&value](sqlite3_stmt* stmt) {
        // Bound without a copy, which holds because Put runs the statement and clears its bindings
        // before returning, while `value` is still alive.
        sqlite3_bind_text(stmt, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return AsText(Fetch(key)).value_or(defaultValue);
}

bool Prefs::HasKey(const std::string& key) {
    // True for a key of any kind, even one for which GetInt would return its default.
    return Fetch(key).has_value();
}

void Prefs::DeleteKey(const std::string& key) {
    Store& store = TheStore();
    if (!store.Ready()) return;
    BindKey(store.remove, key);
    if (auto error = Run(store.remove, key)) Log::Error("Prefs: deleting \"" + key + "\" failed: " + *error);
}

void Prefs::DeleteAll() {
    Store& store = TheStore();
    if (!store.Ready()) return;
    if (auto error = Run(store.removeAll, ""))
        Log::Error("Prefs: deleting all preferences failed: " + *error);
}

bool Prefs::Together(const std::function<void()>& writes) {
    Store& store = TheStore();
    if (!store.Ready()) return false;
    if (store.together > 0) {
        writes();
        return !store.failed;
    }
    if (sqlite3_exec(store.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error(std::string("Prefs: cannot start storing changes together: ") + sqlite3_errmsg(store.db));
        return false;
    }
    store.together = 1;
    store.failed = false;
    struct Depth {
        Store& store;
        ~Depth() { store.together = 0; }
    } depth{store};
    try {
        writes();
    } catch (...) {
        sqlite3_exec(store.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    if (!store.failed && sqlite3_exec(store.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    if (!store.failed)
        Log::Error(std::string("Prefs: storing changes together failed: ") + sqlite3_errmsg(store.db));
    // Not one of them is kept; a commit that failed may have ended the transaction already.
    sqlite3_exec(store.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void Prefs::SetWriteFaultForTests(WriteFault fault) {
    TheStore().fault = std::move(fault);
}

std::string Prefs::Describe(const std::string& key) {
    const std::optional<Row> row = Fetch(key);
    // A row has one kind, so at most one conversion succeeds. An int outside the 32-bit range
    // fails all three and prints "absent", although HasKey reports it.
    if (auto i = AsInt(row)) return std::to_string(*i);
    if (auto f = AsFloat(row)) return fmt::format("{}", *f);
    if (auto s = AsText(row)) return *s;
    return "absent";
}

} // namespace dp
