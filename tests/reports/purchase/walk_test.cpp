// The export walk over purchase summaries and details of the report's own nested objects, filled
// row by row: which rows make lines, the material groups, the subtotal lines with the values of
// each group's last row, the line numbers the shading counts with, what each report row makes,
// missing values and long reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/grid/engine/datastore.h"
#include "reports/purchase_walk.h"
#include "tests/support/plant_fixture.h"

namespace app::testing {
namespace {

using purchase::Line;
using purchase::LineKind;
using Code = std::optional<double>;

// A line's kind as one letter: S summary, T its total, D detail, 1 and 2 the subtotal lines, G
// the grand total.
char letter(LineKind k) {
    switch (k) {
        case LineKind::Summary:
            return 'S';
        case LineKind::SummaryTotal:
            return 'T';
        case LineKind::Detail:
            return 'D';
        case LineKind::FirstSubtotal:
            return '1';
        case LineKind::SecondSubtotal:
            return '2';
        case LineKind::GrandTotal:
            return 'G';
    }
    return '?';
}

std::string kinds_of(const std::vector<Line>& lines) {
    std::string s;
    for (const Line& l : lines) s += letter(l.kind);
    return s;
}

std::vector<long> rows_of(const std::vector<Line>& lines) {
    std::vector<long> out;
    for (const Line& l : lines) out.push_back(l.row);
    return out;
}

std::vector<std::string> texts_of(const Line& line) {
    std::vector<std::string> out;
    for (const rt::Value& f : line.fields) out.push_back(f.is_null() ? "<none>" : f.as_string());
    return out;
}

class PurchaseWalk : public test_support::PlantFixture {
  protected:
    PurchaseWalk() : PlantFixture({.dataobjects = true}) {
        EXPECT_EQ(cwx.DataObject("dw_invent_matall_cwx"), 1);
        EXPECT_EQ(cwy.DataObject("dw_invent_matall_cwy"), 1);
    }
    static rt::Value code_value(const Code& c) {
        return c ? rt::Value(*c) : rt::Value::null(rt::Kind::Decimal);
    }
    // Summary rows of these codes: row i bought i tonnes for 100 × i, i / 2 in stock.
    void summary(const std::vector<Code>& codes) {
        for (const Code& c : codes) {
            const long r = cwx.InsertRow(0);
            cwx.SetItem(r, "material_code", code_value(c));
            cwx.SetItem(r, "material_table_material_ecode", "E" + std::to_string(r));
            cwx.SetItem(r, "material_name", "原料" + std::to_string(r));
            cwx.SetItem(r, "gpval", double(r));
            cwx.SetItem(r, "gprice", 100.0 * r);
            cwx.SetItem(r, "fvalgrpx", r / 2.0);
        }
    }
    // Detail rows of these codes: row i bought i tonnes at 10 × i on day i; the raw material's
    // stock is the row number.
    void detail(const std::vector<Code>& codes) {
        for (const Code& c : codes) {
            const long r = cwy.InsertRow(0);
            cwy.SetItem(r, "material_code", code_value(c));
            cwy.SetItem(r, "material_table_material_ecode", "E" + std::to_string(r));
            cwy.SetItem(r, "material_name", "原料" + std::to_string(r));
            cwy.SetItem(r, "material_val", double(r));
            cwy.SetItem(r, "material_tonnes", double(r));
            cwy.SetItem(r, "material_unit", "吨");
            cwy.SetItem(r, "material_price", 10.0 * r);
            cwy.SetItem(r, "material_date", rt::Date{2026, 12, static_cast<int>((r - 1) % 28 + 1)});
            cwy.SetItem(r, "material_table_material_fval", double(r));
        }
    }
    purchase::Walk walk() { return purchase::walk_purchases(cwx, cwy); }

