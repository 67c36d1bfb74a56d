// The definitions the sheet, the calculator and the scheme material grid generate at run time,
// as their own tests keep them in golden files: they must parse, keep every column, number,
// name, expression and position, print back to an equal definition, and retrieve with SQL the
// database accepts.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/open_database.h"
#include "platform/grid/syntax/definition.h"
#include "platform/grid/syntax/properties.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSheetGolden = fs::path(FM_SOURCE_DIR) / "tests/sheet/syntax/data";
const fs::path kSchemeGolden = fs::path(FM_SOURCE_DIR) / "tests/runs/syntax/data";

// A golden file of the generators' tests.
std::string golden(const fs::path& file) {
    const std::string text = test_support::read_file(file);
    EXPECT_FALSE(text.empty()) << "missing golden file " << file;
    return text;
}

dw::Definition parsed(const fs::path& file) { return dw::parse_definition(golden(file)); }

// Raw materials 玉米 (slot 1) and 豆粕 (slot 4) of class 1, 预混料 (slot 2) of class 2 with three
// decimals; the nutrients 代谢能 (slot 1) and 粗蛋白 (slot 17).
dw::Definition sheet() { return parsed(kSheetGolden / "sheet_bulk_bulk_minor.grid"); }

TEST(SheetDefinition, ColumnsInTableOrderWithTheirFlags) {
    dw::Definition d = sheet();
    ASSERT_EQ(d.table.columns.size(), 16u);
    const char* names[] = {"prj_rep7",  "prj_num",  "prj_name", "plant_name",
                           "prj_hname", "prj_unit", "prj_cost", "prj_make",
                           "prj_qita",  "prj_sell", "prj_rep1", "mcode_1",
                           "mcode_4",   "mcode_2",  "ename_1",  "ename_17"};
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(names[i]);
        const dw::Column* c = d.column(i + 1);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name, names[i]);
        EXPECT_EQ(c->id, i + 1);
        EXPECT_EQ(c->dbname, std::string("vuto_m_table.") + names[i]);
        EXPECT_TRUE(c->updatewhereclause);
        EXPECT_EQ(c->updatable, i != 0);
        EXPECT_EQ(c->key, i >= 2 && i <= 4);
    }
    const dw::Column* rep7 = d.column("PRJ_REP7");
    ASSERT_NE(rep7, nullptr);
    EXPECT_EQ(rep7->type.kind, dw::ColumnType::Kind::Long);
    EXPECT_EQ(rep7->initial, "0");
    ASSERT_EQ(rep7->values.size(), 2u);
    EXPECT_EQ(rep7->values[0], (dw::ValueItem{"", "1"}));
    EXPECT_EQ(rep7->values[1], (dw::ValueItem{"", "0"}));
    EXPECT_EQ(d.column("prj_name")->initial, "'system'");
    EXPECT_EQ(d.column("prj_name")->type.kind, dw::ColumnType::Kind::Char);
    EXPECT_EQ(d.column("prj_name")->type.size, 30);
    EXPECT_EQ(d.column("plant_name")->initial, std::nullopt);
    EXPECT_EQ(d.column("prj_unit")->validation, " real(gettext()) >0");
    EXPECT_EQ(d.column("prj_unit")->type.kind, dw::ColumnType::Kind::Decimal);
    EXPECT_EQ(d.column("prj_unit")->type.size, 4);
    EXPECT_EQ(d.column("mcode_4")->validation, " real(gettext()) >=0");
    EXPECT_EQ(d.column("ename_17")->initial, "0");
}

