#include "platform/db/sqlite_backend.h"

#include <sqlite3.h>

#include <cassert>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/runtime/strings.h"
#include "platform/runtime/value.h"

namespace db {
namespace {

constexpr int kBusyTimeoutMs = 5000;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

EngineStatus status_of(sqlite3* db, int rc) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return {};
    int code = db ? sqlite3_extended_errcode(db) : rc;
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {code == 0 ? rc : code, std::move(text)};
}

// How a column's declared type reads back.
enum class Declared { None, Long, Decimal, String, Date, DateTime, Time, Boolean };

Declared declared_of(const char* decltype_text) {
    if (!decltype_text) return Declared::None;
    std::string t = rt::to_lower(decltype_text);
    if (t == "date") return Declared::Date;
    if (t == "datetime" || t == "timestamp") return Declared::DateTime;
    if (t == "time") return Declared::Time;
    if (t == "boolean") return Declared::Boolean;
    if (t.find("int") != std::string::npos || t == "long") return Declared::Long;
    if (t.find("char") != std::string::npos || t.find("text") != std::string::npos ||
        t.find("clob") != std::string::npos)
        return Declared::String;
    if (t.find("real") != std::string::npos || t.find("floa") != std::string::npos ||
        t.find("doub") != std::string::npos || t.find("dec") != std::string::npos ||
        t.find("num") != std::string::npos)
        return Declared::Decimal;
    return Declared::String;
}

rt::Kind kind_of(Declared d) {
    switch (d) {
        case Declared::Long:
            return rt::Kind::Long;
        case Declared::Decimal:
            return rt::Kind::Decimal;
        case Declared::String:
            return rt::Kind::String;
        case Declared::Date:
            return rt::Kind::Date;
        case Declared::DateTime:
            return rt::Kind::DateTime;
        case Declared::Time:
            return rt::Kind::Time;
        case Declared::Boolean:
            return rt::Kind::Boolean;
        case Declared::None:
            return rt::Kind::Null;
    }
    return rt::Kind::Null;
}

std::string two(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

std::string iso_date(const rt::Date& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::string iso_time(int h, int m, int s, int us) {
    std::string out = two(h) + ":" + two(m) + ":" + two(s);
    if (us != 0) {
        char buf[16];
        std::snprintf(buf, sizeof buf, ".%06d", us);
        out += buf;
    }
    return out;
}

std::optional<rt::Time> parse_time(std::string_view text) {
    auto dt = rt::parse_datetime(std::string("2000-01-01 ") + std::string(text));
    if (!dt) return std::nullopt;
    return rt::Time{dt->hour, dt->minute, dt->second, dt->microsecond};
}

// A prepared SQLite statement; values typed by the columns' declared types. UI thread only.
class SqliteStatement final : public BackendStatement {
  public:
    SqliteStatement(sqlite3* db, StmtHandle stmt) : db_(db), stmt_(std::move(stmt)) {
        int n = sqlite3_column_count(stmt_.get());
        declared_.reserve(n);
        for (int i = 0; i < n; ++i)
            declared_.push_back(declared_of(sqlite3_column_decltype(stmt_.get(), i)));
    }

    std::vector<std::string> parameter_names() const override {
        int n = sqlite3_bind_parameter_count(stmt_.get());
        std::vector<std::string> names;
        names.reserve(n);
        for (int i = 1; i <= n; ++i) {
            const char* name = sqlite3_bind_parameter_name(stmt_.get(), i);
            names.push_back(name ? std::string(name + 1) : std::string());
        }
        return names;
    }

    EngineStatus bind(int position, const rt::Value& v) override {
        sqlite3_stmt* s = stmt_.get();
        int rc = SQLITE_OK;
        if (v.is_null()) {
            rc = sqlite3_bind_null(s, position);
        } else {
            switch (v.kind()) {
                case rt::Kind::Boolean:
                    rc = sqlite3_bind_int(s, position, v.as_bool() ? 1 : 0);
                    break;
                case rt::Kind::Long:
                    rc = sqlite3_bind_int64(s, position, v.as_long());
                    break;
                case rt::Kind::Decimal:
                    rc = sqlite3_bind_double(s, position, v.as_double());
                    break;
                case rt::Kind::String:
                    rc =
                        sqlite3_bind_text(s, position, v.as_string().data(),
                                          static_cast<int>(v.as_string().size()), SQLITE_TRANSIENT);
                    break;
                case rt::Kind::Date:
                    rc = bind_text(position, iso_date(v.as_date()));
                    break;
                case rt::Kind::DateTime: {
                    auto dt = v.as_datetime();
                    rc = bind_text(position,
                                   iso_date(dt.date) + " " +
                                       iso_time(dt.hour, dt.minute, dt.second, dt.microsecond));
                    break;
                }
                case rt::Kind::Time: {
                    auto t = v.as_time();
                    rc = bind_text(position, iso_time(t.hour, t.minute, t.second, t.microsecond));
                    break;
                }
                case rt::Kind::Null:
                    rc = sqlite3_bind_null(s, position);
                    break;
            }
        }
        return status_of(db_, rc);
    }

    Step step(EngineStatus& status) override {
        if (!stepping_) {
            total_before_ = sqlite3_total_changes64(db_);
            stepping_ = true;
        }
        int rc = sqlite3_step(stmt_.get());
        if (rc == SQLITE_ROW) return Step::Row;
        stepping_ = false;
        if (rc == SQLITE_DONE) {
            // changes() still answers for the last data change of any statement; only trust it
            // when this statement changed something (schema statements change nothing).
            changes_ = sqlite3_total_changes64(db_) != total_before_ ? sqlite3_changes64(db_) : 0;
            return Step::Done;
        }
        status = status_of(db_, rc);
        // Leave the statement reusable after an error.
        sqlite3_reset(stmt_.get());
        return Step::Error;
    }

    void reset() override {
        stepping_ = false;
        sqlite3_reset(stmt_.get());
        sqlite3_clear_bindings(stmt_.get());
    }

    int column_count() const override { return static_cast<int>(declared_.size()); }

    std::string column_name(int column) const override {
        const char* name = sqlite3_column_name(stmt_.get(), column);
        return name ? name : "";
    }

    rt::Value column_value(int column) const override {
        sqlite3_stmt* s = stmt_.get();
        Declared d = declared_[column];
        int type = sqlite3_column_type(s, column);
        if (type == SQLITE_NULL) return rt::Value::null(kind_of(d));
        switch (d) {
            case Declared::Long:
                if (type == SQLITE_TEXT) return rt::Long(text(column));
                return static_cast<int64_t>(sqlite3_column_int64(s, column));
            case Declared::Decimal:
                if (type == SQLITE_TEXT) return rt::Double(text(column));
                return sqlite3_column_double(s, column);
            case Declared::Boolean:
                return sqlite3_column_int64(s, column) != 0;
            case Declared::String:
                return std::string(text(column));
            case Declared::Date: {
                auto t = text(column);
                if (auto date = rt::parse_date(t)) return *date;
                if (auto dt = rt::parse_datetime(t)) return dt->date;
                return std::string(t);
            }
            case Declared::DateTime: {
                auto t = text(column);
                if (auto dt = rt::parse_datetime(t)) return *dt;
                return std::string(t);
            }
            case Declared::Time: {
                auto t = text(column);
                if (auto tm = parse_time(t)) return *tm;
                return std::string(t);
            }
            case Declared::None:
                break;
        }
        // An expression: typed by what the engine produced. A text that is exactly an ISO date
        // (max(build_date) and the like) reads as a date.
        switch (type) {
            case SQLITE_INTEGER:
                return static_cast<int64_t>(sqlite3_column_int64(s, column));
            case SQLITE_FLOAT:
                return sqlite3_column_double(s, column);
            default: {
                auto t = text(column);
                if (t.size() == 10)
                    if (auto date = rt::parse_date(t)) return *date;
                return std::string(t);
            }
        }
    }

    int64_t changes() const override { return changes_; }
    bool read_only() const override { return sqlite3_stmt_readonly(stmt_.get()) != 0; }

  private:
    int bind_text(int position, const std::string& t) {
        return sqlite3_bind_text(stmt_.get(), position, t.data(), static_cast<int>(t.size()),
                                 SQLITE_TRANSIENT);
    }
    std::string_view text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), column));
        int n = sqlite3_column_bytes(stmt_.get(), column);
        return p ? std::string_view(p, static_cast<size_t>(n)) : std::string_view();
    }

    sqlite3* db_;
    StmtHandle stmt_;
    std::vector<Declared> declared_;
    int64_t changes_ = 0;
    int64_t total_before_ = 0;
    bool stepping_ = false;
};

