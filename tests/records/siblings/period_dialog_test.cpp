// The report period dialogs: their defaults, the report class they wait for, OK opening the
// report while the dialog is still open, refused dates, cancel, and a dialog with an input of
// its own.

#include "platform/siblings/period_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/headless_services.h"
#include "platform/siblings/frame.h"
#include "platform/siblings/w_date_define.h"
#include "platform/siblings/window_design.h"
#include "tests/support/plant_fixture.h"

namespace {

using sib::PeriodDialog;

// What a report sheet saw of its dialog when it opened.
struct Seen {
    bool dialog_open = false;
    rt::Date sti, fti;
    bool sheet = false;
};

// A report sheet that reads the period from the open dialog of class `dialog`, as the report
// sheets' open events do.
class FakeReport : public rt::Window {
  public:
    FakeReport(sib::Context& ctx, std::string cls, std::string dialog, std::vector<Seen>& seen)
        : rt::Window(ctx.runtime, std::move(cls)) {
        on("open", [this, &ctx, dialog, &seen](const rt::Args&) {
            Seen s;
            s.sheet = is_sheet();
            if (auto* d = dynamic_cast<PeriodDialog*>(ctx.runtime.global_reference(dialog))) {
                s.dialog_open = d->is_open();
                s.sti = d->sti;
                s.fti = d->fti;
            }
            seen.push_back(s);
            return 0L;
        });
    }
};

// A dialog with an input of its own, as the raw-material period dialog adds one: em_3 holds a
// material code, which must be a number.
class w_test_period : public PeriodDialog {
  public:
    static constexpr std::string_view class_name = "w_test_period";
    explicit w_test_period(sib::Context& ctx)
        : PeriodDialog(ctx, {class_name, "测试期间", "w_test_report"}) {
        rt::place(em_3, 460, 370, 520, 88);
        Resize(Width(), Height() + 140);
    }
    rt::EditMask em_3{*this, "em_3"};
    int mcode = 0;

  protected:
    bool take_inputs() override {
        if (!rt::is_number(em_3.Text())) {
            ctx_.services().MessageBox("错误", "请输入原料编码 ！");
            return false;
        }
        mcode = rt::Integer(em_3.Text());
        return true;
    }
};

class PeriodDialogTest : public test_support::PlantFixture {
  protected:
    PeriodDialogTest() : PlantFixture({.plant = "测试饲料厂"}) {
        ctx->clock = [] { return rt::DateTime{{2026, 12, 20}, 10, 30, 0, 0}; };
        sib::register_frame_classes(*ctx);
        sib::register_record_period_dialogs(*ctx);
        sib::register_window<w_test_period>(*ctx);
    }

    void add_report(const std::string& cls, const std::string& dialog) {
        ctx->runtime.register_class(cls, [this, cls, dialog](rt::Runtime&) {
            return std::make_unique<FakeReport>(*ctx, cls, dialog, seen);
        });
    }

    rt::Window& open_frame() { return *ctx->runtime.Open("w_genapp_frame"); }

    // Opens the dialog `cls` and lets `user` act in it while it runs.
    void run_dialog(const std::string& cls, std::function<void(PeriodDialog&)> user) {
        services->drive_modal([user](rt::Window& w) { user(dynamic_cast<PeriodDialog&>(w)); });
        EXPECT_EQ(ctx->runtime.Open(cls), nullptr);
        EXPECT_EQ(ctx->runtime.global_reference(cls), nullptr) << cls << " is still open";
    }