TEST(SheetDefinition, RetrieveAndUpdateProperties) {
    dw::Definition d = sheet();
    EXPECT_EQ(d.table.update_table, "vuto_m_table");
    EXPECT_EQ(d.table.update_where, 1);
    EXPECT_FALSE(d.table.update_key_in_place);
    ASSERT_EQ(d.table.arguments.size(), 1u);
    EXPECT_EQ(d.table.arguments[0], (dw::Argument{"pname", "string"}));
    EXPECT_EQ(d.select_sql(), d.table.retrieve);
    EXPECT_EQ(d.settings.get("print.documentname"), "mivo50");
    EXPECT_EQ(d.settings.get("print.margin.left"), "110");
    EXPECT_EQ(d.settings.get("processing"), "1");
    ASSERT_NE(d.band("header"), nullptr);
    EXPECT_EQ(d.band("header")->props.get("height"), "77");
    EXPECT_EQ(d.band("summary")->props.get("height"), "1");
}

// Classes 1, 1, 2 and two nutrients.
TEST(SheetDefinition, WorkedExamplePositionsReadBackThroughDescribe) {
    dw::Definition d = sheet();
    struct Case {
        const char* object;
        const char* x;
    };
    const Case cases[] = {
        {"mcode_1", "5139"},    {"mcode_4", "5559"},   {"prj_sustr1", "5979"},
        {"prj_dzlpbh", "5979"}, {"mcode_2", "6419"},   {"prj_sustr2", "6839"},
        {"prj_sustr", "7279"},  {"prj_pbh", "7279"},   {"ename_1", "7699"},
        {"ename_17", "8119"},   {"ename_1_t", "7699"}, {"ename_2_t", "8119"},
        {"mcode_4_t", "5559"},  {"prj_cost", "2122"},  {"prj_rep7", "10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dw::Describe(d, std::string(c.object) + ".X"), c.x) << c.object;
    }
    EXPECT_EQ(dw::Describe(d, "#12.name"), "mcode_1");
    EXPECT_EQ(dw::Describe(d, "#15.name"), "ename_1");
    EXPECT_EQ(dw::Describe(d, "ename_17.id"), "16");
    EXPECT_EQ(dw::Describe(d, "ename_2_t.text"), "粗蛋白");
    EXPECT_EQ(dw::Describe(d, "prj_sustr1.expression"), "mcode_1+ mcode_4");
    EXPECT_EQ(dw::Describe(d, "prj_sustr2.expression"), "mcode_2");
    EXPECT_EQ(dw::Describe(d, "prj_sustr.expression"), "mcode_1+ mcode_4+mcode_2");
    // Columns 3, 4 and 11 have no display object.
    EXPECT_EQ(dw::Describe(d, "prj_name.X"), "!");
    EXPECT_EQ(dw::Describe(d, "prj_name.id"), "3");
}

TEST(SheetDefinition, ExpressionValuedPropertiesKeepDefaultAndExpression) {
    dw::Definition d = sheet();
    const dw::Element* m = d.object("mcode_2");
    ASSERT_NE(m, nullptr);
    const dw::PropertyValue* fmt = m->props.find("format");
    ASSERT_NE(fmt, nullptr);
    EXPECT_EQ(fmt->value, "[General]");
    EXPECT_EQ(fmt->expression, "if( prj_num =0,\"0.00\",\"0.000\")");
    const dw::PropertyValue* bg = d.object("prj_num")->props.find("background.color");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->value, "16777215");
    EXPECT_EQ(bg->expression, "if(int(getrow()/2)*2=getRow(),12639424, 15780518)");
    EXPECT_EQ(dw::Describe(d, "prj_num.background.color"),
              "\"16777215\tif(int(getrow()/2)*2=getRow(),12639424, 15780518)\"");
    // A compute's own expression is never split.
    EXPECT_EQ(d.object("prj_ucost")->props.get("expression"), " prj_unit/1000.0 * prj_cost ");
    EXPECT_EQ(d.object("prj_ucost")->props.get("border"), "5");
}

TEST(SheetDefinition, EmptySelectionStillHasTheThreeSums) {
    dw::Definition d = parsed(kSheetGolden / "sheet_empty.grid");
    EXPECT_EQ(d.table.columns.size(), 11u);
    EXPECT_EQ(dw::Describe(d, "prj_sustr1.x prj_sustr2.x prj_sustr.x"), "5139\n5579\n6019");
    EXPECT_EQ(dw::Describe(d, "prj_sustr.expression"), "");
}

