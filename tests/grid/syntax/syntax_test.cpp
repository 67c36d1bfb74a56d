// Reading the definition notation: quoting, escapes, glued tokens, lists, the error positions of
// broken texts, printing back, and the named objects in dataobjects/.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/db/open_database.h"
#include "platform/grid/syntax/dataobjects.h"
#include "platform/grid/syntax/definition.h"
#include "platform/grid/syntax/properties.h"
#include "platform/grid/syntax/query_description.h"
#include "platform/runtime/error.h"
#include "tests/support/temp_dir.h"

namespace {

struct ValueCase {
    const char* text;   // one object "text(...)" holding property `p`
    const char* value;  // expected default part
    const char* expression;
    bool quoted;
};

TEST(Notation, ValuesAreReadAsWritten) {
    const ValueCase cases[] = {
        {"text(p=\"a~\"b~~c\")", "a\"b~c", "", true},
        {"text(p='single ~'q~'')", "single 'q'", "", true},
        {"text(p=bare)", "bare", "", false},
        {"text(p = 5 )", "5", "", false},
        {"text(p=\"\")", "", "", true},
        {"text(p=\"line~r~nnext\")", "line\r\nnext", "", true},
        {"text(p=\"0~tif(x > 1, ~\"a~\", 'b')\")", "0", "if(x > 1, \"a\", 'b')", true},
        {"text(p=\"0\tx+1\")", "0", "x+1", true},
        {"text(p=\"0~t~\"x+1~\"\")", "0", "x+1", true},
        {"text(p=char(30))", "char(30)", "", false},
        {"text(p=(\"a\", \"b\"))", "(\"a\", \"b\")", "", false},
        {"text(x=\"1\"p=\"2\")", "2", "", true},
        {"text(x=13p=\"2\")", "2", "", true},
        {"text(p=-10)", "-10", "", false},
        {"text(p=\"第一 ~\"名~\"\")", "第一 \"名\"", "", true},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        dw::Definition d = dw::parse_definition(c.text);
        ASSERT_EQ(d.objects.size(), 1u);
        const dw::PropertyValue* v = d.objects[0].props.find("P");
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->value, c.value);
        EXPECT_EQ(v->expression, c.expression);
        EXPECT_EQ(v->quoted, c.quoted);
    }
}

TEST(Notation, GluedNumberAndNameSplitIntoTwoProperties) {
    dw::Definition d = dw::parse_definition("column(id=13 tabsequence=13border=\"5\" x=7)");
    const dw::PropertyList& p = d.objects.at(0).props;
    EXPECT_EQ(p.get("tabsequence"), "13");
    EXPECT_EQ(p.get("border"), "5");
    EXPECT_EQ(p.get("x"), "7");
    EXPECT_EQ(p.items().size(), 4u);
}

TEST(Notation, SectionsAreSortedIntoSettingsBandsTableObjectsAndOthers) {
    dw::Definition d = dw::parse_definition(
        "release 7;\n datawindow(color=1) header(height=5) group(level=1 by=(\"a\") ) "
        "table(column=(type=number name=a dbname=\"t.a\" values=\"one\t1/two\t2/\" "
        "validationmsg=\"bad\" criteria.required=yes) procedure=\"p\") "
        "sparse(names=\"a\") line(band=detail x1=\"1\") wibble(band=footer) "
        "htmltable(border=1)");
    EXPECT_EQ(d.release, 7);
    EXPECT_EQ(d.settings.get("COLOR"), "1");
    ASSERT_EQ(d.bands.size(), 2u);
    EXPECT_EQ(d.bands[1].kind, "group");
    EXPECT_EQ(d.bands[1].props.find("by")->list, true);
    ASSERT_EQ(d.table.columns.size(), 1u);
    const dw::Column& a = d.table.columns[0];
    EXPECT_EQ(a.type.kind, dw::ColumnType::Kind::Number);
    EXPECT_EQ(a.values, (std::vector<dw::ValueItem>{{"one", "1"}, {"two", "2"}}));
    EXPECT_EQ(a.validation_msg, "bad");
    EXPECT_EQ(a.extra.get("criteria.required"), "yes");
    EXPECT_EQ(d.table.extra.get("procedure"), "p");
    ASSERT_EQ(d.objects.size(), 2u);
    EXPECT_EQ(d.objects[1].kind, "wibble");
    ASSERT_EQ(d.sections.size(), 2u);
    EXPECT_EQ(d.sections[0].kind, "sparse");
}