    std::vector<Seen> seen;
};

struct DialogCase {
    const char* dialog;
    const char* report;
    const char* title;
};
const DialogCase kDialogs[] = {{"w_date_define", "w_invent_matall", "原料采购报表期间"},
                               {"w_date_define_2", "w_invent_matall_2", "配方生产报表期间"}};

TEST_F(PeriodDialogTest, OpenWithThisMonthSoFarAndOkOnlyForARegisteredReport) {
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.dialog);
        for (bool registered : {false, true}) {
            if (registered) add_report(c.report, c.dialog);
            run_dialog(c.dialog, [&](PeriodDialog& d) {
                EXPECT_EQ(d.Title(), c.title);
                EXPECT_EQ(d.report_class(), c.report);
                EXPECT_EQ(d.window_type, rt::WindowType::Response);
                EXPECT_EQ(d.em_1.Text(), "2026-12-01");
                EXPECT_EQ(d.em_2.Text(), "2026-12-20");
                EXPECT_EQ(d.em_1.Mask(), "yyyy-mm-dd");
                EXPECT_EQ(d.sti, (rt::Date{2026, 12, 1}));
                EXPECT_EQ(d.fti, (rt::Date{2026, 12, 20}));
                EXPECT_EQ(d.cb_1.Enabled(), registered);
                EXPECT_TRUE(d.cb_1.is_default);
                EXPECT_TRUE(d.cb_2.is_cancel);
                d.cb_1.click();  // does nothing while disabled
                EXPECT_EQ(d.is_open(), !registered);
                if (d.is_open()) d.cb_2.click();
            });
            EXPECT_EQ(seen.size(), registered ? 1u : 0u);
            seen.clear();
        }
    }
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(PeriodDialogTest, OkOpensTheReportSheetWhileTheDialogIsOpenThenCloses) {
    rt::Window& frame = open_frame();
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.dialog);
        seen.clear();
        add_report(c.report, c.dialog);
        run_dialog(c.dialog, [](PeriodDialog& d) {
            d.em_1.user_edit("2026-11-05");
            d.em_2.user_edit(" 2026-12-3 ");
            d.cb_1.click();
        });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(seen[0].dialog_open);
        EXPECT_TRUE(seen[0].sheet);
        EXPECT_EQ(seen[0].sti, (rt::Date{2026, 11, 5}));
        EXPECT_EQ(seen[0].fti, (rt::Date{2026, 12, 3}));
        rt::Window* report = ctx->runtime.global_reference(c.report);
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->parent_window(), &frame);
        EXPECT_EQ(ctx->runtime.active_window(), report);
    }
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(PeriodDialogTest, WithoutAFrameTheReportOpensAsAWindowOfItsOwn) {
    add_report("w_invent_matall", "w_date_define");
    run_dialog("w_date_define", [](PeriodDialog& d) { d.cb_1.click(); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].dialog_open);
    EXPECT_FALSE(seen[0].sheet);
    EXPECT_EQ(seen[0].sti, (rt::Date{2026, 12, 1}));
    EXPECT_EQ(seen[0].fti, (rt::Date{2026, 12, 20}));
}

TEST_F(PeriodDialogTest, RefusedPeriodKeepsTheDialogOpenAndOpensNothing) {
    add_report("w_invent_matall", "w_date_define");
    struct Case {
        const char* start;
        const char* end;
        const char* message;
    } cases[] = {
        {"2026-13-01", "2026-12-20", "错误|日期不合法，请按“年-月-日”重新输入 ！"},
        {"2026-12-01", "", "错误|日期不合法，请按“年-月-日”重新输入 ！"},
        {"2026/12/01", "2026-12-20", "错误|日期不合法，请按“年-月-日”重新输入 ！"},
        {"2026-02-29", "2026-12-20", "错误|日期不合法，请按“年-月-日”重新输入 ！"},
        {"2026-12-21", "2026-12-20", "错误|起始日期不能晚于终止日期 ！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.end);
        services->boxes.clear();
        run_dialog("w_date_define", [&](PeriodDialog& d) {
            d.em_1.user_edit(c.start);
            d.em_2.user_edit(c.end);
            d.cb_1.click();
            EXPECT_TRUE(d.is_open());
            // The period of the last good OK (here the defaults) is kept.
            EXPECT_EQ(d.sti, (rt::Date{2026, 12, 1}));
            d.cb_2.click();
        });
        EXPECT_EQ(box_texts(), std::vector<std::string>{c.message});
    }
    EXPECT_TRUE(seen.empty());
}

TEST_F(PeriodDialogTest, OneDayPeriodIsGood) {
    add_report("w_invent_matall_2", "w_date_define_2");
    run_dialog("w_date_define_2", [](PeriodDialog& d) {
        d.em_1.user_edit("2026-12-20");
        d.cb_1.click();
    });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].sti, seen[0].fti);
}

TEST_F(PeriodDialogTest, CancelClosesWithoutAReport) {
    add_report("w_invent_matall", "w_date_define");
    run_dialog("w_date_define", [](PeriodDialog& d) { d.cb_2.click(); });
    EXPECT_TRUE(seen.empty());
}

TEST_F(PeriodDialogTest, ADialogWithAnInputOfItsOwnChecksItBeforeTheReportOpens) {
    std::optional<int> code_seen;
    ctx->runtime.register_class("w_test_report", [&](rt::Runtime&) {
        auto w = std::make_unique<rt::Window>(ctx->runtime, "w_test_report");
        w->on("open", [&](const rt::Args&) {
            auto* d = dynamic_cast<w_test_period*>(ctx->runtime.global_reference("w_test_period"));
            if (d != nullptr) code_seen = d->mcode;
            return 0L;
        });
        return w;
    });
    run_dialog("w_test_period", [&](PeriodDialog& d) {
        auto& t = dynamic_cast<w_test_period&>(d);
        // Its control comes after the base's in the creation order.
        EXPECT_EQ(d.controls().back(), &t.em_3);
        d.cb_1.click();
        EXPECT_TRUE(d.is_open());
        t.em_3.user_edit("17");
        d.cb_1.click();
    });
    EXPECT_EQ(box_texts(), std::vector<std::string>{"错误|请输入原料编码 ！"});
    EXPECT_EQ(code_seen, 17);
}

}  // namespace
