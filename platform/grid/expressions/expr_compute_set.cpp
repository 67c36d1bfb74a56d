// The computes of one definition, compiled on demand in dependency order so that a compute
// knows the type and the columns of the computes it names, and cycles are found while compiling.

#include <cctype>

#include "platform/grid/expressions/expr.h"
#include "platform/grid/expressions/expr_program.h"
#include "platform/runtime/strings.h"

namespace dw {

namespace {

// States of a compute while compile_all runs.
constexpr uint8_t kPending = 0;
constexpr uint8_t kCompiling = 1;
constexpr uint8_t kDone = 2;

// A compute that names a compute not compiled yet compiles it first, within its own compile:
// a chain of computes longer than this is refused rather than run the stack out.
constexpr int kMaxNesting = 200;

}  // namespace

// Answers the columns through the set's column resolver and the computes from the set; while
// compile_all runs it compiles a named compute first when it is still pending.
class ComputeSet::Resolver : public NameResolver {
  public:
    // `compiling`: the set whose compile_all runs (null for the expressions compiled later).
    Resolver(const ComputeSet& set, ComputeSet* compiling, std::vector<uint8_t>* states,
             std::optional<ExprError>* error)
        : set_(set), compiling_(compiling), states_(states), error_(error) {}

    std::optional<ColumnRef> find_column(std::string_view name) const override {
        return set_.columns_.find_column(name);
    }
    std::optional<ColumnRef> find_column_number(int number) const override {
        return set_.columns_.find_column_number(number);
    }
    std::optional<int> find_compute(std::string_view name) const override {
        return set_.find(name);
    }
    const Expr* compute_expr(int k) const override {
        if (compiling_ && (*states_)[k] == kPending)
            compiling_->compile_pending(k, *states_, *error_);
        return set_.entries_[k].expr.get();
    }
    bool compute_in_cycle(int k) const override {
        if (states_) return (*states_)[k] == kCompiling;
        return target_ >= 0 && (k == target_ || reaches(k, target_));
    }
    bool compute_nests_too_deeply(int k) const override {
        return compiling_ && (*states_)[k] == kPending && compiling_->nesting_ >= kMaxNesting;
    }
    // For a new expression of compute `target`: naming a compute that already depends on it
    // would close a cycle.
    void check_cycles_to(int target) { target_ = target; }

  private:
    bool reaches(int from, int to) const {
        std::vector<uint8_t> seen(set_.entries_.size(), 0);
        std::vector<int> stack{from};
        while (!stack.empty()) {
            int k = stack.back();
            stack.pop_back();
            if (k == to) return true;
            if (seen[k]) continue;
            seen[k] = 1;
            if (const Expr* e = set_.entries_[k].expr.get())
                stack.insert(stack.end(), e->dependencies().computes.begin(),
                             e->dependencies().computes.end());
        }
        return false;
    }

    const ComputeSet& set_;
    ComputeSet* compiling_;
    std::vector<uint8_t>* states_;
    std::optional<ExprError>* error_;
    int target_ = -1;
};

ComputeSet::ComputeSet(const NameResolver& columns)
    : columns_(columns), cache_(std::make_unique<AggregateCache>()) {}

ComputeSet::~ComputeSet() = default;

int ComputeSet::add(std::string name, std::string text) {
    by_name_.emplace(rt::to_lower(name), size());  // the first of two equal names wins
    entries_.push_back(Entry{std::move(name), std::move(text), nullptr});
    return size() - 1;
}

std::optional<ExprError> ComputeSet::compile_all() {
    for (Entry& e : entries_) e.expr.reset();
    cache_->invalidate_all();
    std::vector<uint8_t> states(entries_.size(), kPending);
    std::optional<ExprError> error;
    for (int k = 0; k < size(); ++k) {
        if (states[k] == kPending) compile_pending(k, states, error);
    }
    return error;
}

void ComputeSet::compile_pending(int k, std::vector<uint8_t>& states,
                                 std::optional<ExprError>& error) {
    states[k] = kCompiling;
    Resolver resolver(*this, this, &states, &error);
    ExprResult r = [&] {
        struct Nested {
            int& n;
            ~Nested() { --n; }
        } nested{++nesting_};
        return dw::compile(entries_[k].text, resolver);
    }();
    states[k] = kDone;
    if (r.ok()) {
        r.expr->attach(cache_.get());
        entries_[k].expr = std::move(r.expr);
    } else if (!error) {
        r.error.compute = entries_[k].name;
        error = std::move(r.error);
    }
}

std::optional<ExprError> ComputeSet::set_expression(int k, std::string text) {
    // Try the new text against the others as they are first, so that an error names compute k.
    Resolver check(*this, nullptr, nullptr, nullptr);
    check.check_cycles_to(k);
    ExprResult trial = dw::compile(text, check);
    if (!trial.ok()) {
        trial.error.compute = entries_[k].name;
        return trial.error;
    }
    std::string old = std::move(entries_[k].text);
    entries_[k].text = std::move(text);
    std::optional<ExprError> error = compile_all();
    if (error) {
        entries_[k].text = std::move(old);
        compile_all();
    }
    return error;
}

const std::string& ComputeSet::name(int k) const {
    return entries_[k].name;
}
const std::string& ComputeSet::text(int k) const {
    return entries_[k].text;
}
const Expr* ComputeSet::expr(int k) const {
    return entries_[k].expr.get();
}

std::optional<int> ComputeSet::find(std::string_view name) const {
    auto it = by_name_.find(rt::to_lower(name));
    if (it == by_name_.end()) return std::nullopt;
    return it->second;
}

ExprResult ComputeSet::compile(std::string_view text) const {
    Resolver resolver(*this, nullptr, nullptr, nullptr);
    ExprResult r = dw::compile(text, resolver);
    if (r.ok()) r.expr->attach(cache_.get());
    return r;
}

}  // namespace dw
