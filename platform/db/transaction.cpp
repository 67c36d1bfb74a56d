#include "platform/db/transaction.h"

#include <cassert>
#include <cctype>

#include "platform/db/sqlite_backend.h"
#include "platform/runtime/strings.h"

namespace db {
namespace {

// Statements kept prepared at a time; the sheet runs a few dozen distinct small statements.
constexpr size_t kCacheSize = 64;

// Engine number reported for failures the layer itself detects (no connection, unbound host
// variable, more than one row in a singleton select).
constexpr int kLayerError = -1;

// The statement's text reduced to its first word, upper-cased, and whether anything follows.
std::string first_word(std::string_view sql, bool& more) {
    size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    size_t j = i;
    while (j < sql.size() && std::isalpha(static_cast<unsigned char>(sql[j]))) ++j;
    std::string word;
    for (size_t k = i; k < j; ++k)
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[k])));
    more = false;
    for (size_t k = j; k < sql.size(); ++k) {
        char c = sql[k];
        if (std::isspace(static_cast<unsigned char>(c)) || c == ';') continue;
        more = true;
        break;
    }
    return word;
}

// The engine's numbers of the failures failure_text explains (SQLite's extended result codes;
// the primary code is the low byte).
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kConstraintCheck = 275;
constexpr int kConstraintForeignKey = 787;
constexpr int kConstraintNotNull = 1299;
constexpr int kConstraintPrimaryKey = 1555;
constexpr int kConstraintUnique = 2067;

// "a.b, a.c" after the engine's "... constraint failed: ": the table and the columns.
void read_columns(std::string_view list, Failure& f) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string_view item = rt::trim(
            list.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                               : comma - start),
            rt::kBlanks);
        const size_t dot = item.rfind('.');
        if (dot != std::string_view::npos && dot > 0 && dot + 1 < item.size()) {
            f.table.assign(item.substr(0, dot));
            f.columns.emplace_back(item.substr(dot + 1));
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}

// The table an INSERT, REPLACE, UPDATE or DELETE writes, "" for any other statement.
std::string written_table(std::string_view sql) {
    auto word = [&](size_t& i) {
        while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
        const size_t start = i;
        if (i < sql.size() && sql[i] == '"') {
            const size_t close = sql.find('"', i + 1);
            i = close == std::string_view::npos ? sql.size() : close + 1;
            return std::string(sql.substr(start + 1, i - start - 2));
        }
        while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) ||
                                  sql[i] == '_' || sql[i] == '.'))
            ++i;
        return std::string(sql.substr(start, i - start));
    };
    size_t i = 0;
    const std::string verb = rt::to_upper(word(i));
    if (verb != "INSERT" && verb != "REPLACE" && verb != "UPDATE" && verb != "DELETE") return {};
    // The first word after the verb that is none of INTO, FROM and a conflict clause.
    for (int k = 0; k < 4; ++k) {
        std::string w = word(i);
        const std::string upper = rt::to_upper(w);
        if (upper == "INTO" || upper == "FROM" || upper == "OR" || upper == "ROLLBACK" ||
            upper == "ABORT" || upper == "REPLACE" || upper == "FAIL" || upper == "IGNORE")
            continue;
        return w;
    }
    return {};
}

Failure failure_of(int code, std::string text, std::string_view sql) {
    Failure f;
    f.engine_text = std::move(text);
    const std::string_view after = [&]() -> std::string_view {
        const size_t colon = f.engine_text.find(": ");
        return colon == std::string::npos ? std::string_view()
                                          : std::string_view(f.engine_text).substr(colon + 2);
    }();
    switch (code) {
        case kConstraintNotNull:
            f.kind = Failure::Kind::NotNull;
            read_columns(after, f);
            return f;
        case kConstraintUnique:
        case kConstraintPrimaryKey:
            f.kind = Failure::Kind::Unique;
            read_columns(after, f);
            return f;
        case kConstraintCheck:
            f.kind = Failure::Kind::Check;
            f.constraint.assign(after);
            return f;
        case kConstraintForeignKey:
            f.kind = Failure::Kind::ForeignKey;
            f.table = written_table(sql);
            f.deleting = [&] {
                bool more = false;
                return first_word(sql, more) == "DELETE";
            }();
            return f;
        default:
            break;
    }
    const int primary = code & 0xff;
    f.kind = code > 0 && (primary == kBusy || primary == kLocked) ? Failure::Kind::Busy
                                                                   : Failure::Kind::Other;
    return f;
}

}  // namespace

