// Evaluation of compiled expressions: a fast path over doubles for number-typed parts, values
// with the runtime's null rules for the rest, and the built-in functions.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/grid/expressions/expr.h"
#include "platform/grid/expressions/expr_program.h"
#include "platform/runtime/error.h"
#include "platform/runtime/gbk.h"
#include "platform/runtime/mask.h"
#include "platform/runtime/strings.h"

namespace dw {

using detail::Fn;
using detail::Node;
using detail::Op;
using detail::Program;

// --- EvalContext defaults -----------------------------------------------------------------

bool EvalContext::column_number(int column, int64_t row, double& out) const {
    rt::Value v = column_value(column, row);
    if (v.is_null() || !v.is_number()) return false;
    out = v.as_double();
    return true;
}

rt::Value EvalContext::compute_value(int compute, int64_t row) const {
    const ComputeSet* set = compute_set();
    if (!set) throw rt::RuntimeError("no computes to evaluate compute " + std::to_string(compute));
    const Expr* e = compute >= 0 && compute < set->size() ? set->expr(compute) : nullptr;
    if (!e) return rt::Value::null();
    return e->eval(*this, row);
}

bool EvalContext::compute_number(int compute, int64_t row, double& out) const {
    const ComputeSet* set = compute_set();
    if (set && compute >= 0 && compute < set->size()) {
        const Expr* e = set->expr(compute);
        if (!e) return false;
        return e->eval_number(*this, row, out);
    }
    rt::Value v = compute_value(compute, row);
    if (v.is_null() || !v.is_number()) return false;
    out = v.as_double();
    return true;
}

rt::DateTime EvalContext::now() const {
    auto t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    return rt::DateTime{rt::Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}, tm.tm_hour,
                        tm.tm_min, tm.tm_sec, 0};
}

bool Dependencies::reads_column(int c) const {
    return std::binary_search(columns.begin(), columns.end(), c);
}

