#pragma once

// The grid's expression language: computed fields, per-row property expressions, validation
// rules and footer aggregates. An expression is compiled once against the names of a definition
// (columns and computes) and evaluated per row against an EvalContext that the grid supplies.
//
//   literals     12  1.5  1e3  'text'  "text"  (~" ~' ~~ ~t ~n ~r escapes)  true  false
//   operators    ^   unary -   * /   + -   = <> < > <= >=   not   and   or   (and parentheses)
//                + joins two strings; arithmetic or concatenation with a null gives null;
//                division by zero gives null
//   names        columns and computes, without regard to case; #n is column number n
//   functions    if case int real number string isnull abs round truncate mod len left right mid
//                trim upper lower pos date year month day today now
//                gettext getrow currentrow rowcount page pagecount
//   aggregates   sum avg count max min (x for all | for group n | for page; "for all" when
//                omitted); nulls are skipped; sum and count of no value give 0, avg, max and
//                min null
//   conditions   comparisons with a null give null; and/or follow three-valued logic; if() and
//                case() take the else branch on a null condition or subject

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/value.h"

namespace dw {

class Expr;
class AggregateCache;
class ComputeSet;

// The static type of an expression or of one of its parts. Any: known only when evaluated (a
// case whose branches differ, a compute that is not compiled yet).
enum class ExprType : uint8_t { Any, Number, String, Boolean, Date, DateTime, Time };

// Why a text did not compile: 1-based line and column of the offending token and what was
// expected there ("an expression", "')'", "a column or compute name", ...).
// Thread contract: a plain value type.
struct ExprError {
    int line = 0;
    int column = 0;
    std::string expected;
    // The compute whose expression failed, when the text belongs to a compute of a ComputeSet.
    std::string compute;

    // "line 1, column 7: expected ')'" (prefixed by "compute <name>: " for a compute).
    std::string message() const;
};

// A column as the resolver knows it: its number (handed back unchanged to the EvalContext) and
// the kind of its values (Long and Decimal are numbers).
struct ColumnRef {
    int index = 0;
    rt::Kind kind = rt::Kind::Null;
};

// The names an expression may use, asked once at compile time. Names are passed as written;
// the resolver compares them without regard to case. Columns are looked up before computes.
// Thread contract: called on the compiling thread only, during compile().
class NameResolver {
  public:
    virtual ~NameResolver() = default;
    virtual std::optional<ColumnRef> find_column(std::string_view name) const = 0;
    // #n in an expression: column number n.
    virtual std::optional<ColumnRef> find_column_number(int number) const { return std::nullopt; }
    virtual std::optional<int> find_compute(std::string_view name) const { return std::nullopt; }
    // The compiled expression of compute k when it is compiled (for its type and the columns it
    // reads), null otherwise.
    virtual const Expr* compute_expr(int k) const { return nullptr; }
    // True when compute k depends on the expression being compiled, so that naming it would
    // close a cycle.
    virtual bool compute_in_cycle(int k) const { return false; }
    // True when compute k is not compiled yet and compiling it here would nest the compiles of
    // computes that name computes deeper than the compiler allows.
    virtual bool compute_nests_too_deeply(int k) const { return false; }
};

// An inclusive range of 1-based row numbers.
struct RowRange {
    int64_t first = 1;
    int64_t last = 0;
};

// What an expression reads while it is evaluated: the rows of the primary buffer, the values of
// computes, the edit state and the report's pages and groups. Only row_count and column_value
// are required; the rest answer for a grid without edit, pages or groups.
// Thread contract: used on the evaluating thread only, during eval().
class EvalContext {
  public:
    virtual ~EvalContext() = default;
    virtual int64_t row_count() const = 0;
    virtual rt::Value column_value(int column, int64_t row) const = 0;
    // Fast path for number columns: the value in `out`, false when it is null or not a number.
    virtual bool column_number(int column, int64_t row, double& out) const;
    // The value of compute k at a row. The default evaluates compute_set()->expr(k); a grid that
    // keeps compute values may answer from its own store.
    virtual rt::Value compute_value(int compute, int64_t row) const;
    virtual bool compute_number(int compute, int64_t row, double& out) const;
    virtual const ComputeSet* compute_set() const { return nullptr; }
    // gettext(): the text being edited in the current cell.
    virtual std::string edit_text() const { return {}; }
    // currentrow(): the grid's current row (0 when none).
    virtual int64_t current_row() const { return 0; }
    // page() and pagecount() of the row being evaluated, and the rows of its page.
    virtual int64_t page(int64_t row) const { return 1; }
    virtual int64_t page_count() const { return 1; }
    virtual RowRange page_range(int64_t row) const { return {1, row_count()}; }
    // The rows of the level-n group that holds `row` (n from 1).
    virtual RowRange group_range(int level, int64_t row) const { return {1, row_count()}; }
    // today() and now(); the default reads the system clock.
    virtual rt::DateTime now() const;
};

// What an expression reads. Columns include those read through computes (as far as those were
// compiled before this expression).
// Thread contract: a plain value type.
struct Dependencies {
    std::vector<int> columns;   // sorted, unique
    std::vector<int> computes;  // sorted, unique; only those named directly
    bool aggregates = false;    // holds sum/avg/count/max/min, directly or through a compute
    // Reads gettext(), currentrow(), getrow(), rowcount(), page() or pagecount(): its value can
    // change without any column changing.
    bool volatile_functions = false;