// One SQLite connection, with the table columns cached for the schema checks (dropped whenever
// the schema version moves). UI thread only.
class SqliteBackend final : public Backend {
  public:
    explicit SqliteBackend(DbHandle db) : db_(std::move(db)) {}

    std::unique_ptr<BackendStatement> prepare(std::string_view sql, EngineStatus& status) override {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        int rc =
            sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &raw, &tail);
        StmtHandle stmt(raw);
        if (rc != SQLITE_OK) {
            status = status_of(db_.get(), rc);
            return nullptr;
        }
        if (!stmt) {
            status = {SQLITE_MISUSE, "empty statement"};
            return nullptr;
        }
        std::string_view rest(tail, static_cast<size_t>(sql.data() + sql.size() - tail));
        while (!rest.empty() &&
               (std::isspace(static_cast<unsigned char>(rest.front())) || rest.front() == ';'))
            rest.remove_prefix(1);
        if (!rest.empty()) {
            status = {SQLITE_MISUSE, "more than one statement in one call"};
            return nullptr;
        }
        status = {};
        return std::make_unique<SqliteStatement>(db_.get(), std::move(stmt));
    }

    EngineStatus exec_script(std::string_view sql) override {
        std::string text(sql);
        char* message = nullptr;
        int rc = sqlite3_exec(db_.get(), text.c_str(), nullptr, nullptr, &message);
        EngineStatus status;
        if (rc != SQLITE_OK) {
            status.code = sqlite3_extended_errcode(db_.get());
            status.text = message ? message : sqlite3_errstr(rc);
        }
        sqlite3_free(message);
        return status;
    }

    bool in_transaction() const override { return sqlite3_get_autocommit(db_.get()) == 0; }
    EngineStatus begin() override { return exec_script("BEGIN"); }
    // An immediate transaction takes the write lock at its start, where SQLite honours the busy
    // timeout; a deferred one upgraded at its first write would fail at once instead.
    EngineStatus begin_write() override { return exec_script("BEGIN IMMEDIATE"); }
    EngineStatus commit() override { return exec_script("COMMIT"); }
    EngineStatus rollback() override { return exec_script("ROLLBACK"); }

    bool has_table(std::string_view table) override { return !columns_of(table).empty(); }

    bool has_column(std::string_view table, std::string_view column) override {
        const auto& cols = columns_of(table);
        return cols.count(rt::to_lower(column)) != 0;
    }

  private:
    // Column names (lower case) of a table, read once from the schema. A table that does not
    // exist is not cached, so a table created later is found.
    const std::map<std::string, int>& columns_of(std::string_view table) {
        static const std::map<std::string, int> none;
        if (int64_t version = schema_version(); version != cached_version_) {
            columns_.clear();
            cached_version_ = version;
        }
        std::string key = rt::to_lower(table);
        if (auto it = columns_.find(key); it != columns_.end()) return it->second;
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_.get(), "SELECT name FROM pragma_table_info(?1)", -1, &raw,
                               nullptr) != SQLITE_OK)
            return none;
        StmtHandle stmt(raw);
        sqlite3_bind_text(raw, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::map<std::string, int> cols;
        int i = 0;
        while (sqlite3_step(raw) == SQLITE_ROW)
            cols.emplace(rt::to_lower(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0))),
                         i++);
        if (cols.empty()) return none;
        return columns_.emplace(key, std::move(cols)).first->second;
    }

    // Asked before every use of the column cache, so the statement stays prepared.
    int64_t schema_version() {
        if (!version_stmt_) {
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v2(db_.get(), "PRAGMA schema_version", -1, &raw, nullptr) !=
                SQLITE_OK)
                return -1;
            version_stmt_.reset(raw);
        }
        sqlite3_stmt* stmt = version_stmt_.get();
        const int64_t version =
            sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
        sqlite3_reset(stmt);
        return version;
    }

    DbHandle db_;
    StmtHandle version_stmt_;  // finalised before the connection closes (declared after it)
    std::map<std::string, std::map<std::string, int>> columns_;
    int64_t cached_version_ = -1;
};

