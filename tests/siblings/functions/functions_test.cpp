// The application's global functions: units, number texts, nutrient formulas, message boxes,
// grid data files and the monthly synchronisation of raw-material records.

#include "platform/siblings/functions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/grid/engine/datastore.h"
#include "tests/support/plant_fixture.h"
#include "tests/support/temp_dir.h"

namespace sib {
namespace {

TEST(Units, FactorsBetweenPriceUnits) {
    struct Case {
        const char *a, *b;
        double f;
    };
    // The factor is the number of b in one a: one 吨 is 1000 千克, one 毫克 is 1e-3 克. A 袋 counts as
    // much as a 吨, so it too gives 1000 千克.
    for (const Case& c :
         {Case{"吨", "千克", 1000}, Case{"千克", "吨", 0.001}, Case{"千克", "千克", 1},
          Case{"吨", "毫克", 1e9}, Case{"毫克", "克", 1e-3}, Case{"袋", "千克", 1000},
          Case{"吨", "袋", 1}}) {
        EXPECT_DOUBLE_EQ(getvalfunit(c.a, c.b), c.f) << c.a << " " << c.b;
    }
}

TEST(NumberTexts, DecimalsAndWidths) {
    EXPECT_EQ(getdecstr(3450.0, 2), "3450.00");
    // 2.675 has no exact binary form and is stored slightly below, so rounding the stored value
    // would give 2.67; the text must round the decimal figure. In the lines after it, a negative
    // that rounds to zero loses its sign, and 12.5 goes up to 13, not to the even 12.
    EXPECT_EQ(getdecstr(2.675, 2), "2.68");
    EXPECT_EQ(getdecstr(-0.001, 2), "0.00");
    EXPECT_EQ(getdecstr(12.5, 0), "13");
    EXPECT_EQ(getdecstr(12.5, -1), "13");
    EXPECT_EQ(getdecstr(rt::Value::null(rt::Kind::Decimal), 2), "");
    // A column of `width` with the tab that ends it: the text in width - 1 bytes.
    EXPECT_EQ(getlenstr("玉米", 6), "玉米 ");
    EXPECT_EQ(getlenstr("1000.00", 8), "1000.00");
    EXPECT_EQ(getlenstr("900.00", 8), "900.00 ");
    // A Chinese character counts as two bytes here, not the three it has in UTF-8. Three of them
    // need 6 where 5 are available, so the third is dropped whole and a blank fills the odd byte:
    // 4 + 1 = 5.
    EXPECT_EQ(getlenstr("玉米粉", 6), "玉米 ");  // never half a character
    EXPECT_EQ(getlenstr("abc", 1), "");
    EXPECT_EQ(getlenstr("abc", 0), "");
}

TEST(NumberTexts, PageAndPageCountFromThePageText) {
    struct Case {
        const char* text;
        int page, count;
    };
    for (const Case& c : {Case{"第 2 页 共 5 页", 2, 5}, Case{"第 12 页 共 12 页", 12, 12},
                          Case{"page 2 of 5", -7, -7}, Case{"", -7, -7}}) {
        // -7 is no page number, so the last two cases show that a text of another form leaves both
        // arguments untouched.
        int page = -7, count = -7;
        getpageandpagecount(c.text, page, count);
        EXPECT_EQ(page, c.page) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }
}

TEST(Formulas, ComponentCodesInOrder) {
    // A small e is accepted, as in {e13}; {X4} has another letter and {E} no digits, so both are
    // passed over without ending the search.
    const std::string f = "2.5+0.04*{E2}+{e13}-{X4}-{E}+({E9})";
    std::vector<std::string> codes;
    std::string code = "   ";
    // The result is the place to go on from and is passed back as the next start; -1 ends the
    // loop.
    for (int at = getfeedcode(f, code, 0, static_cast<int>(f.size())); at != -1;
         at = getfeedcode(f, code, at, static_cast<int>(f.size()))) {
        codes.push_back(code);
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"2", "13", "9"}));
    // Only the first `len` bytes count.
    EXPECT_EQ(getfeedcode("{E2}+{E3}", code, 4, 6), -1);
}

