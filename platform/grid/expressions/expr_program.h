#pragma once

// The compiled form of an expression, shared by the compiler, the evaluator and the aggregate
// cache. Internal to platform/grid.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/grid/expressions/expr.h"

namespace dw::detail {

enum class Op : uint8_t {
    Number,   // literal in `num`
    String,   // literal in strings[ref]
    Boolean,  // literal, num 0 or 1
    Column,   // column ref
    Compute,  // compute ref
    Neg,
    Not,
    Add,     // numbers
    Concat,  // strings
    AddAny,  // decided when evaluated
    Sub,
    Mul,
    Div,
    Pow,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    And,
    Or,
    If,         // args: condition, then, else
    Case,       // args: subject, then per branch (value count k, v1..vk, result); b: else or -1
    Call,       // function `fn`, args
    Aggregate,  // aggregate `agg` over `scope`, argument a; ref = index into Program::aggregates
};

enum class Fn : uint8_t {
    Int,
    Real,
    Number,
    String,
    IsNull,
    Abs,
    Round,
    Truncate,
    Mod,
    Len,
    Left,
    Right,
    Mid,
    Trim,
    Upper,
    Lower,
    Pos,
    GetText,
    GetRow,
    CurrentRow,
    RowCount,
    Page,
    PageCount,
    Today,
    Now,
    Date,
    Year,
    Month,
    Day,
};

enum class Agg : uint8_t { Sum, Avg, Count, Max, Min };
enum class Scope : uint8_t { All, Group, Page };

// One node of the tree. Children are node indexes: a and b for unary and binary operators,
// args[first .. first + count) for calls, if and case.
struct Node {
    Op op = Op::Number;
    ExprType type = ExprType::Any;
    Fn fn = Fn::Int;
    Agg agg = Agg::Sum;
    Scope scope = Scope::All;
    int32_t a = -1;
    int32_t b = -1;
    int32_t first = 0;
    int32_t count = 0;
    int32_t ref = 0;  // column number, compute index, string index, aggregate index, group level
    double num = 0;
};

struct AggregateInfo {
    int32_t node = 0;
    int32_t level = 0;
    std::vector<int> columns;  // columns the argument reads, through computes too
    bool cacheable = true;
    AggregateCache::Slot* slot = nullptr;
};

struct Program {
    std::string text;
    std::vector<Node> nodes;
    std::vector<int32_t> args;
    std::vector<std::string> strings;
    std::vector<AggregateInfo> aggregates;
    int32_t root = -1;
    int height = 0;  // levels below and with the root, through the computes named
    Dependencies deps;
    AggregateCache* cache = nullptr;
    // per node: the cache's log of a column node, so that aggregates read its copy
    std::vector<AggregateCache::ColumnLog*> node_logs;
};

}  // namespace dw::detail

namespace dw {

// The rows of one column that changed, in order, and a copy of the column's numbers for the
// evaluation of all rows at once. Positions in the log count from its creation; entries before
// `base` were dropped, and a reader behind `base` starts afresh.
struct AggregateCache::ColumnLog {
    int column = 0;
    std::vector<int64_t> rows;
    uint64_t base = 0;
    uint64_t end() const { return base + rows.size(); }

    // the copy: valid for `mirror_rows` rows of generation `mirror_generation`, up to `mirror_pos`
    uint64_t mirror_generation = 0;
    int64_t mirror_rows = -1;
    uint64_t mirror_pos = 0;
    std::vector<double> num;
    std::vector<uint8_t> present;
};

// The per-row terms of one aggregate, kept by an AggregateCache.
struct AggregateCache::Slot {
    std::vector<ColumnLog*> logs;   // the columns its argument reads
    std::vector<uint64_t> cursors;  // how far into each log the terms are current
    bool cacheable = true;
    bool numeric = true;
    bool valid = false;  // terms hold every row of `rows` in `generation`
    uint64_t generation = 0;
    int64_t rows = 0;
    std::vector<double> num;        // numeric terms
    std::vector<uint8_t> present;   // 0 where the term is null
    std::vector<rt::Value> values;  // terms of other types
    bool all_valid = false;         // `all` holds the aggregate over every row
    rt::Value all;
};

}  // namespace dw

namespace dw::detail {

// Evaluation entry points used by the aggregate code (expr_eval.cpp).
rt::Value eval_node(const Program& p, int32_t n, const EvalContext& ctx, int64_t row);
bool eval_number_node(const Program& p, int32_t n, const EvalContext& ctx, int64_t row,
                      double& out);
// The aggregate of node n over its rows (expr_aggregate.cpp).
rt::Value eval_aggregate(const Program& p, const Node& node, const EvalContext& ctx, int64_t row);

}  // namespace dw::detail
