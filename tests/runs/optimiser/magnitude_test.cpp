// The optimiser on numbers the solver cannot take: huge contents, prices and limits are refused
// before the solver sees them, a wrong "optimum" of the solver is never passed on, and an error
// inside the solver answers "not solved" without ending the process.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

#include "platform/siblings/runmlp.h"
#include "tests/runs/optimiser/two_materials.h"

namespace runs_testing {
namespace {

const std::string& kScheme = kTwoMaterialScheme;

// The program of two_materials.h, as the solver gets it: M1 at 1000 with 10 of nutrient 1, M2 at
// 3000 with 40, nutrient 1 at least 20; optimum 66.667 % M1, 33.333 % M2.
sib::FormulaProgram small_program() {
    sib::FormulaProgram p;
    p.total = 100;
    p.divisor = 100;
    p.materials = {{1, 10, 0, 100}, {2, 30, 0, 100}};
    p.nutrients = {{1, true, 20.0, std::nullopt}};
    p.content = {10, 40};
    return p;
}

class MagnitudeTest : public TwoMaterialFixture {};

struct Refused {
    const char* name;
    const char* change;  // a statement that puts the number in
};

TEST_F(MagnitudeTest, NumbersBeyondTheSolversRangeAreDataThatCannotBeRead) {
    // Each case runs in a child process: before the range check, 1e200 ended the process
    // inside the solver.
    const std::vector<Refused> cases = {
        {"contents of 1e40", "UPDATE material_table SET ele_1 = 1e40"},
        {"a content of 8.7e74 from an estimate",
         "UPDATE material_table SET ele_1 = 8.7e74 WHERE material_code = 2"},
        {"contents of 1e200", "UPDATE material_table SET ele_1 = 1e200"},
        {"a content of the unlimited nutrient", "UPDATE material_table SET ele_2 = -1e16"},
        {"a price", "UPDATE material_table SET material_price = 2e15 WHERE material_code = 1"},
        {"a price per milligram",
         "UPDATE material_table SET material_price = 1e7, material_unit = '毫克' WHERE "
         "material_code = 1"},
        {"a lower limit of a raw material",
         "UPDATE material_table SET material_lper = -1e20 WHERE material_code = 1"},
        {"an upper limit of a raw material",
         "UPDATE material_table SET material_uper = 1e20 WHERE material_code = 2"},
        {"a nutrient limit", "UPDATE feed_table SET feed_1 = 1e16"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        base_program();
        exec(c.change);
        const auto before = written(kScheme);
        auto child = [&] {
            double cost = -1;
            const int rc = sib::runmlp(*ctx, plant_name, kScheme, 12, 1, 100, cost);
            std::exit(
                rc == sib::kDataNotRead && cost == -1 && written(kScheme) == before ? 0 : 10 + rc);
        };
        EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(MagnitudeTest, NumbersUpToTheRangeAreOptimised) {
    base_program();
    // Prices, contents and limits scaled up towards the range: the optimum keeps its
    // proportions.
    exec("UPDATE material_table SET material_price = material_price * 1e11, ele_1 = ele_1 * 1e13");
    exec("UPDATE feed_table SET feed_1 = feed_1 * 1e13");
    exec("UPDATE material_table SET ele_2 = -1e15 WHERE material_code = 1");
    double cost = -1;
    ASSERT_EQ(sib::runmlp(*ctx, plant_name, kScheme, 12, 1, 100, cost), sib::kOptimised);
    EXPECT_NEAR(cost / 1e11, 1000 + 2000.0 / 3, 1e-6);
    EXPECT_NEAR(*numbers("SELECT material_rper FROM material_table ORDER BY material_code")[0],
                200.0 / 3, 1e-6);
}

TEST(SolverAnswers, AnOptimumThatBreaksItsOwnProgramIsNotSolved) {
    // Three raw materials and two limited nutrients; with a content of 1e40 the solver reports
    // an "optimum" whose proportions sum to 0.
    sib::FormulaProgram p;
    p.materials = {{1, 10, 0, 100}, {2, 30, 0, 100}, {3, 20, 0, 100}};
    p.nutrients = {{1, true, 20.0, std::nullopt}, {2, true, 1.0, 50.0}};
    p.content = {1e40, 1, 40, 2, 30, 3};
    sib::FormulaSolution s;
    EXPECT_EQ(sib::solve_formula_program(p, s), sib::kNotSolved);
}

TEST(SolverAnswers, AnErrorInsideTheSolverIsNotSolvedAndTheSolverWorksOnAfterwards) {
    auto child = [] {
        sib::FormulaProgram p = small_program();
        p.content = {1e200, 1e200};
        sib::FormulaSolution s;
        const int failed = sib::solve_formula_program(p, s);
        const int again = sib::solve_formula_program(small_program(), s);
        const bool right =
            again == sib::kOptimised && std::abs(s.materials[0].proportion - 200.0 / 3) < 1e-6;
        std::exit(failed == sib::kNotSolved && right ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

struct Check {
    const char* name;
    std::function<void(sib::FormulaSolution&)> change;
    bool holds;
};

TEST(SolverAnswers, ASolutionIsCheckedAgainstItsProgram) {
    sib::FormulaProgram p = small_program();
    p.nutrients[0].upper = 35;
    sib::FormulaSolution optimum;
    ASSERT_EQ(sib::solve_formula_program(p, optimum), sib::kOptimised);
    const std::vector<Check> cases = {
        {"the optimum", nullptr, true},
        {"a sum off by a rounding error",
         [](sib::FormulaSolution& s) { s.materials[0].proportion += 1e-9; }, true},
        {"a sum that is not S", [](sib::FormulaSolution& s) { s.materials[0].proportion -= 1e-3; },
         false},
        {"proportions outside their limits",
         [](sib::FormulaSolution& s) {
             s.materials[0].proportion = -1;
             s.materials[1].proportion = 101;
         },
         false},
        {"a nutrient below its minimum",
         [](sib::FormulaSolution& s) {
             s.materials[0].proportion = 80;
             s.materials[1].proportion = 20;
         },
         false},
        {"a nutrient above its maximum",
         [](sib::FormulaSolution& s) {
             s.materials[0].proportion = 0;
             s.materials[1].proportion = 100;
         },
         false},
        {"a proportion that is not a number",
         [](sib::FormulaSolution& s) { s.materials[1].proportion = std::nan(""); }, false},
        {"a proportion missing", [](sib::FormulaSolution& s) { s.materials.pop_back(); }, false},
    };
    for (const Check& c : cases) {
        SCOPED_TRACE(c.name);
        sib::FormulaSolution s = optimum;
        if (c.change) c.change(s);
        EXPECT_EQ(sib::solution_holds(p, s), c.holds);
    }
}

}  // namespace
}  // namespace runs_testing
