// What both exports of the production sheet report share: the two parts of a scheme label, the
// row name, the price and amount texts, and the scheme list and date read from the report.

#include <gtest/gtest.h>

#include "platform/runtime/error.h"
#include "report_fixture.h"
#include "sheetreport/production_sheet_export_basics.h"

namespace sheetreport_test {
namespace {

using namespace app::production_sheet;

std::string shown(const rt::Value& v) {
    return v.is_null() ? "<null>" : v.as_string();
}

TEST(SchemeLabelParts, SplitAtTheFirstCrLf) {
    struct Case {
        std::string label, number, name;
    };
    const Case cases[] = {
        {app::scheme_label(7, "A"), "  7 ", "A"},
        {app::scheme_label(12345, "五位"), "12345", "五位"},
        {app::scheme_label(42, ""), " 42 ", ""},
        {"  1 \r\n名\r\n称", "  1 ", "名\r\n称"},  // only the first CR LF divides
        {"  3 \n名", "  3 \n名", ""},              // a lone line feed is no divider
        {"无编号", "无编号", ""},
    };
    for (const Case& c : cases) {
        const SchemeLabelParts p = split_scheme_label(c.label);
        EXPECT_EQ(p.number, c.number) << c.label;
        EXPECT_EQ(p.name, c.name) << c.label;
    }
}

TEST(NumberTexts, RowNamesPricesAndAmounts) {
    struct Case {
        rt::Value in;
        const char* expected;
    };
    const Case row_names[] = {{"01A", "A"},
                              {"11玉米", "玉米"},
                              {"2", ""},
                              {"", ""},
                              {"玉米粉", "粉"},  // two characters, not two bytes
                              {rt::Value::null(rt::Kind::String), "<null>"}};
    for (const Case& c : row_names) EXPECT_EQ(shown(row_name(c.in)), c.expected) << shown(c.in);

    const Case prices[] = {{0.0, "-"},
                           {0.004, "-"},
                           {-0.004, "-"},
                           {12.5, "12.50"},
                           {2650.0, "2650.00"},
                           {-3.456, "-3.46"},
                           {rt::Value::null(rt::Kind::Decimal), "<null>"}};
    for (const Case& c : prices) EXPECT_EQ(shown(price_text(c.in)), c.expected) << shown(c.in);

    const Case amounts[] = {
        {0.0, "-"},     {0.004, "-"},    {12.0, "12."},
        {12.5, "12.5"}, {3.456, "3.46"}, {-70.0, "-70."},
        {-0.004, "-"},  {0.005, "0.01"}, {rt::Value::null(rt::Kind::Decimal), "<null>"}};
    for (const Case& c : amounts) EXPECT_EQ(shown(amount_text(c.in)), c.expected) << shown(c.in);
}

class ReadFromTheReport : public OfficeFixture {};

TEST_F(ReadFromTheReport, TheSchemeListIsTheReportsOwnInColumnOrder) {
    Report r = sample_report({.schemes = 3});
    r.schemes = {"乙", "", "甲"};
    dw::DataWindow& d = report_of(r, 3).dw_3;
    const SchemeList list = read_scheme_list(d);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(shown(list.number_part(1)), "  1 ");
    EXPECT_EQ(shown(list.name_part(1)), "乙");
    EXPECT_EQ(shown(list.name_part(2)), "");  // a scheme without a name
    EXPECT_EQ(shown(list.name_part(3)), "甲");
    for (long past : {0L, 4L, 8L}) {
        EXPECT_TRUE(list.number_part(past).is_null()) << past;
        EXPECT_TRUE(list.name_part(past).is_null()) << past;
    }

    // The work tables filled again for other schemes while the report is open: the report's
    // list is still the one of the figures it shows.
    exec("DELETE FROM me_tmp_table");
    fill(sample_report({.schemes = 5}));
    const SchemeList again = read_scheme_list(d);
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(shown(again.name_part(3)), "甲");
}

TEST_F(ReadFromTheReport, SchemesWithoutMaterialLinesAreStillListedByTheirTotals) {
    // No raw material of either class: only the total lines name the schemes.
    dw::DataWindow& d = report_of(sample_report({.schemes = 2, .bulk = 0, .minor = 0}), 2).dw_3;
    EXPECT_EQ(read_scheme_list(d).size(), 2u);
}

TEST_F(ReadFromTheReport, AnEmptyReportHasAnEmptyList) {
    EXPECT_EQ(read_scheme_list(open_report(2).dw_3).size(), 0u);
}

TEST_F(ReadFromTheReport, DateTextAndNestedReports) {
    dw::DataWindow& d = report_of(sample_report({}), 2).dw_3;
    EXPECT_EQ(shown(report_date_text(d)), date);
    EXPECT_EQ(&d.nested_report("dwele"), d.GetChild("dwele"));
    try {
        d.nested_report("dwnone");
        ADD_FAILURE() << "no error for a missing nested report";
    } catch (const rt::RuntimeError& e) {
        EXPECT_NE(std::string(e.what()).find("dwnone"), std::string::npos) << e.what();
    }
    std::string error;
    ASSERT_EQ(d.Create("release 5; datawindow() table(column=(type=char(10) name=a dbname=\"a\"))",
                       error),
              1)
        << error;
    EXPECT_THROW(report_date_text(d), rt::RuntimeError);
}

TEST_F(ReadFromTheReport, AMissingRowReadsAsNull) {
    dw::DataWindow& d = report_of(sample_report({.minor_total = 0}), 2).dw_3;
    const dw::Grid& tick = d.nested_report("dwme2_tick");
    EXPECT_EQ(tick.RowCount(), 0);
    EXPECT_TRUE(number_or_null(tick, 1, 3).is_null());
    EXPECT_FALSE(number_or_null(d.nested_report("dwme_tick"), 1, 3).is_null());
}

}  // namespace
}  // namespace sheetreport_test
