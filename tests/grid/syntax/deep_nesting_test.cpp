// Parentheses nested far deeper than any definition writes them: the definition reader, the
// query-description reader and Modify skip nested groups without recursing, so such a text is
// read (or refused at its unclosed group) and never runs the stack out.

#include <gtest/gtest.h>

#include <string>

#include "platform/grid/syntax/definition.h"
#include "platform/grid/syntax/properties.h"
#include "platform/grid/syntax/query_description.h"

namespace {

constexpr size_t kDeep = 100000;

std::string nested(const std::string& inner) {
    return std::string(kDeep, '(') + inner + std::string(kDeep, ')');
}

TEST(DeepNesting, DefinitionsAreReadOrRefusedWithoutRecursion) {
    const std::string list = "datawindow(units=0 )\ntext(band=header name=t p=" + nested("1") + " )";
    const dw::Definition d = dw::parse_definition(list);
    EXPECT_EQ(d.object("t")->props.get("p"), nested("1"));
    EXPECT_EQ(dw::parse_definition(dw::print_definition(d)), d);

    const std::string call = "datawindow(units=0 )\ntext(band=header name=t p=f" + nested("1") + ")";
    EXPECT_EQ(dw::parse_definition(call).object("t")->props.get("p"), "f" + nested("1"));

    // Unclosed: refused at the group that never closes, on its line and column.
    try {
        dw::parse_definition("datawindow(units=0 )\ntext(band=header p=" + std::string(kDeep, '('));
        ADD_FAILURE() << "an unclosed group was read";
    } catch (const dw::SyntaxError& e) {
        EXPECT_EQ(e.line, 2);
        EXPECT_EQ(e.column, 20);
        EXPECT_EQ(e.expected, "a closing )");
    }
}

TEST(DeepNesting, QueryDescriptionsAndModifyCopeWithDeepGroups) {
    const dw::QueryDescription q = dw::parse_query_description(
        "PBSELECT( VERSION" + nested("400") + " TABLE(NAME=\"t\" ) COLUMN(NAME=\"t.a\"))");
    EXPECT_EQ(q.to_sql(), "SELECT t.a FROM t");

    dw::Definition grid = dw::parse_definition(
        "table(column=(type=long name=a)) column(band=detail id=1 name=a x=\"1\")");
    EXPECT_EQ(dw::Modify(grid, "a.x='" + nested("1") + "'"), "");
    EXPECT_EQ(dw::Describe(grid, "a.x"), nested("1"));
    // An object created by Modify is read by the definition reader.
    EXPECT_EQ(dw::Modify(grid, "create text(band=header name=t p=" + nested("2") + " )"), "");
    EXPECT_EQ(dw::Describe(grid, "t.p"), nested("2"));
}

}  // namespace
