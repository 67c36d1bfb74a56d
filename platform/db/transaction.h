#pragma once

// The application's transaction object (`sqlca`): embedded and dynamic SQL with bound host
// variables, singleton select into, cursors, COMMIT and ROLLBACK, and the runtime's result
// fields.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/db/backend.h"
#include "platform/runtime/value.h"

namespace db {

// Host variables. A named entry binds every `:name` of that name in the statement (names
// match without regard to case); an entry with an empty name binds the next `?`.
using Params = std::vector<std::pair<std::string, rt::Value>>;

// All rows of a query, values typed by the columns' declarations. A plain value.
struct ResultSet {
    std::vector<std::string> columns;
    std::vector<std::vector<rt::Value>> rows;
};

class Transaction;

// What a failed call met, as far as the engine's answer tells: the common constraint failures
// with the table and columns the engine names, a database busy with another workstation's
// write, or another failure. A plain value.
struct Failure {
    enum class Kind { None, NotNull, Unique, Check, ForeignKey, Busy, Other };
    Kind kind = Kind::None;
    std::string table;                 // the table the engine (or, for FOREIGN KEY, the statement) names
    std::vector<std::string> columns;  // NOT NULL, UNIQUE: the columns, without their table
    std::string constraint;            // CHECK: the constraint's name or rule as the engine gives it
    bool deleting = false;             // FOREIGN KEY: the failing statement was a DELETE
    std::string engine_text;           // the engine's own text
};

// The words a caller has for a column of a table (a grid's heading), nullopt for none.
using ColumnWords =
    std::function<std::optional<std::string>(std::string_view table, std::string_view column)>;

// The text of a failure that a user can act on: for a constraint or a busy database what it
// means, then the engine's text on a line of its own ("不能为空：方案名称\nNOT NULL constraint
// failed: vuto_m_table.prj_hname"); the engine's text alone for any other failure. Columns are
// named by `words` where it has words for some of them (only those are named), else by their
// names.
std::string failure_text(const Failure& failure, const ColumnWords& words = {});

// A declared cursor. Owns its statement; closing (or destroying) it releases the statement.
// Results go to the owning Transaction's SQLCode/SQLDBCode/SQLErrText/rows_affected. Must not
// outlive its Transaction. UI thread only.
class Cursor {
  public:
    Cursor() = default;
    Cursor(Cursor&& other) noexcept;
    Cursor& operator=(Cursor&& other) noexcept;
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    ~Cursor();

    int open(const Params& params = {});
    // 0 with the row in `out`; 100 after the last row; -1 on error or when not open.
    int fetch(std::vector<rt::Value>& out);
    int close();

    bool is_open() const { return open_; }
    std::vector<std::string> columns() const;

  private:
    friend class Transaction;
    Cursor(Transaction* owner, std::string sql) : owner_(owner), sql_(std::move(sql)) {}

    Transaction* owner_ = nullptr;
    std::string sql_;
    std::unique_ptr<BackendStatement> stmt_;
    bool open_ = false;
    bool done_ = false;  // the last row was fetched; further fetches answer 100
    bool reading_ = false;  // open with rows still to fetch: counted by the owner
    void stop_reading();
};

// The connection with autocommit off: a transaction opens with the first statement after a
// connect, COMMIT or ROLLBACK; COMMIT or ROLLBACK with nothing open succeeds. A transaction
// that has only read so far is ended quietly at its first change and a writing transaction
// begun in its place, which waits for another workstation's write to end; so a transaction
// holds the database for writing only from its first change to its COMMIT or ROLLBACK. A
// transaction that has only read is ended quietly as soon as its statement is done and no
// cursor is open (a cursor's when it has fetched its last row or closes), so that every read
// sees what other workstations committed before it, and a workstation left idle after a read
// holds no old state of the file that would keep the others' changes piling up in the
// write-ahead log. Every call
// sets SQLCode (0 success, 100 no row, -1 error), SQLDBCode (the engine's error number, 0 on
// success), SQLErrText (failure_text of the failure: the engine's text, after what it means
// for the common failures), `failure` (what the failure was) and rows_affected (rows affected
// or fetched). Non-copyable. UI thread only.
class Transaction {
  public:
    int SQLCode = 0;
    int SQLDBCode = 0;
    std::string SQLErrText;
    Failure failure;
    int64_t rows_affected = 0;

