// The formula archive sheet: its controls, choosing a scheme, creating, saving and deleting the
// archive record, the empty-editor beep, exit and the layout on resize.

#include <algorithm>

#include "archive_fixture.h"

namespace app::testing {
namespace {

class MakeDoc : public ArchiveFixture {
  protected:
    MakeDoc() {
        w = open_archive();
        EXPECT_NE(w, nullptr);
    }
    // The scheme list's row of a scheme (0 when it is not listed).
    long row_of(const std::string& scheme) {
        for (long r = 1; r <= w->dw_1.RowCount(); ++r) {
            if (rt::text_or_empty(w->dw_1.GetItemString(r, "prj_name")) == scheme) return r;
        }
        return 0;
    }
    void choose(const std::string& scheme) {
        const long r = row_of(scheme);
        ASSERT_GT(r, 0) << scheme;
        w->dw_1.click(r, "prj_name");
    }
    long records(const std::string& scheme) {
        return count("prj_document",
                     "plant_name = '" + kPlant + "' AND prj_name = '" + scheme + "'");
    }
    w_make_doc* w = nullptr;
};

TEST_F(MakeDoc, ControlsStandAsTheWindowIsDesigned) {
    EXPECT_EQ(w->Title(), "配方结果建档");
    EXPECT_EQ(test_support::geometry(*w), (std::vector<int>{4, 6, 2926, 1600}));
    EXPECT_EQ(w->back_color(), rt::kColorSilver);
    EXPECT_TRUE(w->resizable && w->min_box && w->max_box && w->control_menu);
    expect_controls(*w, {{"cb_4", "删除配方档案", 106, 1331, 421, 80, 20},
                         {"st_2", "配方设计说明：", 1035, 16, 618, 64, 0},
                         {"st_1", "方案信息：", 51, 16, 534, 64, 0},
                         {"cb_3", "取消", 527, 1331, 421, 80, 10},
                         {"cb_2", "存储", 527, 1251, 421, 80, 30},
                         {"cb_1", "建立配方档案", 106, 1251, 421, 80, 40},
                         {"dw_2", "dw_make_doc", 1035, 90, 1807, 1341, 60},
                         {"dw_1", "dw_plant_prj_fordoc", 51, 90, 969, 1110, 50},
                         {"gb_1", "", 51, 1187, 955, 253, 0}});
    EXPECT_FALSE(w->cb_1.Enabled());
    EXPECT_FALSE(w->st_1.Enabled());
    EXPECT_FALSE(w->st_2.Enabled());
    EXPECT_TRUE(w->dw_2.Enabled());
    EXPECT_EQ(w->cb_4.font().face, "宋体");
    EXPECT_EQ(w->st_1.font().face, "Arial");
    EXPECT_TRUE(w->dw_2.hscroll_bar && w->dw_2.vscroll_bar && w->dw_2.live_scroll);
    EXPECT_TRUE(w->dw_1.hscroll_bar && !w->dw_1.vscroll_bar && w->dw_1.live_scroll);
    EXPECT_EQ(w->dw_1.border_style, rt::Border::Lowered);
}

TEST_F(MakeDoc, OpensOnThePlantsSchemesWithAnEmptyEditorAsAWorkSheet) {
    EXPECT_EQ(w->aplant, kPlant);
    EXPECT_EQ(w->dw_1.RowCount(), 3);  // not the other plant's scheme
    EXPECT_EQ(w->dw_2.RowCount(), 0);
    EXPECT_EQ(w->ls_width, w->WorkSpaceWidth());
    EXPECT_EQ(w->ls_height, w->WorkSpaceHeight());
    ASSERT_FALSE(frame->kinds().empty());
    EXPECT_EQ(frame->kinds().back(), 3);
}

TEST_F(MakeDoc, AClickChoosesTheScheme) {
    struct Case {
        const char* what;
        std::string scheme;  // "" for a click on the header
        long editor_rows;
        bool create_enabled, editor_enabled;
    };
    for (const Case& c :
         {Case{"header", "", 0, false, true}, Case{"with a record", kScheme, 1, false, true},
          Case{"without a record", kNewScheme, 0, true, false},
          Case{"header after a choice", "", 0, true, false}}) {
        SCOPED_TRACE(c.what);
        const long before = w->dw_1.next_selected_row(0);
        if (c.scheme.empty()) {
            w->dw_1.click(0, "prj_name_t");
            EXPECT_EQ(w->dw_1.next_selected_row(0), before);
        } else {
            choose(c.scheme);
            const long r = row_of(c.scheme);
            EXPECT_EQ(w->dw_1.next_selected_row(0), r);
            EXPECT_EQ(w->dw_1.next_selected_row(r), 0) << "one row highlighted";
            EXPECT_EQ(w->chosen_scheme(), c.scheme);
        }
        EXPECT_EQ(w->dw_2.RowCount(), c.editor_rows);
        EXPECT_EQ(w->cb_1.Enabled(), c.create_enabled);
        EXPECT_EQ(w->dw_2.Enabled(), c.editor_enabled);
    }
    choose(kScheme);
    EXPECT_EQ(rt::text_or_empty(w->dw_2.GetItemString(1, "prj_design")), "玉米-豆粕型");
}

TEST_F(MakeDoc, CreatingARecordOnceForTheClickedSchemeAndSavingIt) {
    choose(kNewScheme);
    // The keyboard moves the list's current row; the record is still the clicked scheme's.
    w->dw_1.SetRow(row_of(kScheme));
    w->cb_1.click();
    ASSERT_EQ(w->dw_2.RowCount(), 1);
    EXPECT_TRUE(w->dw_2.Enabled());
    EXPECT_FALSE(w->cb_1.Enabled()) << "a second press would only repeat the key";
    EXPECT_EQ(rt::text_or_empty(w->dw_2.GetItemString(1, "plant_name")), kPlant);
    EXPECT_EQ(rt::text_or_empty(w->dw_2.GetItemString(1, "prj_name")), kNewScheme);
    EXPECT_EQ(rt::text_or_empty(w->dw_2.GetItemString(1, "fmaker_name")), "李工");
    EXPECT_EQ(rt::text_or_empty(w->dw_2.GetItemString(1, "prj_param1")), "NoUse");
    EXPECT_EQ(records(kNewScheme), 0) << "nothing is written before 存储";

    w->cb_2.click();
    EXPECT_EQ(records(kNewScheme), 1);
    EXPECT_EQ(rt::long_or_zero(scalar("SELECT prj_runallnum FROM prj_document WHERE prj_name = ?",
                                      {{"", kNewScheme}})),
              0);
    EXPECT_EQ(w->dw_2.modified_count(), 0);
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(MakeDoc, AFailedSaveIsReportedRolledBackAndKeepsTheRow) {
    choose(kNewScheme);
    w->cb_1.click();
    // Meanwhile another workstation archives the same scheme.
    exec("INSERT INTO prj_document (plant_name, prj_name) VALUES (:p, :s)",
         {{"p", kPlant}, {"s", kNewScheme}});
    w->cb_2.click();
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "错误");
    EXPECT_EQ(w->dw_2.modified_count(), 1);
    EXPECT_EQ(rt::text_or_empty(scalar("SELECT fmaker_name FROM prj_document WHERE prj_name = ?",
                                       {{"", kNewScheme}})),
              "");
}

TEST_F(MakeDoc, DeletingTakesEffectOnlyWithTheSave) {
    tracked_scheme();
    choose(kScheme);
    w->cb_4.click();
    EXPECT_EQ(w->dw_2.RowCount(), 0);
    EXPECT_EQ(records(kScheme), 1);
    w->cb_2.click();
    EXPECT_EQ(records(kScheme), 0);
    // The record's tracking entries and their snapshots go with it.
    EXPECT_EQ(count("prj_doc_sub"), 0);
    EXPECT_EQ(count("prj_doc_mat") + count("prj_doc_ele"), 0);
    EXPECT_EQ(records(kBareScheme), 1);
}

TEST_F(MakeDoc, DeletingThenLeavingKeepsTheRecord) {
    choose(kScheme);
    w->cb_4.click();
    w->cb_3.click();
    EXPECT_EQ(w_make_doc::instance(), nullptr);
    EXPECT_EQ(records(kScheme), 1);
    EXPECT_EQ(frame->closes, 1);
}

TEST_F(MakeDoc, DeletingFromAnEmptyEditorBeepsSixTimes) {
    w->cb_4.click();  // right after opening
    choose(kNewScheme);
    w->cb_4.click();  // a scheme without a record
    EXPECT_EQ(services->beeps, (std::vector<int>{6, 6}));
    EXPECT_EQ(records(kScheme), 1);
}

TEST_F(MakeDoc, ResizeMovesTheButtonsAndStretchesTheGrids) {
    const int w0 = w->WorkSpaceWidth(), h0 = w->WorkSpaceHeight();
    struct Case {
        const char* what;
        rt::SizeType type;
        int width, height;
        int dx, dy;  // the change applied since the design size
    };
    for (const Case& c :
         {Case{"narrower than 50", rt::SizeType::Restored, 49, 800, 0, 0},
          Case{"lower than 50", rt::SizeType::Restored, 800, 49, 0, 0},
          Case{"minimised", rt::SizeType::Minimized, 0, 0, 0, 0},
          Case{"grown", rt::SizeType::Restored, w0 + 200, h0 + 100, 200, 100},
          Case{"exactly 50 by 50", rt::SizeType::Restored, 50, 50, 50 - w0, 50 - h0}}) {
        SCOPED_TRACE(c.what);
        w->deliver_resize(c.type, c.width, c.height);
        // A size below 0 is taken as 0.
        EXPECT_EQ((std::vector<int>{w->dw_1.Width(), w->dw_1.Height()}),
                  (std::vector<int>{969, std::max(0, 1110 + c.dy)}));
        EXPECT_EQ((std::vector<int>{w->dw_2.Width(), w->dw_2.Height()}),
                  (std::vector<int>{std::max(0, 1807 + c.dx), std::max(0, 1341 + c.dy)}));
        EXPECT_EQ((std::vector<int>{w->cb_1.X(), w->cb_1.Y(), w->cb_3.Y(), w->gb_1.Y()}),
                  (std::vector<int>{106, 1251 + c.dy, 1331 + c.dy, 1187 + c.dy}));
        EXPECT_EQ((std::vector<int>{w->st_2.X(), w->st_2.Y()}), (std::vector<int>{1035, 16}));
    }
    EXPECT_EQ(w->ls_width, 50);
    EXPECT_EQ(w->ls_height, 50);
}

}  // namespace
}  // namespace app::testing
