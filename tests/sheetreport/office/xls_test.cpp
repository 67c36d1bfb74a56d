// The Excel export of the production sheet report, read back from the saved workbook: every
// cell it writes on the four worksheets, the template's own cells everywhere else, and grid
// lines exactly around each filled block.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>

#include "platform/office/excel.h"
#include "report_fixture.h"

namespace sheetreport_test {
namespace {

using office::excel::Worksheet;

// What one worksheet should hold after the export: cell texts (nullopt for a cleared value) and
// the bordered block (rows 8 to last_row, columns B to the last scheme's); every other cell as
// the template has it.
struct SheetExpect {
    std::map<std::pair<int, int>, std::optional<std::string>> cells;
    std::optional<int> last_row;  // none: no border drawn
    int last_column = 0;
};

void put(SheetExpect& e, int row, int col, std::optional<std::string> text) {
    e.cells[{row, col}] = std::move(text);
}

// The date, the headers and the figures of `line` from column D (a null figure writes nothing).
void date_and_headers(SheetExpect& e, const Report& r, int selnum, const std::string& date) {
    put(e, 5, 3, date);
    for (int k = 1; k <= selnum; ++k) put(e, 8, k + 3, name_part(r, k));
    e.last_column = selnum + 3;
}
void figures(SheetExpect& e, int row, const Line& line, int selnum) {
    for (int k = 1; k <= selnum; ++k) {
        const auto& f = line.figures.at(static_cast<std::size_t>(k - 1));
        if (f) put(e, row, k + 3, f->text);
    }
}
void named(SheetExpect& e, int row, const Line& line, int selnum, bool priced) {
    put(e, row, 2, line.name);
    if (priced) {
        put(e, row, 3, line.price ? std::optional<std::string>(line.price->text) : std::nullopt);
    } else {
        put(e, row, 3, line.unit);
    }
    figures(e, row, line, selnum);
}

SheetExpect bulk_sheet(const Report& r, int selnum, const std::string& date) {
    SheetExpect e;
    date_and_headers(e, r, selnum, date);
    int row = 8;
    for (const Line& l : r.bulk) named(e, ++row, l, selnum, true);
    put(e, row + 1, 2, "小宗料");
    put(e, row + 2, 2, "大宗料");
    put(e, row + 3, 2, "盘重和");
    for (const Line& l : r.totals) figures(e, ++row, l, selnum);
    e.last_row = row;
    return e;
}

SheetExpect minor_sheet(const Report& r, int selnum, const std::string& date) {
    SheetExpect e;
    date_and_headers(e, r, selnum, date);
    int row = 8;
    for (const Line& l : r.minor) named(e, ++row, l, selnum, true);
    put(e, ++row, 2, "小宗料");
    if (!r.minor_total.empty()) figures(e, row, r.minor_total.front(), selnum);
    e.last_row = row;
    return e;
}

SheetExpect cost_sheet(const Report& r, int selnum, const std::string& date) {
    SheetExpect e;
    date_and_headers(e, r, selnum, date);
    int row = 8;
    for (const Line& l : r.costs) figures(e, ++row, l, selnum);
    for (const Line& l : r.further) named(e, ++row, l, selnum, false);
    e.last_row = row;
    return e;
}

SheetExpect nutrient_sheet(const Report& r, int selnum, const std::string& date) {
    SheetExpect e;
    date_and_headers(e, r, selnum, date);
    int row = 8;
    for (const Line& l : r.nutrients) named(e, ++row, l, selnum, false);
    if (row > 8) e.last_row = row;
    return e;
}

std::string cell_name(int row, int col) {
    return office::excel::column_name(col) + std::to_string(row);
}

// Compares every cell of the saved worksheet with the expectation and, where it has none, with
// the template; and every cell's borders with the block.
void expect_sheet(const Worksheet& saved, const Worksheet& tmpl, const SheetExpect& e) {
    const int rows = std::max({saved.last_row(), tmpl.last_row(), e.last_row.value_or(0)}) + 2;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= 12; ++c) {
            const std::string at = saved.Name() + "!" + cell_name(r, c);
            const office::excel::CellData* cd = saved.cell(r, c);
            const auto it = e.cells.find({r, c});
            if (it != e.cells.end()) {
                if (it->second) {
                    ASSERT_NE(cd, nullptr) << at;
                    EXPECT_EQ(cd->type, office::excel::CellData::Type::Text) << at;
                    EXPECT_EQ(cd->value, *it->second) << at;
                } else {
                    EXPECT_TRUE(cd == nullptr || cd->type == office::excel::CellData::Type::Empty)
                        << at << " holds '" << (cd ? cd->value : "") << "'";
                }
            } else {
                EXPECT_EQ(saved.text(r, c), tmpl.text(r, c)) << at << " is the template's";
            }
            static const office::excel::CellBorder boxed{"thin", "thin", "thin", "thin"};
            const bool inside =
                e.last_row && r >= 8 && r <= *e.last_row && c >= 2 && c <= e.last_column;
            if (inside) {
                EXPECT_EQ(saved.border(r, c), boxed) << at << " lies in the block";
            } else {
                EXPECT_EQ(saved.border(r, c), tmpl.border(r, c)) << at << " lies outside it";
            }
        }
    }
}