TEST(Notation, ValidationOnTheDisplayObjectReachesTheTableColumn) {
    dw::Definition d = dw::parse_definition(
        "table(column=(type=long name=a) column=(type=long name=b validation=\"b < 9\")) "
        "column(band=detail id=1 name=a validation=\" real(gettext()) >0\" "
        "validationmsg=\"must be positive\") "
        "column(band=detail id=2 name=b validation=\"b > 0\")");
    EXPECT_EQ(d.column("a")->validation, " real(gettext()) >0");
    EXPECT_EQ(d.column("a")->validation_msg, "must be positive");
    EXPECT_EQ(d.column("b")->validation, "b < 9");  // the table's own rule wins
    EXPECT_EQ(dw::parse_definition(dw::print_definition(d)), d);
}

TEST(Notation, ColumnTypes) {
    struct Case {
        const char* text;
        dw::ColumnType::Kind kind;
        int size;
    };
    const Case cases[] = {
        {"char(30)", dw::ColumnType::Kind::Char, 30},
        {"LONG", dw::ColumnType::Kind::Long, 0},
        {"decimal(4)", dw::ColumnType::Kind::Decimal, 4},
        {"number", dw::ColumnType::Kind::Number, 0},
        {"date", dw::ColumnType::Kind::Date, 0},
        {"datetime", dw::ColumnType::Kind::DateTime, 0},
        {"time", dw::ColumnType::Kind::Time, 0},
        {"real", dw::ColumnType::Kind::Real, 0},
        {"ulong", dw::ColumnType::Kind::Long, 0},
        {"blob", dw::ColumnType::Kind::Other, 0},
    };
    for (const Case& c : cases) {
        dw::ColumnType t = dw::ColumnType::parse(c.text);
        EXPECT_EQ(t.kind, c.kind) << c.text;
        EXPECT_EQ(t.size, c.size) << c.text;
    }
}

struct ErrorCase {
    const char* text;
    int line;
    int column;
    const char* expected;
};

TEST(Notation, BrokenTextsNameLineColumnAndWhatWasExpected) {
    const ErrorCase cases[] = {
        {"", 1, 1, "a section such as datawindow("},
        {"release 5;\r\ndatawindow(units=0", 2, 19, "a property name or )"},
        {"text(name=\"abc)", 1, 11, "a closing \""},
        {"text(name abc)", 1, 11, "= after name"},
        {"text(x=)", 1, 8, "a value"},
        {"text(x=1,y=2)", 1, 9, "a property name or )"},
        {"text(a=yesborder=\"5\")", 1, 8, "a blank between a value and the next name"},
        {"datawindow()\n\n  5", 3, 3, "a section name such as datawindow( or text("},
        {"header height=5)", 1, 8, "( after header"},
        {"table(column=(type=long))", 1, 14, "name= in the column entry"},
        {"table(arguments=((\"a\" string)))", 1, 23, ", after the argument name"},
        {"table(arguments=(\"a\"))", 1, 18, "( starting an argument or )"},
        {"table() table()", 1, 9, "only one table section"},
        {"release x;", 1, 9, "the release number"},
        {"text(p=char(30", 1, 12, "a closing )"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            dw::parse_definition(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const dw::SyntaxError& e) {
            EXPECT_EQ(e.line, c.line);
            EXPECT_EQ(e.column, c.column);
            EXPECT_EQ(e.expected, c.expected);
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)),
                      std::string::npos);
        }
    }
}

TEST(Notation, QuoteAndEscapeSurviveAParse) {
    const std::string texts[] = {"plain",  "say \"hi\"", "til~de ~\"", "",
                                 "a\r\nb", "tab\there",  "中文~'"};
    for (const std::string& t : texts) {
        std::string def = "table(column=(type=char(10) name=c initial=" + dw::quote(t) + "))";
        dw::Definition d = dw::parse_definition(def);
        EXPECT_EQ(d.table.columns.at(0).initial, t) << def;
    }
    // A TAB of the text is written so that it is never read as the separator of an expression.
    EXPECT_EQ(dw::quote("a\"b~c\td\r\n"), "\"a~\"b~~c~x09d~r~n\"");
    EXPECT_EQ(dw::escape("~\""), "~~~\"");
}

