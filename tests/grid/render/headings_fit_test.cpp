// The lists of the column locators and the scheme import, and the reports the batch run prints:
// every heading and every value of the widest kind its column holds fits its column, as the
// painter draws them (two pixels at 96 dpi on either side, each line of a heading of several),
// and every heading's lines fit its height.

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <map>

#include "platform/grid/render/object_painter.h"
#include "platform/grid/syntax/dataobjects.h"
#include "tests/grid/render/render_fixture.h"

namespace dw::render::test {
namespace {

// A named grid and the widest values its columns show.
struct Listing {
    const char* dataobject;
    std::map<std::string, rt::Value> widest;
};

const Listing kListings[] = {
    {"dw_mc",  // 原料列定位
     {{"material_code", rt::Value(int64_t{123456})},
      {"material_name", rt::Value("进口鱼粉（秘鲁）")},
      {"material_stype", rt::Value(int64_t{2})},
      {"material_price", rt::Value(123456.78)},
      {"material_unit", rt::Value("毫克")},
      {"m_Number", rt::Value(int64_t{80})}}},
    {"dw_ec",  // 营养素列定位
     {{"element_code", rt::Value(int64_t{123456})},
      {"element_name", rt::Value("可消化赖氨酸")},
      {"element_dec", rt::Value(int64_t{4})},
      {"e_Number", rt::Value(int64_t{80})}}},
    {"dw_theory_sel_p_putodb",  // 选择导入方案
     {{"prj_name", rt::Value("肉鸡前期料一号")},
      {"prj_cost", rt::Value(12345.67)},
      {"fmaker_name", rt::Value("欧阳明")},
      {"build_date", rt::Value(rt::Date{2026, 12, 31})}}},
    {"dw_hmat_hfeed_thereport",  // the batch print of a re-costed scheme
     {{"material_code", rt::Value(int64_t{123456})},
      {"material_name", rt::Value("进口鱼粉（秘鲁）")},
      {"material_unit", rt::Value("毫克")},
      {"material_price", rt::Value(123456.78)},
      {"material_rper", rt::Value(62.3456)},
      {"prj_name", rt::Value("肉鸡前期料一号")}}},
    {"dw_doc_report_mat",  // the batch print of an optimised scheme: raw materials
     {{"material_table_material_code", rt::Value(int64_t{123456})},
      {"material_table_material_name", rt::Value("进口鱼粉（秘鲁）")},
      {"material_table_material_price", rt::Value(12345.6789)},
      {"material_table_material_rper", rt::Value(62.3456)}}},
    {"dw_doc_report_ele",  // and nutrients
     {{"element_table_element_name", rt::Value("可消化赖氨酸")},
      {"element_table_element_rper", rt::Value(12345.6789)},
      {"element_table_element_sprice", rt::Value(-12345.6789)},
      {"element_table_element_usprice", rt::Value(-12345.6789)}}},
};

class HeadingsFit : public ::testing::TestWithParam<Listing> {
  protected:
    void SetUp() override { ensure_app(); }
};

TEST_P(HeadingsFit, EveryHeadingAndTheWidestValuesFitTheirColumns) {
    const Listing& l = GetParam();
    DataStore grid;
    grid.DataObject(l.dataobject);
    ASSERT_TRUE(grid.has_definition());
    const long row = grid.InsertRow(0);
    for (const auto& [column, value] : l.widest) {
        ASSERT_GT(grid.column_number(column), 0) << column;
        grid.SetItem(row, column, value);
    }
    ReportEvaluator ev(grid);
    ObjectPainter painter(ev);
    QImage device(10, 10, QImage::Format_RGB32);  // 96 dpi, as the screen and the pages
    DeviceScale sc;
    sc.sx = 7.0 / 32.0;
    sc.sy = 1.0 / 4.0;
    int checked = 0;
    for (const Element& e : grid.definition().objects) {
        const bool heading =
            (iequals(e.kind, "text") || iequals(e.kind, "compute")) && iequals(e.band(), "header");
        const bool value =
            !iequals(e.kind, "text") && iequals(e.band(), "detail") && l.widest.count(e.name()) > 0;
        if (!heading && !value) continue;
        const std::string text = ev.display_text(e, row);
        if (text.empty()) continue;
        // The widest of its lines (a CR LF breaks a heading's line).
        const QFontMetricsF metrics(painter.font(e, row, 1.0), &device);
        double needed = 0;
        for (const QString& line : QString::fromStdString(text).split(QStringLiteral("\r\n")))
            needed = std::max(needed, metrics.horizontalAdvance(line) + 4);
        const double width = sc.across(static_cast<double>(e.props.get_long("width")));
        EXPECT_LE(needed, width) << e.name() << " \"" << text << "\" needs "
                                 << static_cast<int>(needed / sc.sx + 1) << " units";
        // A heading's frame holds its lines whole.
        const double lines = static_cast<double>(QString::fromStdString(text).count('\n') + 1);
        const double high = sc.down(static_cast<double>(e.props.get_long("height")));
        if (heading) {
            EXPECT_LE(metrics.height() * lines, high)
                << e.name() << " \"" << text << "\" needs "
                << static_cast<int>(metrics.height() * lines / sc.sy + 1) << " units high";
        }
        ++checked;
    }
    EXPECT_GE(checked, static_cast<int>(l.widest.size()));
}

INSTANTIATE_TEST_SUITE_P(Lists, HeadingsFit, ::testing::ValuesIn(kListings),
                         [](const auto& p) { return std::string(p.param.dataobject); });

}  // namespace
}  // namespace dw::render::test
