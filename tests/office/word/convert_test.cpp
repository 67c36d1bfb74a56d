// Tables built from pasted tab-separated text: the page recipe of the table-built exports.

#include <gtest/gtest.h>

#include "platform/office/word.h"
#include "platform/runtime/error.h"
#include "word_test_util.h"

namespace office::word {
namespace {

using testing::tab_table;

struct ConvertCase {
    const char* name;
    std::string text;
    int columns;
    std::vector<std::vector<std::string>> rows;  // expected cell texts
};

class ConvertToTableCase : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertToTableCase, SplitsLinesAndWrapsIntoTheColumnCount) {
    const ConvertCase& c = GetParam();
    Document doc;
    tab_table(doc, c.text, 1, c.columns);
    ASSERT_EQ(doc.model().table_count(), 1u);
    const Table& t = *doc.model().table(1);
    ASSERT_EQ(t.rows.size(), c.rows.size());
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        ASSERT_EQ(t.rows[r].cells.size(), c.rows[r].size()) << "row " << r;
        for (std::size_t k = 0; k < c.rows[r].size(); ++k)
            EXPECT_EQ(t.rows[r].cells[k].text(), c.rows[r][k]);
    }
    // The document never ends with the table, and the selection waits after it.
    EXPECT_TRUE(std::holds_alternative<Paragraph>(doc.model().body.back()));
    EXPECT_FALSE(doc.Selection().active().in_table());
    EXPECT_EQ(doc.Selection().active().block, doc.model().body.size() - 1);
}

const ConvertCase kConvertCases[] = {
    {"DateRowEndedByALineFeed",
     "修改日期：\t2024-05-01\t单位：\tkg\n",
     4,
     {{"修改日期：", "2024-05-01", "单位：", "kg"}}},
    {"SchemeHeaderOfTwiceTheColumnsWrapsIntoTwoRows",
     "原料名称\t单价\t   1\t   2\t(大宗料)\t(元/kg)\t玉米方案\t豆粕方案",
     4,
     {{"原料名称", "单价", "   1", "   2"}, {"(大宗料)", "(元/kg)", "玉米方案", "豆粕方案"}}},
    {"EachLineStartsARowAndShortLinesArePadded",
     "小宗料\t\t1\t2\n\n盘重和\t\t100\n",
     4,
     {{"小宗料", "", "1", "2"}, {"", "", "", ""}, {"盘重和", "", "100", ""}}},
    {"CarriageReturnLineFeedEndsOneLine", "a\tb\r\nc\td\r\n", 2, {{"a", "b"}, {"c", "d"}}},
    {"AnEmptyPasteGivesOneEmptyRow", "", 3, {{"", "", ""}}},
};

