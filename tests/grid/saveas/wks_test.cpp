// The Lotus worksheet writer: record stream, cells, date serials and limits.

#include <gtest/gtest.h>

#include "platform/grid/saveas/save_as.h"
#include "tests/grid/saveas/saveas_fixture.h"
#include "tests/grid/saveas/wks_reader.h"

namespace dw::saveas::test {
namespace {

// Encodes tables as worksheets in memory and reads them back with the tests' own record reader, so
// the checks speak of records and cells instead of offsets. Rows and columns count from 0 in the
// file, and a heading line, when asked for, takes row 0 and pushes the data down by one. The
// constants are the cell record types that the reader stores in each cell. Beyond the cell
// contents, the tests pin the day numbering of dates and the largest sizes the writer accepts.
constexpr uint16_t kInteger = 0x0D, kNumber = 0x0E, kLabel = 0x0F;

// Both failures are non-fatal, so the caller still receives whatever was read.
WksFile read_ok(const Encoded& e) {
    EXPECT_TRUE(e.ok()) << e.error;
    std::string error;
    WksFile f = read_wks(e.bytes, error);
    EXPECT_EQ(error, "");
    return f;
}

// A missing cell yields a shared default with type 0, which matches none of the three cell types.
// Where absence itself matters, look in the map instead. The reference points into f, so f must
// outlive it.
const WksCell& cell_at(const WksFile& f, int row, int col) {
    static const WksCell none;
    auto it = f.cells.find({row, col});
    return it == f.cells.end() ? none : it->second;
}

// Four 16-bit numbers, low byte first, with the column before the row; the reader's cell map has
// the row first. A last column of 5 becomes the bytes 05 00.
std::string range_body(uint16_t c0, uint16_t r0, uint16_t c1, uint16_t r1) {
    std::string b;
    for (uint16_t v : {c0, r0, c1, r1}) {
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>(v >> 8);
    }
    return b;
}

TEST(WksFormat, BeginsWithBofAndRangeAndEndsWithEof) {
    WksFile f = read_ok(encode_wks(inventory_table(), true));
    ASSERT_GE(f.records.size(), 3u);
    EXPECT_EQ(f.records[0].type, 0x0000);
    EXPECT_EQ(f.records[0].body, std::string("\x04\x04", 2));
    EXPECT_EQ(f.records[1].type, 0x0006);
    // Six columns end at 5; one heading line and three data rows end at 3. The row of nulls counts
    // towards the range although it has no cells.
    EXPECT_EQ(f.records[1].body, range_body(0, 0, 5, 3));
    EXPECT_EQ(f.records.back().type, 0x0001);
    EXPECT_EQ(f.records.back().body, "");
}

TEST(WksFormat, HeadingLabelsThenTypedCells) {
    WksFile f = read_ok(encode_wks(inventory_table(), true));
    const char* headings[] = {"编号", "原料名称", "单位", "库存价格", "库存", "日期"};
    for (int c = 0; c < 6; ++c) {
        ASSERT_TRUE(f.cells.count(std::pair{0, c})) << c;
        EXPECT_EQ(cell_at(f, 0, c).type, kLabel);
        EXPECT_EQ(cell_at(f, 0, c).label, std::string("'") + headings[c]);
    }
    // 101 fits a signed 16-bit integer cell, while 70000 exceeds 32767 and must become a number
    // cell. Labels carry an apostrophe as prefix, and dates are number cells that only the format
    // byte tells apart.
    struct Want {
        int row, col;
        uint16_t type;
        double number;
        const char* label;
    } want[] = {
        {1, 0, kInteger, 101, nullptr},   {1, 1, kLabel, 0, "'玉米"},
        {1, 3, kNumber, 1650.5, nullptr}, {1, 4, kNumber, 12.25, nullptr},
        {1, 5, kNumber, 46377, nullptr},  // 2026-12-21
        {2, 0, kNumber, 70000, nullptr},  // beyond 16 bits
        {2, 1, kLabel, 0, "'豆粕, 43%"},  {2, 4, kNumber, -0.5, nullptr},
        {2, 5, kNumber, 36191, nullptr},  // 1999-01-31
    };
    for (const auto& w : want) {
        ASSERT_TRUE(f.cells.count(std::pair{w.row, w.col})) << w.row << "," << w.col;
        const WksCell& cell = cell_at(f, w.row, w.col);
        EXPECT_EQ(cell.type, w.type) << w.row << "," << w.col;
        if (w.label)
            EXPECT_EQ(cell.label, w.label);
        else
            EXPECT_EQ(cell.number, w.number) << w.row << "," << w.col;
    }
    EXPECT_EQ(cell_at(f, 1, 5).format, 0xF2);  // day-month-year
    // A null writes no cell, so the map has no entry; a blank label would fail here.
    for (int c = 0; c < 6; ++c)
        EXPECT_FALSE(f.cells.count(std::pair{3, c})) << "null in column " << c;
}

TEST(WksFormat, WithoutHeadingsDataStartsInTheFirstRow) {
    WksFile f = read_ok(encode_wks(inventory_table(), false));
    EXPECT_EQ(f.records[1].body, range_body(0, 0, 5, 2));
    EXPECT_EQ(cell_at(f, 0, 1).label, "'玉米");
}

// Day 1 is 1900-01-01, so 28 February is 31 + 28 = 59. Serial 60 belongs to a 29 February that
// 1900 did not have, hence 1 March is 61. The day before serial 1 cannot be numbered and is
// written as text.
TEST(WksFormat, DateSerialsCountTheFormatsLeapDay) {
    struct Case {
        rt::Date date;
        double serial;  // 0: written as a label
    } cases[] = {{{1900, 1, 1}, 1},
                 {{1900, 2, 28}, 59},
                 {{1900, 3, 1}, 61},
                 {{2000, 2, 29}, 36585},
                 {{1899, 12, 31}, 0}};
    for (const auto& c : cases) {
        Table t;
        t.columns = {{"d", "d", ColumnKind::Date, 0, 0}};
        t.rows = {{c.date}};
        WksFile f = read_ok(encode_wks(t, false));
        const WksCell& cell = cell_at(f, 0, 0);
        if (c.serial == 0) {
            EXPECT_EQ(cell.type, kLabel);
            EXPECT_EQ(cell.label, "'" + rt::String(rt::Value(c.date)));
        } else {
            EXPECT_EQ(cell.type, kNumber) << c.serial;
            EXPECT_EQ(cell.number, c.serial);
        }
    }
}

// Takes any value, so a text can be placed in a number column to provoke the refusal.
Table single_number(rt::Value v) {
    Table t;
    t.columns = {{"n", "n", ColumnKind::Decimal, 0, 2}};
    t.rows = {{std::move(v)}};
    return t;
}

TEST(WksFormat, LimitsOfRowsColumnsAndLabels) {
    // Puts the long text either in the heading or in the single cell, since the limit applies to
    // both and the messages differ.
    auto text = [](std::string s, bool heading = false) {
        Table t;
        t.columns = {{"col", heading ? s : "h", ColumnKind::Text, 0, 0}};
        t.rows = {{heading ? std::string("x") : s}};
        return t;
    };
    // The limit counts GBK bytes, 2 for each of these characters: 119 make 238 and pass, 120 make
    // 240 and fail. In UTF-8 they take 3 each, so counting before conversion would refuse 119 as
    // well.
    std::string chinese_119, chinese_120;
    for (int i = 0; i < 119; ++i) chinese_119 += "玉";
    chinese_120 = chinese_119 + "玉";
    // Headings use up one of the 8192 rows: 8191 data rows fit with them, 8192 make 8193 and fail,
    // and the same 8192 fit without.
    struct Case {
        const char* what;
        Table table;
        bool headings;
        const char* error;
    } cases[] = {
        {"8191 rows and headings", wide_table(2, 8191), true, nullptr},
        {"8192 rows and headings", wide_table(2, 8192), true,
         "共 8193 行，LOTUS 工作表最多 8192 行"},
        {"8192 rows without headings", wide_table(2, 8192), false, nullptr},
        {"256 columns", wide_table(256, 1), true, nullptr},
        {"257 columns", wide_table(257, 1), true, "共 257 列，LOTUS 工作表最多 256 列"},
        {"label of 239 bytes", text(std::string(239, 'a')), true, nullptr},
        {"label of 240 bytes", text(std::string(240, 'a')), true,
         "列“h”第 1 行：文字超过了 239 字节"},
        {"Chinese label of 238 bytes", text(chinese_119), true, nullptr},
        {"Chinese label of 240 bytes", text(chinese_120), true, "文字超过了 239 字节"},
        {"heading too long", text(chinese_120, true), true, "”的标题：文字超过了 239 字节"},
        {"text in a number column", single_number("abc"), true, "列“n”第 1 行：“abc”不是数"},
    };
    for (const auto& c : cases) {
        Encoded e = encode_wks(c.table, c.headings);
        if (!c.error) {
            EXPECT_TRUE(e.ok()) << c.what << ": " << e.error;
        } else {
            EXPECT_FALSE(e.ok()) << c.what;
            // Looks for a part of the message, because some cases give only its end; the heading
            // case leaves out the long heading that the message quotes.
            EXPECT_NE(e.error.find(c.error), std::string::npos) << c.what << ": " << e.error;
        }
    }
}

}  // namespace
}  // namespace dw::saveas::test