// Stored 代谢能 (ele_1, shown), 胱氨酸 (ele_10, kept) and 蛋氨酸 (ele_9, shown), computed 钙磷比
// (kept) and 蛋+胱氨酸 (shown, ele_9 + ele_10).
dw::Definition calculator() { return parsed(kSheetGolden / "calculator_mixed.grid"); }

TEST(CalculatorDefinition, ColumnsFooterSumsAndPositions) {
    dw::Definition d = calculator();
    ASSERT_EQ(d.table.columns.size(), 18u);
    EXPECT_EQ(d.column(14)->name, "mc_table_material_sort");
    EXPECT_FALSE(d.column(14)->updatable);
    EXPECT_EQ(d.column(12)->validation, " real(gettext()) >=0 and real(gettext()) <= 100");
    EXPECT_EQ(d.column(6)->initial, "能量");
    EXPECT_EQ(dw::Describe(d, "ele_1.id ele_10.id ele_10.x"), "16\n17\n!");
    EXPECT_EQ(dw::Describe(d, "smp_1.x smp_2.x smp_2.width m2074.text m3118.text"),
              "2074\n3118\n439\n代谢能\n蛋+胱氨酸");
    EXPECT_EQ(dw::Describe(d, "smp_2.expression"),
              "sum(   (( ele_9 + ele_10)  *  material_table_material_hper  / 100.0)   for all )");
    EXPECT_EQ(dw::Describe(d, "smp_4.x"), "!");
    EXPECT_EQ(d.object("smp")->band(), "footer");
    EXPECT_EQ(d.band("footer")->props.get("height"), "100");
    EXPECT_EQ(d.settings.get("grid.lines"), "2");
    const dw::PropertyValue* fmt = d.object("material_table_material_hper")->props.find("format");
    ASSERT_NE(fmt, nullptr);
    EXPECT_EQ(fmt->value, "[General]");
    EXPECT_NE(fmt->expression.find("when 4 then \"0.0000\""), std::string::npos);
}

TEST(CalculatorDefinition, QueryDescriptionBecomesJoinedSql) {
    dw::Definition d = calculator();
    std::string sql = d.select_sql();
    EXPECT_EQ(sql.rfind("SELECT material_table.material_code, material_table.material_name, ", 0),
              0u)
        << sql;
    EXPECT_NE(sql.find("mc_table.material_dec, ele_1, ele_10, ele_9 FROM "
                       "material_table, mc_table WHERE mc_table.material_code = "
                       "material_table.material_code AND mc_table.plant_name = "
                       "material_table.plant_name AND mc_table.prj_name = material_table.prj_name "
                       "AND mc_table.material_month = material_table.material_month AND "
                       "(material_table.plant_name = :pname and material_table.prj_name = "
                       ":prjname and material_table.material_month = :mmonth) ORDER BY "
                       "mc_table.material_stype ASC, mc_table.material_sort ASC, "
                       "material_table.material_code ASC"),
              std::string::npos)
        << sql;
    ASSERT_EQ(d.table.arguments.size(), 3u);
    EXPECT_EQ(d.table.arguments[2], (dw::Argument{"mmonth", "number"}));
}

