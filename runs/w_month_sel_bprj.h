#pragma once

// The batch-run sheet: the plant's formula schemes brought up to date with the month's
// raw-material data and re-costed or re-optimised in one run.

#include <string>
#include <string_view>

#include "common/sheet.h"
#include "platform/grid/engine/datawindow.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/runtime.h"
#include "platform/siblings/context.h"

namespace app {

class MonthCopy;
class SchemeRows;

// "按当前组份对方案批运算": the plant's formula schemes in a list (dw_1) of which any number of
// rows can be selected, the choices 优化/不优化 and 批打印/不打印, and the run "批运算" (cb_3),
// which copies the month's raw-material data (dw_2) into each selected scheme's raw-material
// rows, stores them, re-costs the scheme or has the optimiser re-optimise it, lists old cost,
// new cost and difference (or the failure) in the result window w_batret_month and prints each
// result into one print job when asked.
//
// Sources: w_month_sel_bprj.cpp (controls, opening, protocol, selection, layout, exit),
// w_month_sel_bprj_run.cpp (the batch run).
// Thread contract: UI thread only.
class w_month_sel_bprj : public Sheet {
  public:
    static constexpr std::string_view class_name = "w_month_sel_bprj";
    static w_month_sel_bprj* instance() {
        return rt::Runtime::current().instance<w_month_sel_bprj>();
    }
    static void register_class(sib::Context& ctx);

    explicit w_month_sel_bprj(sib::Context& ctx);
    ~w_month_sel_bprj() override;

    // --- Controls, in creation order --------------------------------------------------------
    rt::RadioButton rb_4{*this, "rb_4"};  // 不优化
    rt::RadioButton rb_3{*this, "rb_3"};  // 优化
    dw::DataWindow dw_hp{*this, "dw_hp"};
    dw::DataWindow dw_hidewin{*this, "dw_hidewin"};
    dw::DataWindow dw_2{*this, "dw_2"};
    rt::RadioButton rb_2{*this, "rb_2"};  // 批打印
    rt::RadioButton rb_1{*this, "rb_1"};  // 不打印
    rt::CommandButton cb_4{*this, "cb_4"};
    rt::CommandButton cb_3{*this, "cb_3"};
    rt::CommandButton cb_2{*this, "cb_2"};
    rt::CommandButton cb_1{*this, "cb_1"};
    dw::DataWindow dw_1{*this, "dw_1"};
    rt::GroupBox gb_3{*this, "gb_3"};
    rt::GroupBox gb_2{*this, "gb_2"};
    rt::GroupBox gb_1{*this, "gb_1"};

    // --- Instance variables, in declaration order -------------------------------------------
    std::string aplant;
    std::string aproject;
    int amonth = 0;
    // ls_width, ls_height: the remembered work-space size (app::Sheet).

    // --- Events -------------------------------------------------------------------------------
    long open();
    long close();
    long resize(long sizetype, long newwidth, long newheight);
    long cb_1_clicked();  // 全选择
    long cb_2_clicked();  // 全不选择
    long cb_3_clicked();  // 批运算
    long cb_4_clicked();  // 退出
    long dw_1_clicked(long xpos, long ypos, long row, const std::string& dwo);

    // The definition of the scheme material grid of the sheet's plant and scheme (no event
    // calls it).
    std::string wf_matfromstepcompute();

    // The display name of a scheme in the result text: its first 24 GBK bytes (never half a
    // character) and the tabs that take it to column 24, where the header's "原成本" stands
    // (tab stops every 8 characters): three after up to 7 bytes, two after 8 to 15, one after
    // 16 to 23, none after 24.
    static std::string display_name(std::string_view name);
    // A result line: display name, old and new cost each in a column of 8 (getlenstr), the
    // difference.
    static std::string result_line(std::string_view display, double old_cost, double new_cost);

  private:
    void close_result_window();
    // The month's data of the run from dw_2 into `month`, which stores it.
    void read_month(MonthCopy& month);
    // One selected scheme of the run: its line of the result text ("" for none) and the report
    // printed into `job` (0: no printing). `ds` holds the scheme rows, `month` the month's data.
    std::string run_scheme(long row, SchemeRows& ds, const MonthCopy& month, long job);
    // Stores the refreshed raw-material rows (and, when re-costing, the new cost) and commits;
    // rolls back and answers false when anything fails.
    bool store_scheme(SchemeRows& ds, const std::string& scheme, const double* new_cost);
};

}  // namespace app