class XlsExport : public OfficeFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(XlsExport, TheSavedWorkbookHoldsTheReportOnItsFourWorksheets) {
    const ShapeCase& c = GetParam();
    const Report r = sample_report(c.shape);
    const int selnum = c.scheme_count();
    app::w_me_prj_thereport& report = report_of(r, selnum);
    const std::string saved = file("生产配方单.xls");

    ASSERT_EQ(report.savexlsfile(report.dw_3, saved), 1);

    EXPECT_TRUE(services->boxes.empty());
    EXPECT_EQ(services->pointer, rt::Pointer::Arrow);
    EXPECT_FALSE(window_open("w_fill_doc_info"));
    ASSERT_EQ(ctx->office.excel_started.size(), 1u);
    EXPECT_TRUE(ctx->office.excel_started.front()->Visible);

    const auto book = office::excel::load_workbook_file(saved);
    const auto tmpl = office::excel::load_workbook_file(workdir() + "/Shared/mivo13.run");
    ASSERT_EQ(book->worksheet_count(), 4);
    const SheetExpect expects[] = {bulk_sheet(r, selnum, date), minor_sheet(r, selnum, date),
                                   cost_sheet(r, selnum, date), nutrient_sheet(r, selnum, date)};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE("worksheet " + std::to_string(n));
        expect_sheet(book->worksheet(n), tmpl->worksheet(n), expects[n - 1]);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, XlsExport, ::testing::ValuesIn(shape_cases()), case_name);
// The worksheet, unlike the document's table, takes more total rows than it has labels for.
INSTANTIATE_TEST_SUITE_P(Totals, XlsExport,
                         ::testing::Values(ShapeCase{"FourTotals", {.schemes = 2, .totals = 4}}),
                         case_name);

class XlsProgress : public OfficeFixture {};

TEST_F(XlsProgress, TheProgressWindowCountsTheMainRowsOfEachSection) {
    app::w_me_prj_thereport& report =
        report_of(sample_report({.bulk = 2, .minor = 1, .costs = 3, .nutrients = 0}), 2);
    ASSERT_EQ(report.savexlsfile(report.dw_3, file("p.xls")), 1);
    // Every text set, in order (the same text set again is painted again)...
    const std::vector<std::string> set = {"st_title", "st_sum", "st_fin", "st_fin",
                                          "st_title", "st_sum", "st_fin", "st_title",
                                          "st_sum",   "st_fin", "st_fin", "st_fin"};
    EXPECT_EQ(progress_texts_set(), set);  // no nutrients: their texts are not set
    // ... and each new text.
    const std::vector<std::string> shown = {
        "st_title=正在填写原料数据", "st_sum=2", "st_fin=1", "st_fin=2", "st_sum=1", "st_fin=1",
        "st_title=正在填写品名数据", "st_sum=3", "st_fin=2", "st_fin=3"};
    EXPECT_EQ(progress.settings(), shown);
}

}  // namespace
}  // namespace sheetreport_test