namespace detail {
namespace {

rt::Value null_of(ExprType t) {
    switch (t) {
        case ExprType::Number:
            return rt::Value::null(rt::Kind::Decimal);
        case ExprType::String:
            return rt::Value::null(rt::Kind::String);
        case ExprType::Boolean:
            return rt::Value::null(rt::Kind::Boolean);
        case ExprType::Date:
            return rt::Value::null(rt::Kind::Date);
        case ExprType::DateTime:
            return rt::Value::null(rt::Kind::DateTime);
        case ExprType::Time:
            return rt::Value::null(rt::Kind::Time);
        case ExprType::Any:
            break;
    }
    return rt::Value::null();
}

int32_t arg(const Program& p, const Node& n, int i) {
    return p.args[n.first + i];
}

// -1 null, 0 false, 1 true.
int eval_condition_node(const Program& p, int32_t n, const EvalContext& ctx, int64_t row);

bool numbers_of(const Program& p, const Node& n, const EvalContext& ctx, int64_t row, double& x,
                double& y) {
    return eval_number_node(p, n.a, ctx, row, x) && eval_number_node(p, n.b, ctx, row, y);
}

int truth(const rt::Value& v) {
    if (v.is_null()) return -1;
    if (v.kind() == rt::Kind::Boolean) return v.as_bool() ? 1 : 0;
    if (v.is_number()) return v.as_double() != 0 ? 1 : 0;
    throw rt::RuntimeError("a condition was expected, not \"" + rt::String(v) + "\"");
}

// The comparison of two values as the operator `op` asks it; -1 when either is null.
int compare_values(Op op, const rt::Value& a, const rt::Value& b) {
    std::optional<int> c = rt::compare(a, b);
    if (!c) return -1;
    switch (op) {
        case Op::Eq:
            return *c == 0;
        case Op::Ne:
            return *c != 0;
        case Op::Lt:
            return *c < 0;
        case Op::Gt:
            return *c > 0;
        case Op::Le:
            return *c <= 0;
        default:
            return *c >= 0;
    }
}

int compare_numbers(Op op, double x, double y) {
    switch (op) {
        case Op::Eq:
            return x == y;
        case Op::Ne:
            return x != y;
        case Op::Lt:
            return x < y;
        case Op::Gt:
            return x > y;
        case Op::Le:
            return x <= y;
        default:
            return x >= y;
    }
}

// Whether a case value matches the subject; string literals are compared without building a
// value.
bool case_matches(const Program& p, const rt::Value& subject, int32_t v, const EvalContext& ctx,
                  int64_t row) {
    const Node& vn = p.nodes[v];
    if (vn.op == Op::String && subject.kind() == rt::Kind::String)
        return subject.as_string() == p.strings[vn.ref];
    if (vn.op == Op::Number && subject.is_number()) return subject.as_double() == vn.num;
    rt::Value value = eval_node(p, v, ctx, row);
    std::optional<int> c = rt::compare(subject, value);
    return c && *c == 0;
}

// The node index of the branch a case takes, -1 for none.
int32_t case_branch(const Program& p, const Node& n, const EvalContext& ctx, int64_t row) {
    rt::Value subject = eval_node(p, arg(p, n, 0), ctx, row);
    if (subject.is_null()) return n.b;
    int32_t j = 1;
    while (j < n.count) {
        int32_t count = arg(p, n, j);
        for (int32_t i = 0; i < count; ++i) {
            if (case_matches(p, subject, arg(p, n, j + 1 + i), ctx, row))
                return arg(p, n, j + 1 + count);
        }
        j += count + 2;
    }
    return n.b;
}

int32_t if_branch(const Program& p, const Node& n, const EvalContext& ctx, int64_t row) {
    return eval_condition_node(p, arg(p, n, 0), ctx, row) == 1 ? arg(p, n, 1) : arg(p, n, 2);
}

int eval_condition_node(const Program& p, int32_t index, const EvalContext& ctx, int64_t row) {
    const Node& n = p.nodes[index];
    switch (n.op) {
        case Op::Boolean:
            return n.num != 0;
        case Op::Eq:
        case Op::Ne:
        case Op::Lt:
        case Op::Gt:
        case Op::Le:
        case Op::Ge: {
            if (p.nodes[n.a].type == ExprType::Number && p.nodes[n.b].type == ExprType::Number) {
                double x, y;
                if (!numbers_of(p, n, ctx, row, x, y)) return -1;
                return compare_numbers(n.op, x, y);
            }
            rt::Value a = eval_node(p, n.a, ctx, row);
            rt::Value b = eval_node(p, n.b, ctx, row);
            return compare_values(n.op, a, b);
        }
        case Op::Not: {
            int a = eval_condition_node(p, n.a, ctx, row);
            return a < 0 ? -1 : !a;
        }
        case Op::And: {
            int a = eval_condition_node(p, n.a, ctx, row);
            if (a == 0) return 0;
            int b = eval_condition_node(p, n.b, ctx, row);
            if (b == 0) return 0;
            return a < 0 || b < 0 ? -1 : 1;
        }
        case Op::Or: {
            int a = eval_condition_node(p, n.a, ctx, row);
            if (a == 1) return 1;
            int b = eval_condition_node(p, n.b, ctx, row);
            if (b == 1) return 1;
            return a < 0 || b < 0 ? -1 : 0;
        }
        default:
            return truth(eval_node(p, index, ctx, row));
    }
}

// --- functions ----------------------------------------------------------------------------

std::string ascii_case(std::string s, bool upper) {
    for (char& c : s) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// Counts and positions of the string functions are GBK bytes, as rt::Len and rt::Mid count.
int64_t position(const std::string& s, const std::string& t, int64_t start) {
    if (t.empty() || start < 1) return 0;
    std::string tail = rt::Mid(s, start);
    size_t found = tail.find(t);
    if (found == std::string::npos) return 0;
    auto before = static_cast<int64_t>(rt::gbk_length(s) - rt::gbk_length(tail));
    return before + static_cast<int64_t>(rt::gbk_length(tail.substr(0, found))) + 1;
}

double truncate_at(double x, double places) {
    double scale = std::pow(10.0, std::clamp(places, -300.0, 300.0));
    double y = x * scale;
    // 0.29 * 100 is 28.999999999999996: a product this close to a whole number is that number
    double r = std::round(y);
    if (std::fabs(y - r) < 1e-9 * std::max(1.0, std::fabs(y))) y = r;
    return std::trunc(y) / scale;
}

std::optional<rt::Date> date_of(const rt::Value& v) {
    switch (v.kind()) {
        case rt::Kind::Date:
            return v.as_date();
        case rt::Kind::DateTime:
            return v.as_datetime().date;
        case rt::Kind::String: {
            if (auto d = rt::parse_date(v.as_string())) return d;
            if (auto dt = rt::parse_datetime(v.as_string())) return dt->date;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

int64_t whole(double x) {
    if (!(x > -9.2e18 && x < 9.2e18)) throw rt::RuntimeError("number out of range");
    return static_cast<int64_t>(x);
}

rt::Value call_function(const Program& p, const Node& n, const EvalContext& ctx, int64_t row) {
    // Functions of no argument first: they never return null.
    switch (n.fn) {
        case Fn::GetText:
            return rt::Value(ctx.edit_text());
        case Fn::GetRow:
            return rt::Value(static_cast<double>(row));
        case Fn::CurrentRow:
            return rt::Value(static_cast<double>(ctx.current_row()));
        case Fn::RowCount:
            return rt::Value(static_cast<double>(ctx.row_count()));
        case Fn::Page:
            return rt::Value(static_cast<double>(ctx.page(row)));
        case Fn::PageCount:
            return rt::Value(static_cast<double>(ctx.page_count()));
        case Fn::Today:
            return rt::Value(ctx.now().date);
        case Fn::Now: {
            rt::DateTime t = ctx.now();
            return rt::Value(rt::Time{t.hour, t.minute, t.second, t.microsecond});
        }
        case Fn::IsNull:
            return rt::Value(eval_node(p, arg(p, n, 0), ctx, row).is_null());
        default:
            break;
    }

    // The others give null when an argument is null.
    std::vector<rt::Value> a;
    a.reserve(n.count);
    for (int32_t i = 0; i < n.count; ++i) {
        a.push_back(eval_node(p, arg(p, n, i), ctx, row));
        if (a.back().is_null()) return null_of(n.type);
    }
    auto num = [&](int i) {
        if (!a[i].is_number()) throw rt::RuntimeError("a number was expected");
        return a[i].as_double();
    };
    auto str = [&](int i) -> const std::string& {
        if (a[i].kind() != rt::Kind::String) throw rt::RuntimeError("a string was expected");
        return a[i].as_string();
    };
    switch (n.fn) {
        case Fn::Int:
            return rt::Value(std::floor(num(0)));
        case Fn::Real:
        case Fn::Number:
            if (a[0].kind() == rt::Kind::String) return rt::Value(rt::Double(a[0].as_string()));
            return rt::Value(num(0));
        case Fn::String:
            if (n.count == 2) return rt::Value(rt::format(a[0], str(1)));
            return rt::Value(rt::String(a[0]));
        case Fn::Abs:
            return rt::Value(std::fabs(num(0)));
        case Fn::Round:
            return rt::Value(
                rt::round_half_away(num(0), static_cast<int>(std::clamp(num(1), -300.0, 300.0))));
        case Fn::Truncate:
            return rt::Value(truncate_at(num(0), std::trunc(num(1))));
        case Fn::Mod: {
            double y = num(1);
            if (y == 0) return null_of(ExprType::Number);
            return rt::Value(std::fmod(num(0), y));
        }
        case Fn::Len:
            return rt::Value(static_cast<double>(rt::Len(str(0))));
        case Fn::Left:
            return rt::Value(rt::Left(str(0), whole(num(1))));
        case Fn::Right:
            return rt::Value(rt::Right(str(0), whole(num(1))));
        case Fn::Mid:
            if (n.count == 3) return rt::Value(rt::Mid(str(0), whole(num(1)), whole(num(2))));
            return rt::Value(rt::Mid(str(0), whole(num(1))));
        case Fn::Trim:
            return rt::Value(std::string(rt::trim(str(0), " ")));
        case Fn::Upper:
            return rt::Value(ascii_case(str(0), true));
        case Fn::Lower:
            return rt::Value(ascii_case(str(0), false));
        case Fn::Pos:
            return rt::Value(
                static_cast<double>(position(str(0), str(1), n.count == 3 ? whole(num(2)) : 1)));
        case Fn::Date: {
            if (n.count == 3) {
                rt::Date d{static_cast<int>(std::clamp(num(0), -1e6, 1e6)),
                           static_cast<int>(std::clamp(num(1), -1e6, 1e6)),
                           static_cast<int>(std::clamp(num(2), -1e6, 1e6))};
                if (!rt::is_valid(d)) return null_of(ExprType::Date);
                return rt::Value(d);
            }
            auto d = date_of(a[0]);
            return d ? rt::Value(*d) : null_of(ExprType::Date);
        }
        case Fn::Year:
        case Fn::Month:
        case Fn::Day: {
            auto d = date_of(a[0]);
            if (!d) return null_of(ExprType::Number);
            int v = n.fn == Fn::Year ? d->year : n.fn == Fn::Month ? d->month : d->day;
            return rt::Value(static_cast<double>(v));
        }
        default:
            break;
    }
    throw rt::RuntimeError("unknown function");
}

}  // namespace

bool eval_number_node(const Program& p, int32_t index, const EvalContext& ctx, int64_t row,
                      double& out) {
    const Node& n = p.nodes[index];
    double x, y;
    switch (n.op) {
        case Op::Number:
            out = n.num;
            return true;
        case Op::Column:
            return ctx.column_number(n.ref, row, out);
        case Op::Compute:
            return ctx.compute_number(n.ref, row, out);
        case Op::Neg:
            if (!eval_number_node(p, n.a, ctx, row, x)) return false;
            out = -x;
            return true;
        case Op::Add:
            if (!numbers_of(p, n, ctx, row, x, y)) return false;
            out = x + y;
            return true;
        case Op::Sub:
            if (!numbers_of(p, n, ctx, row, x, y)) return false;
            out = x - y;
            return true;
        case Op::Mul:
            if (!numbers_of(p, n, ctx, row, x, y)) return false;
            out = x * y;
            return true;
        case Op::Div:
            if (!numbers_of(p, n, ctx, row, x, y) || y == 0) return false;
            out = x / y;
            return true;
        case Op::Pow:
            if (!numbers_of(p, n, ctx, row, x, y)) return false;
            out = std::pow(x, y);
            return std::isfinite(out);
        case Op::If:
            return eval_number_node(p, if_branch(p, n, ctx, row), ctx, row, out);
        case Op::Case: {
            int32_t b = case_branch(p, n, ctx, row);
            return b >= 0 && eval_number_node(p, b, ctx, row, out);
        }
        default: {
            rt::Value v = eval_node(p, index, ctx, row);
            if (v.is_null() || !v.is_number()) return false;
            out = v.as_double();
            return true;
        }
    }
}

rt::Value eval_node(const Program& p, int32_t index, const EvalContext& ctx, int64_t row) {
    const Node& n = p.nodes[index];
    switch (n.op) {
        case Op::String:
            return rt::Value(p.strings[n.ref]);
        case Op::Column:
            return ctx.column_value(n.ref, row);
        case Op::Compute:
            return ctx.compute_value(n.ref, row);
        case Op::Number:
        case Op::Neg:
        case Op::Add:
        case Op::Sub:
        case Op::Mul:
        case Op::Div:
        case Op::Pow: {
            double x;
            if (!eval_number_node(p, index, ctx, row, x)) return null_of(ExprType::Number);
            return rt::Value(x);
        }
        case Op::AddAny: {
            // operands known only now (computes of unknown type): the runtime's own addition
            rt::Value a = eval_node(p, n.a, ctx, row);
            rt::Value b = eval_node(p, n.b, ctx, row);
            return rt::add(a, b);
        }
        case Op::Concat: {
            rt::Value a = eval_node(p, n.a, ctx, row);
            if (a.is_null()) return null_of(ExprType::String);
            rt::Value b = eval_node(p, n.b, ctx, row);
            if (b.is_null()) return null_of(ExprType::String);
            return rt::Value(a.as_string() + b.as_string());
        }
        case Op::Boolean:
        case Op::Not:
        case Op::And:
        case Op::Or:
        case Op::Eq:
        case Op::Ne:
        case Op::Lt:
        case Op::Gt:
        case Op::Le:
        case Op::Ge: {
            int c = eval_condition_node(p, index, ctx, row);
            return c < 0 ? null_of(ExprType::Boolean) : rt::Value(c == 1);
        }
        case Op::If:
            return eval_node(p, if_branch(p, n, ctx, row), ctx, row);
        case Op::Case: {
            int32_t b = case_branch(p, n, ctx, row);
            return b >= 0 ? eval_node(p, b, ctx, row) : null_of(n.type);
        }
        case Op::Call:
            return call_function(p, n, ctx, row);
        case Op::Aggregate:
            return eval_aggregate(p, n, ctx, row);
    }
    return rt::Value::null();
}

}  // namespace detail

// --- Expr ---------------------------------------------------------------------------------

Expr::Expr(std::unique_ptr<detail::Program> program) : program_(std::move(program)) {}

Expr::~Expr() {
    attach(nullptr);
}

rt::Value Expr::eval(const EvalContext& ctx, int64_t row) const {
    rt::Value v = detail::eval_node(*program_, program_->root, ctx, row);
    if (v.kind() == rt::Kind::Decimal && !v.is_null() && !std::isfinite(v.as_double()))
        return rt::Value::null(rt::Kind::Decimal);
    return v;
}

bool Expr::eval_number(const EvalContext& ctx, int64_t row, double& out) const {
    return detail::eval_number_node(*program_, program_->root, ctx, row, out) && std::isfinite(out);
}

bool Expr::eval_condition(const EvalContext& ctx, int64_t row) const {
    return detail::eval_condition_node(*program_, program_->root, ctx, row) == 1;
}

ExprType Expr::type() const {
    return program_->nodes[program_->root].type;
}
int Expr::height() const {
    return program_->height;
}
const std::string& Expr::text() const {
    return program_->text;
}
const Dependencies& Expr::dependencies() const {
    return program_->deps;
}

void Expr::attach(AggregateCache* cache) {
    detail::Program& p = *program_;
    if (p.cache == cache) return;
    for (detail::AggregateInfo& a : p.aggregates) {
        if (a.slot) p.cache->remove_slot(a.slot);
        a.slot = nullptr;
    }
    p.cache = cache;
    p.node_logs.clear();
    if (!cache) return;
    for (detail::AggregateInfo& a : p.aggregates) {
        a.slot = cache->add_slot(a.columns, a.cacheable);
        a.slot->numeric = p.nodes[p.nodes[a.node].a].type == ExprType::Number;
    }
    p.node_logs.assign(p.nodes.size(), nullptr);
    for (size_t i = 0; i < p.nodes.size(); ++i) {
        if (p.nodes[i].op == detail::Op::Column) p.node_logs[i] = cache->find_log(p.nodes[i].ref);
    }
}

}  // namespace dw