TEST(Formulas, Translation) {
    const ComponentColumn columns = [](long code) -> std::optional<std::string> {
        if (code == 9 || code == 10 || code == 5 || code == 6) return "ele_" + std::to_string(code);
        return std::nullopt;
    };
    struct Case {
        const char* formula;
        const char* expression;  // "" when it must fail
    };
    // The third case shows the output form: one blank on both sides of a binary operator, none
    // after a sign or inside parentheses. Refused are an unknown component, a missing operand,
    // blank text, two terms without an operator, an open parenthesis, a number ending in its
    // point, a stray quote and code 0.
    for (const Case& c :
         {Case{"{E9}+{E10}", "ele_9 + ele_10"}, Case{"{E5}/{E6}", "ele_5 / ele_6"},
          Case{" ( {E9} + 0.5 ) * -2", "(ele_9 + 0.5) * -2"}, Case{"{E9}+{E99}", ""},
          Case{"{E9}+", ""}, Case{"", ""}, Case{"   ", ""}, Case{"{E9} {E10}", ""},
          Case{"({E9}", ""}, Case{"1.", ""}, Case{"{E9}\"+1", ""}, Case{"{E0}", ""}}) {
        const FormulaTranslation t = translate_formula(c.formula, columns);
        EXPECT_EQ(t.ok(), std::string(c.expression) != "") << c.formula << ": " << t.error;
        EXPECT_EQ(t.expression, c.expression) << c.formula;
    }
}

// Plant 甲厂; statements are not committed one by one.
class WithDatabase : public test_support::PlantFixture {
  protected:
    WithDatabase() : PlantFixture({.plant = "甲厂", .commit_each = false}) {}
    db::ResultSet rows(const std::string& sql) {
        db::ResultSet rs;
        EXPECT_EQ(ctx->sqlca.query(sql, {}, rs), 0) << ctx->sqlca.SQLErrText;
        return rs;
    }
    // Puts a raw material into a month's selection under a slot (m_Number). The name is 原料 plus
    // the code, while record below writes 记录 plus the code, so a test can tell which table a name
    // was taken from.
    void select(int month, long code, long slot, double price = 1, const char* unit = "吨") {
        exec(
            "INSERT INTO mc_table (plant_name, prj_name, material_month, material_code, "
            "material_name, m_Number, material_price, material_unit) VALUES ('甲厂', 'system', "
            ":m, :c, :n, :s, :p, :u)",
            {{"m", static_cast<int64_t>(month)},
             {"c", static_cast<int64_t>(code)},
             {"n", "原料" + std::to_string(code)},
             {"s", static_cast<int64_t>(slot)},
             {"p", price},
             {"u", unit}});
    }
    void record(const char* plant, int month, long code, double price, double ele_2 = 0) {
        exec(
            "INSERT INTO material_table (material_code, material_name, plant_name, prj_name, "
            "material_month, material_price, ele_2) VALUES (:c, :n, :plant, 'system', :m, :p, "
            ":e)",
            {{"c", static_cast<int64_t>(code)},
             {"n", "记录" + std::to_string(code)},
             {"plant", plant},
             {"m", static_cast<int64_t>(month)},
             {"p", price},
             {"e", ele_2}});
    }
};

TEST_F(WithDatabase, RealStringNamesStoredComponentsOfTheSelection) {
    exec(
        "INSERT INTO element_table (plant_name, prj_name, element_code, material_column_name, "
        "element_type) VALUES ('甲厂', 'system', 9, 'ele_9', 'L'), ('甲厂', 'system', 10, "
        "'ele_10', 'L'), ('甲厂', 'system', 11, 'ele_11', 'C'), ('甲厂', 'system', 12, "
        "'ele_12', 'L')");
    // Component 10 has element_sel 'N' and still translates below, so it is the row in ec_table
    // that counts, not the flag. 12 has no row here, and 11 has one but is of type 'C': the two
    // kinds of refusal.
    exec(
        "INSERT INTO ec_table (plant_name, prj_name, element_code, element_sel, e_Number) "
        "VALUES ('甲厂', 'system', 9, 'Y', 1), ('甲厂', 'system', 10, 'N', 2), ('甲厂', "
        "'system', 11, 'Y', 3)");
    // Both outputs start as 254 blanks, so the exact comparisons also show that the old content is
    // replaced rather than written over in part.
    std::string expr(254, ' '), aux(254, ' ');
    EXPECT_EQ(getrealstring(*ctx, 18, "{E9}+{E10}", expr, aux), 2);
    EXPECT_EQ(expr, "ele_9 + ele_10");
    EXPECT_EQ(aux, "9,10");
    // A computed component, or one outside the selection, cannot be translated.
    for (const char* f : {"{E9}+{E11}", "{E12}"}) {
        EXPECT_EQ(getrealstring(*ctx, 18, f, expr, aux), -1) << f;
        EXPECT_EQ(expr, "");
    }
}

