// The save-as table of a grid: kinds, widths and headings from the definition, rows from the
// primary buffer.

#include "platform/grid/saveas/table_from.h"

#include <gtest/gtest.h>

#include "platform/grid/engine/datastore.h"
#include "platform/grid/saveas/save_as.h"
#include "tests/grid/saveas/saveas_fixture.h"

namespace dw::saveas::test {
namespace {

// Builds a data store from a definition in source form, turns it into a save-as table and follows
// that table into the written files. The fixture creates the store and fills three rows before
// each of its tests, which then look at the column descriptions, the row order, or the output of a
// save. Two routes are covered: table_from followed by save_as, and SaveAs, which takes the grid
// and a plain type number. Only the first two columns have a header text, named after the column
// with "_t" added, so both the heading and its fallback are exercised.
const char* kDefinition =
    "release 5;\r\n"
    "datawindow(units=0 color=12632256 processing=0 )\r\n"
    "header(height=77 )\r\n"
    "detail(height=77 )\r\n"
    "table(column=(type=long name=material_code dbname=\"m.material_code\" )\r\n"
    " column=(type=char(20) name=material_name dbname=\"m.material_name\" )\r\n"
    " column=(type=decimal(2) name=material_fprice dbname=\"m.material_fprice\" )\r\n"
    " column=(type=number name=material_fval dbname=\"m.material_fval\" )\r\n"
    " column=(type=date name=build_date dbname=\"m.build_date\" )\r\n"
    " column=(type=datetime name=stamp dbname=\"m.stamp\" )\r\n"
    " retrieve=\"SELECT material_code, material_name, material_fprice, material_fval, "
    "build_date, stamp FROM m\" )\r\n"
    "text(band=header text=\"编号\" x=\"5\" y=\"4\" width=\"100\" height=\"60\" "
    "name=material_code_t )\r\n"
    "text(band=header text=\"原料~r~n名称\" x=\"110\" y=\"4\" width=\"100\" height=\"60\" "
    "name=material_name_t )\r\n"
    "column(band=detail id=1 x=\"5\" y=\"4\" width=\"100\" height=\"60\" name=material_code )\r\n"
    "column(band=detail id=2 x=\"110\" y=\"4\" width=\"100\" height=\"60\" name=material_name "
    ")\r\n";

// A data store of the definition above with three rows; only row 1 has a date.
// Thread contract: the test's thread.
class TableFrom : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running on an empty store. InsertRow(0)
    // appends and returns the new row's number, so row i holds code i. Prices become 1.5, 3 and
    // 4.5; material_fval and stamp are left unset and stay null.
    void SetUp() override {
        std::string error;
        ASSERT_EQ(grid.Create(kDefinition, error), 1) << error;
        for (int i = 1; i <= 3; ++i) {
            long row = grid.InsertRow(0);
            grid.SetItem(row, "material_code", i);
            grid.SetItem(row, "material_name", i == 2 ? "豆粕" : "玉米");
            grid.SetItem(row, "material_fprice", 1.5 * i);
        }
        grid.SetItem(1, "build_date", rt::Date{2026, 12, 21});
    }
    DataStore grid;
};

// A column with a header text takes it as heading, with ~r~n turned into a real line break; the
// others fall back to the column name. The type decides the rest: char(20) gives width 20,
// decimal(2) gives 2 decimals, number gives 4, and datetime becomes a text column.
TEST_F(TableFrom, ColumnsTakeKindsWidthsAndHeaderTexts) {
    Table t = table_from(grid);
    ASSERT_EQ(t.columns.size(), 6u);
    struct Want {
        const char* name;
        const char* heading;
        ColumnKind kind;
        int width, decimals;
    } want[] = {
        {"material_code", "编号", ColumnKind::Long, 0, 0},
        {"material_name", "原料\r\n名称", ColumnKind::Text, 20, 0},
        {"material_fprice", "material_fprice", ColumnKind::Decimal, 0, 2},
        {"material_fval", "material_fval", ColumnKind::Decimal, 0, 4},
        {"build_date", "build_date", ColumnKind::Date, 0, 0},
        {"stamp", "stamp", ColumnKind::Text, 0, 0},
    };
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(t.columns[i].name, want[i].name);
        EXPECT_EQ(t.columns[i].heading, want[i].heading) << i;
        EXPECT_EQ(t.columns[i].kind, want[i].kind) << i;
        EXPECT_EQ(t.columns[i].width, want[i].width) << i;
        EXPECT_EQ(t.columns[i].decimals, want[i].decimals) << i;
    }
}