// 代谢能 (ele_1, two decimals), 钙 (ele_5, none), 总磷 (ele_6, three).
TEST(SchemeMaterialDefinition, GluedTokensAndPositions) {
    dw::Definition d = parsed(kSchemeGolden / "three_nutrients.grid");
    ASSERT_EQ(d.table.columns.size(), 15u);
    EXPECT_EQ(d.table.columns[12].name, "ele_1");
    EXPECT_EQ(d.table.columns[13].initial, "0");  // dbname="..."initial="0" glued
    EXPECT_EQ(d.table.extra.get("sort"), "material_sort A ,material_code A ");
    // tabsequence=14border="5": the number, then the next property.
    const dw::Element* e5 = d.object("ele_5");
    ASSERT_NE(e5, nullptr);
    EXPECT_EQ(e5->props.get("tabsequence"), "14");
    EXPECT_EQ(e5->props.get("border"), "5");
    EXPECT_EQ(e5->props.get("format"), "0.");
    EXPECT_EQ(dw::Describe(d, "m1637.x m1985.x m2333.x ele_6.id ele_6.format m1985.text"),
              "1637\n1985\n2333\n15\n0.000\n钙");
    EXPECT_EQ(dw::Describe(d, "material_price_t.x material_price.x tcomputed_price.y"),
              "1002\n1102\n1");
    EXPECT_EQ(d.select_sql(),
              "SELECT material_code, material_name, plant_name, prj_name, fmaker_name, "
              "material_type, material_unit, material_dec, material_month, material_per, "
              "material_sort, material_price, ele_1, ele_5, ele_6 FROM material_table WHERE "
              "\"material_table\".\"plant_name\" = :pname and \"material_table\".\"prj_name\" = "
              ":prjname and :mmonth >= 0");
    ASSERT_EQ(d.table.arguments.size(), 3u);
    EXPECT_EQ(d.table.arguments[1], (dw::Argument{"prjname", "string"}));
}

TEST(SchemeMaterialDefinition, NestedEscapesInANutrientName) {
    dw::Definition d = parsed(kSchemeGolden / "escaped_names.grid");
    EXPECT_EQ(dw::Describe(d, "m1637.text"), "蛋\"胱~氨酸");
}

TEST(SchemeMaterialDefinition, NoNutrients) {
    dw::Definition d = parsed(kSchemeGolden / "no_nutrients.grid");
    EXPECT_EQ(d.table.columns.size(), 12u);
    EXPECT_EQ(d.objects.size(), 10u);
    EXPECT_NE(d.select_sql().find("material_price FROM material_table WHERE"), std::string::npos);
}

// Every golden file of the generators, with the arguments its retrieve takes.
struct GoldenCase {
    fs::path file;
    db::Params params;
};

std::vector<GoldenCase> golden_files() {
    std::vector<GoldenCase> out;
    for (const fs::path& folder : {kSheetGolden, kSchemeGolden}) {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(folder)) {
            if (e.path().extension() == ".grid") files.push_back(e.path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            const std::string name = f.filename().string();
            db::Params params = {{"pname", rt::Value("p")}};
            if (name.rfind("sheet_", 0) != 0) {
                params.push_back({"prjname", rt::Value("system")});
                params.push_back({"mmonth", rt::Value(1)});
            }
            out.push_back({f, params});
        }
    }
    return out;
}

TEST(GeneratedDefinitions, PrintAndParseAgainGiveAnEqualDefinition) {
    const std::vector<GoldenCase> cases = golden_files();
    EXPECT_GE(cases.size(), 10u);
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        dw::Definition d = parsed(c.file);
        std::string printed = dw::print_definition(d);
        dw::Definition again = dw::parse_definition(printed);
        EXPECT_EQ(again, d) << printed;
        EXPECT_EQ(dw::print_definition(again), printed);
        EXPECT_EQ(dw::Describe(again, "DataWindow.Syntax"), printed);
    }
}

// The SQL of every generated definition runs against the real schema with its arguments bound.
TEST(GeneratedDefinitions, SqlRunsAgainstTheSchema) {
    db::Transaction sqlca;
    db::open_database(sqlca, ":memory:", false);
    for (const GoldenCase& c : golden_files()) {
        SCOPED_TRACE(c.file.filename().string());
        dw::Definition d = parsed(c.file);
        db::ResultSet rs;
        std::string sql = d.select_sql();
        EXPECT_EQ(sqlca.query(sql, c.params, rs), 0) << sql << "\n" << sqlca.SQLErrText;
        EXPECT_EQ(rs.columns.size(), d.table.columns.size());
    }
}

}  // namespace