INSTANTIATE_TEST_SUITE_P(Texts, ConvertToTableCase, ::testing::ValuesIn(kConvertCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(ConvertToTable, ARangeTakenBeforeThePasteCoversThePastedLines) {
    Document doc;
    Range range = doc.Paragraphs().Last().Range();
    clipboard().set_text("玉米\t1\n豆粕\t2\n");
    doc.Selection().Paste();
    EXPECT_EQ(range.Text(), "玉米\t1\n豆粕\t2\n\n");
}

TEST(ConvertToTable, ATableConvertedRightAfterAnotherJoinsIt) {
    Document doc;
    tab_table(doc, "h1\th2\th3\th4", 1, 2);
    tab_table(doc, "玉米\t1.5\n豆粕\t2\n", 2, 2);
    tab_table(doc, "合计\t3.5\n", 5, 2);  // the row count passed differs from the lines
    ASSERT_EQ(doc.model().table_count(), 1u);
    EXPECT_EQ(testing::shape(doc, 1), (std::vector<int>{2, 2, 2, 2, 2}));
    EXPECT_EQ(testing::cell_text(doc, 1, 4, 0), "合计");
    // A paragraph between two tables keeps them apart.
    doc.Selection().EndKey(6);
    doc.Selection().TypeParagraph();
    tab_table(doc, "x\ty\n", 1, 2);
    EXPECT_EQ(doc.model().table_count(), 2u);
}

TEST(ConvertToTable, ThePageRecipeKeepsFontsAlignmentAndPageBreaks) {
    Document doc;
    Selection& s = doc.Selection();
    s.Font().NameAscii = "Arial";
    s.Font().NameOther = "Arial";
    s.Font().Name = "楷体";
    s.Font().Bold = 1;
    s.Font().Size = 15;
    s.ParagraphFormat().Alignment = 1;
    clipboard().set_text("某饲料厂 生产配方单");
    s.Paste();
    s.TypeParagraph();
    s.ParagraphFormat().Alignment = 0;
    s.Font().Name = "宋体";
    s.Font().Bold = 0;
    s.Font().Size = 10;
    tab_table(doc, "修改日期：\t2024-05-01\t单位：\tkg\n", 1, 4);
    s.GoTo(2, 1, 1, "");
    s.SelectColumn();
    s.ParagraphFormat().Alignment = 2;
    s.MoveRight(12, 2);
    s.SelectColumn();
    s.ParagraphFormat().Alignment = 2;
    s.EndKey(6);
    s.InsertBreak(7);

    const Paragraph& title = std::get<Paragraph>(doc.model().body[0]);
    EXPECT_EQ(title.text(), "某饲料厂 生产配方单");
    EXPECT_EQ(title.alignment, Alignment::Center);
    EXPECT_EQ(title.runs[0].format.east_asia, "楷体");
    EXPECT_EQ(title.runs[0].format.ascii, "Arial");
    EXPECT_TRUE(title.runs[0].format.bold);
    const Table& t = *doc.model().table(1);
    const Paragraph& unit_label = t.rows[0].cells[2].paragraphs[0];
    EXPECT_EQ(unit_label.alignment, Alignment::Right);
    EXPECT_EQ(t.rows[0].cells[1].paragraphs[0].alignment, Alignment::Left);
    EXPECT_EQ(unit_label.runs[0].format.east_asia, "宋体");
    EXPECT_EQ(unit_label.runs[0].format.size, 10);
    EXPECT_FALSE(unit_label.runs[0].format.bold);
    const Paragraph& last = std::get<Paragraph>(doc.model().body.back());
    EXPECT_TRUE(last.page_break_before);
    EXPECT_EQ(s.active().block, doc.model().body.size() - 1);
}

// Two pages of the table-built export's page recipe: the tables come out numbered as its
// GoTo calls count them (date row, scheme table with data and totals joined, next date row...).
TEST(ConvertToTable, TablesAreNumberedAsTheTableBuiltExportCountsThem) {
    Document doc;
    Selection& s = doc.Selection();
    auto page_head = [&] {
        clipboard().set_text("某饲料厂 生产配方单");
        s.Paste();
        s.TypeParagraph();
        tab_table(doc, "修改日期：\t2024-05-01\t单位：\tkg\n", 1, 4);
    };
    auto scheme_table = [&](int data_rows) {
        s.EndKey(6);
        s.ParagraphFormat().Alignment = 1;
        s.TypeParagraph();
        tab_table(doc, "原料名称\t单价\t   1\t(大宗料)\t(元/kg)\t方案", 1, 3);
        std::string rows;
        for (int i = 0; i < data_rows; ++i) rows += "玉米\t1.20\t60\n";
        tab_table(doc, rows, data_rows, 3);
        tab_table(doc, "小宗料\t\t-\n大宗料\t\t100\n盘重和\t\t100\n", data_rows, 3);
    };
    page_head();
    scheme_table(2);
    s.GoTo(2, 1, 2, "");
    s.SelectRow();
    s.Cells().Borders().Item(-3).LineStyle = 0;
    s.EndKey(6);
    s.InsertBreak(7);
    page_head();
    scheme_table(1);
    s.MoveDown(5, 100);
    s.TypeParagraph();
    ASSERT_EQ(doc.model().table_count(), 4u);
    EXPECT_EQ(testing::shape(doc, 1), (std::vector<int>{4}));
    EXPECT_EQ(testing::shape(doc, 2), std::vector<int>(7, 3));
    EXPECT_EQ(testing::shape(doc, 3), (std::vector<int>{4}));
    EXPECT_EQ(testing::shape(doc, 4), std::vector<int>(6, 3));
    EXPECT_EQ(testing::cell_text(doc, 2, 6, 0), "盘重和");
    EXPECT_EQ(doc.model().table(2)->rows[0].cells[1].borders.bottom, 0);
    EXPECT_EQ(doc.model().table(2)->rows[1].cells[1].borders.bottom, 1);
}

TEST(ConvertToTable, OnlyTabsSeparateAndAStaleRangeIsRejected) {
    Document doc;
    Range range = doc.Paragraphs().Last().Range();
    EXPECT_THROW(range.ConvertToTable(2, 1, 2), rt::RuntimeError);
    clipboard().set_text("a\tb");
    doc.Selection().Paste();
    range.ConvertToTable(1, 1, 2);
    EXPECT_THROW(range.ConvertToTable(1, 1, 2), rt::RuntimeError);
}

TEST(ConvertToTable, TheLongFormWithoutBordersLeavesCellsUnruled) {
    Document doc;
    Range range = doc.Paragraphs().Last().Range();
    clipboard().set_text("配方工厂：\t一厂\t配方师：\t王\n");
    doc.Selection().Paste();
    range.ConvertToTable(1, 1, 4, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1);
    EXPECT_EQ(doc.model().table(1)->rows[0].cells[0].borders, (CellBorders{0, 0, 0, 0}));
}

// The table-built exports pass the long form with borders on and the last-column flag 1 for
// the info table, 0 for the others: the same table as the short form, ruled.
TEST(ConvertToTable, TheLongFormAsTheExportsPassItGivesTheShortFormsRuledTable) {
    for (int last_column : {0, 1}) {
        Document shorter, longer;
        const std::string text = "配方工厂：\t一厂\t配方师：\t王\n导出日期：\t2024-05-01\n";
        tab_table(shorter, text, 2, 4);
        Range range = longer.Paragraphs().Last().Range();
        clipboard().set_text(text);
        longer.Selection().Paste();
        range.ConvertToTable(1, 2, 4, 0, 1, 1, 1, 1, 1, 0, 1, 0, last_column);
        ASSERT_EQ(testing::shape(longer, 1), (std::vector<int>{4, 4})) << last_column;
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 4; ++c) {
                const Cell& got = longer.model().table(1)->rows[r].cells[c];
                const Cell& want = shorter.model().table(1)->rows[r].cells[c];
                EXPECT_EQ(got.text(), want.text()) << r << "," << c;
                EXPECT_EQ(got.borders, (CellBorders{1, 1, 1, 1})) << r << "," << c;
                EXPECT_EQ(got.width, want.width) << r << "," << c;
            }
        }
    }
}

}  // namespace
}  // namespace office::word
