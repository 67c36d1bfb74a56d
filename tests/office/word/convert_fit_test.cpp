// Tables converted from text take column widths from their content and keep them in the saved
// file; heading rows repeat on the pages a table runs onto, also once the office suite has laid
// the document out.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/office/docx.h"
#include "platform/office/package.h"
#include "platform/office/table_fit.h"
#include "platform/office/word.h"
#include "platform/runtime/error.h"
#include "tests/support/libreoffice.h"
#include "word_test_util.h"

namespace office::word {
namespace {

using testing::tab_table;

using testing::TempDir;

int row_width(const Row& r) {
    int w = 0;
    for (const Cell& c : r.cells) w += c.width;
    return w;
}

// What a cell's first run is set in.
const RunFormat& run_format(const Cell& c) {
    return c.paragraphs.at(0).runs.at(0).format;
}

// The production records' heading in 12 points, then their rows in 10, as the exports paste
// them: eight columns of which equal shares would break the batch prices and the dates.
void production_table(Document& doc, int records) {
    Selection& s = doc.Selection();
    s.Font().NameAscii = "Arial";
    s.Font().Name = "宋体";
    s.Font().Size = 12;
    s.ParagraphFormat().Alignment = 1;
    tab_table(doc, "方案名称\t单位\t盘重\t盘价\t盘数\t生产数量(吨)\t总盘价\t日期", 1, 8)
        .Rows()
        .HeadingFormat = true;
    s.MoveDown(5, 100);
    s.Font().Size = 10;
    std::string rows;
    for (int i = 1; i <= records; ++i)
        rows += "肉鸡前期料\t千克\t1000.00\t3531.31\t60\t60.00\t211878.6\t2026-12-" +
                std::string(i % 28 + 1 < 10 ? "0" : "") + std::to_string(i % 28 + 1) + "\n";
    tab_table(doc, rows, records, 8);
}

TEST(ConvertFit, EveryColumnHoldsItsLongestNumberOrDateAndTheTableFillsThePage) {
    Document doc;
    production_table(doc, 3);
    ASSERT_EQ(doc.model().table_count(), 1u) << "the rows join the heading's table";
    const Table& t = *doc.model().table(1);
    ASSERT_EQ(t.rows.size(), 4u);
    for (const Row& r : t.rows) EXPECT_EQ(row_width(r), doc.model().text_width);
    for (std::size_t c = 0; c < 8; ++c) {
        EXPECT_EQ(t.rows[0].cells[c].width, t.rows[1].cells[c].width) << "one grid, column " << c;
        for (const Row& r : t.rows) {
            const Cell& cell = r.cells[c];
            EXPECT_GE(cell.width, content_width(cell).least + cell_padding) << cell.text();
        }
    }
    // The numbers and the date on one line each, in the rows' 10 points.
    const Row& row = t.rows[1];
    for (std::size_t c : {2u, 3u, 6u, 7u})
        EXPECT_GE(row.cells[c].width,
                  text_width(row.cells[c].text(), run_format(row.cells[c])) + cell_padding)
            << row.cells[c].text();
}

TEST(ConvertFit, RowsThatJoinATableWidenTheColumnsTheyNeed) {
    Document doc;
    tab_table(doc, "编号\t原料名称\t单位", 1, 3);
    const int before = doc.model().table(1)->rows[0].cells[0].width;
    tab_table(doc, "1234567890123\t玉米\t吨\n", 1, 3);
    const Table& t = *doc.model().table(1);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_GT(t.rows[0].cells[0].width, before);
    EXPECT_EQ(t.rows[0].cells[0].width, t.rows[1].cells[0].width);
}

TEST(ConvertFit, AnInitialColumnWidthGivesEveryCellThatWidth) {
    Document doc;
    Range range = doc.Paragraphs().Last().Range();
    clipboard().set_text("配方工厂：\t一厂\n");
    doc.Selection().Paste();
    range.ConvertToTable(1, 1, 2, 90, 1, 1, 1, 1, 1, 0, 1, 0, 1);
    for (const Cell& c : doc.model().table(1)->rows[0].cells) EXPECT_EQ(c.width, 90 * 20);
}

TEST(HeadingFormat, MarksTheRowsOfTheHeadingTableAndNotTheRowsJoinedBelow) {
    Document doc;
    TableRef heading =
        tab_table(doc, "原料名称\t单价\t   1\t   2\t(大宗料)\t(元/kg)\t甲\t乙", 1, 4);
    heading.Rows().HeadingFormat = true;
    TableRef joined = tab_table(doc, "玉米\t2.65\t55\t60\n", 1, 4);
    EXPECT_EQ(joined.id(), heading.id()) << "the rows joined the heading's table";
    const Table& t = *doc.model().table(1);
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_TRUE(t.rows[0].heading);
    EXPECT_TRUE(t.rows[1].heading);
    EXPECT_FALSE(t.rows[2].heading);
    EXPECT_TRUE(static_cast<bool>(joined.Rows().HeadingFormat));

    // A table no longer in the document.
    doc.model().body.erase(doc.model().body.begin() +
                           static_cast<std::ptrdiff_t>(doc.model().table_block(1)));
    EXPECT_THROW(heading.Rows(), rt::RuntimeError);
}

TEST(ConvertFit, TheSavedFileKeepsTheWidthsFixedAndTheHeadingRows) {
    TempDir dir;
    Document doc;
    production_table(doc, 2);
    const std::string path = dir.file("widths.docx");
    doc.SaveAs(path);
    const Package pkg = Package::open(path);
    const DocumentModel back = load_docx(pkg);
    const Table& want = *doc.model().table(1);
    const Table& got = std::get<Table>(back.body.at(back.table_block(1)));
    ASSERT_EQ(got.rows.size(), want.rows.size());
    for (std::size_t r = 0; r < got.rows.size(); ++r) {
        EXPECT_EQ(got.rows[r].heading, r == 0) << r;
        for (std::size_t c = 0; c < got.rows[r].cells.size(); ++c)
            EXPECT_EQ(got.rows[r].cells[c].width, want.rows[r].cells[c].width) << r << "," << c;
    }
    // The grid the office suite lays the table out by, fixed, with the margins measured for.
    std::ostringstream xml;
    pkg.xml("word/document.xml").save(xml);
    const std::string s = xml.str();
    EXPECT_NE(s.find("<w:tblLayout w:type=\"fixed\""), std::string::npos);
    EXPECT_NE(s.find("<w:gridCol w:w=\"" + std::to_string(want.rows[0].cells[0].width) + "\""),
              std::string::npos);
    EXPECT_NE(s.find("<w:left w:w=\"108\" w:type=\"dxa\""), std::string::npos);
    EXPECT_NE(s.find("<w:tblHeader"), std::string::npos);
}

// The whitespace-separated words of a text.
std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST(ConvertFit, InTheOfficeSuiteNumbersStayWholeAndTheHeadingStartsEveryPage) {
    if (!test_support::office_suite_available())
        GTEST_SKIP() << "libreoffice or pdftotext is not installed";
    TempDir dir;
    Document doc;
    const int records = 120;  // three pages
    production_table(doc, records);
    const std::string path = dir.file("production.docx");
    doc.SaveAs(path);
    const std::string text = test_support::libreoffice_pdf_text(dir.path(), path);
    ASSERT_FALSE(text.empty());

    std::vector<std::string> pages;
    std::size_t from = 0;
    for (std::size_t ff; (ff = text.find('\f', from)) != std::string::npos; from = ff + 1)
        pages.push_back(text.substr(from, ff - from));
    ASSERT_GE(pages.size(), 2u);
    int batch_prices = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::vector<std::string> w = words_of(pages[p]);
        if (w.empty()) continue;
        EXPECT_EQ(w.front(), "方案名称") << "page " << p + 1 << ":\n" << pages[p];
        batch_prices += static_cast<int>(std::count(w.begin(), w.end(), "211878.6"));
        for (const std::string& word : w)
            EXPECT_TRUE(word.rfind("2026-12-", 0) != 0 || word.size() == 10) << word;
    }
    EXPECT_EQ(batch_prices, records) << text;
}

}  // namespace
}  // namespace office::word