// Settings of the library for the whole process, made before its first connection opens: no
// count of the memory it holds, which would take a lock around every allocation (nothing here
// asks for that count). Once the library is in use the call is refused and changes nothing.
void configure_library() {
    static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)configured;
}

}  // namespace

std::unique_ptr<Backend> open_sqlite(const std::string& path, bool create, EngineStatus& status) {
    configure_library();
    sqlite3* raw = nullptr;
    // A connection belongs to one transaction object and is used from one thread at a time, so
    // the library's own locking around every call is not needed.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    // A relative name that looks like a URI ("file:x") still names a file, whatever URI
    // handling the library was built with.
    const std::string name = path.rfind("file:", 0) == 0 ? "./" + path : path;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) {
        status = status_of(db.get(), rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    auto backend = std::make_unique<SqliteBackend>(std::move(db));
    status = backend->exec_script("PRAGMA foreign_keys=ON;");
    if (!status.ok()) return nullptr;
    return backend;
}

namespace {

// The address of a file for the engine, with `query` after it: every byte but the unreserved
// ones escaped, so that no character of the name reads as part of the address.
std::string file_address(const std::string& path, std::string_view query) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    const std::string name = ec ? path : absolute.string();
    std::string out = "file://";
    for (unsigned char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '.' || c == '_' ||
                           c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out + "?" + std::string(query);
}

}  // namespace

bool malformed_database(int engine_code) {
    const int primary = engine_code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

FileHolds probe_sqlite(const std::string& path, std::string_view table, std::string& text) {
    configure_library();
    sqlite3* raw = nullptr;
    // Immutable: the engine reads the file's bytes and nothing else, and writes nothing.
    int rc = sqlite3_open_v2(file_address(path, "immutable=1").c_str(), &raw,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    DbHandle db(raw);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db.get(), 1);
        sqlite3_stmt* stmt_raw = nullptr;
        rc = sqlite3_prepare_v2(db.get(),
                                "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND "
                                "name = ?1",
                                -1, &stmt_raw, nullptr);
        StmtHandle stmt(stmt_raw);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(stmt_raw, 1, table.data(), static_cast<int>(table.size()),
                              SQLITE_TRANSIENT);
            rc = sqlite3_step(stmt_raw);
            if (rc == SQLITE_ROW)
                return sqlite3_column_int64(stmt_raw, 0) > 0 ? FileHolds::Table
                                                             : FileHolds::NoTable;
        }
    }
    const EngineStatus status = status_of(db.get(), rc);
    text = status.text.empty() ? sqlite3_errstr(rc) : status.text;
    return malformed_database(status.code) ? FileHolds::Damaged : FileHolds::Unreadable;
}

}  // namespace db
