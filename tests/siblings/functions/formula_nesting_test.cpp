// Nutrient formulas nested too deeply to translate: refused at the place the bound is passed,
// while every formula the translator accepts still compiles where the production sheet puts it
// (inside the calculator's footer sum).

#include <gtest/gtest.h>

#include <string>

#include "platform/grid/expressions/expr.h"
#include "platform/siblings/functions.h"
#include "tests/grid/expr/fake_table.h"

namespace sib {
namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

const ComponentColumn kColumns = [](long code) -> std::optional<std::string> {
    if (code == 9) return std::string("ele_9");
    return std::nullopt;
};

TEST(FormulaNesting, DeepFormulasAreRefusedNamingLineAndColumn) {
    const struct {
        const char* what;
        std::string formula;
        bool ok;
        std::string error;  // the start of it
    } cases[] = {
        {"100 000 parentheses", repeat("(", 100000) + "{E9}" + repeat(")", 100000), false,
         "括号或正负号嵌套超过 100 层（第 1 行第 101 列）"},
        {"100 000 signs", repeat("-", 100000) + "1", false,
         "括号或正负号嵌套超过 100 层（第 1 行第 101 列）"},
        {"after blanks and a term", "2 * " + repeat("( ", 200) + "1" + repeat(")", 200), false,
         "括号或正负号嵌套超过 100 层（第 1 行第 205 列）"},
        {"signs and parentheses mixed", repeat("-(", 50) + "1" + repeat(")", 50), false,
         "括号或正负号嵌套超过 100 层（第 1 行第 101 列）"},
        {"100 levels", repeat("(", 99) + "{E9}" + repeat(")", 99), true, ""},
        {"other errors name their place too", "{E9}+", false, "公式不完整（第 1 行第 6 列）"},
    };
    dw::testing::FakeTable calculator({{"ele_9", rt::Kind::Decimal},
                                       {"material_table_material_hper", rt::Kind::Decimal}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FormulaTranslation t = translate_formula(c.formula, kColumns);
        ASSERT_EQ(t.ok(), c.ok) << t.error;
        if (!c.ok) {
            EXPECT_EQ(t.error, c.error);
            EXPECT_TRUE(t.expression.empty());
            continue;
        }
        // As the calculator's footer wraps it.
        const dw::ExprResult r = calculator.computes().compile(
            "sum(   (( " + t.expression + ")  *  material_table_material_hper  / 100.0)   for all )");
        EXPECT_TRUE(r.ok()) << r.error.message();
    }
}

}  // namespace
}  // namespace sib
