// The formula optimiser on small programs solved by hand: two raw materials, M1 at 1000 and
// M2 at 3000 per tonne, with 10 and 40 of nutrient 1. With "nutrient 1 at least 20" and S = 100
// the optimum is 66.667 % M1 and 33.333 % M2 at a cost of 1666.67, and each unit of the minimum
// costs 2000 / 30 = 66.667 more.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/siblings/runmlp.h"
#include "tests/runs/optimiser/two_materials.h"

namespace runs_testing {
namespace {

constexpr double kTolerance = 1e-6;
const std::string& kScheme = kTwoMaterialScheme;

// A row as the optimiser leaves it: a raw material's (proportion, lower, upper shadow price) or
// a nutrient's (level, lower, upper shadow price).
struct Triple {
    std::optional<double> value;
    double low = 0;
    double up = 0;
};

class OptimiserTest : public TwoMaterialFixture {
  protected:
    int run(int calculatedin, double persum, double& cost) {
        return sib::runmlp(*ctx, plant_name, kScheme, 12, calculatedin, persum, cost);
    }

    void expect_rows(const std::string& table, const std::string& value_column,
                     const std::string& prefix, const std::vector<Triple>& want) {
        db::ResultSet rs;
        ASSERT_EQ(ctx->sqlca.query("SELECT " + value_column + ", " + prefix + "_sprice, " +
                                       prefix + "_usprice FROM " + table +
                                       " WHERE plant_name = :plant AND prj_name = :prj ORDER BY " +
                                       prefix + "_code",
                                   {{"plant", plant_name}, {"prj", kScheme}}, rs),
                  0);
        ASSERT_EQ(rs.rows.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(table + " row " + std::to_string(i + 1));
            const auto& r = rs.rows[i];
            if (want[i].value) {
                ASSERT_FALSE(r[0].is_null());
                EXPECT_NEAR(r[0].as_double(), *want[i].value, kTolerance);
            } else {
                EXPECT_TRUE(r[0].is_null());
            }
            EXPECT_NEAR(r[1].as_double(), want[i].low, kTolerance);
            EXPECT_NEAR(r[2].as_double(), want[i].up, kTolerance);
        }
    }
};

struct Optimum {
    const char* name;
    std::function<void()> more;
    int calculatedin;
    double persum;
    double cost;
    std::vector<Triple> materials;
    std::vector<Triple> nutrients;
};

TEST_F(OptimiserTest, FindsTheLeastCostFormulaWithItsShadowPrices) {
    const double third = 100.0 / 3;
    const std::vector<Optimum> cases = {
        {"a binding nutrient minimum and its dual",
         nullptr,
         1,
         100,
         1000 + 20 * third,
         {{2 * third}, {third}},
         {{20, 2000.0 / 30, 0}, {2}}},
        {"a raw material on its upper limit and its reduced cost",
         [this] {
             exec("UPDATE material_table SET material_uper = 60 WHERE material_code = 1");
             exec("DELETE FROM feed_table");
             standard(kScheme, "U", {{"feed_1", 35}});
         },
         1,
         100,
         1800,
         {{60, 0, -20}, {40}},
         {{22}, {2.2}}},
        {"prices per kilogram count per tonne",
         [this] {
             exec("UPDATE material_table SET material_unit = '千克', material_price = "
                    "material_price / 1000");
         },
         1,
         100,
         1000 + 20 * third,
         {{2 * third}, {third}},
         {{20, 2000.0 / 30, 0}, {2}}},
        {"levels over S when not calculated in",
         nullptr,
         0,
         80,
         800 + 20 * 80.0 / 3,
         {{80 - 80.0 / 3}, {80.0 / 3}},
         {{20, 1600.0 / 30, 0}, {(1 * (80 - 80.0 / 3) + 4 * 80.0 / 3) / 80}}},
        {"levels over 100 when calculated in",
         nullptr,
         1,
         80,
         1600,
         {{40}, {40}},
         {{20, 2000.0 / 30, 0}, {2}}},
        {"a computed nutrient evaluated on each raw material's contents",
         [this] {
             plant_nutrient(5, "ele_5");
             plant_nutrient(6, "ele_6");
             exec("UPDATE material_table SET ele_5 = 4, ele_6 = 6 WHERE material_code = 1");
             exec("UPDATE material_table SET ele_5 = 15, ele_6 = 25 WHERE material_code = 2");
             exec("UPDATE feed_table SET feed_1 = NULL, feed_3 = 20");
             nutrient_of(kScheme, 3, "ele_3", "feed_3", "C", "{E5} + {e6}");
         },
         1,
         100,
         1000 + 20 * third,
         {{2 * third}, {third}},
         {{20}, {2}, {20, 2000.0 / 30, 0}}},
        {"an unlimited computed nutrient that cannot be translated has no level",
         [this] { nutrient_of(kScheme, 3, "ele_3", "feed_3", "C", "{E99}"); },
         1,
         100,
         1000 + 20 * third,
         {{2 * third}, {third}},
         {{20, 2000.0 / 30, 0}, {2}, {std::nullopt}}},
    };
    for (const Optimum& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        base_program();
        if (c.more) c.more();
        double cost = -1;
        ASSERT_EQ(run(c.calculatedin, c.persum, cost), sib::kOptimised);
        EXPECT_NEAR(cost, c.cost, kTolerance);
        expect_rows("material_table", "material_rper", "material", c.materials);
        expect_rows("element_table", "element_rper", "element", c.nutrients);
        EXPECT_NEAR(*numbers("SELECT prj_cost FROM prj_table")[0], c.cost, kTolerance);
    }
}

struct Failure {
    const char* name;
    std::function<void()> change;
    int answer;
    int calculatedin = 1;
    double persum = 100;
};

TEST_F(OptimiserTest, WritesNothingWhenTheDataCannotBeReadOrTheProgramNotSolved) {
    const std::vector<Failure> cases = {
        {"no scheme row", [this] { exec("DELETE FROM prj_table"); }, 1},
        {"no feed code", [this] { exec("UPDATE prj_table SET feed_code = NULL"); },
         1},
        {"no standard rows", [this] { exec("DELETE FROM feed_table"); }, 1},
        {"no raw-material rows", [this] { exec("DELETE FROM material_table"); },
         1},
        {"an empty price",
         [this] {
             exec("UPDATE material_table SET material_price = NULL WHERE material_code = 2");
         },
         1},
        {"a price that is not finite",
         [this] {
             exec("UPDATE material_table SET material_price = 9e999 WHERE material_code = 2");
         },
         1},
        {"a raw material twice",
         [this] { material(kScheme, {.code = 2, .price = 10}, 11); }, 1},
        {"a content column that does not exist",
         [this] {
             exec("UPDATE element_table SET material_column_name = 'ele_999'");
         },
         1},
        {"a content column that is not an identifier",
         [this] {
             exec("UPDATE element_table SET material_column_name = 'ele_1; DROP TABLE x' "
                    "WHERE element_code = 2");
         },
         1},
        {"a limit column that does not exist",
         [this] {
             exec("UPDATE element_table SET feed_column_name = 'feed_999' WHERE "
                    "element_code = 2");
         },
         1},
        {"a limited computed nutrient that cannot be translated",
         [this] {
             nutrient_of(kScheme, 3, "ele_3", "feed_3", "C", "{E9");
             exec("UPDATE feed_table SET feed_3 = 1");
         },
         1},
        {"a proportion sum above 100", nullptr, 2, 1, 100.5},
        {"a proportion sum below 0", nullptr, 2, 1, -1},
        {"levels over a proportion sum of 0", nullptr, 2, 0, 0},
        {"crossing limits of a raw material",
         [this] {
             exec("UPDATE material_table SET material_lper = 50, material_uper = 40 WHERE "
                    "material_code = 1");
         },
         2},
        {"crossing limits of a nutrient",
         [this] { standard(kScheme, "U", {{"feed_1", 10}}); }, 2},
        {"no feasible formula",
         [this] { exec("UPDATE feed_table SET feed_1 = 50"); }, 2},
        {"a failing write",
         [this] {
             exec("CREATE TRIGGER no_cost BEFORE UPDATE OF prj_cost ON prj_table BEGIN "
                    "SELECT RAISE(ABORT, 'refused'); END");
         },
         2},
    };
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        base_program();
        if (c.change) c.change();
        const auto before = written(kScheme);
        double cost = -1;
        EXPECT_EQ(run(c.calculatedin, c.persum, cost), c.answer);
        EXPECT_EQ(cost, -1);
        EXPECT_EQ(written(kScheme), before);
    }
}

TEST_F(OptimiserTest, SolvesAProgramWithoutReadingTheDatabase) {
    // Two raw materials fixed by their limits: the solver sees a fixed column.
    sib::FormulaProgram p;
    p.total = 100;
    p.materials = {{1, 10, 30, 30}, {2, 30, 0, 100}};
    p.nutrients = {{1, true, std::nullopt, std::nullopt}};
    p.content = {10, 40};
    sib::FormulaSolution s;
    ASSERT_EQ(sib::solve_formula_program(p, s), sib::kOptimised);
    EXPECT_NEAR(s.materials[0].proportion, 30, kTolerance);
    EXPECT_NEAR(s.materials[1].proportion, 70, kTolerance);
    EXPECT_NEAR(s.cost, 300 + 2100, kTolerance);
    // Raising the fixed 30 % of the cheaper material saves 20 per percent.
    EXPECT_NEAR(s.materials[0].up_price, -20, kTolerance);
    EXPECT_NEAR(*s.nutrients[0].level, (300 + 2800) / 100.0, kTolerance);

    // Numbers that are not finite never reach the solver.
    for (double bad : {std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        sib::FormulaProgram q = p;
        q.content[1] = bad;
        EXPECT_EQ(sib::solve_formula_program(q, s), sib::kNotSolved);
        q = p;
        q.materials[1].cost = bad;
        EXPECT_EQ(sib::solve_formula_program(q, s), sib::kNotSolved);
        q = p;
        q.nutrients[0].lower = bad;
        EXPECT_EQ(sib::solve_formula_program(q, s), sib::kNotSolved);
    }
}

}  // namespace
}  // namespace runs_testing
