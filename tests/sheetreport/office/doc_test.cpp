// The template Word export of the production sheet report, read back from the saved document:
// the shape of its eight tables after the scheme columns are split and rows inserted, every cell
// the export types, and the template's own captions everywhere else.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/office/docx.h"
#include "report_fixture.h"

namespace sheetreport_test {
namespace {

using Texts = std::vector<std::vector<std::string>>;  // rows of cell texts

// Tables count from 1 here, so 8 is the last of the eight. table_block turns that number into a
// position in the body, which holds paragraphs as well; a position that is no table throws and
// does not give empty texts.
Texts texts_of(const office::word::DocumentModel& m, std::size_t table) {
    Texts out;
    const auto& t = std::get<office::word::Table>(m.body.at(m.table_block(table)));
    for (const auto& row : t.rows) {
        std::vector<std::string> cells;
        for (const auto& cell : row.cells) cells.push_back(cell.text());
        out.push_back(std::move(cells));
    }
    return out;
}

// A table of the template with its third column split into `selnum` empty scheme cells and
// `inserted` empty rows standing at row `at`.
Texts split(const Texts& tmpl, int selnum, std::size_t at, int inserted) {
    // Keeps the first two cells of a row and fills up to selnum + 2 with empty ones, so the
    // template's text from the third column on is dropped. Three schemes give five cells. A
    // template row must have at least two cells. Row numbers count from 0, with the headings in
    // row 0.
    Texts out;
    for (const auto& row : tmpl) {
        std::vector<std::string> cells(row.begin(), row.begin() + 2);
        cells.resize(static_cast<std::size_t>(selnum) + 2);
        out.push_back(std::move(cells));
    }
    for (int i = 0; i < inserted; ++i)
        out.insert(out.begin() + static_cast<long>(at),
                   std::vector<std::string>(static_cast<std::size_t>(selnum) + 2));
    return out;
}

std::string text_or_empty(const std::optional<Figure>& f) {
    return f ? f->text : "";
}

void headers(Texts& t, const Report& r, int selnum) {
    // Scheme k stands in cell k + 1, after the two leading cells. A missing number or name gives
    // empty text, but the line break between them stays.
    for (int k = 1; k <= selnum; ++k)
        t[0][static_cast<std::size_t>(k) + 1] =
            number_part(r, k).value_or("") + "\n" + name_part(r, k).value_or("");
}
void figures(std::vector<std::string>& row, const Line& l, int selnum) {
    // A missing figure empties its cell. The line needs at least selnum figures. The first two
    // cells are left alone, which keeps the template's captions on subtotal and cost rows.
    for (int k = 1; k <= selnum; ++k)
        row[static_cast<std::size_t>(k) + 1] =
            text_or_empty(l.figures[static_cast<std::size_t>(k - 1)]);
}
void whole_row(std::vector<std::string>& row, const Line& l, int selnum, bool priced) {
    row[0] = l.name;
    row[1] = priced ? text_or_empty(l.price) : l.unit;
    figures(row, l, selnum);
}

// The section tables as the export leaves them.
Texts ingredient_table(const Texts& tmpl, const Report& r, const std::vector<Line>& lines,
                       const std::vector<Line>& subtotals, int selnum) {
    // The template has two data rows, so rows are added from the third line on. Five lines add
    // three rows at 3 and fill rows 1 to 5, and the subtotals start at max(5, 2) + 1 = 6. With one
    // line or none nothing is added, the subtotals start at 3 and an unused row keeps its first
    // two template cells.
    const int data = static_cast<int>(lines.size());
    Texts t = split(tmpl, selnum, 3, std::max(data - 2, 0));
    headers(t, r, selnum);
    for (std::size_t i = 0; i < lines.size(); ++i) whole_row(t[i + 1], lines[i], selnum, true);
    const std::size_t first_subtotal = static_cast<std::size_t>(std::max(data, 2)) + 1;
    for (std::size_t i = 0; i < subtotals.size(); ++i)
        figures(t[first_subtotal + i], subtotals[i], selnum);
    return t;
}

Texts cost_table(const Texts& tmpl, const Report& r, int selnum) {
    // The n cost rows keep their template captions and get figures only; the further lines follow,
    // with two rows ready for them. With two costs and five further lines, three rows go in at 2 +
    // 3 = 5 and the further lines fill rows 3 to 7.
    const std::size_t n = r.costs.size();
    const int m = static_cast<int>(r.further.size());
    Texts t = split(tmpl, selnum, n + 3, std::max(m - 2, 0));
    headers(t, r, selnum);
    for (std::size_t i = 0; i < n; ++i) figures(t[i + 1], r.costs[i], selnum);
    for (std::size_t i = 0; i < r.further.size(); ++i)
        whole_row(t[n + 1 + i], r.further[i], selnum, false);
    return t;
}

Texts nutrient_table(const Texts& tmpl, const Report& r, int selnum) {
    // Works as for the ingredients but without subtotals: four nutrients add two rows and fill
    // rows 1 to 4.
    const int n = static_cast<int>(r.nutrients.size());
    Texts t = split(tmpl, selnum, 3, std::max(n - 2, 0));
    headers(t, r, selnum);
    for (std::size_t i = 0; i < r.nutrients.size(); ++i)
        whole_row(t[i + 1], r.nutrients[i], selnum, false);
    return t;
}

class DocExport : public OfficeFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(DocExport, TheSavedDocumentHoldsTheReportInItsEightTables) {
    const ShapeCase& c = GetParam();
    const Report r = sample_report(c.shape);
    const int selnum = c.scheme_count();
    app::w_me_prj_thereport& report = report_of(r, selnum);
    const std::string saved = file("生产配方单.doc");

