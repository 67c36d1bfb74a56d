// The dBASE II writer: a hand-computed file, header, field descriptors, records, field names
// and the limits of the format.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/grid/saveas/save_as.h"
#include "platform/runtime/gbk.h"
#include "tests/grid/saveas/dbf_reader.h"
#include "tests/grid/saveas/saveas_fixture.h"

namespace dw::saveas::test {
namespace {

const rt::Date kToday{2026, 12, 21};

DbfFile read_ok(const Encoded& e) {
    EXPECT_TRUE(e.ok()) << e.error;
    std::string error;
    DbfFile f = read_dbf(e.bytes, error);
    EXPECT_EQ(error, "");
    return f;
}

std::string pad_right(const std::string& s, size_t n) {
    return s + std::string(n - s.size(), ' ');
}
std::string pad_left(const std::string& s, size_t n) {
    return std::string(n - s.size(), ' ') + s;
}

// Two columns and two rows, the bytes worked out by hand from the format's description.
TEST(DbfFormat, HandComputedFile) {
    Table t;
    t.columns = {{"code", "编号", ColumnKind::Long, 0, 0}, {"name", "名称", ColumnKind::Text, 4, 0}};
    t.rows = {{int64_t{101}, "玉米"}, {rt::Value::null(rt::Kind::Long), "ab"}};
    std::string want;
    want += "\x02";              // dBASE II
    want += std::string("\x02\x00", 2);  // 2 records
    want += "\x0C\x15\x1A";      // 12-21, year 26
    want += std::string("\x10\x00", 2);  // a record: 1 + 11 + 4 bytes
    want += std::string("CODE\0\0\0\0\0\0\0" "N\x0B\0\0\0", 16);  // N 11.0
    want += std::string("NAME\0\0\0\0\0\0\0" "C\x04\0\0\0", 16);  // C 4
    want += "\x0D";                // after the last field
    want.resize(520, '\0');        // the 29 descriptors left
    want += std::string(1, '\0');  // byte 520: fewer than 32 fields
    want += "         101\xD3\xF1\xC3\xD7";  // blank flag, "101" right-aligned, GBK 玉米
    want += "            ab  ";    // blank flag, a null number, "ab" left-aligned
    want += "\x1A";
    ASSERT_EQ(want.size(), 521u + 2 * 16 + 1);
    Encoded e = encode_dbf(t, kToday);
    ASSERT_TRUE(e.ok()) << e.error;
    EXPECT_EQ(e.bytes, want);
}

TEST(DbfFormat, HeaderNamesVersionDateAndCounts) {
    Encoded e = encode_dbf(inventory_table(), kToday);
    DbfFile f = read_ok(e);
    EXPECT_EQ(f.version, 0x02);
    EXPECT_EQ(f.year, 26);
    EXPECT_EQ(f.month, 12);
    EXPECT_EQ(f.day, 21);
    EXPECT_EQ(f.record_count, 3u);
    EXPECT_EQ(f.record_length, 1 + 11 + 20 + 4 + 15 + 15 + 10);
    EXPECT_EQ(e.bytes.size(), kDbfHeader + 3u * f.record_length + 1);
    // A date of the year 2000 records the year 0 of its century.
    EXPECT_EQ(read_ok(encode_dbf(inventory_table(), {2000, 1, 2})).year, 0);
}

TEST(DbfFormat, FieldsFollowTheColumnKinds) {
    DbfFile f = read_ok(encode_dbf(inventory_table(), kToday));
    ASSERT_EQ(f.fields.size(), 6u);
    struct Want {
        const char* name;
        char type;
        int length, decimals;
    } want[] = {{"MATERIAL_C", 'N', 11, 0}, {"MATERIAL_N", 'C', 20, 0}, {"MATERIAL_F", 'C', 4, 0},
                {"MATERIAL_1", 'N', 15, 2}, {"MATERIAL_2", 'N', 15, 4}, {"MATERIAL_D", 'C', 10, 0}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(f.fields[i].name, want[i].name) << i;
        EXPECT_EQ(f.fields[i].type, want[i].type) << i;
        EXPECT_EQ(f.fields[i].length, want[i].length) << i;
        EXPECT_EQ(f.fields[i].decimals, want[i].decimals) << i;
    }
}

TEST(DbfFormat, RecordsHoldPaddedGbkTextsRoundedNumbersAndBlankNulls) {
    DbfFile f = read_ok(encode_dbf(inventory_table(), kToday));
    ASSERT_EQ(f.records.size(), 3u);
    EXPECT_EQ(f.deleted, (std::vector<char>{' ', ' ', ' '}));
    EXPECT_EQ(f.records[0],
              (std::vector<std::string>{pad_left("101", 11), pad_right(rt::to_gbk("玉米"), 20),
                                        pad_right(rt::to_gbk("吨"), 4), pad_left("1650.50", 15),
                                        pad_left("12.2500", 15), "2026-12-21"}));
    // 3.125 rounds half away from zero to 3.13.
    EXPECT_EQ(f.records[1],
              (std::vector<std::string>{
                  pad_left("70000", 11), pad_right(rt::to_gbk("豆粕, 43%"), 20), rt::to_gbk("千克"),
                  pad_left("3.13", 15), pad_left("-0.5000", 15), "1999-01-31"}));
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(f.records[2][i], std::string(static_cast<size_t>(f.fields[i].length), ' '));
}

TEST(DbfFormat, NoRowsGiveAHeaderOnly) {
    Table t = inventory_table();
    t.rows.clear();
    Encoded e = encode_dbf(t, kToday);
    DbfFile f = read_ok(e);
    EXPECT_EQ(f.record_count, 0u);
    EXPECT_EQ(e.bytes.size(), kDbfHeader + 1);
}

TEST(DbfFormat, FieldNamesAreUpperCaseAsciiOfTenAndUnique) {
    struct Case {
        std::vector<std::string> columns, fields;
    } cases[] = {
        {{"material_fprice", "material_fval"}, {"MATERIAL_F", "MATERIAL_1"}},
        {{"a", "A", "a"}, {"A", "A_1", "A_2"}},
        {{"1st", "_x", "名称", "", "a-b c"}, {"F1ST", "F_X", "F______", "F", "A_B_C"}},
        // A generated name taken later by a column's own name makes that one move on.
        {{"abcdefghijk", "abcdefghijz", "abcdefgh_1"}, {"ABCDEFGHIJ", "ABCDEFGH_1", "ABCDEFGH_2"}},
    };
    for (const auto& c : cases) {
        std::vector<Column> cols;
        for (const auto& n : c.columns) cols.push_back({n, n, ColumnKind::Text, 1, 0});
        EXPECT_EQ(dbf_field_names(cols), c.fields) << c.columns[0];
    }
    std::vector<Column> many(12, Column{"abcdefghijk", "", ColumnKind::Text, 1, 0});
    auto names = dbf_field_names(many);
    EXPECT_EQ(names[10], "ABCDEFG_10");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 12u);
    for (const auto& n : names) EXPECT_LE(n.size(), 10u);
}

TEST(DbfFormat, FieldsSizedByTheValues) {
    Table t;
    t.columns = {{"free", "", ColumnKind::Text, 0, 0},
                 {"empty", "", ColumnKind::Text, 0, 0},
                 {"big", "", ColumnKind::Long, 0, 0},
                 {"wide", "", ColumnKind::Text, 300, 0}};
    t.rows = {{"豆粕", rt::Value::null(rt::Kind::String), std::numeric_limits<int64_t>::min(),
               std::string(254, 'w')},
              {"x", rt::Value::null(rt::Kind::String), int64_t{1}, "w"}};
    DbfFile f = read_ok(encode_dbf(t, kToday));
    ASSERT_EQ(f.fields.size(), 4u);
    EXPECT_EQ(f.fields[0].length, 4);  // two Chinese characters take 4 GBK bytes
    EXPECT_EQ(f.fields[1].length, 1);
    EXPECT_EQ(f.fields[2].length, 20);
    EXPECT_EQ(f.fields[3].length, 254);
    EXPECT_EQ(f.records[0][2], "-9223372036854775808");
}

TEST(DbfFormat, NumbersRoundHalfAwayWithoutMinusZero) {
    Table t;
    t.columns = {{"d", "", ColumnKind::Decimal, 10, 2}, {"n", "", ColumnKind::Long, 0, 0}};
    t.rows = {{2.675, 2.5}, {-0.001, -2.5}, {"12.5", "7"}, {true, false}};
    DbfFile f = read_ok(encode_dbf(t, kToday));
    EXPECT_EQ(f.records[0], (std::vector<std::string>{pad_left("2.68", 10), pad_left("3", 11)}));
    EXPECT_EQ(f.records[1], (std::vector<std::string>{pad_left("0.00", 10), pad_left("-3", 11)}));
    EXPECT_EQ(f.records[2], (std::vector<std::string>{pad_left("12.50", 10), pad_left("7", 11)}));
    EXPECT_EQ(f.records[3], (std::vector<std::string>{pad_left("1.00", 10), pad_left("0", 11)}));
}

// One row of the limit table. Plain data.
struct LimitCase {
    const char* what;
    Table table;
    const char* error;  // nullptr: the table saves; otherwise a part of the error text
};

Table single(ColumnKind kind, int width, int decimals, rt::Value v) {
    Table t;
    t.columns = {{"col", "h", kind, width, decimals}};
    t.rows = {{std::move(v)}};
    return t;
}

// Text columns c1, c2, ... of 250 bytes and one of the rest making up `bytes` of fields, then
// `grown` (0 or 1) column sized by its value `value`; one row.
Table record_of(int bytes, int grown, const std::string& value) {
    Table t;
    int left = bytes;
    for (int c = 1; left > 0; ++c) {
        const int w = std::min(left, 250);
        t.columns.push_back({"c" + std::to_string(c), "", ColumnKind::Text, w, 0});
        left -= w;
    }
    if (grown) t.columns.push_back({"grown", "", ColumnKind::Text, 0, 0});
    t.rows.emplace_back(t.columns.size(), rt::Value("x"));
    if (grown) t.rows[0].back() = value;
    return t;
}

Table rows_of(size_t n) {
    Table t;
    t.columns = {{"c", "", ColumnKind::Text, 1, 0}};
    t.rows.assign(n, std::vector<rt::Value>{rt::Value("x")});
    return t;
}

TEST(DbfFormat, ValuesBeyondTheFieldFailTheSave) {
    LimitCase cases[] = {
        {"Chinese text that fits its bytes", single(ColumnKind::Text, 4, 0, "玉米"), nullptr},
        {"Chinese text one character too long", single(ColumnKind::Text, 4, 0, "玉米粉"),
         "列“h”第 1 行：文字占 6 字节，超过了字段的 4 字节"},
        {"a wide column is cut to 254", single(ColumnKind::Text, 300, 0, std::string(255, 'a')),
         "文字占 255 字节，超过了字段的 254 字节"},
        {"text sized by the data beyond 254", single(ColumnKind::Text, 0, 0, std::string(255, 'a')),
         "超过了字段的 254 字节"},
        {"decimal at the width", single(ColumnKind::Decimal, 15, 4, 9999999999.9999), nullptr},
        {"decimal beyond the width", single(ColumnKind::Decimal, 15, 4, 1e10),
         "列“h”第 1 行：数 10000000000 超出了字段的 15 位"},
        {"huge decimal", single(ColumnKind::Decimal, 0, 2, 1e300), "数 1e+300 超出了字段的 15 位"},
        {"huge decimal in a long column", single(ColumnKind::Long, 0, 0, 1e30),
         "超出了 20 位的字段"},
        {"not a number", single(ColumnKind::Decimal, 10, 2, "abc"), "“abc”不是数"},
        {"not finite", single(ColumnKind::Decimal, 10, 2, std::nan("")), "不是有限的数"},
        {"not a date", single(ColumnKind::Date, 0, 0, "2026-02-30"), "“2026-02-30”不是日期"},
        {"32 columns", wide_table(32, 2), nullptr},
        {"33 columns", wide_table(33, 2), "列“h33”的标题：共 33 列，dBASE II 文件最多 32 列"},
        {"no columns", Table{}, "dBASE 文件至少要有一列"},
        {"a record of 1000 bytes", record_of(999, 0, ""), nullptr},
        {"a record of 1001 bytes by design", record_of(1000, 0, ""),
         "列“c4”的标题：一行占 1001 字节，超过了 dBASE II 一行的 1000 字节"},
        {"a record grown beyond 1000 by a value", record_of(998, 1, "ab"),
         "列“grown”第 1 行：一行占 1001 字节"},
        {"65535 records", rows_of(65535), nullptr},
        {"65536 records", rows_of(65536), "第 65536 行：dBASE II 文件最多 65535 行"},
    };
    for (const auto& c : cases) {
        Encoded e = encode_dbf(c.table, kToday);
        if (!c.error) {
            EXPECT_TRUE(e.ok()) << c.what << ": " << e.error;
            std::string error;
            read_dbf(e.bytes, error);
            EXPECT_EQ(error, "") << c.what;
        } else {
            EXPECT_FALSE(e.ok()) << c.what;
            EXPECT_NE(e.error.find(c.error), std::string::npos) << c.what << ": " << e.error;
            EXPECT_TRUE(e.bytes.empty()) << c.what;
        }
    }
}

}  // namespace
}  // namespace dw::saveas::test
