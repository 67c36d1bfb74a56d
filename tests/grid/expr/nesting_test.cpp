// Nesting that would run the stack out: deep texts are syntax errors at the place the bound is
// passed, and chains of computes that name computes are refused as deep nesting, whichever
// order the computes were added in.

#include <gtest/gtest.h>

#include <string>

#include "platform/grid/expressions/expr.h"
#include "tests/grid/expr/fake_table.h"

namespace dw {
namespace {

using testing::FakeTable;

std::string repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

constexpr int kDeep = 100000;

TEST(ExprNesting, DeepTextIsASyntaxErrorNamingLineAndColumn) {
    const struct {
        const char* what;
        std::string text;
        int line, column;
    } cases[] = {
        {"parentheses", repeat("(", kDeep) + "1" + repeat(")", kDeep), 1, 201},
        {"signs", repeat("-", kDeep) + "1", 1, 201},
        {"not", repeat("not ", kDeep) + "true", 1, 801},
        {"powers", repeat("2^", kDeep) + "2", 1, 401},
        {"calls", repeat("abs(", kDeep) + "1" + repeat(")", kDeep), 1, 801},
        {"on a later line", "a +\n" + repeat("(", kDeep) + "1" + repeat(")", kDeep), 2, 201},
    };
    FakeTable table({{"a", rt::Kind::Decimal}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExprResult r = table.computes().compile(c.text);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error.expected, "a less deeply nested expression");
        EXPECT_EQ(r.error.line, c.line);
        EXPECT_EQ(r.error.column, c.column);
    }
    // Each case stops at its 201st level. Nesting a person writes is far inside the bound.
    ExprResult r = table.computes().compile(repeat("(", 50) + "a + 1" + repeat(")", 50));
    ASSERT_TRUE(r.ok()) << r.error.message();
}

struct ChainCase {
    bool names_the_next;  // c0 names c1, ... (each compiled inside the one naming it)
    int length;
    bool compiles;
};

class ComputeChains : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ComputeChains, ALongChainIsRefusedAndEvaluatesWithoutRunningTheStackOut) {
    const ChainCase& c = GetParam();
    FakeTable table({{"a", rt::Kind::Decimal}});
    table.rows.push_back({rt::Value(1.0)});
    // Each link adds 1 to the link it names; the end of the chain reads column a.
    for (int k = 0; k < c.length; ++k) {
        const int named = c.names_the_next ? k + 1 : k - 1;
        const bool end = c.names_the_next ? k + 1 == c.length : k == 0;
        table.computes().add("c" + std::to_string(k),
                             end ? std::string("a") : "c" + std::to_string(named) + " + 1");
    }
    std::optional<ExprError> error = table.computes().compile_all();
    const int head = c.names_the_next ? 0 : c.length - 1;
    if (c.compiles) {
        ASSERT_FALSE(error) << error->message();
        EXPECT_EQ(table.compute("c" + std::to_string(head)).as_double(), c.length);
        return;
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->expected, "a less deeply nested expression");
    EXPECT_FALSE(error->compute.empty());
    // Every link that compiled evaluates; those past the refused one answer null.
    for (int k = 0; k < c.length; k += 997) {
        const rt::Value v = table.compute("c" + std::to_string(k));
        EXPECT_TRUE(v.is_null() || v.as_double() >= 1.0) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ComputeChains,
    ::testing::Values(ChainCase{true, 150, true}, ChainCase{false, 150, true},
                      ChainCase{true, kDeep, false}, ChainCase{false, kDeep, false}),
    [](const ::testing::TestParamInfo<ChainCase>& p) {
        return std::string(p.param.names_the_next ? "Next" : "Previous") +
               std::to_string(p.param.length);
    });

}  // namespace
}  // namespace dw
