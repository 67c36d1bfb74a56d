#pragma once

// The formula optimiser: a formula scheme re-optimised as a least-cost linear program over its
// raw-material rows, against the nutrient limits of its feed standard, solved with GLPK.
//
// The program of a scheme (plant, scheme) with the proportion sum S and the divisor D (100 when
// the scheme is calculated in, S otherwise):
//   variables    x_i, the percent of raw-material row i of the scheme (material_table rows of
//                the plant whose prj_name is the scheme), between material_lper and
//                material_uper (an empty limit: 0 and S)
//   minimise     sum of price_i * unit factor_i * x_i / 100, the cost per tonne
//   subject to   sum of x_i = S
//                lower_k <= sum of a_ik * x_i / D <= upper_k for every nutrient k of the scheme
//                (element_table rows of the scheme) that has a lower or an upper limit in the
//                feed standard's 'D' and 'U' rows (the view scheme_element_limits)
// where a_ik is raw material i's content of nutrient k (its material_column_name), or, for a
// computed nutrient, its formula evaluated on raw material i's contents (the components are
// stored nutrients of the plant's catalogue; a division by zero counts as 0).
//
// Thread contract: UI thread only (they use the context's transaction).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/siblings/context.h"

namespace sib {

// The answers of the optimiser, as the batch run reads them.
inline constexpr int kOptimised = 0;
inline constexpr int kDataNotRead = 1;
inline constexpr int kNotSolved = 2;

// One scheme's linear program, as it was read. Plain value.
struct FormulaProgram {
    struct Material {
        int64_t code = 0;
        double cost = 0;  // cost per tonne of one percent: price * unit factor / 100
        double lower = 0;
        double upper = 0;
        int64_t month = 0;  // material_month of the row
    };
    struct Nutrient {
        int64_t code = 0;
        // False for a computed nutrient whose formula cannot be translated: it has no level.
        bool evaluable = true;
        std::optional<double> lower;
        std::optional<double> upper;
        bool limited() const { return lower.has_value() || upper.has_value(); }
    };

    double total = 100;    // S, the proportion sum
    double divisor = 100;  // D
    std::vector<Material> materials;
    std::vector<Nutrient> nutrients;
    // a_ik at content[i * nutrients.size() + k]; 0 for a nutrient that is not evaluable.
    std::vector<double> content;

    double a(size_t material, size_t nutrient) const {
        return content[material * nutrients.size() + nutrient];
    }
};

// The optimum of a program. Shadow prices are the change of the cost per unit of the limit:
// at a lower limit 0 or more, at an upper limit 0 or less; 0 where the limit does not bind.
// Plain value.
struct FormulaSolution {
    struct Material {
        double proportion = 0;
        double low_price = 0;  // reduced cost on the lower limit
        double up_price = 0;   // reduced cost on the upper limit
    };
    struct Nutrient {
        std::optional<double> level;  // sum of a_ik * x_i / D; none when not evaluable
        double low_price = 0;         // dual of the lower limit
        double up_price = 0;          // dual of the upper limit
    };
    double cost = 0;
    std::vector<Material> materials;
    std::vector<Nutrient> nutrients;
};

// Reads the program of a scheme inside the context's current transaction. Answers kOptimised
// (0) when it was read, kDataNotRead when the scheme has no standard or no raw-material rows,
// a price is empty, a raw-material code repeats, a column name is not an identifier or not a
// column, a stored value is not finite, a limited computed nutrient's formula cannot be
// translated, or a number lies beyond what the solver can scale: a price per tonne, a content
// (stored or computed), a proportion limit or a nutrient limit above 1e15 in magnitude.
int read_formula_program(Context& ctx, std::string_view plant, std::string_view scheme,
                         int calculatedin, double persum, FormulaProgram& program);

// Solves a program. Answers kOptimised, or kNotSolved when S is outside 0 to 100 or D is not
// above 0, a lower limit lies above its upper limit, a number is not finite, the program has
// no feasible solution, the solver fails or meets an error of its own (which never ends the
// process), or its optimum does not hold (solution_holds). Every number is checked before it
// reaches the solver, which sees each matrix entry once.
int solve_formula_program(const FormulaProgram& program, FormulaSolution& solution);

// Whether a solution keeps its program: one proportion per raw material and one row per
// nutrient, every number finite, the proportions summing to S, each between its limits and
// each limited nutrient's level (worked out here from the contents) between its limits, all
// within a tolerance of 1e-6 relative to the magnitude of the terms.
bool solution_holds(const FormulaProgram& program, const FormulaSolution& solution);

// Writes an optimum into the scheme's rows and commits: material_rper, material_sprice and
// material_usprice of every raw-material row, element_rper, element_sprice and element_usprice
// of every nutrient row, and prj_table.prj_cost. Answers kOptimised, or kNotSolved (everything
// rolled back) when a statement fails or a row is missing.
int write_formula_solution(Context& ctx, std::string_view plant, std::string_view scheme,
                           const FormulaProgram& program, const FormulaSolution& solution);

// The optimiser as the batch run calls it: reads, solves and writes the scheme in one
// transaction and sets `cost` to its new cost per tonne on kOptimised. On kDataNotRead and
// kNotSolved nothing is written and `cost` is unchanged. `month` is not used: the optimiser
// works on the rows stored for the scheme.
int runmlp(Context& ctx, std::string_view plant, std::string_view scheme, int month,
           int calculatedin, double persum, double& cost);

}  // namespace sib
