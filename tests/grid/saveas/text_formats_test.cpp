// The text formats: tab-separated text, CSV and HTML.

#include <gtest/gtest.h>

#include "platform/grid/saveas/save_as.h"
#include "tests/grid/saveas/saveas_fixture.h"

namespace dw::saveas::test {
namespace {

// Feeds small tables to the text, CSV and HTML encoders and compares the resulting bytes, in full
// for text and CSV and by fragments for HTML. The encoders work in memory, so only the test of the
// HTML title goes through a file. The one-cell table built here isolates the treatment of a single
// value; its width of 0 goes with texts of any length used here.
Table one_text_cell(const std::string& text) {
    Table t;
    t.columns = {{"c", "h", ColumnKind::Text, 0, 0}};
    t.rows = {{text}};
    return t;
}

// Six columns make five tabs, so the row of nulls is five tabs and a line end. Numbers keep their
// shortest form: 1650.5 is not padded to the column's 2 decimals.
TEST(TextFormat, HeadingLineThenRowsWithCrLfAndNullsEmpty) {
    Encoded e = encode_text(inventory_table(), true);
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e.bytes,
              "编号\t原料名称\t单位\t库存价格\t库存\t日期\r\n"
              "101\t玉米\t吨\t1650.5\t12.25\t2026-12-21\r\n"
              "70000\t豆粕, 43%\t千克\t3.125\t-0.5\t1999-01-31\r\n"
              "\t\t\t\t\t\r\n");
}

TEST(TextFormat, WithoutHeadingsStartsWithTheFirstRow) {
    Table t = inventory_table();
    t.rows.resize(1);
    EXPECT_EQ(encode_text(t, false).bytes, "101\t玉米\t吨\t1650.5\t12.25\t2026-12-21\r\n");
    // No headings and no rows give no bytes at all, not a lone line end.
    t.rows.clear();
    EXPECT_EQ(encode_text(t, false).bytes, "");
}

// Each character is replaced on its own: the tab gives one blank, CR and LF give two. Otherwise a
// value could add a column or a row.
TEST(TextFormat, TabsAndLineBreaksInsideAValueBecomeBlanks) {
    EXPECT_EQ(encode_text(one_text_cell("a\tb\r\nc"), false).bytes, "a b  c\r\n");
}

TEST(CsvFormat, ByteOrderMarkHeadingsAndQuotedComma) {
    Encoded e = encode_csv(inventory_table(), true);
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e.bytes,
              "\xEF\xBB\xBF"
              "编号,原料名称,单位,库存价格,库存,日期\r\n"
              "101,玉米,吨,1650.5,12.25,2026-12-21\r\n"
              "70000,\"豆粕, 43%\",千克,3.125,-0.5,1999-01-31\r\n"
              ",,,,,\r\n");
}

// A comma, a quote or a line break calls for quotes, and a quote inside is doubled. Outer blanks
// and an empty value do not.
TEST(CsvFormat, QuotesExactlyTheFieldsThatNeedIt) {
    struct Case {
        std::string value, field;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {" blanks kept ", " blanks kept "},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"lf\nonly", "\"lf\nonly\""},
        {"玉米", "玉米"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encode_csv(one_text_cell(c.value), false).bytes,
                  "\xEF\xBB\xBF" + c.field + "\r\n")
            << c.value;
    }
    // Headings go through the same quoting as values.
    Table heading = one_text_cell("x");
    heading.columns[0].heading = "原料,名称";
    EXPECT_EQ(encode_csv(heading, true).bytes, "\xEF\xBB\xBF\"原料,名称\"\r\nx\r\n");
}

TEST(HtmlFormat, CompleteDocumentWithHeadingsAndEscapedTexts) {
    Table t = inventory_table();
    t.columns[1].heading = "名称<&>";
    t.rows[0][1] = "<b>\"A&B\"</b> 'x'";
    Encoded e = encode_html(t, true, "报表 & 1");
    ASSERT_TRUE(e.ok());
    const std::string& h = e.bytes;
    EXPECT_EQ(h.rfind("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n", 0), 0u);
    EXPECT_NE(h.find("<title>报表 &amp; 1</title>"), std::string::npos);
    EXPECT_NE(h.find("<tr><th>编号</th><th>名称&lt;&amp;&gt;</th><th>单位</th>"),
              std::string::npos);
    // The ampersand has to be escaped without touching the other replacements: done after them, it
    // would turn &lt; into &amp;lt;.
    EXPECT_NE(h.find("<tr><td>101</td><td>&lt;b&gt;&quot;A&amp;B&quot;&lt;/b&gt; &#39;x&#39;</td>"),
              std::string::npos);
    EXPECT_NE(h.find("<tr><td></td><td></td><td></td><td></td><td></td><td></td></tr>"),
              std::string::npos);
    // Searches the whole document, so the raw tag must not turn up anywhere, not only outside the
    // expected cell.
    EXPECT_EQ(h.find("<b>"), std::string::npos);
    EXPECT_TRUE(h.ends_with("</table>\n</body>\n</html>\n"));
}

TEST(HtmlFormat, NoHeadingRowWhenNotAsked) {
    Encoded e = encode_html(inventory_table(), false, "t");
    EXPECT_EQ(e.bytes.find("<th>"), std::string::npos);
    EXPECT_NE(e.bytes.find("<table border=\"1\">\n<tr><td>101</td>"), std::string::npos);
}

// The title is the file name without folder and extension, here taken from a non-ASCII name.
TEST(HtmlFormat, SaveTakesTheTitleFromTheFileName) {
    TempDir dir;
    std::string error;
    ASSERT_EQ(save_as(inventory_table(), dir.file("库存报表.htm"), SaveAsType::HTMLTable, true,
                      error, kSaveDay),
              1)
        << error;
    EXPECT_NE(read_bytes(dir.file("库存报表.htm")).find("<title>库存报表</title>"),
              std::string::npos);
}

}  // namespace
}  // namespace dw::saveas::test