std::string failure_text(const Failure& f, const ColumnWords& words) {
    auto names = [&] {
        std::vector<std::string> named;
        if (words) {
            for (const std::string& c : f.columns) {
                if (std::optional<std::string> w = words(f.table, c); w && !w->empty())
                    named.push_back(std::move(*w));
            }
        }
        if (named.empty()) named = f.columns;
        std::string out;
        for (const std::string& n : named) out += (out.empty() ? "" : "、") + n;
        return out;
    };
    auto with = [&](std::string meaning, const std::string& what) {
        if (!what.empty()) meaning += "：" + what;
        return meaning + "\n" + f.engine_text;
    };
    switch (f.kind) {
        case Failure::Kind::NotNull:
            return with("不能为空", names());
        case Failure::Kind::Unique:
            return with("与已有记录重复", names());
        case Failure::Kind::Check:
            return with("不符合数据要求", f.constraint);
        case Failure::Kind::ForeignKey:
            return f.deleting ? with("仍有其他记录引用，不能删除", f.table)
                              : with("关联的记录不存在", f.table);
        case Failure::Kind::Busy:
            return with("数据库忙，请稍后再试", "");
        case Failure::Kind::None:
        case Failure::Kind::Other:
            break;
    }
    return f.engine_text;
}

// --- Cursor ----------------------------------------------------------------------------------

Cursor::Cursor(Cursor&& other) noexcept
    : owner_(other.owner_),
      sql_(std::move(other.sql_)),
      stmt_(std::move(other.stmt_)),
      open_(other.open_),
      done_(other.done_),
      reading_(other.reading_) {
    other.owner_ = nullptr;
    other.open_ = false;
    other.reading_ = false;
}

Cursor& Cursor::operator=(Cursor&& other) noexcept {
    if (this != &other) {
        stop_reading();
        owner_ = other.owner_;
        sql_ = std::move(other.sql_);
        stmt_ = std::move(other.stmt_);
        open_ = other.open_;
        done_ = other.done_;
        reading_ = other.reading_;
        other.owner_ = nullptr;
        other.open_ = false;
        other.reading_ = false;
    }
    return *this;
}

Cursor::~Cursor() {
    stop_reading();
}

void Cursor::stop_reading() {
    const bool was_reading = reading_;
    reading_ = false;
    if (!was_reading || owner_ == nullptr) return;
    --owner_->open_cursors_;
    // The statement lets go of its rows first, so that the ending transaction leaves no lock.
    if (stmt_) stmt_->reset();
    owner_->end_reading();
}

int Cursor::open(const Params& params) {
    assert(owner_ && "cursor was not declared on a transaction");
    Transaction& t = *owner_;
    if (open_) return t.set_error(kLayerError, "Cursor is already open");
    if (!t.ensure_connected() || !t.ensure_begun()) return t.SQLCode;
    if (!stmt_) {
        EngineStatus status;
        stmt_ = t.backend_->prepare(sql_, status);
        if (!stmt_) return t.set_error(status);
    }
    stmt_->reset();
    if (!t.bind_all(*stmt_, params)) {
        stmt_->reset();
        return t.SQLCode;
    }
    open_ = true;
    done_ = false;
    reading_ = true;
    ++t.open_cursors_;
    t.set_ok();
    return 0;
}

int Cursor::fetch(std::vector<rt::Value>& out) {
    assert(owner_ && "cursor was not declared on a transaction");
    Transaction& t = *owner_;
    if (!open_) return t.set_error(kLayerError, "Cursor is not open");
    if (done_) {
        t.set_ok();
        t.SQLCode = 100;
        return 100;
    }
    EngineStatus status;
    switch (stmt_->step(status)) {
        case BackendStatement::Step::Row: {
            int n = stmt_->column_count();
            out.clear();
            out.reserve(n);
            for (int i = 0; i < n; ++i) out.push_back(stmt_->column_value(i));
            t.set_ok(1);
            return 0;
        }
        case BackendStatement::Step::Done:
            done_ = true;
            stop_reading();
            t.set_ok();
            t.SQLCode = 100;
            return 100;
        case BackendStatement::Step::Error:
            break;
    }
    done_ = true;
    stop_reading();
    return t.set_error(status);
}

int Cursor::close() {
    assert(owner_ && "cursor was not declared on a transaction");
    Transaction& t = *owner_;
    if (!open_) return t.set_error(kLayerError, "Cursor is not open");
    stmt_->reset();
    open_ = false;
    stop_reading();
    t.set_ok();
    return 0;
}

std::vector<std::string> Cursor::columns() const {
    std::vector<std::string> names;
    if (!stmt_) return names;
    for (int i = 0; i < stmt_->column_count(); ++i) names.push_back(stmt_->column_name(i));
    return names;
}

// --- Transaction -----------------------------------------------------------------------------

Transaction::Transaction() = default;

Transaction::Transaction(std::unique_ptr<Backend> backend) {
    connect(std::move(backend));
}

Transaction::~Transaction() {
    disconnect();
}

int Transaction::connect(const std::string& path, Missing missing) {
    disconnect();
    EngineStatus status;
    auto backend = open_sqlite(path, missing == Missing::Create, status);
    if (!backend) return set_error(status);
    connect(std::move(backend));
    return 0;
}