TEST_F(WithDatabase, MessageBoxesAndConfirmation) {
    mivoerror(*ctx, 19, "constraint failed");
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "错误");
    EXPECT_NE(services->boxes[0].text.find("19"), std::string::npos);
    // Answers are queued before the call that asks. 1 is 是 and is returned as 1; 2 is 否 and is
    // returned as 0.
    services->answer_message_box(1);
    EXPECT_EQ(delrecyn(*ctx, "方案“甲”"), 1);
    services->answer_message_box(2);
    EXPECT_EQ(delrecyn(*ctx, "方案“甲”"), 0);
    EXPECT_EQ(services->boxes.back().buttons, rt::Buttons::YesNo);
    EXPECT_EQ(services->boxes.back().default_button, 2);
    EXPECT_EQ(setenableofmenu(*ctx, nullptr, 1), -1);  // no frame
    EXPECT_EQ(exit_mivo_system(*ctx), 0);              // nothing open
}

// --- Data files ------------------------------------------------------------------------------

class DataFiles : public WithDatabase {
  protected:
    DataFiles() {
        std::string error;
        EXPECT_EQ(grid.Create(
                      "release 5;\r\ndatawindow(units=0 )\r\ntable( column=(type=long "
                      "name=num dbname=\"t.num\" )\r\n column=(type=char(30) name=txt "
                      "dbname=\"t.txt\" )\r\n column=(type=decimal(4) name=amount "
                      "dbname=\"t.amount\" )\r\n retrieve=\"SELECT num, txt, amount FROM t\" )\r\n",
                      error),
                  1)
            << error;
    }
    test_support::TempDir temp;
    const std::filesystem::path& dir = temp.path();
    dw::DataStore grid;
};

TEST_F(DataFiles, SaveAndReadBackEveryRow) {
    long r = grid.InsertRow(0);
    grid.SetItem(r, "num", 1);
    // The tab, the backslash and the newline would break the form of one row a line with tabs
    // between, so they are saved as escapes and turned back on reading. Row 2 leaves txt and
    // amount unset: they are saved as empty fields, and txt comes back as null, not as empty text.
    grid.SetItem(r, "txt", "玉米\t一级\\新\n");
    grid.SetItem(r, "amount", 12.5);
    r = grid.InsertRow(0);
    grid.SetItem(r, "num", 2);
    const auto path = dir / "rows.txt";
    services->answer_file_dialog(1, path.string());
    EXPECT_EQ(dwsaveasdata(*ctx, grid), 1);
    EXPECT_EQ(test_support::read_file(path),
              "num\ttxt\tamount\n1\t玉米\\t一级\\\\新\\n\t12.5\n2\t\t\n");

    services->answer_file_dialog(1, path.string());
    EXPECT_EQ(dwreaddata(*ctx, grid), 2);
    // Reading appends: the 2 rows read follow the 2 already in the grid, so rows 3 and 4 are the
    // copies of 1 and 2.
    ASSERT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.GetItemString(3, "txt").as_string(), "玉米\t一级\\新\n");
    EXPECT_DOUBLE_EQ(grid.GetItemNumber(3, "amount").as_double(), 12.5);
    EXPECT_TRUE(grid.GetItemString(4, "txt").is_null());
}

