// Texts a spreadsheet program would take for a formula: CSV writes them behind an apostrophe,
// the text format (read back value for value) as they are.

#include <gtest/gtest.h>

#include "platform/grid/saveas/save_as.h"
#include "tests/grid/saveas/saveas_fixture.h"
#include "tests/support/libreoffice.h"

namespace dw::saveas::test {
namespace {

// One value in a column of its kind, headed "h".
Table one(ColumnKind kind, rt::Value v, std::string heading = "h") {
    Table t;
    t.columns = {{"c", std::move(heading), kind, 0, 2}};
    t.rows = {{std::move(v)}};
    return t;
}

// The line of the value in a format's bytes (the heading line and the byte-order mark aside).
std::string value_line(const std::string& bytes) {
    const size_t start = bytes.find("\r\n") + 2;
    return bytes.substr(start, bytes.size() - start - 2);
}

TEST(CsvFormulas, TextsThatWouldBeFormulasGetAnApostrophe) {
    struct Case {
        const char* what;
        Table table;
        const char* csv;
        const char* text;  // the text format writes the value as it is
    } cases[] = {
        {"=", one(ColumnKind::Text, "=SUM(A1:A9)"), "'=SUM(A1:A9)", "=SUM(A1:A9)"},
        {"+", one(ColumnKind::Text, "+玉米"), "'+玉米", "+玉米"},
        {"-", one(ColumnKind::Text, "-2+3"), "'-2+3", "-2+3"},
        {"@", one(ColumnKind::Text, "@供应商"), "'@供应商", "@供应商"},
        {"quoted as well", one(ColumnKind::Text, "=1,2"), "\"'=1,2\"", "=1,2"},
        {"a quote inside", one(ColumnKind::Text, "=\"a\""), "\"'=\"\"a\"\"\"", "=\"a\""},
        {"the sign further in", one(ColumnKind::Text, "玉米=1"), "玉米=1", "玉米=1"},
        {"a negative long", one(ColumnKind::Long, int64_t{-5}), "-5", "-5"},
        {"a negative decimal", one(ColumnKind::Decimal, -0.5), "-0.5", "-0.5"},
        {"a number held as text", one(ColumnKind::Text, "-12.5"), "-12.5", "-12.5"},
        {"a null", one(ColumnKind::Text, rt::Value::null(rt::Kind::String)), "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(value_line(encode_csv(c.table, true).bytes), c.csv) << c.what;
        EXPECT_EQ(value_line(encode_text(c.table, true).bytes), c.text) << c.what;
    }
    // A heading is a text too.
    const std::string bytes = encode_csv(one(ColumnKind::Text, "x", "=标题"), true).bytes;
    EXPECT_EQ(bytes.substr(3, bytes.find("\r\n") - 3), "'=标题");
}

// The office suite evaluates a formula written as it is, and keeps the guarded one as text.
TEST(CsvFormulas, TheOfficeSuiteTakesTheGuardedTextForText) {
    if (!test_support::on_path("libreoffice")) GTEST_SKIP() << "libreoffice is not installed";
    TempDir dir;
    Table t;
    t.columns = {{"name", "原料名称", ColumnKind::Text, 0, 0}, {"n", "数", ColumnKind::Long, 0, 0}};
    t.rows = {{"=1+1", int64_t{-3}}};
    std::string error;
    ASSERT_EQ(save_as(t, dir.file("f.csv"), SaveAsType::CSV, true, error, kSaveDay), 1) << error;
    const auto rows =
        test_support::libreoffice_sheet(dir.path(), dir.file("f.csv"), "CSV:44,34,76");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"'=1+1", "-3"}));

    // The same text unguarded is a live formula there.
    test_support::write_file(dir.file("raw.csv"), "\xEF\xBB\xBF原料名称,数\r\n=1+1,-3\r\n");
    const auto raw =
        test_support::libreoffice_sheet(dir.path(), dir.file("raw.csv"), "CSV:44,34,76");
    ASSERT_EQ(raw.size(), 2u);
    EXPECT_EQ(raw[1][0], "2");
}

}  // namespace
}  // namespace dw::saveas::test
