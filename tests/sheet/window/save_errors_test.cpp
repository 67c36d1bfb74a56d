// What a save the database refuses tells the user: the column by its heading in the sheet,
// with the database's own text and code after it.

#include "tests/sheet/window/sheet_fixture.h"

namespace app::testing {
namespace {

class SheetSaveErrors : public SheetFixture {};

TEST_F(SheetSaveErrors, TheDatabasesRefusalNamesTheSchemesColumnByItsHeading) {
    const struct {
        const char* what;
        void (*act)(w_me_manage&);
        const char* text;
    } cases[] = {
        {"a new scheme without a name", [](w_me_manage& w) { w.cb_8.click(); },
         "数据库操作错误（错误号：1299）\n不能为空：方案名称\n"
         "NOT NULL constraint failed: vuto_m_table.prj_hname"},
        {"a copied scheme under the same name",
         [](w_me_manage& w) {
             w.dw_1.SetRow(2);
             w.cb_9.click();
         },
         "数据库操作错误（错误号：1555）\n与已有记录重复：方案名称\n"
         "UNIQUE constraint failed: vuto_m_table.prj_name, vuto_m_table.plant_name, "
         "vuto_m_table.prj_hname"},
    };
    standard_plant();
    scheme(1, "甲", 100, {{1, 60}, {4, 40}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w_me_manage* w = open_sheet();
        ASSERT_NE(w, nullptr);
        c.act(*w);
        services->boxes.clear();
        w->cb_3.click();
        ASSERT_FALSE(services->boxes.empty());
        EXPECT_EQ(services->boxes[0].title, "错误");
        EXPECT_EQ(services->boxes[0].text, c.text);
        ctx->runtime.Close(*w);
    }
}

}  // namespace
}  // namespace app::testing
