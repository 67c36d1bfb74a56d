// The width rule of tables made from text: what a text needs, where its lines may break, and how
// the columns share the width between the page margins.

#include "platform/office/table_fit.h"

#include <gtest/gtest.h>

#include <numeric>

namespace office::word {
namespace {

RunFormat format(const char* latin, double size, bool bold = false) {
    RunFormat f;
    f.ascii = f.other = latin;
    f.size = size;
    f.bold = bold;
    return f;
}

Paragraph paragraph(const std::string& text, const RunFormat& f) {
    Paragraph p;
    p.runs.push_back(office::word::Run{text, f});
    return p;
}

// Widths known from the faces: an Arial digit is 0.556 em, a Times digit 0.5 em, a Chinese
// character one em; 10 points are 200 twentieths of a point.
TEST(TextWidth, FollowsTheFaceTheSizeAndTheScript) {
    struct Case {
        const char* text;
        RunFormat f;
        int twips;
    };
    const Case cases[] = {
        {"2026-12-03", format("Arial", 10), 1023},           // 8 × 0.556 + 2 × 0.333 em
        {"2026-12-03", format("Times New Roman", 10), 934},  // 8 × 0.5 + 2 × 0.333 em
        {"2026-12-03", format("Arial", 20), 2046},
        {"育肥猪料", format("Arial", 12), 960},
        {"", format("Arial", 10), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(text_width(c.text, c.f), c.twips) << c.text;

    // A face the table does not know is measured by the wider of the two; bold is wider.
    const std::string latin = "DDGS Mcal/kg 1.25";
    EXPECT_GE(text_width(latin, format("宋体", 10)), text_width(latin, format("Arial", 10)));
    EXPECT_GE(text_width(latin, format("宋体", 10)),
              text_width(latin, format("Times New Roman", 10)));
    EXPECT_GT(text_width(latin, format("Arial", 10, true)), text_width(latin, format("Arial", 10)));
    // Chinese beside Latin text takes the room a word processor may put between them.
    EXPECT_GT(text_width("元kg", format("Arial", 10)),
              text_width("元", format("Arial", 10)) + text_width("kg", format("Arial", 10)));
}

// The widest piece a line may not break and the whole line, each given as the text it
// measures.
TEST(ContentWidth, NumbersDatesAndLatinWordsStayWholeChineseBreaksBetweenCharacters) {
    struct Case {
        const char* text;
        const char* least;  // the widest unbreakable piece
    };
    const Case cases[] = {
        {"211878.6", "211878.6"},
        {"2026-12-03", "2026-12-03"},
        {"-1,234.50", "-1,234.50"},
        {"育肥猪配合料", "育"},
        {"配方工厂：", "厂："},    // no line starts with the colon
        {"（大宗料）", "（大"},    // nor ends with the opening bracket
        {"(元/kg)", "(元/kg)"},    // no break before the slash, none inside Latin text
        {"生产数量(吨)", "(吨)"},  // a line may break before the bracket
        {"   5 ", "5"},            // blanks are where lines break
        {"Mcal/kg 代谢能", "Mcal/kg"},
        {"", ""},
    };
    const RunFormat f = format("Arial", 10);
    for (const Case& c : cases) {
        const ContentWidth w = content_width(paragraph(c.text, f));
        EXPECT_EQ(w.least, text_width(c.least, f)) << c.text;
        EXPECT_EQ(w.whole, text_width(c.text, f)) << c.text;
    }
}

TEST(ContentWidth, TakesEachRunInItsOwnFormatAndACellsWidestParagraph) {
    // One number in two sizes: one piece, as wide as its two parts (to the rounding of each).
    Paragraph p = paragraph("2026", format("Arial", 10));
    p.runs.push_back(office::word::Run{"-12-03", format("Arial", 20)});
    const ContentWidth w = content_width(p);
    const int parts =
        text_width("2026", format("Arial", 10)) + text_width("-12-03", format("Arial", 20));
    EXPECT_NEAR(w.whole, parts, 1);
    EXPECT_EQ(w.least, w.whole);

    Cell cell;
    cell.paragraphs = {paragraph("   7", format("Arial", 12)),
                       paragraph("肉鸡前期配合料", format("Arial", 12))};
    EXPECT_EQ(content_width(cell),
              (ContentWidth{text_width("肉", format("Arial", 12)),
                            text_width("肉鸡前期配合料", format("Arial", 12))}));
}

int sum(const std::vector<int>& w) {
    return std::accumulate(w.begin(), w.end(), 0);
}

TEST(FitColumns, ContentThatFitsKeepsItsLinesAndSharesTheRestInProportion) {
    const std::vector<ContentWidth> cols = {{200, 800}, {400, 400}, {0, 0}, {1000, 1600}};
    const std::vector<int> w = fit_columns(cols, 8306);
    ASSERT_EQ(w.size(), cols.size());
    EXPECT_EQ(sum(w), 8306);
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const double need = cols[i].whole + cell_padding;
        EXPECT_GE(w[i], need) << i;
        // The same share of the rest for every column, to a twip.
        EXPECT_NEAR(w[i] / need, w[0] / (cols[0].whole + double{cell_padding}), 2.0 / need) << i;
    }
}

TEST(FitColumns, TooWideContentMakesTheWidestGiveWayFirst) {
    // Two narrow columns (a code and a unit), two wide ones of unequal width.
    const std::vector<ContentWidth> cols = {{300, 300}, {400, 400}, {200, 3000}, {200, 6000}};
    const int available = 6000;
    const std::vector<int> w = fit_columns(cols, available);
    EXPECT_EQ(sum(w), available);
    EXPECT_EQ(w[0], 300 + cell_padding);
    EXPECT_EQ(w[1], 400 + cell_padding);
    // The two wide ones cut to one width, both still above their narrow neighbours.
    EXPECT_LE(std::abs(w[2] - w[3]), 1);
    EXPECT_LT(w[2], 3000 + cell_padding);

    // A cut never goes below a column's unbreakable content: the third column's number keeps
    // its width and the fourth gives way alone.
    const std::vector<ContentWidth> number = {{300, 300}, {400, 400}, {2500, 3000}, {200, 6000}};
    const std::vector<int> n = fit_columns(number, available);
    EXPECT_EQ(sum(n), available);
    EXPECT_EQ(n[2], 2500 + cell_padding);
    EXPECT_EQ(n[3], available - n[0] - n[1] - n[2]);
}

TEST(FitColumns, ContentThatCannotFitKeepsItsUnbreakablePiecesAndOverrunsTheWidth) {
    const std::vector<ContentWidth> cols = {{2000, 2500}, {3000, 3000}, {2000, 4000}};
    const std::vector<int> w = fit_columns(cols, 5000);
    EXPECT_EQ(w, (std::vector<int>{2000 + cell_padding, 3000 + cell_padding, 2000 + cell_padding}));
    EXPECT_TRUE(fit_columns({}, 5000).empty());
}

TEST(FitToContent, RowsOfAnotherCellCountAreFittedAmongThemselves) {
    const RunFormat f = format("Arial", 10);
    auto row = [&](std::initializer_list<const char*> texts) {
        Row r;
        for (const char* t : texts) {
            Cell c;
            c.paragraphs.push_back(paragraph(t, f));
            r.cells.push_back(std::move(c));
        }
        return r;
    };
    Table t;
    t.rows = {row({"编号", "原料名称", "单价"}), row({"1", "玉米", "2650.00"}),
              row({"总计", "123456789.00"})};
    fit_to_content(t, 8306);
    for (const Row& r : t.rows) {
        int total = 0;
        for (const Cell& c : r.cells) total += c.width;
        EXPECT_EQ(total, 8306);
    }
    // The three-cell rows share their columns; the number column takes its number's width.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(t.rows[0].cells[c].width, t.rows[1].cells[c].width);
    EXPECT_GE(t.rows[1].cells[2].width, text_width("2650.00", f) + cell_padding);
    EXPECT_GE(t.rows[2].cells[1].width, text_width("123456789.00", f) + cell_padding);
}

// The production report's columns: a heading wider than the numbers under it, and scheme names of
// five characters. The rows stay on one line as long as breaking the headings makes room.
TEST(FitToContent, HeadingsBreakTheirLinesBeforeTheRowsUnderThem) {
    const RunFormat f = format("Arial", 10);
    auto row = [&](std::initializer_list<const char*> texts, bool heading) {
        Row r;
        r.heading = heading;
        for (const char* t : texts) {
            Cell c;
            c.paragraphs.push_back(paragraph(t, f));
            r.cells.push_back(std::move(c));
        }
        return r;
    };
    const std::initializer_list<const char*> headings = {"方案名称", "单位", "生产数量(吨)",
                                                         "总盘价", "日期"};
    const std::initializer_list<const char*> values = {"蛋鸡高峰期料", "千克", "60.00",
                                                       "211878.6", "2026-12-03"};
    const std::vector<std::string> body(values.begin(), values.end());
    const std::vector<std::string> head(headings.begin(), headings.end());
    int body_whole = 0, all_whole = 0;
    for (std::size_t c = 0; c < body.size(); ++c) {
        body_whole += text_width(body[c], f) + cell_padding;
        all_whole += std::max(text_width(body[c], f), text_width(head[c], f)) + cell_padding;
    }
    // Room for the rows on one line, not for the headings too.
    const int available = (body_whole + all_whole) / 2;
    ASSERT_LT(body_whole, available);

    struct Case {
        const char* name;
        bool heading;  // the first row is marked as the table's heading
        bool rows_whole;
    };
    for (const Case& k : {Case{"a heading row gives way alone", true, true},
                          Case{"without a heading row, every row gives way alike", false, false}}) {
        Table t;
        t.rows = {row(headings, k.heading), row(values, false)};
        fit_to_content(t, available);
        int total = 0;
        bool whole = true;
        for (std::size_t c = 0; c < body.size(); ++c) {
            total += t.rows[1].cells[c].width;
            whole = whole && t.rows[1].cells[c].width >= text_width(body[c], f) + cell_padding;
        }
        EXPECT_EQ(total, available) << k.name;
        EXPECT_EQ(whole, k.rows_whole) << k.name;
    }

    // Where the rows cannot stay whole even so, the widest give way as before.
    Table t;
    t.rows = {row(headings, true), row(values, false)};
    fit_to_content(t, body_whole - 600);
    EXPECT_LT(t.rows[1].cells[0].width, text_width(body[0], f) + cell_padding);
    EXPECT_GE(t.rows[1].cells[4].width, text_width(body[4], f) + cell_padding);
}

}  // namespace
}  // namespace office::word
