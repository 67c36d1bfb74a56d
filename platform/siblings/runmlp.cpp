// The formula optimiser (runmlp.h): reading a scheme's program, solving it with GLPK and
// writing the optimum.

#include "platform/siblings/runmlp.h"

#include <glpk.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "platform/grid/expressions/expr.h"
#include "platform/grid/syntax/definition.h"
#include "platform/runtime/strings.h"
#include "platform/siblings/functions.h"

namespace sib {

int Context::optimise(const std::string& plant, const std::string& scheme, int month,
                      int calculatedin, double persum, double& cost) {
    if (optimiser) return optimiser(*this, plant, scheme, month, calculatedin, persum, cost);
    return runmlp(*this, plant, scheme, month, calculatedin, persum, cost);
}

namespace {

// A stored number: false when it is not a number or not finite. An empty value gives `empty`.
bool stored_number(const rt::Value& v, double empty, double& out) {
    if (v.is_null()) {
        out = empty;
        return true;
    }
    if (!v.is_number()) return false;
    out = v.as_double();
    return std::isfinite(out);
}

// A limit: none when empty; false when it is not a finite number.
bool stored_limit(const rt::Value& v, std::optional<double>& out) {
    out.reset();
    if (v.is_null()) return true;
    double d = 0;
    if (!stored_number(v, 0, d)) return false;
    out = d;
    return true;
}

// The largest magnitude of a number the program may hold: the solver's scaling cannot balance a
// row or column whose entries lie further apart than its floating-point range allows.
constexpr double kLargest = 1e15;

bool in_range(double d) {
    return std::isfinite(d) && std::fabs(d) <= kLargest;
}
bool in_range(const std::optional<double>& d) {
    return !d || in_range(*d);
}

std::string text_of(const rt::Value& v) {
    return v.is_null() || v.kind() != rt::Kind::String ? std::string() : v.as_string();
}

// The content columns a scheme's program reads, numbered from 1 in the order they are added.
class ContentColumns final : public dw::NameResolver {
  public:
    int add(const std::string& column) {
        for (size_t i = 0; i < names_.size(); ++i) {
            if (rt::iequals(names_[i], column)) return static_cast<int>(i + 1);
        }
        names_.push_back(column);
        return static_cast<int>(names_.size());
    }
    const std::vector<std::string>& names() const { return names_; }

    std::optional<dw::ColumnRef> find_column(std::string_view name) const override {
        for (size_t i = 0; i < names_.size(); ++i) {
            if (rt::iequals(names_[i], name)) {
                return dw::ColumnRef{static_cast<int>(i + 1), rt::Kind::Decimal};
            }
        }
        return std::nullopt;
    }

  private:
    std::vector<std::string> names_;
};

// The raw-material rows' contents, one row per raw material, as a computed nutrient's formula
// reads them.
class ContentRows final : public dw::EvalContext {
  public:
    ContentRows(const std::vector<double>& values, size_t width, size_t rows)
        : values_(values), width_(width), rows_(rows) {}
    int64_t row_count() const override { return static_cast<int64_t>(rows_); }
    rt::Value column_value(int column, int64_t row) const override {
        return rt::Value(at(column, row));
    }
    bool column_number(int column, int64_t row, double& out) const override {
        out = at(column, row);
        return true;
    }

