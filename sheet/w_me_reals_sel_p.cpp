// The scheme import dialog (w_me_reals_sel_p.h).

#include "sheet/w_me_reals_sel_p.h"

#include "platform/siblings/window_design.h"
#include "sheet/w_me_manage.h"

namespace app {

void w_me_reals_sel_p::register_class(sib::Context& ctx) {
    sib::register_window<w_me_reals_sel_p>(ctx);
}

w_me_reals_sel_p::w_me_reals_sel_p(sib::Context& ctx)
    : rt::Window(ctx.runtime, std::string(class_name)), ctx_(ctx) {
    sib::design_response(*this, {"选择导入方案", 293, 288, 2154, 1206});
    Icon("Mivo2.ico");

    dw_2.DataObject("dw_me_popup_rprj");
    rt::place(dw_2, 1386, 688, 490, 358);
    dw_2.Visible(false);
    dw_2.tab_order = 21;
    st_2.Text("注意：");
    rt::place(st_2, 1401, 150, 245, 77);
    st_2.text_color(16711680);
    st_2.back_color(rt::kColorSilver);
    mle_1.Text(
        "   当选择的方案中原料与配方生产单中的 原料不一致时，可能导致配方生产单中方案的配比和不为"
        "100%或盘重和不等于输入的盘重 ！");
    rt::place(mle_1, 1401, 234, 713, 787);
    mle_1.border_style = rt::Border::None;
    mle_1.text_color(16711680);
    mle_1.back_color(rt::kColorSilver);
    st_1.Text("请选择方案：");
    rt::place(st_1, 55, 54, 453, 77);
    st_1.back_color(rt::kColorSilver);
    sib::design_buttons(
        {{cb_2, "取消", 1104, 38, 245, 90, 10}, {cb_1, "确认", 720, 38, 245, 90, 30}});
    cb_2.is_cancel = true;
    cb_1.is_default = true;
    dw_1.DataObject("dw_theory_sel_p_putodb");
    rt::place(dw_1, 55, 157, 1306, 922);
    dw_1.border_style = rt::Border::Lowered;
    dw_1.hscroll_bar = true;
    dw_1.vscroll_bar = true;
    dw_1.live_scroll = true;
    dw_1.tab_order = 20;

    using W = w_me_reals_sel_p;
    on("open", &W::open);
    on(dw_1, "clicked", &W::dw_1_clicked);
    on(dw_1, "doubleclicked", &W::dw_1_doubleclicked);
    on(cb_1, "clicked", &W::cb_1_clicked);
    on(cb_2, "clicked", &W::cb_2_clicked);
}

long w_me_reals_sel_p::open() {
    w_me_manage* sheet = w_me_manage::instance();
    aplant = sheet != nullptr ? sheet->aplant : ctx_.cplant;
    dw_1.SetTransObject(ctx_.sqlca);
    if (dw_1.Retrieve(aplant) == 0) {
        ctx_.services().MessageBox("警告", "该工厂没有实际配方方案 ！");
        Close();
    }
    return 0;
}

void w_me_reals_sel_p::highlight(long row) {
    dw_1.SelectRow(0, false);
    dw_1.SelectRow(row, true);
}

long w_me_reals_sel_p::dw_1_clicked(long, long, long row, const std::string&) {
    if (row != 0) highlight(row);
    return 0;
}

long w_me_reals_sel_p::dw_1_doubleclicked(long, long, long row, const std::string&) {
    if (row == 0) return 0;
    highlight(row);
    cb_1.PostEvent("clicked");
    return 0;
}

long w_me_reals_sel_p::cb_1_clicked() {
    const long row = dw_1.GetRow();
    if (row <= 0) return 0;
    w_me_manage* sheet = w_me_manage::instance();
    if (sheet == nullptr || !sheet->dw_1.has_definition()) return 0;
    aproject = rt::text_or_empty(dw_1.GetItemString(row, "prj_name"));
    dw_2.SetTransObject(ctx_.sqlca);
    const long n = dw_2.Retrieve(aplant, aproject);
    // A failed retrieval imports nothing (not an empty scheme).
    if (n < 0) return 0;
    import_into(*sheet, n);
    Close();
    return 0;
}

void w_me_reals_sel_p::import_into(w_me_manage& sheet, long n) {
    dw::DataWindow& grid = sheet.dw_1;
    dw::DataWindow& calc = sheet.dw_2;
    const long row = grid.InsertRow(0);
    grid.SetRow(row);
    for (long r = 1, rows = calc.RowCount(); r <= rows; ++r) {
        calc.SetItem(r, "material_table_material_hper", 0.0);
    }
    grid.SetItem(row, "prj_hname", aproject);
    grid.SetItem(row, "prj_name", "system");
    grid.SetItem(row, "plant_name", aplant);
    for (int i = sheet.mat_col_start; i < sheet.mat_col_end; ++i) {
        const long r = i - sheet.mat_col_start + 1;
        const rt::Value code = calc.GetItemNumber(r, "material_table_material_code");
        if (code.is_null()) continue;
        const long f =
            n > 0 ? dw_2.Find("mc_table_material_code = " + std::to_string(rt::long_or_zero(code)),
                              1, n)
                  : 0;
        if (f < 1) continue;
        // An empty proportion goes in empty.
        const rt::Value v = dw_2.GetItemNumber(f, "material_table_material_rper");
        grid.SetObjectData(row, i, v);
        calc.SetItem(r, "material_table_material_hper", v);
    }
    sheet.write_figures(row);
    sheet.set_row_title(row);
}

long w_me_reals_sel_p::cb_2_clicked() {
    Close();
    return 0;
}

}  // namespace app