void Transaction::connect(std::unique_ptr<Backend> backend) {
    disconnect();
    backend_ = std::move(backend);
    set_ok();
}

int Transaction::disconnect() {
    clear_cache();
    if (!backend_) return 0;
    if (backend_->in_transaction()) backend_->rollback();
    backend_.reset();
    set_ok();
    return 0;
}

void Transaction::set_ok(int64_t rows) {
    SQLCode = 0;
    SQLDBCode = 0;
    SQLErrText.clear();
    failure = Failure{};
    rows_affected = rows;
}

int Transaction::set_error(int code, std::string text, std::string_view sql) {
    SQLCode = -1;
    SQLDBCode = code;
    failure = failure_of(code, std::move(text), sql);
    SQLErrText = failure_text(failure);
    rows_affected = 0;
    return -1;
}

bool Transaction::ensure_connected() {
    if (backend_) return true;
    set_error(kLayerError, "Transaction not connected");
    return false;
}

bool Transaction::ensure_begun() {
    if (backend_->in_transaction()) {
        if (writing_ || open_cursors_ > 0) return true;
        // Nothing was changed and no cursor reads: ending the reading transaction loses
        // nothing, and the next statement reads what other workstations have committed since,
        // as on a database server, instead of the state at the first read.
        EngineStatus status = backend_->commit();
        if (!status.ok()) {
            set_error(status);
            return false;
        }
    }
    writing_ = false;
    EngineStatus status = backend_->begin();
    if (status.ok()) return true;
    set_error(status);
    return false;
}

void Transaction::end_reading() {
    if (writing_ || open_cursors_ > 0 || !backend_ || !backend_->in_transaction()) return;
    (void)backend_->commit();
}

bool Transaction::ensure_writing() {
    if (backend_->in_transaction()) {
        if (writing_) return true;
        // Nothing was changed yet: ending the reading transaction loses nothing, and only a
        // transaction begun for writing waits for another connection's write to end.
        EngineStatus status = backend_->commit();
        if (!status.ok()) {
            set_error(status);
            return false;
        }
    }
    EngineStatus status = backend_->begin_write();
    if (!status.ok()) {
        set_error(status);
        return false;
    }
    writing_ = true;
    return true;
}

int Transaction::use_wal() {
    if (!ensure_connected()) return SQLCode;
    if (backend_->in_transaction())
        return set_error(kLayerError, "The journal cannot change inside a transaction");
    // With the write-ahead journal a commit need not wait for the disk: the database stays
    // consistent if the machine stops, and at worst the last transactions are not yet in it.
    EngineStatus status =
        backend_->exec_script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
    if (!status.ok()) return set_error(status);
    set_ok();
    return 0;
}

bool Transaction::in_transaction() const {
    return backend_ && backend_->in_transaction();
}

void Transaction::clear_cache() {
    cache_.clear();
    ages_.clear();
}

BackendStatement* Transaction::cached(std::string_view sql) {
    std::string key(sql);
    if (auto it = cache_.find(key); it != cache_.end()) {
        ages_.splice(ages_.begin(), ages_, it->second.age);
        return it->second.stmt.get();
    }
    EngineStatus status;
    auto stmt = backend_->prepare(sql, status);
    if (!stmt) {
        set_error(status);
        return nullptr;
    }
    if (cache_.size() >= kCacheSize) {
        cache_.erase(ages_.back());
        ages_.pop_back();
    }
    ages_.push_front(key);
    auto* raw = stmt.get();
    cache_.emplace(std::move(key), CacheEntry{std::move(stmt), ages_.begin()});
    return raw;
}

bool Transaction::bind_all(BackendStatement& stmt, const Params& params) {
    std::vector<std::string> names = stmt.parameter_names();
    size_t next_positional = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const rt::Value* value = nullptr;
        if (names[i].empty()) {
            while (next_positional < params.size() && !params[next_positional].first.empty())
                ++next_positional;
            if (next_positional < params.size()) value = &params[next_positional++].second;
            if (!value) {
                set_error(kLayerError,
                          "No value for host variable ? number " + std::to_string(i + 1));
                return false;
            }
        } else {
            for (const auto& [name, v] : params) {
                std::string_view bare = name;
                if (!bare.empty() && bare.front() == ':') bare.remove_prefix(1);
                if (rt::iequals(bare, names[i])) {
                    value = &v;
                    break;
                }
            }
            if (!value) {
                set_error(kLayerError, "No value for host variable :" + names[i]);
                return false;
            }
        }
        EngineStatus status = stmt.bind(static_cast<int>(i + 1), *value);
        if (!status.ok()) {
            set_error(status);
            return false;
        }
    }
    return true;
}