TEST_F(DataFiles, AFailedSaveLeavesTheOldFile) {
    grid.InsertRow(0);
    const auto path = dir / "missing_folder" / "rows.txt";
    services->answer_file_dialog(1, path.string());
    EXPECT_EQ(dwsaveasdata(*ctx, grid), -1);
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].text,
              "文件存储错误 ！\n文件“" + path.string() + "”不能保存：文件夹不存在");
    services->answer_file_dialog(0);
    EXPECT_EQ(dwsaveasdata(*ctx, grid), 0);
    // No temporary files are left beside a target.
    const auto ok = dir / "kept.txt";
    std::ofstream(ok) << "old";
    services->answer_file_dialog(1, ok.string());
    EXPECT_EQ(dwsaveasdata(*ctx, grid), 1);
    // The one entry is kept.txt: the failed save did not create missing_folder either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(DataFiles, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
    grid.InsertRow(0);
    const auto path = dir / "rows.txt";
    std::ofstream(path) << "old";
    services->answer_file_dialog(1, path.string());
    services->answer_message_box(2);  // 否
    // Answering 否 counts like a cancelled dialog, 0 and not -1.
    EXPECT_EQ(dwsaveasdata(*ctx, grid), 0);
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title + "|" + services->boxes[0].text, "警告|文件存在，替换该文件 ？");
    EXPECT_EQ(test_support::read_file(path), "old");
    services->answer_file_dialog(1, path.string());
    services->answer_message_box(1);  // 是
    EXPECT_EQ(dwsaveasdata(*ctx, grid), 1);
    EXPECT_NE(test_support::read_file(path), "old");
}

TEST_F(DataFiles, ABadFileAddsNothing) {
    struct Case {
        const char* content;
        const char* message;  // part of it
    };
    using namespace std::string_literals;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"num\ttxt\n1\ta\n2\n", "第 3 行的列数不对"},
        {"num\tamount\n1\t2\nx\t3\n", "第 3 行列 num"},
        {"", "第 1 行应为列名"},
        {"num\n\\q\n", "第 2 行列 num"},
        // A header may name only the grid's columns.
        {"code\tname\n1\ta\n", "第 1 行的列名“code”不是本表格的列"},
        {"num\tname\n1\ta\n", "第 1 行的列名“name”不是本表格的列"},
        {"num\tNUM\n1\t2\n", "第 1 行的列名 NUM 重复"},
        {"num\ttxt\n1\ta\0b\n"s, "第 2 行含有空字符"},
        {"num\ttxt\n1\tok\n2\t\xD3\xF1\xC3\xD7\n", "第 3 行不是 UTF-8 文本"},  // GBK
        {"num\xFF\n1\n", "第 1 行不是 UTF-8 文本"},
    };
    for (const auto& [content, message] : cases) {
        const Case c{content.c_str(), message.c_str()};
        SCOPED_TRACE(c.message);
        const auto path = dir / "bad.txt";
        // content is written, not c.content: the latter is a C string and would stop at the zero
        // byte. Binary mode keeps the bytes as they are.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        services->boxes.clear();
        services->answer_file_dialog(1, path.string());
        EXPECT_EQ(dwreaddata(*ctx, grid), -1);
        // Several cases have good rows before the bad one, and these must not be added either. The
        // grid is not reset between cases, so a leftover row would fail the following ones too.
        EXPECT_EQ(grid.RowCount(), 0);
        ASSERT_EQ(services->boxes.size(), 1u);
        EXPECT_NE(services->boxes[0].text.find(c.message), std::string::npos)
            << services->boxes[0].text;
    }
}

TEST_F(DataFiles, EveryKindOfLineEndReads) {
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(eol)));
        grid.Reset();
        const auto path = dir / "ends.txt";
        const std::string e(eol);
        // The byte order mark must not become part of the name num, the empty line between the
        // rows is skipped, and the last row counts without a line end.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << "\xEF\xBB\xBFnum\ttxt" << e << "1\t玉米" << e << e << "2\t豆粕";
        services->answer_file_dialog(1, path.string());
        EXPECT_EQ(dwreaddata(*ctx, grid), 2);
        ASSERT_EQ(grid.RowCount(), 2);
        EXPECT_EQ(grid.GetItemString(2, "txt").as_string(), "豆粕");
    }
}

// --- Monthly synchronisation ----------------------------------------------------------------

TEST_F(WithDatabase, AnEmptyMonthTakesTheNearestEarlierSelectionWithItsSlots) {
    // Months 10 and 11 both have a selection; month 11 is nearer and alone has raw material 2, so
    // two rows in month 12 show which one was copied.
    select(10, 1, 5);
    select(11, 1, 5);
    select(11, 2, 7);
    record("甲厂", 11, 1, 2000);
    record("甲厂", 11, 2, 3000);
    const SyncResult r = wf_synchronize_matmc(*ctx, "甲厂", 12, 1);
    ASSERT_TRUE(r.ok()) << r.message;
    const db::ResultSet mc =
        rows("SELECT material_code, m_Number FROM mc_table WHERE material_month = 12 ORDER BY 1");
    ASSERT_EQ(mc.rows.size(), 2u);
    EXPECT_EQ(mc.rows[0][1].as_long(), 5);
    EXPECT_EQ(mc.rows[1][1].as_long(), 7);
    // Their records were copied into the month, names follow the records.
    EXPECT_EQ(
        rows("SELECT COUNT(*) FROM material_table WHERE material_month = 12").rows[0][0].as_long(),
        2);
    EXPECT_EQ(rows("SELECT material_name FROM mc_table WHERE material_month = 12 AND "
                   "material_code = 2")
                  .rows[0][0]
                  .as_string(),
              "记录2");
}

