// Arbitrary text as a nutrient formula: the translator either refuses it or writes an
// expression over the component columns, which the grid's compiler either refuses or compiles
// into something that evaluates. Refusals are allowed outcomes; crashes, leaks and undefined
// behaviour are not.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/grid/expressions/expr.h"
#include "platform/runtime/error.h"
#include "platform/siblings/functions.h"
#include "tests/grid/expr/fake_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Nutrients 1 to 3 are components kept in ele_1 to ele_3; any other code is none.
    const sib::ComponentColumn columns = [](long code) -> std::optional<std::string> {
        if (code < 1 || code > 3) return std::nullopt;
        return "ele_" + std::to_string(code);
    };
    const sib::FormulaTranslation t = sib::translate_formula(text, columns);
    if (!t.ok()) return 0;
    dw::testing::FakeTable table({{"ele_1", rt::Kind::Decimal},
                                  {"ele_2", rt::Kind::Decimal},
                                  {"ele_3", rt::Kind::Decimal}});
    table.rows = {{rt::Value(3.2), rt::Value::null(rt::Kind::Decimal), rt::Value(0.0)}};
    dw::ExprResult r = table.computes().compile(t.expression);
    if (!r.ok()) return 0;
    try {
        double x;
        (void)r.expr->eval(table, 1);
        (void)r.expr->eval_number(table, 1, x);
    } catch (const rt::RuntimeError&) {
    }
    return 0;
}