TEST(Notation, QuotedTextOfADisplayObjectComesBackWithEveryControlCharacter) {
    // A raw-material name with a TAB once became "default<TAB>expression": the header showed the
    // name cut at the tab and printing evaluated the rest.
    for (int c = 1; c < 0x80; ++c) {
        if (c >= 0x20 && c != 0x7f && c != '~' && c != '"') continue;
        const std::string t = std::string("甲") + static_cast<char>(c) + "乙 1+1";
        SCOPED_TRACE(c);
        const std::string def =
            "release 5; datawindow(units=0) header(height=77) text(band=header name=t_1 text=" +
            dw::quote(t) + " x=\"1\" y=\"1\")";
        const dw::Definition d = dw::parse_definition(def);
        const dw::Element* e = d.object("t_1");
        ASSERT_NE(e, nullptr);
        const dw::PropertyValue* v = e->props.find("text");
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->value, t);
        EXPECT_FALSE(v->has_expression());
        // Printed and read again, and set through Modify, it stays the same text.
        const dw::Definition again = dw::parse_definition(dw::print_definition(d));
        EXPECT_EQ(again.object("t_1")->props.get("text"), t);
        dw::Definition modified = d;
        EXPECT_EQ(dw::Modify(modified, "t_1.text=" + dw::quote(t + "!")), "");
        EXPECT_EQ(modified.object("t_1")->props.get("text"), t + "!");
        EXPECT_FALSE(modified.object("t_1")->props.find("text")->has_expression());
    }
    // The separator itself is still `~t` (or a TAB written as it is).
    const dw::Definition d = dw::parse_definition(
        "release 5; datawindow(units=0) header(height=77) text(band=header name=t_1 "
        "text=\"a\" color=\"0~tif(1=1, 255, 0)\" x=\"1\" y=\"1\")");
    EXPECT_EQ(d.object("t_1")->props.find("color")->expression, "if(1=1, 255, 0)");
}

TEST(Notation, IdentifierCheck) {
    struct Case {
        const char* name;
        bool ok;
    };
    const Case cases[] = {{"ele_1", true}, {"_x", true},   {"mcode_80", true}, {"1abc", false},
                          {"", false},     {"a b", false}, {"a;drop", false},  {"a.b", false},
                          {"名", false},   {"a\"", false}};
    for (const Case& c : cases) EXPECT_EQ(dw::is_identifier(c.name), c.ok) << c.name;
    EXPECT_FALSE(dw::is_identifier(std::string(129, 'a')));
}

TEST(Notation, PrintedDefinitionReadsBackEqual) {
    const char* texts[] = {
        "text(p=\"0~tif(a,1,2)\" q=bare r='s' s=\"\" t=(1, (2)) u=char(3))",
        "datawindow(print.preview=yes) table(column=(type=char(3) name=a values=\"x/y\t2/\") "
        "retrieve=\"select ~\"a~\" from t\" updatewhere=2) compute(expression=\"a~tb\")",
        "release 5; table(update=t updatekeyinplace=yes arguments=((\"d\", date),(\"n\", "
        "decimal(2))))",
        "group(level=1 header.height=\"0~tif(1,2,3)\" by=(\"a\" , \"b\")) x(y=z)",
    };
    for (const char* text : texts) {
        dw::Definition d = dw::parse_definition(text);
        std::string printed = dw::print_definition(d);
        EXPECT_EQ(dw::parse_definition(printed), d) << text << "\n" << printed;
    }
}