TEST_F(WithDatabase, MissingRecordsComeFromOtherMonthsOrTheSystemPlant) {
    select(12, 1, 1);
    select(12, 2, 2);
    select(12, 3, 3);
    // Raw material 1 has a record in another month of the same plant, 2 has one under the plant
    // system with month 0, and 3 has none, which leaves it without a record but does not fail the
    // run.
    record("甲厂", 9, 1, 2000, 8.5);
    record("system", 0, 2, 3000, 44);
    const SyncResult r = wf_synchronize_matmc(*ctx, "甲厂", 12, 1);
    ASSERT_TRUE(r.ok()) << r.message;
    const db::ResultSet mt = rows(
        "SELECT material_code, ele_2, plant_name FROM material_table WHERE material_month = 12 "
        "ORDER BY 1");
    ASSERT_EQ(mt.rows.size(), 2u);  // raw material 3 has no record anywhere
    EXPECT_DOUBLE_EQ(mt.rows[0][1].as_double(), 8.5);
    EXPECT_DOUBLE_EQ(mt.rows[1][1].as_double(), 44);
    EXPECT_EQ(mt.rows[1][2].as_string(), "甲厂");
    // 2 records to begin with and 2 copies: the sources stay where they are.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM material_table").rows[0][0].as_long(), 4);
}

TEST_F(WithDatabase, ASlotMeansOneRawMaterialInEveryMonth) {
    struct Case {
        const char* name;
        long code, slot;  // month 11's selection beside month 12's (1 in slot 1)
        int code_expected;
    };
    // Month 12 has raw material 1 in slot 1. The same pair in month 11 agrees, and 9 in slot 2
    // does not touch it; 1 in slot 2 gives the material a second slot, 9 in slot 1 gives the slot
    // a second material, and both yield -2.
    for (const Case& c : {Case{"same", 1, 1, 1}, Case{"moved", 1, 2, -2}, Case{"taken", 9, 1, -2},
                          Case{"other", 9, 2, 1}}) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM mc_table");
        select(12, 1, 1, 5);
        select(11, c.code, c.slot);
        const SyncResult r = wf_synchronize_matmc(*ctx, "甲厂", 12, 2);
        EXPECT_EQ(r.code, c.code_expected) << r.message;
        EXPECT_EQ(rows("SELECT COUNT(*) FROM mc_table").rows[0][0].as_long(), 2);
    }
}

TEST_F(WithDatabase, AfterASaveTheRecordsTakeThePricesAndUnits) {
    select(12, 1, 1, 2.5, "千克");
    record("甲厂", 12, 1, 2400);
    // Set to true so that the effect of the call can be seen: a run that updates records clears
    // it, while the second run below finds them equal and leaves it.
    ctx->plant_retrievemat = true;
    ASSERT_TRUE(wf_synchronize_matmc(*ctx, "甲厂", 12, 2).ok());
    const db::ResultSet mt = rows("SELECT material_price, material_unit FROM material_table");
    // The price is taken over together with its unit and not converted: 2400 becomes 2.5 in 千克.
    EXPECT_DOUBLE_EQ(mt.rows[0][0].as_double(), 2.5);
    EXPECT_EQ(mt.rows[0][1].as_string(), "千克");
    EXPECT_FALSE(ctx->plant_retrievemat);
    // Nothing to change: the flag is left alone.
    ctx->plant_retrievemat = true;
    ASSERT_TRUE(wf_synchronize_matmc(*ctx, "甲厂", 12, 2).ok());
    EXPECT_TRUE(ctx->plant_retrievemat);
    // An empty plant name is refused with -1, apart from the -2 of a slot conflict.
    EXPECT_EQ(wf_synchronize_matmc(*ctx, "", 12, 1).code, -1);
}

}  // namespace
}  // namespace sib