BackendStatement* Transaction::prepared(std::string_view sql, const Params& params) {
    if (!ensure_connected()) return nullptr;
    BackendStatement* stmt = cached(sql);
    if (!stmt) return nullptr;
    if (!(stmt->read_only() ? ensure_begun() : ensure_writing())) return nullptr;
    stmt->reset();
    if (!bind_all(*stmt, params)) {
        stmt->reset();
        return nullptr;
    }
    return stmt;
}

int Transaction::execute(std::string_view sql, const Params& params) {
    bool more = false;
    std::string word = first_word(sql, more);
    if (!more || word == "COMMIT" || word == "ROLLBACK") {
        if (word == "COMMIT" || word == "END") return commit();
        if (word == "ROLLBACK") return rollback();
    }
    if (word == "BEGIN")
        return set_error(kLayerError, "Transactions begin by themselves; BEGIN is not allowed");
    BackendStatement* stmt = prepared(sql, params);
    if (!stmt) return SQLCode;
    EngineStatus status;
    int64_t fetched = 0;
    for (;;) {
        auto step = stmt->step(status);
        if (step == BackendStatement::Step::Row) {
            ++fetched;
            continue;
        }
        if (step == BackendStatement::Step::Error) {
            stmt->reset();
            end_reading();
            return set_error(status, sql);
        }
        break;
    }
    int64_t rows = stmt->column_count() > 0 ? fetched : stmt->changes();
    stmt->reset();
    end_reading();
    set_ok(rows);
    return 0;
}

int Transaction::select_into(std::string_view sql, const Params& params,
                             std::vector<rt::Value>& out) {
    BackendStatement* stmt = prepared(sql, params);
    if (!stmt) return SQLCode;
    EngineStatus status;
    auto step = stmt->step(status);
    if (step == BackendStatement::Step::Error) {
        stmt->reset();
        end_reading();
        return set_error(status);
    }
    if (step == BackendStatement::Step::Done) {
        stmt->reset();
        end_reading();
        set_ok();
        SQLCode = 100;
        return 100;
    }
    std::vector<rt::Value> row;
    row.reserve(stmt->column_count());
    for (int i = 0; i < stmt->column_count(); ++i) row.push_back(stmt->column_value(i));
    step = stmt->step(status);
    stmt->reset();
    end_reading();
    if (step == BackendStatement::Step::Error) return set_error(status);
    if (step == BackendStatement::Step::Row)
        return set_error(kLayerError, "Select returned more than one row");
    out = std::move(row);
    set_ok(1);
    return 0;
}

int Transaction::query(std::string_view sql, const Params& params, ResultSet& out) {
    BackendStatement* stmt = prepared(sql, params);
    if (!stmt) return SQLCode;
    ResultSet result;
    for (int i = 0; i < stmt->column_count(); ++i) result.columns.push_back(stmt->column_name(i));
    EngineStatus status;
    for (;;) {
        auto step = stmt->step(status);
        if (step == BackendStatement::Step::Error) {
            stmt->reset();
            end_reading();
            return set_error(status);
        }
        if (step == BackendStatement::Step::Done) break;
        std::vector<rt::Value> row;
        row.reserve(result.columns.size());
        for (int i = 0; i < stmt->column_count(); ++i) row.push_back(stmt->column_value(i));
        result.rows.push_back(std::move(row));
    }
    stmt->reset();
    end_reading();
    out = std::move(result);
    set_ok(static_cast<int64_t>(out.rows.size()));
    return 0;
}

Cursor Transaction::declare(std::string_view sql) {
    return Cursor(this, std::string(sql));
}

int Transaction::commit() {
    if (!ensure_connected()) return SQLCode;
    if (!backend_->in_transaction()) {
        set_ok();
        return 0;
    }
    EngineStatus status = backend_->commit();
    if (!status.ok()) return set_error(status);
    writing_ = false;
    set_ok();
    return 0;
}

int Transaction::rollback() {
    if (!ensure_connected()) return SQLCode;
    if (!backend_->in_transaction()) {
        set_ok();
        return 0;
    }
    // Statements still stepping would keep the rollback from releasing their locks.
    for (auto& [sql, entry] : cache_) entry.stmt->reset();
    EngineStatus status = backend_->rollback();
    if (!status.ok()) return set_error(status);
    writing_ = false;
    set_ok();
    return 0;
}

bool Transaction::has_table(std::string_view table) const {
    return backend_ && backend_->has_table(table);
}

bool Transaction::has_column(std::string_view table, std::string_view column) const {
    return backend_ && backend_->has_column(table, column);
}

int Transaction::execute_script(std::string_view sql) {
    if (!ensure_connected() || !ensure_writing()) return SQLCode;
    EngineStatus status = backend_->exec_script(sql);
    if (!status.ok()) return set_error(status);
    set_ok();
    return 0;
}

}  // namespace db