    dw::DataStore cwx, cwy;
};

TEST_F(PurchaseWalk, OnlyARowWithTheCodeOfTheRowBeforeItIsLeftOutOfTheSummary) {
    const Code none;
    struct Case {
        const char* name;
        std::vector<Code> codes;
        std::vector<long> written;  // the rows that make summary lines
    } cases[] = {
        {"5 5 7 5", {5, 5, 7, 5}, {1, 3, 4}},
        {"a first code 0 is written", {0, 5}, {1, 2}},
        {"0 after 5", {5, 0, 0}, {1, 2}},
        {"a null code and the row after it", {none, none, 5, 5}, {1, 2, 3}},
        {"a null after a code", {5, none, 5}, {1, 2, 3}},
        {"codes 65536 apart", {40000, 105536, 105536}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cwx.Reset();
        summary(c.codes);
        const purchase::Section s = walk().summary;
        ASSERT_EQ(s.rows(), static_cast<long>(c.codes.size()));
        std::vector<long> want = c.written;
        want.push_back(1);  // the total line, read at row 1
        EXPECT_EQ(rows_of(s.lines()), want);
        EXPECT_EQ(kinds_of(s.lines()), std::string(c.written.size(), 'S') + "T");
        for (size_t i = 0; i < s.lines().size(); ++i) EXPECT_EQ(s.lines()[i].number, long(i) + 1);
        // Each row makes its own line or none; the total closes the section.
        for (long r = 1; r <= s.rows(); ++r) {
            const bool written =
                std::find(c.written.begin(), c.written.end(), r) != c.written.end();
            EXPECT_EQ(s.at_row(r).size(), written ? 1u : 0u) << "row " << r;
        }
        ASSERT_EQ(s.closing().size(), 1u);
        EXPECT_EQ(s.closing()[0].kind, LineKind::SummaryTotal);
    }
}

TEST_F(PurchaseWalk, DetailRowsOfOneCodeInARowAreAGroupClosedByTwoSubtotalLines) {
    const Code none;
    struct Case {
        const char* name;
        std::vector<Code> codes;
        std::string kinds;
        std::vector<long> rows;            // where each line's values are read
        std::vector<long> groups;          // each line's group (0 for the grand total)
        std::vector<long> subtotal_lines;  // each group's first subtotal line
    } cases[] = {
        {"3 3 3 8",
         {3, 3, 3, 8},
         "DDD12D12G",
         {1, 2, 3, 3, 3, 4, 4, 4, 1},
         {1, 1, 1, 1, 1, 2, 2, 2, 0},
         {4, 7}},
        {"one row", {3}, "D12G", {1, 1, 1, 1}, {1, 1, 1, 0}, {2}},
        {"codes 65536 apart",
         {40000, 40000, 105536},
         "DD12D12G",
         {1, 2, 2, 2, 3, 3, 3, 1},
         {1, 1, 1, 1, 2, 2, 2, 0},
         {3, 6}},
        {"a null first code opens the first group",
         {none, none, 3},
         "D12D12D12G",
         {1, 1, 1, 2, 2, 2, 3, 3, 3, 1},
         {1, 1, 1, 2, 2, 2, 3, 3, 3, 0},
         {2, 5, 8}},
        {"equal codes apart",
         {1, 2, 1},
         "D12D12D12G",
         {1, 1, 1, 2, 2, 2, 3, 3, 3, 1},
         {1, 1, 1, 2, 2, 2, 3, 3, 3, 0},
         {2, 5, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cwy.Reset();
        detail(c.codes);
        const purchase::Walk w = walk();
        const std::vector<Line>& lines = w.detail.lines();
        EXPECT_EQ(kinds_of(lines), c.kinds);
        EXPECT_EQ(rows_of(lines), c.rows);
        std::vector<long> groups;
        for (const Line& l : lines) groups.push_back(l.group);
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(w.subtotal_lines, c.subtotal_lines);
        // n rows in G groups: n + 2G + 1 lines.
        EXPECT_EQ(lines.size(), c.codes.size() + 2 * c.subtotal_lines.size() + 1);
        // Code text and name on a group's first line only.
        for (const Line& l : lines) {
            if (l.kind != LineKind::Detail) continue;
            const bool first = l.row == 1 || lines[l.number - 2].kind != LineKind::Detail;
            EXPECT_EQ(l.fields[0].is_null(), !first) << "line " << l.number;
            EXPECT_EQ(l.fields[1].is_null(), !first) << "line " << l.number;
        }
    }
}

// A report row makes its own line, after the subtotal lines of the group it closes; the last
// group's subtotal lines and the grand total come after the last row.
TEST_F(PurchaseWalk, EachRowMakesTheLinesItsVisitWrites) {
    detail({3, 3, 3, 8});
    const purchase::Section s = walk().detail;
    auto kinds = [](std::span<const Line> lines) {
        return kinds_of(std::vector<Line>(lines.begin(), lines.end()));
    };
    EXPECT_EQ(kinds(s.at_row(1)), "D");
    EXPECT_EQ(kinds(s.at_row(3)), "D");
    EXPECT_EQ(kinds(s.at_row(4)), "12D");
    EXPECT_EQ(kinds(s.closing()), "12G");
}

TEST_F(PurchaseWalk, LinesCarryTheFieldsTheExportsWrite) {
    summary({5, 7});
    detail({3, 3, 8});
    cwx.SetItem(2, "fvalgrpx", 57.0);
    cwx.SetItem(1, "material_name", "玉米\t一级\r\n新粮");
    cwx.SetItem(2, "material_table_material_ecode", rt::Value::null(rt::Kind::String));
    cwx.SetItem(2, "gprice", rt::Value::null(rt::Kind::Decimal));
    cwy.SetItem(3, "material_table_material_fval", 12.5);
    cwy.SetItem(2, "material_unit", rt::Value::null(rt::Kind::String));
    const purchase::Walk w = walk();

    const std::vector<Line>& s = w.summary.lines();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(texts_of(s[0]),
              (std::vector<std::string>{"E1", "玉米 一级  新粮", "1.00", "100.00", "0.5"}));
    EXPECT_EQ(texts_of(s[1]), (std::vector<std::string>{"", "原料2", "2.00", "", "57."}));
    EXPECT_EQ(texts_of(s[2]),
              (std::vector<std::string>{"<none>", "总计", "3.00", "100.00", "57.5"}));
    EXPECT_EQ(s[0].code, rt::Value(5.0));
    EXPECT_TRUE(s[2].code.is_null());

    const std::vector<Line>& d = w.detail.lines();
    ASSERT_EQ(d.size(), 8u);
    const std::vector<std::vector<std::string>> want = {
        {"E1", "原料1", "1.00", "吨", "10.00", "2026-12-01"},
        {"<none>", "<none>", "2.00", "", "20.00", "2026-12-02"},
        {"<none>", "购入量(吨)", "3.00", "购入费用", "50.00"},
        {"<none>", "库存量(吨)", "2"},
        {"E3", "原料3", "3.00", "吨", "30.00", "2026-12-03"},
        {"<none>", "购入量(吨)", "3.00", "购入费用", "90.00"},
        {"<none>", "库存量(吨)", "12.5"},
        {"<none>", "总购入量(吨)", "6.00", "总购入费用", "140.00"},
    };
    for (size_t i = 0; i < d.size(); ++i) EXPECT_EQ(texts_of(d[i]), want[i]) << "line " << i + 1;
    EXPECT_EQ(d[0].code, rt::Value(int64_t{3}));
    EXPECT_EQ(d[4].code, rt::Value(int64_t{8}));
}

TEST_F(PurchaseWalk, AnEmptyReportMakesNoLines) {
    summary({5});
    const purchase::Walk w = walk();
    EXPECT_EQ(w.summary.lines().size(), 2u);
    EXPECT_EQ(w.detail.rows(), 0);
    EXPECT_TRUE(w.detail.lines().empty());
    EXPECT_TRUE(w.detail.closing().empty());
    EXPECT_TRUE(w.subtotal_lines.empty());
}

// Row and line numbers beyond 16 bits: 40,000 records of 10,000 raw materials, four each.
TEST_F(PurchaseWalk, FortyThousandRows) {
    constexpr long kRows = 40000;
    std::vector<Code> codes;
    for (long i = 0; i < kRows; ++i) codes.push_back(double(100000 + i / 4));
    detail(codes);
    summary(codes);
    const purchase::Walk w = walk();
    EXPECT_EQ(w.summary.lines().size(), 10001u);
    EXPECT_EQ(w.summary.lines()[9999].row, kRows - 3);
    const std::vector<Line>& d = w.detail.lines();
    ASSERT_EQ(d.size(), 60001u);
    EXPECT_EQ(w.subtotal_lines.size(), 10000u);
    EXPECT_EQ(w.subtotal_lines.back(), 59999);
    EXPECT_EQ(d[59998].row, kRows);
    EXPECT_EQ(d[59998].group, 10000);
    EXPECT_EQ(d.back().kind, LineKind::GrandTotal);
    EXPECT_EQ(w.detail.at_row(kRows).size(), 1u);
    EXPECT_EQ(w.detail.at_row(kRows - 3).size(), 3u);
}

}  // namespace
}  // namespace app::testing