TEST(QueryDescription, ItemsAndTheirSql) {
    struct Case {
        const char* text;
        const char* sql;
    };
    const Case cases[] = {
        {"PBSELECT( VERSION(400) TABLE(NAME=\"t\") COLUMN(NAME=\"t.a\") )", "SELECT t.a FROM t"},
        {"PBSELECT(TABLE(NAME=\"t\") COLUMN(NAME=\"t.a\") ORDER(NAME=\"t.a\" ASC=no) "
         "ORDER(NAME=\"t.b\" ASC=yes))",
         "SELECT t.a FROM t ORDER BY t.a DESC, t.b ASC"},
        {"PBSELECT(DISTINCT() TABLE(NAME=\"a\") TABLE(NAME=\"b\") COLUMN(NAME=\"a.x\") "
         "COMPUTE(NAME=\"count(*)\") JOIN(LEFT=\"a.k\" OP=\"=\" RIGHT=\"b.k\" OUTER1=\"a.k\") "
         "GROUP(NAME=\"a.x\"))",
         "SELECT DISTINCT a.x, count(*) FROM a LEFT OUTER JOIN b ON a.k = b.k GROUP BY a.x"},
        {"PBSELECT(TABLE(NAME=\"a\") TABLE(NAME=\"b\") COLUMN(NAME=\"b.x\") "
         "JOIN(LEFT=\"a.k\" OP=\"=*\" RIGHT=\"b.k\") WHERE(EXP1=\"b.x\" OP=\">\" EXP2=\"1\" "
         "LOGIC=\"or\") WHERE(EXP1=\"b.y\" OP=\"=\" EXP2=\":n\"))",
         "SELECT b.x FROM b LEFT OUTER JOIN a ON a.k = b.k WHERE b.x > 1 or b.y = :n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dw::parse_query_description(c.text).to_sql(), c.sql) << c.text;
    }
}

TEST(QueryDescription, RefusesWhatIsNoQueryOrNoName) {
    const char* broken[] = {
        "SELECT a FROM t",
        "PBSELECT( TABLE(NAME=\"t\") NEST(NAME=\"x\") )",
        "PBSELECT( TABLE(NAME=\"t\" ) COLUMN(NAME=\"t.a\")",
        "PBSELECT( COLUMN(NAME=\"a\") )",
        "PBSELECT( TABLE(NAME=\"t; drop table t\") )",
        "PBSELECT( TABLE(NAME=\"t\") COLUMN(NAME=\"a; delete from t\") )",
        "PBSELECT( TABLE(NAME=\"t\") WHERE(EXP1=\"a\" OP=\"=\" EXP2=\"1; delete from t\") )",
        "PBSELECT( TABLE(NAME=\"t\") ORDER(NAME=\"a desc, (select 1)\") )",
        "PBSELECT( TABLE(NAME=\"a\") JOIN(LEFT=\"a.k\" OP=\"like\" RIGHT=\"b.k\") )",
    };
    for (const char* text : broken) {
        EXPECT_THROW(dw::parse_query_description(text).to_sql(), dw::SyntaxError) << text;
    }
}

// ---- named objects ----

class NamedObjects : public ::testing::Test {
  protected:
    void SetUp() override {
        dw::set_dataobject_path({std::string(FM_SOURCE_DIR) + "/dataobjects"});
        db::open_database(sqlca, ":memory:", false);
    }
    void TearDown() override { dw::set_dataobject_path({}); }

    std::vector<std::vector<rt::Value>> retrieve(const dw::Definition& d, const db::Params& p) {
        db::ResultSet rs;
        EXPECT_EQ(sqlca.query(d.select_sql(), p, rs), 0) << sqlca.SQLErrText;
        EXPECT_EQ(rs.columns.size(), d.table.columns.size());
        return rs.rows;
    }
    void exec(const std::string& sql) { ASSERT_EQ(sqlca.execute(sql), 0) << sqlca.SQLErrText; }

    db::Transaction sqlca;
};

TEST_F(NamedObjects, EachHasTheArgumentsColumnsAndUpdateTableItsCallersUse) {
    struct Case {
        const char* name;
        std::vector<dw::Argument> args;
        const char* update;
        std::vector<const char*> columns;
    };
    const Case cases[] = {
        {"dw_mc",
         {{"pname", "string"}, {"mmonth", "number"}},
         "mc_table",
         {"m_Number", "material_stype", "material_sort", "material_code", "material_name",
          "material_dec", "material_ecode", "material_price", "material_unit", "plant_name"}},
        {"dw_ec",
         {{"pname", "string"}},
         "ec_table",
         {"e_Number", "element_code", "element_name", "element_dec", "element_sel", "element_type",
          "compute_string", "plant_name"}},
        {"dw_ec_all",
         {{"pname", "string"}},
         "ec_table",
         {"e_Number", "element_code", "element_sel", "element_type", "compute_string"}},
        {"dw_me_join_ele",
         {{"pname", "string"}},
         "",
         {"element_table_material_column_name", "element_table_element_name"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dw::Definition d = dw::load_dataobject(c.name);
        EXPECT_EQ(d.table.arguments, c.args);
        EXPECT_EQ(d.table.update_table, c.update);
        for (const char* col : c.columns) EXPECT_NE(d.column(col), nullptr) << col;
        EXPECT_EQ(dw::parse_definition(dw::print_definition(d)), d);
        db::Params p{{"pname", rt::Value("p")}};
        if (c.args.size() == 2) p.emplace_back("mmonth", rt::Value(1));
        EXPECT_TRUE(retrieve(d, p).empty());
    }
}

TEST_F(NamedObjects, RowsAndOrderOfTheSelections) {
    exec(
        "INSERT INTO mc_table (plant_name, prj_name, material_month, material_code, "
        "material_stype, material_sort, m_Number) VALUES "
        "('p','system',1,30,2,1,3), ('p','system',1,20,1,2,1), ('p','system',1,10,1,2,2), "
        "('p','system',2,40,1,0,4), ('q','system',1,50,1,0,5)");
    auto rows = retrieve(dw::load_dataobject("dw_mc"),
                         {{"pname", rt::Value("p")}, {"mmonth", rt::Value(1)}});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][3].as_long(), 10);  // class 1, sort 2, code 10
    EXPECT_EQ(rows[1][3].as_long(), 20);
    EXPECT_EQ(rows[2][3].as_long(), 30);  // class 2

    exec(
        "INSERT INTO element_table (plant_name, prj_name, element_code, element_name, "
        "material_column_name, element_type) VALUES ('p','system',1,'a','ele_1','L'), "
        "('p','system',2,'b','ele_2','L'), ('p','system',3,'c','ele_3','C')");
    exec(
        "INSERT INTO ec_table (plant_name, prj_name, element_code, element_sel, element_atype, "
        "element_sort, e_Number) VALUES ('p','system',1,'Y',2,0,1), ('p','system',2,'N',1,0,2), "
        "('p','system',3,'Y',1,5,3)");
    db::Params p{{"pname", rt::Value("p")}};
    auto shown = retrieve(dw::load_dataobject("dw_ec"), p);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0][1].as_long(), 3);
    EXPECT_EQ(shown[0][5].as_string(), "C");  // element_type from element_table
    EXPECT_EQ(shown[1][1].as_long(), 1);
    EXPECT_EQ(retrieve(dw::load_dataobject("dw_ec_all"), p).size(), 3u);
    auto joined = retrieve(dw::load_dataobject("dw_me_join_ele"), p);
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(joined[0][6].as_string(), "ele_3");
    EXPECT_EQ(joined[1][6].as_string(), "ele_1");
}

TEST_F(NamedObjects, LookupByNameOnTheSearchPath) {
    test_support::TempDir temp;
    const std::filesystem::path& dir = temp.path();
    std::ofstream(dir / "DW_Test.grid") << "text(name=t)";
    std::ofstream(dir / "dw_bad.grid") << "text(name=";
    dw::set_dataobject_path({(dir / "missing").string(), dir.string()});
    EXPECT_TRUE(dw::find_dataobject("dw_test").has_value());
    EXPECT_EQ(dw::load_dataobject("dw_test").objects.at(0).name(), "t");
    EXPECT_THROW(dw::load_dataobject("dw_bad"), dw::SyntaxError);
    EXPECT_THROW(dw::load_dataobject("dw_none"), rt::RuntimeError);
    for (const char* name : {"../dw_test", "dw_test.grid", "", "a/b"}) {
        EXPECT_FALSE(dw::find_dataobject(name).has_value()) << name;
    }
}

}  // namespace