TEST_F(TableFrom, RowsAreThePrimaryBufferInItsOrder) {
    // Setting the expressions is separate from applying them: Filter and Sort do the work. Codes
    // 1, 2, 3 lose the 2 and are then sorted descending to 3, 1.
    grid.SetFilter("material_code <> 2");
    grid.Filter();
    grid.SetSort("material_code D");
    grid.Sort();
    Table t = table_from(grid);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0][0], rt::Value(int64_t{3}));
    EXPECT_EQ(t.rows[1][0], rt::Value(int64_t{1}));
    // The date was set on code 1 before sorting, so finding it in the second row shows that whole
    // rows move, not just the sort column.
    EXPECT_EQ(t.rows[1][4], rt::Value(rt::Date{2026, 12, 21}));
    EXPECT_TRUE(t.rows[0][4].is_null());
}

// The line break in the second heading comes out as two blanks, one each for CR and LF, so the
// heading stays on one line. Prices are not padded to the column's 2 decimals: 3 is written as
// "3".
TEST_F(TableFrom, GridSavesAsText) {
    TempDir dir;
    std::string error;
    ASSERT_EQ(save_as(table_from(grid), dir.file("g.txt"), SaveAsType::Text, true, error, kSaveDay),
              1)
        << error;
    EXPECT_EQ(read_bytes(dir.file("g.txt")),
              "编号\t原料  名称\tmaterial_fprice\tmaterial_fval\tbuild_date\tstamp\r\n"
              "1\t玉米\t1.5\t\t2026-12-21\t\r\n"
              "2\t豆粕\t3\t\t\t\r\n"
              "3\t玉米\t4.5\t\t\t\r\n");
}

TEST_F(TableFrom, GridSaveAsPicksTheWriterByTypeNumber) {
    TempDir dir;
    struct Case {
        int type;
        int result;
        const char* starts;  // the file's first bytes, "" when no file is written
    };
    // Type 4 starts with the worksheet's first record header, type 0 and length 2, both as
    // little-endian 16-bit numbers. Types 3 and 0 have no writer, so they must return -1.
    for (const Case& c :
         {Case{1, 1, "编号\t"}, Case{2, 1, "\xEF\xBB\xBF"}, Case{4, 1, "\x00\x00\x02\x00"},
          Case{7, 1, "\x02"}, Case{13, 1, "<!DOCTYPE html>"}, Case{3, -1, ""}, Case{0, -1, ""}}) {
        const std::string path = dir.file("g" + std::to_string(c.type));
        std::string error;
        EXPECT_EQ(SaveAs(grid, path, c.type, true, error, kSaveDay), c.result) << c.type;
        // A length count stops at the first NUL, which is the very first byte for type 4, and
        // would compare nothing. Its length of 4 is therefore given by hand.
        const std::string want(c.starts,
                               c.type == 4 ? 4 : std::char_traits<char>::length(c.starts));
        if (c.result == 1) {
            EXPECT_EQ(read_bytes(path).substr(0, want.size()), want) << c.type;
        } else {
            // A refused type must not even create an empty file.
            EXPECT_FALSE(std::filesystem::exists(path)) << c.type;
        }
    }
}

// A report of texts and computes only has no table columns: every type fails, writing nothing
// and keeping an existing file.
TEST(TableFromGrid, GridWithoutTableColumnsSavesNothing) {
    DataStore texts;
    std::string error;
    ASSERT_EQ(texts.Create("release 5;\r\ndatawindow(units=0 )\r\ndetail(height=77 )\r\n"
                           "table( )\r\ntext(band=detail text=\"x\" x=\"5\" y=\"4\" "
                           "width=\"100\" height=\"60\" name=t_1 )\r\n",
                           error),
              1)
        << error;
    // With a row present, the failure can only come from the missing columns and not from an empty
    // buffer.
    texts.InsertRow(0);
    ASSERT_TRUE(texts.columns().empty());
    TempDir dir;
    const std::string kept = dir.file("kept");
    write_bytes(kept, "old");
    // Each type is tried on a path that does not exist and on one that does, since a failed save
    // must neither create the first nor touch the second. The folder is checked once, after all
    // ten saves.
    for (int type : {1, 2, 4, 7, 13}) {
        EXPECT_EQ(SaveAs(texts, dir.file("new"), type, true, error, kSaveDay), -1) << type;
        EXPECT_EQ(SaveAs(texts, kept, type, true, error, kSaveDay), -1) << type;
    }
    EXPECT_EQ(dir.files(), std::vector<std::string>{"kept"});
    EXPECT_EQ(read_bytes(kept), "old");
}

}  // namespace
}  // namespace dw::saveas::test
