#pragma once

// The report sheets of the family over a small plant: each member opened through the runtime,
// a frame that records the sheet protocol, the print-options dialog answered by the test and a
// printer that writes PDFs into a temporary folder.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/report_sheet.h"
#include "platform/grid/render/print_job.h"
#include "platform/grid/syntax/dataobjects.h"
#include "platform/siblings/w_popup_printallpages.h"
#include "tests/grid/render/render_fixture.h"
#include "tests/reports/family/test_member.h"
#include "tests/support/plant_fixture.h"
#include "tests/support/print_options.h"
#include "tests/support/recording_frame.h"
#include "tests/support/temp_dir.h"

namespace app::testing {

inline const std::string kPlant = "测试饲料厂";

// A member of the family as the tests know it. Plain data.
struct Member {
    const char* name;
    void (*register_class)(sib::Context&);
    const ReportDesign* design;
    bool preview;        // its open event shows the report in print preview
    const char* filter;  // its save dialog's type list, as it stands
};

inline void PrintTo(const Member& m, std::ostream* os) {
    *os << m.name;
}

// The name of a parameterised test's member.
inline std::string member_name(const ::testing::TestParamInfo<Member>& p) {
    return p.param.name;
}

// The members the family tests run over.
std::vector<Member> family_members();

// Thread contract: the test's thread.
class FamilyFixture : public test_support::PlantFixture,
                      public ::testing::WithParamInterface<Member> {
  protected:
    FamilyFixture() : PlantFixture({.plant = kPlant, .month = 12}) {
        dw::render::test::ensure_app();
        dw::set_dataobject_path(
            {std::string(FM_SOURCE_DIR) + "/dataobjects", std::string(FM_TEST_DATA)});
        ctx->formmak = "张工";
        ctx->mivotitle = "饲料配方生产管理系统";
        ctx->frame = &frame;
        sib::w_popup_printallpages::register_class(*ctx);
        GetParam().register_class(*ctx);
    }
    ~FamilyFixture() override { ctx->frame = nullptr; }

    // `n` raw materials of the plant in stock: code i, "原料<i>", i yuan a tonne, 2 tonnes.
    void materials(int n, int from = 1) {
        for (int i = from; i < from + n; ++i) {
            exec(
                "INSERT INTO material_table (material_code, material_name, plant_name, prj_name, "
                "material_month, material_funit, material_fprice, material_fval) VALUES (?, ?, "
                "?, 'system', 12, '吨', ?, 2)",
                {{"", i}, {"", "原料" + std::to_string(i)}, {"", kPlant}, {"", double(i)}});
        }
    }

    // Opens the member as a sheet, as the frame's menu would; the posted events have run.
    ReportSheet& open() {
        if (mdi == nullptr) {
            auto f = std::make_unique<rt::Window>(ctx->runtime, "w_test_frame");
            f->window_type = rt::WindowType::MDIFrame;
            mdi = ctx->runtime.Open(std::move(f));
        }
        rt::Window* w = ctx->runtime.open_sheet(GetParam().design->class_name, *mdi);
        ctx->runtime.process_posted();
        auto* sheet = dynamic_cast<ReportSheet*>(w);
        if (sheet == nullptr) throw std::runtime_error("the member did not open");
        return *sheet;
    }

    // The next print-options dialog is answered with this choice ("确定"), or cancelled.
    using Choice = test_support::PrintChoice;
    void choose(const Choice& c) { test_support::choose_print(*services, c); }
    // The dialog closes leaving the print options as `c` says, a range together with the
    // current page included (which the dialog itself does not offer).
    void answer_directly(const Choice& c) {
        services->drive_modal([this, c](rt::Window& w) {
            ctx->gprintallpages = c.mode;
            ctx->gppagerange = c.range;
            ctx->gpcopies = c.copies;
            ctx->gppageinclude = c.include;
            ctx->gpfilename.clear();
            ctx->runtime.Close(w);
        });
    }
    void cancel_print() { test_support::cancel_print(*services); }

    // The pages of the jobs printed so far, in order.
    std::vector<int64_t> printed_pages() const { return test_support::printed_pages(printer); }

    test_support::RecordingFrame frame;
    rt::Window* mdi = nullptr;  // the MDI frame window the sheets open in
    test_support::TempDir dir;
    dw::render::PdfPrinter printer{dir.path()};
    dw::render::PrinterRegistration registration{printer};
};

}  // namespace app::testing