  private:
    double at(int column, int64_t row) const {
        return values_[static_cast<size_t>(row - 1) * width_ + static_cast<size_t>(column - 1)];
    }
    const std::vector<double>& values_;
    size_t width_;
    size_t rows_;
};

// How nutrient k's coefficients are found: a content column, or a compiled formula.
struct NutrientSource {
    int column = 0;                   // stored nutrient: its content column (from 1)
    std::unique_ptr<dw::Expr> expr;  // computed nutrient; null when not evaluable
};

int read_nutrients(Context& ctx, std::string_view plant, std::string_view scheme,
                   FormulaProgram& program, ContentColumns& columns,
                   std::vector<NutrientSource>& sources) {
    const db::Params key = {{"plant", std::string(plant)}, {"prj", std::string(scheme)}};
    db::ResultSet rs;
    db::ResultSet limits;
    if (ctx.sqlca.query("SELECT element_code, material_column_name, feed_column_name, "
                        "element_type, compute_string FROM element_table WHERE plant_name = "
                        ":plant AND prj_name = :prj ORDER BY element_code",
                        key, rs) != 0 ||
        ctx.sqlca.query("SELECT element_code, low_limit, up_limit FROM scheme_element_limits "
                        "WHERE plant_name = :plant AND prj_name = :prj",
                        key, limits) != 0) {
        return kDataNotRead;
    }
    std::map<int64_t, const std::vector<rt::Value>*> limit_of;
    for (const auto& row : limits.rows) {
        if (row[0].is_number()) limit_of[row[0].as_long()] = &row;
    }
    const ComponentColumn components = plant_catalogue_columns(ctx, std::string(plant));
    for (const auto& row : rs.rows) {
        FormulaProgram::Nutrient n;
        n.code = row[0].is_number() ? row[0].as_long() : 0;
        const std::string feed_column = text_of(row[2]);
        if (!row[2].is_null() &&
            (!dw::is_identifier(feed_column) || !ctx.sqlca.has_column("feed_table", feed_column)))
            return kDataNotRead;
        if (auto it = limit_of.find(n.code); it != limit_of.end()) {
            const auto& limit = *it->second;
            if (!stored_limit(limit[1], n.lower) || !stored_limit(limit[2], n.upper) ||
                !in_range(n.lower) || !in_range(n.upper))
                return kDataNotRead;
        }
        NutrientSource source;
        if (text_of(row[3]) == "L") {
            const std::string column = text_of(row[1]);
            if (!dw::is_identifier(column) || !ctx.sqlca.has_column("material_table", column))
                return kDataNotRead;
            source.column = columns.add(column);
        } else {
            FormulaTranslation t = translate_formula(text_of(row[4]), components);
            if (t.ok()) {
                for (long code : t.components) {
                    if (auto c = components(code)) columns.add(*c);
                }
                dw::ExprResult compiled = dw::compile(t.expression, columns);
                source.expr = std::move(compiled.expr);
            }
            if (!source.expr) {
                if (n.limited()) return kDataNotRead;
                n.evaluable = false;
            }
        }
        program.nutrients.push_back(n);
        sources.push_back(std::move(source));
    }
    return kOptimised;
}

int read_materials(Context& ctx, std::string_view plant, std::string_view scheme,
                   FormulaProgram& program, const ContentColumns& columns,
                   std::vector<double>& values) {
    // Every column name was checked against the schema.
    std::string sql =
        "SELECT material_code, material_price, material_unit, material_lper, material_uper, "
        "material_month";
    for (const std::string& c : columns.names()) sql += ", " + c;
    sql += " FROM material_table WHERE plant_name = :plant AND prj_name = :prj";
    db::ResultSet rs;
    if (ctx.sqlca.query(sql, {{"plant", std::string(plant)}, {"prj", std::string(scheme)}},
                        rs) != 0) {
        return kDataNotRead;
    }
    if (rs.rows.empty()) return kDataNotRead;
    // The program's raw materials by code, sorted here: a sort in the query would copy every
    // row with its many content columns through the engine's sorter.
    for (const auto& row : rs.rows) {
        if (row[0].is_null() || !row[0].is_number()) return kDataNotRead;
    }
    std::stable_sort(rs.rows.begin(), rs.rows.end(), [](const auto& a, const auto& b) {
        return a[0].as_long() < b[0].as_long();
    });
    const size_t width = columns.names().size();
    values.assign(rs.rows.size() * width, 0.0);
    for (size_t i = 0; i < rs.rows.size(); ++i) {
        const auto& row = rs.rows[i];
        FormulaProgram::Material m;
        m.code = row[0].as_long();
        if (!program.materials.empty() && program.materials.back().code == m.code)
            return kDataNotRead;
        double price = 0;
        if (row[1].is_null() || !stored_number(row[1], 0, price)) return kDataNotRead;
        const double per_tonne = price * unit_factor(text_of(row[2]));
        if (!in_range(per_tonne)) return kDataNotRead;
        m.cost = per_tonne / 100.0;
        if (!stored_number(row[3], 0, m.lower) || !stored_number(row[4], program.total, m.upper) ||
            !in_range(m.lower) || !in_range(m.upper))
            return kDataNotRead;
        m.month = rt::long_or_zero(row[5]);
        for (size_t c = 0; c < width; ++c) {
            if (!stored_number(row[6 + c], 0, values[i * width + c])) return kDataNotRead;
        }
        program.materials.push_back(m);
    }
    return kOptimised;
}

}  // namespace

int read_formula_program(Context& ctx, std::string_view plant, std::string_view scheme,
                         int calculatedin, double persum, FormulaProgram& program) {
    program = FormulaProgram{};
    program.total = persum;
    program.divisor = calculatedin == 1 ? 100.0 : persum;

    // The standard: the scheme's feed code and at least one of its limit rows.
    std::vector<rt::Value> row;
    if (ctx.sqlca.select_into(
            "SELECT feed_code FROM prj_table WHERE plant_name = :plant AND prj_name = :prj",
            {{"plant", std::string(plant)}, {"prj", std::string(scheme)}}, row) != 0 ||
        row.empty() || row[0].is_null()) {
        return kDataNotRead;
    }
    std::vector<rt::Value> count;
    if (ctx.sqlca.select_into("SELECT COUNT(*) FROM feed_table WHERE plant_name = :plant AND "
                              "prj_name = :prj AND feed_code = :feed AND limit_type IN ('D', 'U')",
                              {{"plant", std::string(plant)},
                               {"prj", std::string(scheme)},
                               {"feed", row[0]}},
                              count) != 0 ||
        count.empty() || rt::long_or_zero(count[0]) == 0) {
        return kDataNotRead;
    }

    ContentColumns columns;
    std::vector<NutrientSource> sources;
    if (int rc = read_nutrients(ctx, plant, scheme, program, columns, sources); rc != kOptimised)
        return rc;
    std::vector<double> values;
    if (int rc = read_materials(ctx, plant, scheme, program, columns, values); rc != kOptimised)
        return rc;

    const size_t width = columns.names().size();
    const size_t nn = program.nutrients.size();
    program.content.assign(program.materials.size() * nn, 0.0);
    const ContentRows rows(values, width, program.materials.size());
    for (size_t i = 0; i < program.materials.size(); ++i) {
        for (size_t k = 0; k < nn; ++k) {
            const NutrientSource& s = sources[k];
            double a = 0;
            if (s.column > 0) {
                a = values[i * width + static_cast<size_t>(s.column - 1)];
            } else if (s.expr) {
                // A null (a division by zero) counts as 0, as the calculator's sums skip it.
                if (!s.expr->eval_number(rows, static_cast<int64_t>(i + 1), a)) a = 0;
            }
            if (!in_range(a)) return kDataNotRead;
            program.content[i * nn + k] = a;
        }
    }
    return kOptimised;
}

namespace {

bool finite(double d) {
    return std::isfinite(d);
}

// The kind of bounds of a row or column with the limits lo and hi (either may be absent).
int bound_type(const std::optional<double>& lo, const std::optional<double>& hi) {
    if (lo && hi) return *lo == *hi ? GLP_FX : GLP_DB;
    if (lo) return GLP_LO;
    if (hi) return GLP_UP;
    return GLP_FR;
}

// A shadow price read from the solver, given to the limit it belongs to.
void shadow(int status, double dual, double& low, double& up) {
    low = 0;
    up = 0;
    if (status == GLP_NL || (status == GLP_NS && dual >= 0)) low = dual;
    if (status == GLP_NU || (status == GLP_NS && dual < 0)) up = dual;
}

// The solver's answer for a program whose numbers it refused on the way (its own error).
constexpr int kSolverError = -1;

// The relative tolerance within which an optimum must keep its program.
constexpr double kHoldTolerance = 1e-6;

// Where the solver's error hook goes back to.
struct SolverJump {
    std::jmp_buf to;
};

// Called by the solver instead of ending the process: the solver's memory, every problem object
// included, is released and control goes back into run_solver, which answers kSolverError.
[[noreturn]] void solver_failed(void* info) {
    glp_free_env();
    std::longjmp(static_cast<SolverJump*>(info)->to, 1);
}

// The solver's terminal output, its error messages included, goes nowhere.
int no_output(void*, const char*) {
    return 1;
}

// The program as the solver takes it, made before the solver is entered.
struct SolverInput {
    const FormulaProgram* program = nullptr;
    std::vector<int> row_of;  // per nutrient: its row (from 2), 0 when it has no limit
    int rows = 1;
    // One row's entries (1-based, as the solver reads them); every row fits.
    std::vector<int> index;
    std::vector<double> value;
};

// Builds and solves the program and reads the optimum into `s` (sized beforehand); answers the
// solver's status (GLP_OPT, ...), a failure of glp_simplex as 0, or kSolverError when the solver
// met an error of its own. Nothing here owns memory: a solver error jumps back into this frame
// past the solver's own frames, which is why the problem object is a plain pointer.
int run_solver(SolverInput& in, FormulaSolution& s) {
    SolverJump jump;
    if (setjmp(jump.to) != 0) return kSolverError;  // the solver's memory is gone already
    glp_term_hook(no_output, nullptr);
    glp_term_out(GLP_OFF);
    glp_error_hook(solver_failed, &jump);

    const FormulaProgram& p = *in.program;
    const size_t n = p.materials.size();
    const size_t nn = p.nutrients.size();
    glp_prob* lp = glp_create_prob();
    glp_set_obj_dir(lp, GLP_MIN);
    glp_add_cols(lp, static_cast<int>(n));
    for (size_t j = 0; j < n; ++j) {
        const auto& m = p.materials[j];
        const int col = static_cast<int>(j + 1);
        glp_set_col_bnds(lp, col, m.lower == m.upper ? GLP_FX : GLP_DB, m.lower, m.upper);
        glp_set_obj_coef(lp, col, m.cost);
    }
    // Row 1: the proportions sum to S; then one row per limited nutrient.
    glp_add_rows(lp, in.rows);
    for (size_t j = 0; j < n; ++j) {
        in.index[j + 1] = static_cast<int>(j + 1);
        in.value[j + 1] = 1.0;
    }
    glp_set_row_bnds(lp, 1, GLP_FX, p.total, p.total);
    glp_set_mat_row(lp, 1, static_cast<int>(n), in.index.data(), in.value.data());
    for (size_t k = 0; k < nn; ++k) {
        if (in.row_of[k] == 0) continue;
        const auto& nut = p.nutrients[k];
        int len = 0;
        for (size_t j = 0; j < n; ++j) {
            const double a = p.a(j, k) / p.divisor;
            if (a == 0) continue;
            ++len;
            in.index[static_cast<size_t>(len)] = static_cast<int>(j + 1);
            in.value[static_cast<size_t>(len)] = a;
        }
        glp_set_row_bnds(lp, in.row_of[k], bound_type(nut.lower, nut.upper),
                         nut.lower.value_or(0), nut.upper.value_or(0));
        glp_set_mat_row(lp, in.row_of[k], len, in.index.data(), in.value.data());
    }

    glp_scale_prob(lp, GLP_SF_AUTO);
    glp_smcp parm;
    glp_init_smcp(&parm);
    parm.msg_lev = GLP_MSG_OFF;
    parm.meth = GLP_DUALP;  // dual simplex, primal where the start is not dual feasible
    int status = glp_simplex(lp, &parm) == 0 ? glp_get_status(lp) : 0;
    if (status == GLP_OPT) {
        s.cost = glp_get_obj_val(lp);
        for (size_t j = 0; j < n; ++j) {
            const int col = static_cast<int>(j + 1);
            auto& m = s.materials[j];
            m.proportion = glp_get_col_prim(lp, col);
            shadow(glp_get_col_stat(lp, col), glp_get_col_dual(lp, col), m.low_price,
                   m.up_price);
        }
        for (size_t k = 0; k < nn; ++k) {
            if (in.row_of[k] == 0) continue;
            shadow(glp_get_row_stat(lp, in.row_of[k]), glp_get_row_dual(lp, in.row_of[k]),
                   s.nutrients[k].low_price, s.nutrients[k].up_price);
        }
    }
    glp_delete_prob(lp);
    glp_error_hook(nullptr, nullptr);
    return status;
}

// Whether x lies within [lo, hi], both optional, by the tolerance relative to `scale`.
bool within(double x, const std::optional<double>& lo, const std::optional<double>& hi,
            double scale) {
    const double slack = kHoldTolerance * scale;
    return (!lo || x >= *lo - slack) && (!hi || x <= *hi + slack);
}

}  // namespace

bool solution_holds(const FormulaProgram& p, const FormulaSolution& s) {
    const size_t n = p.materials.size();
    const size_t nn = p.nutrients.size();
    if (s.materials.size() != n || s.nutrients.size() != nn || !finite(s.cost)) return false;
    if (p.content.size() != n * nn || !(p.divisor > 0)) return false;
    double sum = 0;
    double magnitude = 1;
    for (size_t j = 0; j < n; ++j) {
        const double x = s.materials[j].proportion;
        const auto& m = p.materials[j];
        if (!finite(x)) return false;
        if (!within(x, m.lower, m.upper, std::max({1.0, std::fabs(m.lower), std::fabs(m.upper)})))
            return false;
        sum += x;
        magnitude += std::fabs(x);
    }
    if (!within(sum, p.total, p.total, std::max(magnitude, std::fabs(p.total)))) return false;
    for (size_t k = 0; k < nn; ++k) {
        const auto& nut = p.nutrients[k];
        if (!nut.limited()) continue;
        double level = 0;
        double terms = 1;
        for (size_t j = 0; j < n; ++j) {
            const double t = p.a(j, k) * s.materials[j].proportion / p.divisor;
            level += t;
            terms += std::fabs(t);
        }
        const double scale = std::max({terms, std::fabs(nut.lower.value_or(0)),
                                       std::fabs(nut.upper.value_or(0))});
        if (!finite(level) || !within(level, nut.lower, nut.upper, scale)) return false;
    }
    return true;
}

int solve_formula_program(const FormulaProgram& p, FormulaSolution& solution) {
    const size_t n = p.materials.size();
    const size_t nn = p.nutrients.size();
    if (!finite(p.total) || p.total < 0 || p.total > 100) return kNotSolved;
    if (!finite(p.divisor) || p.divisor <= 0) return kNotSolved;
    if (n == 0 || p.content.size() != n * nn) return kNotSolved;
    for (const auto& m : p.materials) {
        if (!finite(m.cost) || !finite(m.lower) || !finite(m.upper) || m.lower > m.upper)
            return kNotSolved;
    }
    for (const auto& k : p.nutrients) {
        if ((k.lower && !finite(*k.lower)) || (k.upper && !finite(*k.upper))) return kNotSolved;
        if (k.lower && k.upper && *k.lower > *k.upper) return kNotSolved;
    }
    for (double a : p.content) {
        if (!finite(a / p.divisor)) return kNotSolved;
    }

    SolverInput in;
    in.program = &p;
    in.row_of.assign(nn, 0);
    for (size_t k = 0; k < nn; ++k) {
        if (p.nutrients[k].limited()) in.row_of[k] = ++in.rows;
    }
    in.index.assign(n + 1, 0);
    in.value.assign(n + 1, 0.0);
    FormulaSolution s;
    s.materials.resize(n);
    s.nutrients.resize(nn);
    if (run_solver(in, s) != GLP_OPT) return kNotSolved;

    for (size_t k = 0; k < nn; ++k) {
        if (!p.nutrients[k].evaluable) continue;
        double level = 0;
        for (size_t j = 0; j < n; ++j) level += p.a(j, k) * s.materials[j].proportion;
        s.nutrients[k].level = level / p.divisor;
    }
    // The solver's word is not taken on trust: with numbers it could not balance it has
    // reported optima that break its own program.
    if (!solution_holds(p, s)) return kNotSolved;
    solution = std::move(s);
    return kOptimised;
}

int write_formula_solution(Context& ctx, std::string_view plant, std::string_view scheme,
                           const FormulaProgram& program, const FormulaSolution& solution) {
    db::TransactionGuard guard(ctx.sqlca);
    const rt::Value p{std::string(plant)};
    const rt::Value s{std::string(scheme)};
    // A statement per row, its values bound by position: each must find its one row.
    db::Params params;
    auto one_row = [&ctx, &params](std::string_view sql) {
        return ctx.sqlca.execute(sql, params) == 0 && ctx.sqlca.rows_affected == 1;
    };
    auto bind = [&params](std::initializer_list<rt::Value> values) {
        params.clear();
        for (const rt::Value& v : values) params.emplace_back(std::string(), v);
    };
    for (size_t j = 0; j < program.materials.size(); ++j) {
        const auto& m = solution.materials[j];
        bind({m.proportion, m.low_price, m.up_price, p, s, program.materials[j].month,
              program.materials[j].code});
        if (!one_row("UPDATE material_table SET material_rper = ?, material_sprice = ?, "
                     "material_usprice = ? WHERE plant_name = ? AND prj_name = ? AND "
                     "material_month = ? AND material_code = ?")) {
            return kNotSolved;
        }
    }
    for (size_t k = 0; k < program.nutrients.size(); ++k) {
        const auto& n = solution.nutrients[k];
        bind({n.level ? rt::Value(*n.level) : rt::Value::null(rt::Kind::Decimal), n.low_price,
              n.up_price, p, s, program.nutrients[k].code});
        if (!one_row("UPDATE element_table SET element_rper = ?, element_sprice = ?, "
                     "element_usprice = ? WHERE plant_name = ? AND prj_name = ? AND "
                     "element_code = ?")) {
            return kNotSolved;
        }
    }
    bind({solution.cost, p, s});
    if (!one_row("UPDATE prj_table SET prj_cost = ? WHERE plant_name = ? AND prj_name = ?"))
        return kNotSolved;
    return guard.commit() == 0 ? kOptimised : kNotSolved;
}

int runmlp(Context& ctx, std::string_view plant, std::string_view scheme, int month,
           int calculatedin, double persum, double& cost) {
    db::TransactionGuard guard(ctx.sqlca);  // ends the reading transaction on every failure
    FormulaProgram program;
    if (int rc = read_formula_program(ctx, plant, scheme, calculatedin, persum, program);
        rc != kOptimised) {
        return rc;
    }
    FormulaSolution solution;
    if (int rc = solve_formula_program(program, solution); rc != kOptimised) return rc;
    if (int rc = write_formula_solution(ctx, plant, scheme, program, solution); rc != kOptimised)
        return rc;
    guard.commit();  // the write has committed: nothing is left open
    cost = solution.cost;
    return kOptimised;
}

}  // namespace sib