    bool reads_column(int c) const;
};

namespace detail {
struct Program;
}

// A compiled expression. Evaluation never changes the expression, except for the cached terms
// of its aggregates when it is attached to an AggregateCache.
// Thread contract: UI thread; eval() must not run concurrently on one Expr.
class Expr {
  public:
    explicit Expr(std::unique_ptr<detail::Program> program);
    ~Expr();
    Expr(const Expr&) = delete;
    Expr& operator=(const Expr&) = delete;

    // The value at a 1-based row. Aggregates over "for all" ignore the row (footer sums are read
    // on row 1). A runtime failure (a string where a number is needed, ...) throws
    // rt::RuntimeError.
    rt::Value eval(const EvalContext& ctx, int64_t row) const;
    // The fast path for number expressions: false when the value is null or not a number.
    bool eval_number(const EvalContext& ctx, int64_t row, double& out) const;
    // For validation rules and filters: true only for a true boolean or a non-zero number.
    bool eval_condition(const EvalContext& ctx, int64_t row) const;

    ExprType type() const;
    const std::string& text() const;
    // Levels of the tree the evaluation descends, through the computes it names as far as they
    // were compiled before it.
    int height() const;
    const Dependencies& dependencies() const;

    // Keep the terms of this expression's aggregates in `cache` (null: evaluate them afresh
    // every time, the default). The cache must outlive the attachment.
    void attach(AggregateCache* cache);

    const detail::Program& program() const { return *program_; }

  private:
    std::unique_ptr<detail::Program> program_;
};

// The outcome of a compile: the expression, or the error.
struct ExprResult {
    std::unique_ptr<Expr> expr;
    ExprError error;
    bool ok() const { return expr != nullptr; }
};

// Compiles one expression. An empty or blank text is an error.
ExprResult compile(std::string_view text, const NameResolver& names);

// Keeps the per-row terms of aggregates (sum(x for all), ...) so that a changed cell costs the
// terms of its row in the aggregates that read its column, and reading an aggregate costs a
// pass over cached doubles. The grid tells it what changed; invalidate() only logs the change,
// the aggregates catch up when they are next read (all rows at once, over a copy of the number
// columns they read, when many rows changed).
// Thread contract: UI thread.
class AggregateCache {
  public:
    AggregateCache();
    ~AggregateCache();
    AggregateCache(const AggregateCache&) = delete;
    AggregateCache& operator=(const AggregateCache&) = delete;

    // The value of `column` changed in `row` (1-based).
    void invalidate(int column, int64_t row);
    // Rows were inserted, deleted, filtered, sorted or retrieved, or a compute changed: every
    // aggregate is computed afresh when next read.
    void invalidate_all();

    // For the evaluator (expr_aggregate.cpp).
    struct Slot;       // one aggregate's cached terms
    struct ColumnLog;  // the changed rows of one column, and a copy of its numbers
    Slot* add_slot(const std::vector<int>& columns, bool cacheable);
    void remove_slot(Slot* slot);
    ColumnLog* find_log(int column) const;
    uint64_t generation() const { return generation_; }

  private:
    ColumnLog* log_for(int column);

    std::vector<std::unique_ptr<Slot>> slots_;
    std::unordered_map<int, std::unique_ptr<ColumnLog>> logs_;
    uint64_t generation_ = 1;
};

// The computes of one definition, compiled together so that they may refer to each other in
// any order; a compute that depends on itself, directly or through others, is an error. Owns
// the aggregate cache of its computes.
// Thread contract: UI thread.
class ComputeSet {
  public:
    // `columns` answers column names; it must outlive the set.
    explicit ComputeSet(const NameResolver& columns);
    ~ComputeSet();

    // Adds a compute (not compiled yet); returns its index, from 0 in the order of adding.
    int add(std::string name, std::string text);
    // Compiles every compute; the first error (naming its compute), or nullopt.
    std::optional<ExprError> compile_all();
    // Replaces the expression of compute k (Modify of "<name>.Expression"); on an error the old
    // expression stays.
    std::optional<ExprError> set_expression(int k, std::string text);

    int size() const { return static_cast<int>(entries_.size()); }
    const std::string& name(int k) const;
    const std::string& text(int k) const;
    std::optional<int> find(std::string_view name) const;
    // Null until compiled.
    const Expr* expr(int k) const;

    // Any other expression of the definition (a property, a validation rule, a filter) over its
    // columns and these computes; attached to this set's aggregate cache, so it must be
    // destroyed before the set.
    ExprResult compile(std::string_view text) const;

    AggregateCache& aggregates() { return *cache_; }

  private:
    struct Entry {
        std::string name;
        std::string text;
        std::unique_ptr<Expr> expr;
    };
    class Resolver;
    friend class Resolver;
    void compile_pending(int k, std::vector<uint8_t>& states, std::optional<ExprError>& error);
    const NameResolver& columns_;
    // Declared before the entries: their expressions leave the cache when they are destroyed.
    std::unique_ptr<AggregateCache> cache_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, int> by_name_;  // lower-case name -> index
    int nesting_ = 0;  // compiles of computes running within each other (compile_all)
};

}  // namespace dw
