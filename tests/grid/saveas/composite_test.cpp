// A composite report's save-as: the text formats write each nested report in turn, the
// one-table formats the nested report its definition names.

#include <gtest/gtest.h>

#include "platform/grid/engine/datastore.h"
#include "platform/grid/saveas/table_from.h"
#include "platform/grid/syntax/dataobjects.h"
#include "platform/runtime/error.h"
#include "tests/grid/saveas/dbf_reader.h"
#include "tests/grid/saveas/saveas_fixture.h"

namespace dw::saveas::test {
namespace {

// A nested report of a code and an amount, headed 代码 / 数量 (or `heading`).
std::string nested(const std::string& heading) {
    return "release 5;\ndatawindow(units=0 )\nheader(height=80 )\ndetail(height=68 )\n"
           "table(column=(type=char(10) name=code dbname=\"t.code\" )\n"
           " column=(type=number name=amount dbname=\"t.amount\" )\n"
           " retrieve=\"SELECT code, amount FROM t\" )\n"
           "text(band=header text=\"" +
           heading +
           "\" name=code_t x=\"5\" y=\"4\" width=\"200\" height=\"60\" )\n"
           "text(band=header text=\"数量\" name=amount_t x=\"205\" y=\"4\" width=\"200\" "
           "height=\"60\" )\n"
           "column(band=detail id=1 name=code x=\"5\" y=\"4\" width=\"200\" height=\"60\" )\n"
           "column(band=detail id=2 name=amount x=\"205\" y=\"4\" width=\"200\" height=\"60\" )\n";
}

// A composite of the nested reports `names` (objects sa_<name>), with `settings` in its
// datawindow(...).
std::string composite(const std::vector<std::string>& names, const std::string& settings) {
    std::string text = "release 5;\ndatawindow(units=0 " + settings + " )\ndetail(height=900 )\n";
    int y = 0;
    for (const std::string& n : names) {
        text += "report(band=detail dataobject=\"sa_" + n + "\" x=\"5\" y=\"" + std::to_string(y) +
                "\" height=\"400\" width=\"3000\" name=" + n + " )\n";
        y += 450;
    }
    return text;
}

// Named objects in a folder of their own while the test runs.
class CompositeSave : public ::testing::Test {
  protected:
    void SetUp() override {
        old_path_ = dataobject_path();
        write_bytes(objects.file("sa_summary.grid"), nested("代码"));
        write_bytes(objects.file("sa_detail.grid"), nested("明细代码"));
        set_dataobject_path({objects.path().string()});
    }
    void TearDown() override { set_dataobject_path(old_path_); }

    // The composite with the summary (one row) and the detail (two rows) filled.
    void make(const std::vector<std::string>& names, const std::string& settings = "") {
        std::string error;
        ASSERT_EQ(report.Create(composite(names, settings), error), 1) << error;
        ASSERT_TRUE(report.is_composite());
        const std::vector<std::pair<std::string, std::vector<std::pair<const char*, double>>>>
            rows = {{"summary", {{"=A1", 1.5}}}, {"detail", {{"x,y", -2}, {"B", 3}}}};
        for (const auto& [name, values] : rows) {
            Grid* g = report.GetChild(name);
            if (g == nullptr) continue;
            for (const auto& [code, amount] : values) {
                const long r = g->InsertRow(0);
                g->SetItem(r, "code", code);
                g->SetItem(r, "amount", amount);
            }
        }
    }
    std::vector<std::string> headings_of(const std::vector<Table>& tables) {
        std::vector<std::string> out;
        for (const Table& t : tables) out.push_back(t.columns.at(0).heading);
        return out;
    }

    TempDir objects, dir;
    DataStore report;
    std::vector<std::string> old_path_;
};

TEST_F(CompositeSave, TextFormatsTakeEveryNestedReportAndOneTableFormatsTheNamedOne) {
    struct Case {
        const char* what;
        std::vector<std::string> nested;
        std::string settings;
        SaveAsType type;
        std::vector<std::string> tables;  // their first headings; empty: a fault of the report
    } cases[] = {
        {"text",
         {"summary", "detail"},
         "saveas.single_table=\"detail\"",
         SaveAsType::Text,
         {"代码", "明细代码"}},
        {"CSV", {"summary", "detail"}, "", SaveAsType::CSV, {"代码", "明细代码"}},
        {"HTML", {"detail", "summary"}, "", SaveAsType::HTMLTable, {"明细代码", "代码"}},
        {"dBASE, the one named",
         {"summary", "detail"},
         "saveas.single_table=\"detail\"",
         SaveAsType::dBASE,
         {"明细代码"}},
        {"Lotus, the one named",
         {"summary", "detail"},
         "saveas.single_table=\"summary\"",
         SaveAsType::WKS,
         {"代码"}},
        {"dBASE, the only one", {"detail"}, "", SaveAsType::dBASE, {"明细代码"}},
        {"dBASE, none named of two", {"summary", "detail"}, "", SaveAsType::dBASE, {}},
        {"Lotus, a missing one named",
         {"summary", "detail"},
         "saveas.single_table=\"total\"",
         SaveAsType::WKS,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(c.nested, c.settings);
        if (c.tables.empty()) {
            EXPECT_THROW(tables_from(report, c.type), rt::RuntimeError);
            continue;
        }
        EXPECT_EQ(headings_of(tables_from(report, c.type)), c.tables);
    }
}

TEST_F(CompositeSave, TheTextFormatsWriteTheNestedReportsInTurn) {
    make({"summary", "detail"}, "saveas.single_table=\"detail\"");
    const std::string txt = dir.file("组合.txt"), csv = dir.file("组合.csv"),
                      htm = dir.file("组合.htm"), dbf = dir.file("组合.dbf");
    std::string error;
    for (auto [path, type] : {std::pair{txt, 1}, {csv, 2}, {htm, 13}, {dbf, 7}})
        ASSERT_EQ(SaveAs(report, path, type, true, error, kSaveDay), 1) << error;

    // One empty line between the two; the text as it is, CSV texts that a spreadsheet would
    // take for a formula behind an apostrophe.
    EXPECT_EQ(read_bytes(txt),
              "代码\t数量\r\n=A1\t1.5\r\n"
              "\r\n"
              "明细代码\t数量\r\nx,y\t-2\r\nB\t3\r\n");
    EXPECT_EQ(read_bytes(csv),
              "\xEF\xBB\xBF"
              "代码,数量\r\n'=A1,1.5\r\n"
              "\r\n"
              "明细代码,数量\r\n\"x,y\",-2\r\nB,3\r\n");
    const std::string page = read_bytes(htm);
    size_t tables = 0;
    for (size_t at = page.find("<table"); at != std::string::npos; at = page.find("<table", at + 1))
        ++tables;
    EXPECT_EQ(tables, 2u);
    EXPECT_LT(page.find("<th>代码</th>"), page.find("<th>明细代码</th>"));
    EXPECT_NE(page.find("<td>=A1</td>"), std::string::npos);

    // dBASE: the detail alone.
    DbfFile f = read_dbf(read_bytes(dbf), error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(f.records.size(), 2u);
    EXPECT_EQ(f.fields.at(0).name, "CODE");
}

}  // namespace
}  // namespace dw::saveas::test