    ASSERT_EQ(report.savedocfile(report.dw_3, saved), 1);

    EXPECT_TRUE(services->boxes.empty());
    EXPECT_EQ(services->pointer, rt::Pointer::Arrow);
    EXPECT_FALSE(window_open("w_fill_doc_info"));
    ASSERT_EQ(ctx->office.word_started.size(), 1u);
    EXPECT_TRUE(ctx->office.word_started.front()->Visible);

    const office::word::DocumentModel doc = office::word::load_docx(office::Package::open(saved));
    const office::word::DocumentModel tmpl =
        office::word::load_docx(office::Package::open(workdir() + "/生产配方单报表.dot"));
    ASSERT_EQ(doc.table_count(), 8u);
    // The odd tables are the heads of the sections: apart from the date in the second cell of the
    // first row they must equal the template.
    for (std::size_t head : {1u, 3u, 5u, 7u}) {
        Texts expected = texts_of(tmpl, head);
        expected[0][1] = date;
        EXPECT_EQ(texts_of(doc, head), expected) << "head table " << head;
    }
    EXPECT_EQ(texts_of(doc, 2), ingredient_table(texts_of(tmpl, 2), r, r.bulk, r.totals, selnum));
    // The minor table takes at most one total line. min keeps the range valid when the report has
    // none, and the subtotal row then stays as split() made it.
    const std::vector<Line> first_total(
        r.minor_total.begin(), r.minor_total.begin() + std::min<long>(1, r.minor_total.size()));
    EXPECT_EQ(texts_of(doc, 4),
              ingredient_table(texts_of(tmpl, 4), r, r.minor, first_total, selnum));
    EXPECT_EQ(texts_of(doc, 6), cost_table(texts_of(tmpl, 6), r, selnum));
    EXPECT_EQ(texts_of(doc, 8), nutrient_table(texts_of(tmpl, 8), r, selnum));
    // Nothing outside the tables is written.
    std::vector<std::string> paragraphs, template_paragraphs;
    for (const auto& b : doc.body)
        if (const auto* p = std::get_if<office::word::Paragraph>(&b))
            paragraphs.push_back(p->text());
    for (const auto& b : tmpl.body)
        if (const auto* p = std::get_if<office::word::Paragraph>(&b))
            template_paragraphs.push_back(p->text());
    EXPECT_EQ(paragraphs, template_paragraphs);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DocExport, ::testing::ValuesIn(shape_cases()), case_name);

class DocProgress : public OfficeFixture {};

TEST_F(DocProgress, TheProgressWindowCountsTheMainRowsOfEachSection) {
    app::w_me_prj_thereport& report =
        report_of(sample_report({.bulk = 1, .minor = 0, .costs = 2, .nutrients = 2}), 2);
    ASSERT_EQ(report.savedocfile(report.dw_3, file("p.doc")), 1);
    const std::vector<std::string> set = {"st_title", "st_sum", "st_fin", "st_title", "st_sum",
                                          "st_title", "st_sum", "st_fin", "st_fin",   "st_title",
                                          "st_sum",   "st_fin", "st_fin"};
    // Lists the assignments with repeats included. The section without minor materials sets its
    // title and a sum but no finished count.
    EXPECT_EQ(progress_texts_set(), set);
    // Holds changes of text only: the second material title, the first st_fin of the costs (1
    // after 1) and the st_sum of the nutrients (2 after 2) repeat what is already shown, so 13
    // assignments become 10.
    const std::vector<std::string> shown = {"st_title=正在填写原料数据",
                                            "st_sum=1",
                                            "st_fin=1",
                                            "st_sum=0",
                                            "st_title=正在填写品名数据",
                                            "st_sum=2",
                                            "st_fin=2",
                                            "st_title=正在填写营养素数据",
                                            "st_fin=1",
                                            "st_fin=2"};
    EXPECT_EQ(progress.settings(), shown);
}

}  // namespace
}  // namespace sheetreport_test
