// The tracking sheet: opening, its controls and layout, adding an entry with its snapshots,
// saving, deleting and renumbering entries, removing the archive record, the version picker
// inside the global swap, and exit.

#include "archive_fixture.h"
#include "platform/runtime/error.h"
#include "platform/siblings/w_prjver_select.h"

namespace app::testing {
namespace {

class Tracking : public ArchiveFixture {
  protected:
    void SetUp() override {
        tracked_scheme();
        w = open_tracking();
        ASSERT_NE(w, nullptr);
    }
    // The numbers of the listed entries, in list order.
    std::vector<long> listed() {
        std::vector<long> out;
        for (long r = 1; r <= w->dw_2.RowCount(); ++r) {
            out.push_back(static_cast<long>(rt::long_or_zero(w->dw_2.GetItemNumber(r, "prj_no"))));
        }
        return out;
    }
    long snapshots(const std::string& table, int entry) {
        return count(table, "plant_name = '" + kPlant + "' AND prj_name = '" + kScheme +
                                "' AND prj_no = " + std::to_string(entry));
    }
    long title_count() {
        return static_cast<long>(rt::long_or_zero(w->dw_1.GetItemNumber(1, "prj_runallnum")));
    }
    rt::Value stored_count() {
        return scalar(
            "SELECT prj_runallnum FROM prj_document WHERE plant_name = ? AND "
            "prj_name = ?",
            {{"", kPlant}, {"", kScheme}});
    }
    // Types a new entry number for list row `row` into the detail form, as the user does
    // after clicking that entry in the list.
    void renumber(long row, const std::string& number) {
        w->dw_2.click(row, "prj_no");
        ASSERT_EQ(w->dw_3.GetRow(), row);
        ASSERT_EQ(w->dw_3.SetColumn("prj_no"), 1);
        ASSERT_EQ(w->dw_3.type(number), 1);
        ASSERT_EQ(w->dw_3.AcceptText(), 1);
    }
    w_make_doc_trace* w = nullptr;
};

TEST_F(Tracking, ControlsStandAsTheWindowIsDesigned) {
    EXPECT_EQ(w->Title(), "配方效果追踪");
    EXPECT_EQ(test_support::geometry(*w), (std::vector<int>{4, 3, 2922, 1600}));
    expect_controls(*w, {{"dw_ele", "dw_doc_detail_ele_info", 1415, 1261, 490, 358, 0},
                         {"dw_mat", "dw_doc_detail_mat_info", 1393, 1363, 490, 358, 0},
                         {"cb_4", "退出", 1083, 1347, 245, 93, 40},
                         {"cb_3", "存储", 786, 1347, 245, 93, 30},
                         {"cb_2", "删除", 490, 1347, 245, 93, 20},
                         {"cb_1", "增加", 194, 1347, 245, 93, 10},
                         {"dw_3", "dw_doc_title_sub_info", 1562, 29, 1287, 1430, 70},
                         {"dw_1", "dw_doc_title", 26, 29, 1510, 422, 50},
                         {"dw_instance", "dw_prj_thereport_composite_real", 2245, 0, 490, 358, 0},
                         {"dw_2", "dw_doc_title_sub", 26, 464, 1510, 826, 60},
                         {"gb_1", "", 26, 1286, 1510, 173, 0}});
    for (const dw::DataWindow* g : {&w->dw_ele, &w->dw_mat, &w->dw_instance}) {
        EXPECT_FALSE(g->Visible()) << g->name();
    }
    EXPECT_TRUE(w->dw_2.split_hscroll && w->dw_3.split_hscroll && w->dw_3.vscroll_bar);
    EXPECT_EQ(w->cb_1.font().face, "Arial");
    ASSERT_FALSE(frame->kinds().empty());
    EXPECT_EQ(frame->kinds().back(), 3);
}

TEST_F(Tracking, OpensOnTheSchemeWithItsTitleEntriesAndReport) {
    EXPECT_EQ(w->aplant, kPlant);
    EXPECT_EQ(w->aproject, kScheme);
    EXPECT_EQ(w->amonth, 0);
    EXPECT_EQ(title_count(), 2);
    EXPECT_EQ(listed(), (std::vector<long>{1, 2}));
    EXPECT_EQ(w->dw_3.RowCount(), 2) << "the detail form shares the list's rows";
    EXPECT_EQ(w->dw_mat.RowCount() + w->dw_ele.RowCount(), 0);
    dw::Grid* mat = w->dw_instance.GetChild("mat_report");
    dw::Grid* ele = w->dw_instance.GetChild("ele_report");
    ASSERT_NE(mat, nullptr);
    ASSERT_NE(ele, nullptr);
    EXPECT_EQ(mat->RowCount(), 2);
    EXPECT_EQ(mat->FilteredCount(), 1) << "鱼粉 at proportion 0";
    EXPECT_EQ(ele->RowCount(), 2);
    EXPECT_EQ(ele->FilteredCount(), 1) << "胱氨酸, kept only as a component";
    EXPECT_EQ(mat->ObjectProperty("st_feed", "Text"), "试验标准");
    EXPECT_EQ(mat->ObjectProperty("st_title", "Text"), "测试饲料配方系统");
}

TEST_F(Tracking, AnEmptySchemeNameOpensEmpty) {
    w->cb_4.click();
    w = open_tracking("");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1.RowCount() + w->dw_2.RowCount(), 0);
    EXPECT_EQ(w->dw_instance.GetChild("mat_report")->ObjectProperty("st_feed", "Text"), "");
    EXPECT_EQ(w->dw_instance.GetChild("mat_report")->ObjectProperty("st_title", "Text"),
              "测试饲料配方系统");
}

TEST_F(Tracking, AddingAnEntrySnapshotsTheReport) {
    w->cb_1.click();
    EXPECT_EQ(listed(), (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(w->dw_2.GetRow(), 3);
    EXPECT_EQ(w->dw_3.GetRow(), 3);
    const rt::Value today(rt::Date{2026, 5, 20});
    EXPECT_EQ(w->dw_2.GetItemDate(3, "prj_rundate"), today);
    EXPECT_EQ(w->dw_2.GetItemDate(3, "prj_adoptdate"), today);
    EXPECT_EQ(title_count(), 3);
    EXPECT_EQ(w->dw_1.GetItemDate(1, "prj_newnestdate"), today);

    // Materials: the shown rows in report order, then the filtered one; every value as the
    // report holds it, a null included.
    struct Mat {
        long code;
        const char* name;
        double price, per;
        rt::Value low, up, low_s, up_s;
        long dec;
    };
    const rt::Value none = rt::Value::null(rt::Kind::Decimal);
    const std::vector<Mat> mats = {{1, "玉米", 2650, 60, 0.0, 70.0, 0.0, 0.0, 2},
                                   {2, "豆粕", 3600, 40, 10.0, 45.0, none, -3.25, 2},
                                   {3, "鱼粉", 11500, 0, 0.0, 5.0, 12.5, 0.0, 4}};
    ASSERT_EQ(w->dw_mat.RowCount(), 3);
    for (long r = 1; r <= 3; ++r) {
        const Mat& m = mats[static_cast<size_t>(r - 1)];
        SCOPED_TRACE(m.name);
        const auto num = [&](const char* c) { return w->dw_mat.GetItemNumber(r, c); };
        EXPECT_EQ(rt::text_or_empty(w->dw_mat.GetItemString(r, "plant_name")), kPlant);
        EXPECT_EQ(rt::text_or_empty(w->dw_mat.GetItemString(r, "prj_name")), kScheme);
        EXPECT_EQ(rt::long_or_zero(num("prj_no")), 3);
        EXPECT_EQ(rt::long_or_zero(num("material_code")), m.code);
        EXPECT_EQ(rt::text_or_empty(w->dw_mat.GetItemString(r, "material_name")), m.name);
        EXPECT_EQ(rt::number_or_zero(num("material_price")), m.price);
        EXPECT_EQ(rt::number_or_zero(num("material_per")), m.per);
        EXPECT_EQ(num("low_limit"), m.low);
        EXPECT_EQ(num("up_limit"), m.up);
        EXPECT_EQ(num("low_sprice").is_null(), m.low_s.is_null());
        EXPECT_EQ(rt::number_or_zero(num("low_sprice")), rt::number_or_zero(m.low_s));
        EXPECT_EQ(num("up_sprice"), m.up_s);
        EXPECT_EQ(rt::long_or_zero(num("material_dec")), m.dec);
    }
    // Nutrients: the shown ones only, with their limits from the feed standard.
    ASSERT_EQ(w->dw_ele.RowCount(), 2);
    struct Ele {
        const char* name;
        double per, low, up, low_s;
        long dec;
    };
    const Ele eles[] = {{"代谢能", 2.95, 2.9, 3.1, 0, 3}, {"粗蛋白", 21.5, 21.0, 23.0, 1.75, 2}};
    for (long r = 1; r <= 2; ++r) {
        const Ele& e = eles[r - 1];
        SCOPED_TRACE(e.name);
        const auto num = [&](const char* c) {
            return rt::number_or_zero(w->dw_ele.GetItemNumber(r, c));
        };
        EXPECT_EQ(rt::text_or_empty(w->dw_ele.GetItemString(r, "element_name")), e.name);
        EXPECT_EQ(num("prj_no"), 3);
        EXPECT_EQ(num("element_per"), e.per);
        EXPECT_EQ(num("low_limit"), e.low);
        EXPECT_EQ(num("up_limit"), e.up);
        EXPECT_EQ(num("low_sprice"), e.low_s);
        EXPECT_EQ(num("up_sprice"), 0);
        EXPECT_EQ(num("element_dec"), e.dec);
    }
    EXPECT_EQ(snapshots("prj_doc_mat", 3), 0) << "nothing is written before 存储";
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(Tracking, TwoPressesGiveTwoEntriesWithASnapshotEach) {
    w->cb_1.click();
    w->cb_1.click();
    EXPECT_EQ(listed(), (std::vector<long>{1, 2, 3, 4}));
    ASSERT_EQ(w->dw_mat.RowCount(), 6);
    EXPECT_EQ(rt::long_or_zero(w->dw_mat.GetItemNumber(3, "prj_no")), 3);
    EXPECT_EQ(rt::long_or_zero(w->dw_mat.GetItemNumber(4, "prj_no")), 4);
    EXPECT_EQ(w->dw_ele.RowCount(), 4);
}

TEST_F(Tracking, SavingWritesTheEntryItsSnapshotsAndTheTitle) {
    w->cb_1.click();
    w->cb_3.click();
    EXPECT_EQ(count("prj_doc_sub", "prj_no = 3"), 1);
    EXPECT_EQ(snapshots("prj_doc_mat", 3), 3);
    EXPECT_EQ(snapshots("prj_doc_ele", 3), 2);
    EXPECT_EQ(rt::long_or_zero(stored_count()), 3);
    EXPECT_EQ(
        scalar("SELECT prj_newnestdate FROM prj_document WHERE prj_name = ?", {{"", kScheme}}),
        rt::Value(rt::Date{2026, 5, 20}));
    EXPECT_EQ(w->dw_2.modified_count() + w->dw_mat.modified_count() + w->dw_ele.modified_count() +
                  w->dw_1.modified_count(),
              0);
    EXPECT_TRUE(services->modal_runs.empty()) << "the scheme has no versions";
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(Tracking, DeletingAStoredEntryAndSavingRecountsAndDropsItsSnapshots) {
    w->cb_1.click();
    w->cb_3.click();
    w->dw_2.click(1, "prj_no");
    services->answer_message_box(1);
    w->cb_2.click();
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_NE(services->boxes[0].text.find("1"), std::string::npos);
    EXPECT_EQ(listed(), (std::vector<long>{2, 3}));
    EXPECT_EQ(title_count(), 3) << "the title follows only with the save";
    w->cb_3.click();
    EXPECT_EQ(rt::long_or_zero(stored_count()), 2);
    EXPECT_EQ(
        scalar("SELECT prj_newnestdate FROM prj_document WHERE prj_name = ?", {{"", kScheme}}),
        rt::Value(rt::Date{2026, 5, 20}));
    EXPECT_EQ(snapshots("prj_doc_mat", 1) + snapshots("prj_doc_ele", 1), 0);
    EXPECT_EQ(snapshots("prj_doc_mat", 3), 3);
    // Count 2, entries 2 and 3: the next entry is not a second 3.
    EXPECT_EQ(w->next_entry_number(), 4);
    w->cb_1.click();
    EXPECT_EQ(listed(), (std::vector<long>{2, 3, 4}));
}

TEST_F(Tracking, DeletingAnUnsavedEntryDiscardsItsSnapshotRows) {
    w->cb_1.click();
    services->answer_message_box(1);
    w->cb_2.click();
    EXPECT_EQ(listed(), (std::vector<long>{1, 2}));
    EXPECT_EQ(w->dw_mat.RowCount() + w->dw_ele.RowCount(), 0);
    w->cb_3.click();
    EXPECT_EQ(snapshots("prj_doc_mat", 3) + snapshots("prj_doc_ele", 3), 0);
    EXPECT_EQ(snapshots("prj_doc_mat", 1), 2);
}

TEST_F(Tracking, DeletingAskedAboutAndRefusedOrOnAnEmptyListChangesNothing) {
    services->answer_message_box(2);
    w->cb_2.click();
    EXPECT_EQ(listed(), (std::vector<long>{1, 2}));
    w->cb_4.click();
    w = open_tracking(kBareScheme);
    ASSERT_NE(w, nullptr);
    w->cb_2.click();
    EXPECT_EQ(services->boxes.size(), 1u) << "no question on an empty list";
    EXPECT_TRUE(services->beeps.empty());
}

TEST_F(Tracking, ARenumberedEntryKeepsItsSnapshots) {
    struct Case {
        const char* what;
        bool add_first;  // renumber the entry "增加" has just added (its snapshots pending)
        int to;
    };
    for (const Case& c : {Case{"a stored entry", false, 12}, Case{"a new entry", true, 15}}) {
        SCOPED_TRACE(c.what);
        int from = 1;
        long mats = 2, eles = 1;  // entry 1's stored snapshots
        if (c.add_first) {
            from = static_cast<int>(w->next_entry_number());
            w->cb_1.click();
            mats = 3;
            eles = 2;
        }
        const long row = c.add_first ? w->dw_2.RowCount() : 1;
        renumber(row, std::to_string(c.to));
        EXPECT_EQ(rt::long_or_zero(w->dw_2.GetItemNumber(row, "prj_no")), c.to)
            << "the list shows the number at once";
        w->cb_3.click();
        EXPECT_TRUE(services->boxes.empty()) << services->boxes.front().text;
        EXPECT_EQ(count("prj_doc_sub", "prj_no = " + std::to_string(c.to)), 1);
        EXPECT_EQ(count("prj_doc_sub", "prj_no = " + std::to_string(from)), 0);
        EXPECT_EQ(snapshots("prj_doc_mat", c.to), mats);
        EXPECT_EQ(snapshots("prj_doc_ele", c.to), eles);
        EXPECT_EQ(snapshots("prj_doc_mat", from) + snapshots("prj_doc_ele", from), 0);
    }
}

TEST_F(Tracking, SavingAfterTheLastStoredEntryWentRemovesTheArchive) {
    for (int i = 0; i < 2; ++i) {
        services->answer_message_box(1);
        w->cb_2.click();
    }
    EXPECT_EQ(w->dw_2.RowCount(), 0);
    version(1, rt::Value(int64_t{1}));
    w->cb_3.click();
    EXPECT_EQ(count("prj_document", "prj_name = '" + kScheme + "'"), 0);
    EXPECT_EQ(count("prj_doc_sub") + count("prj_doc_mat") + count("prj_doc_ele"), 0);
    EXPECT_TRUE(services->modal_runs.empty()) << "no picker without entries";
    // Without an archive record there is nothing to add to.
    EXPECT_EQ(w->dw_1.RowCount(), 0);
    w->cb_1.click();
    ASSERT_EQ(services->boxes.size(), 3u);
    EXPECT_EQ(services->boxes[2].title, "警告");
    EXPECT_EQ(w->dw_2.RowCount() + w->dw_mat.RowCount(), 0);
    w->cb_3.click();  // and a save has no title to write
    EXPECT_EQ(services->boxes.size(), 3u);
}

TEST_F(Tracking, AnArchiveWithoutEntriesAtOpenIsKeptBySaving) {
    w->cb_4.click();
    w = open_tracking(kBareScheme);
    ASSERT_NE(w, nullptr);
    w->cb_3.click();
    EXPECT_EQ(count("prj_document", "prj_name = '" + kBareScheme + "'"), 1);
    EXPECT_EQ(w->dw_1.RowCount(), 1);
    // Its first entry is number 1.
    w->cb_1.click();
    EXPECT_EQ(listed(), (std::vector<long>{1}));
}

TEST_F(Tracking, ANullCountCountsAsZero) {
    exec("UPDATE prj_document SET prj_runallnum = NULL");
    w->cb_4.click();
    w = open_tracking();
    ASSERT_NE(w, nullptr);
    w->cb_1.click();
    EXPECT_EQ(listed(), (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(title_count(), 3);
}

TEST_F(Tracking, AddingWithoutAnArchiveRecordWarnsAndAddsNothing) {
    w->cb_4.click();
    w = open_tracking(kNewScheme);
    ASSERT_NE(w, nullptr);
    w->cb_1.click();
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "警告");
    EXPECT_EQ(w->dw_2.RowCount() + w->dw_mat.RowCount() + w->dw_ele.RowCount(), 0);
}

TEST_F(Tracking, ThePickerOpensInsideTheGlobalSwapWhenVersionsExist) {
    version(1, rt::Value(int64_t{1}));
    version(2, rt::Value::null(rt::Kind::Long));
    version(3, rt::Value(int64_t{2}));
    ctx->cplant = "别的饲料厂";
    ctx->cproject = "别的料";
    ctx->cmonth = 7;
    w->dw_2.click(1, "prj_no");
    std::vector<std::string> seen;
    services->drive_modal([&](rt::Window& picker) {
        seen = {ctx->cplant, ctx->cproject, std::to_string(ctx->cmonth)};
        auto& p = dynamic_cast<sib::w_prjver_select&>(picker);
        EXPECT_EQ(p.Title(), "配方版本选择");
        EXPECT_EQ(p.entry, 1);
        ASSERT_EQ(p.dw_1.RowCount(), 3);
        EXPECT_TRUE(p.dw_1.IsSelected(1)) << "the entry's own version";
        EXPECT_FALSE(p.dw_1.IsSelected(2));
        EXPECT_FALSE(p.dw_1.IsSelected(3));
        p.dw_1.click(2, "prj_ver");  // choose version 2 as well
        p.cb_1.click();
    });
    w->cb_3.click();
    EXPECT_EQ(services->modal_runs, (std::vector<std::string>{"w_prjver_select"}));
    EXPECT_EQ(seen, (std::vector<std::string>{kPlant, kScheme, "0"}));
    EXPECT_EQ((std::vector<std::string>{ctx->cplant, ctx->cproject, std::to_string(ctx->cmonth)}),
              (std::vector<std::string>{"别的饲料厂", "别的料", "7"}));
    EXPECT_EQ(count("prj_version_table", "prj_no = 1"), 2);
    EXPECT_EQ(count("prj_version_table", "prj_no = 2"), 1);
}

TEST_F(Tracking, ThePickerUntiesADeselectedVersionAndCancelChangesNothing) {
    version(1, rt::Value(int64_t{1}));
    services->drive_modal([](rt::Window& picker) {
        auto& p = dynamic_cast<sib::w_prjver_select&>(picker);
        p.dw_1.click(1, "prj_ver");
        p.cb_2.click();
    });
    w->cb_3.click();
    EXPECT_EQ(count("prj_version_table", "prj_no = 1"), 1);
    services->drive_modal([](rt::Window& picker) {
        auto& p = dynamic_cast<sib::w_prjver_select&>(picker);
        p.dw_1.click(1, "prj_ver");
        p.cb_1.click();
    });
    w->cb_3.click();
    EXPECT_EQ(count("prj_version_table", "prj_no IS NULL"), 1);
}

TEST_F(Tracking, TheGlobalsComeBackWhenThePickerFails) {
    version(1, rt::Value(int64_t{1}));
    ctx->cplant = "别的饲料厂";
    ctx->cproject = "别的料";
    ctx->cmonth = 7;
    services->drive_modal([](rt::Window&) { throw rt::RuntimeError("版本选择失败"); });
    w->cb_3.click();
    EXPECT_EQ((std::vector<std::string>{ctx->cplant, ctx->cproject, std::to_string(ctx->cmonth)}),
              (std::vector<std::string>{"别的饲料厂", "别的料", "7"}));
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "应用程序运行错误");
}

TEST_F(Tracking, ListClicksMoveTheDetailForm) {
    w->dw_2.click(2, "prj_no");
    EXPECT_EQ(w->dw_3.GetRow(), 2);
    w->dw_2.click(0, "prj_no_t");
    EXPECT_EQ(w->dw_3.GetRow(), 2);
}

TEST_F(Tracking, ResizeMovesTheButtonsAndStretchesTheRightSide) {
    const int w0 = w->WorkSpaceWidth(), h0 = w->WorkSpaceHeight();
    struct Case {
        const char* what;
        rt::SizeType type;
        int width, height;
        int dx, dy;  // the change applied since the design size
    };
    for (const Case& c : {Case{"narrower than 50", rt::SizeType::Restored, 49, 900, 0, 0},
                          Case{"minimised", rt::SizeType::Minimized, 0, 0, 0, 0},
                          Case{"grown", rt::SizeType::Restored, w0 + 200, h0 + 100, 200, 100},
                          Case{"restored", rt::SizeType::Restored, w0, h0, 0, 0}}) {
        SCOPED_TRACE(c.what);
        w->deliver_resize(c.type, c.width, c.height);
        EXPECT_EQ((std::vector<int>{w->dw_2.Width(), w->dw_2.Height()}),
                  (std::vector<int>{1510, 826 + c.dy}));
        EXPECT_EQ((std::vector<int>{w->dw_3.Width(), w->dw_3.Height()}),
                  (std::vector<int>{1287 + c.dx, 1430 + c.dy}));
        EXPECT_EQ((std::vector<int>{w->dw_1.Width(), w->dw_1.Height(), w->dw_1.Y()}),
                  (std::vector<int>{1510, 422, 29}));
        EXPECT_EQ((std::vector<int>{w->cb_1.X(), w->cb_1.Y(), w->cb_4.Y(), w->gb_1.Y()}),
                  (std::vector<int>{194, 1347 + c.dy, 1347 + c.dy, 1286 + c.dy}));
    }
}

TEST_F(Tracking, ClosingAnotherSheetClosesOnlyThatOne) {
    // The archive sheet is active; the tracking sheet closes by its own close box.
    w_make_doc* archive = open_archive();
    ASSERT_NE(archive, nullptr);
    ASSERT_EQ(ctx->runtime.active_window(), archive);
    EXPECT_EQ(ctx->runtime.Close(*w), 1);
    EXPECT_EQ(w_make_doc_trace::instance(), nullptr);
    EXPECT_EQ(w_make_doc::instance(), archive) << "exit from a close event closes nothing else";
    EXPECT_EQ(frame->closes, 1);
    archive->cb_3.click();
    EXPECT_EQ(w_make_doc::instance(), nullptr);
    EXPECT_EQ(frame->closes, 2);
}

}  // namespace
}  // namespace app::testing