    Transaction();
    explicit Transaction(std::unique_ptr<Backend> backend);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    // How connect treats a file that does not exist.
    enum class Missing { Create, Fail };
    // Opens the SQLite database at `path` (":memory:" for a private in-memory one), creating
    // the file when missing unless told otherwise. `path` is a plain file name, never a URI.
    // Returns SQLCode. An open transaction is rolled back first. The journal is the engine's
    // default until use_wal().
    int connect(const std::string& path, Missing missing = Missing::Create);
    // Switches a file database to the write-ahead journal, which keeps readers and the writer
    // out of each other's way. Outside a transaction; returns SQLCode.
    int use_wal();
    void connect(std::unique_ptr<Backend> backend);
    // Rolls back what is open and closes the connection.
    int disconnect();
    bool connected() const { return backend_ != nullptr; }

    // Any statement (also the text of a dynamic statement, EXECUTE IMMEDIATE). A statement
    // that returns rows is run to its end and its rows are dropped. "COMMIT" and "ROLLBACK"
    // as text act as commit() and rollback(); "BEGIN" is refused (transactions begin by
    // themselves).
    int execute(std::string_view sql, const Params& params = {});
    // Singleton select: 0 with the row in `out`; 100 when no row (out unchanged); -1 when more
    // than one row or on error (out unchanged).
    int select_into(std::string_view sql, const Params& params, std::vector<rt::Value>& out);
    // Every row; rows_affected is the number of rows.
    int query(std::string_view sql, const Params& params, ResultSet& out);

    Cursor declare(std::string_view sql);

    int commit();
    int rollback();
    bool in_transaction() const;

    // Schema checks for identifiers built from data (slot columns, nutrient columns).
    bool has_table(std::string_view table) const;
    bool has_column(std::string_view table, std::string_view column) const;

    // Runs a script of statements without host variables (schema, demo data) inside the
    // current transaction. Returns SQLCode.
    int execute_script(std::string_view sql);

    Backend* backend() const { return backend_.get(); }

  private:
    friend class Cursor;

    bool writing_ = false;  // the open transaction is a writing one
    int open_cursors_ = 0;  // cursors open with rows still to fetch

    void set_ok(int64_t rows = 0);
    // `sql`: the failing statement, when known (a FOREIGN KEY failure names its table).
    int set_error(int code, std::string text, std::string_view sql = {});
    int set_error(const EngineStatus& status, std::string_view sql = {}) {
        return set_error(status.code, status.text, sql);
    }
    bool ensure_connected();
    bool ensure_begun();
    // Ends the open transaction when it has only read and no cursor is open; leaves SQLCode
    // and the rest as the statement set them (a failure shows at the next statement).
    void end_reading();
    // Inside a writing transaction: a reading one is ended first.
    bool ensure_writing();
    // A statement from the cache (prepared on first use), or null with the error set.
    BackendStatement* cached(std::string_view sql);
    bool bind_all(BackendStatement& stmt, const Params& params);
    // The cached statement for `sql`, reset and bound to `params`, inside the open transaction
    // (begun if need be); null with SQLCode -1 and the error set when any of that fails.
    BackendStatement* prepared(std::string_view sql, const Params& params);
    void clear_cache();

    std::unique_ptr<Backend> backend_;
    struct CacheEntry {
        std::unique_ptr<BackendStatement> stmt;
        std::list<std::string>::iterator age;
    };
    std::unordered_map<std::string, CacheEntry> cache_;
    std::list<std::string> ages_;  // most recently used first
};

// A unit of work on a Transaction: rolls back on destruction unless commit() succeeded, so a
// RuntimeError thrown halfway leaves nothing half-written and no transaction open.
// Non-copyable. UI thread only.
class TransactionGuard {
  public:
    explicit TransactionGuard(Transaction& sqlca) : sqlca_(sqlca) {}
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;
    ~TransactionGuard() {
        if (!finished_) sqlca_.rollback();
    }

    // The Transaction's SQLCode; the guard is finished only when the commit succeeds.
    int commit() {
        int rc = sqlca_.commit();
        finished_ = rc == 0;
        return rc;
    }
    int rollback() {
        finished_ = true;
        return sqlca_.rollback();
    }

  private:
    Transaction& sqlca_;
    bool finished_ = false;
};

}  // namespace db
