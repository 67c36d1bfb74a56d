// The raw-material sort-value editor.

#include "records/w_mat_sort_for.h"

#include "platform/siblings/functions.h"
#include "platform/siblings/window_design.h"
#include "records/store_changes.h"

namespace app {

void w_mat_sort_for::register_class(sib::Context& ctx) {
    sib::register_window<w_mat_sort_for>(ctx);
}

w_mat_sort_for::w_mat_sort_for(sib::Context& ctx)
    : Sheet(ctx, std::string(class_name),
            Protocol{
                .menu_kind = 1, .posts_close_asheet = true, .min_width = 1000, .min_height = 700}) {
    sib::design_sheet(*this, {"原料排序值输入", 0, 288, 2882, 1606});
    Icon("Mivo2.ico");

    sib::design_buttons(
        {{cb_2, "退出", 2575, 278, 238, 80, 3}, {cb_1, "存储", 2575, 48, 238, 80, 20}},
        rt::Font{"Arial", 10, 400});
    cb_2.is_cancel = true;
    rt::place(dw_1, 11, 48, 2531, 1421);
    dw_1.tab_order = 10;
    dw_1.DataObject("dw_mat_sort_for_1");
    dw_1.hscroll_bar = dw_1.vscroll_bar = dw_1.live_scroll = true;
    dw_1.border_style = rt::Border::Lowered;

    using W = w_mat_sort_for;
    on("open", &W::open);
    on("resize", &W::resize);
    on("dw_readdata", &W::dw_readdata);
    on("dw_savedata", &W::dw_savedata);
    on("dw_print", &W::dw_print);
    on(cb_1, "clicked", &W::cb_1_clicked);
    on(cb_2, "clicked", &W::cb_2_clicked);
    on(dw_1, "dberror", &W::dw_1_dberror);
    on(dw_1, "itemerror", &W::dw_1_itemerror);
}

// --- Window events ---------------------------------------------------------------------------

long w_mat_sort_for::open() {
    aplant = ctx_.cplant;
    aproject = ctx_.cproject;
    amonth = ctx_.cmonth;
    dw_1.SetTransObject(ctx_.sqlca);
    dw_1.Retrieve(aplant, "system", static_cast<int64_t>(amonth));
    PostEvent("dw_setmenu");
    dw_1.SetFocus();
    remember_size();
    return 0;
}

long w_mat_sort_for::resize(long sizetype, long newwidth, long newheight) {
    const auto change = accept_resize(sizetype, newwidth, newheight);
    if (!change) return 0;
    dw_1.Resize(plus(dw_1.Width(), change->width), plus(dw_1.Height(), change->height));
    cb_1.Move(plus(cb_1.X(), change->width), cb_1.Y());
    cb_2.Move(plus(cb_2.X(), change->width), cb_2.Y());
    return 0;
}

long w_mat_sort_for::dw_readdata() {
    const long pmat_rowcount = dw_1.RowCount();
    sib::dwreaddata(ctx_, dw_1);
    const long cmat_rowcount = dw_1.RowCount();
    // The rows read belong to the plant and the month this sheet shows, whatever the file said.
    for (long row = pmat_rowcount + 1; row <= cmat_rowcount; ++row) {
        dw_1.SetItem(row, "plant_name", aplant);
        dw_1.SetItem(row, "prj_name", "system");
        dw_1.SetItem(row, "material_month", static_cast<int64_t>(amonth));
    }
    return 0;
}

long w_mat_sort_for::dw_savedata() {
    sib::dwsaveasdata(ctx_, dw_1);
    return 0;
}

long w_mat_sort_for::dw_print() {
    dw_1.Print();
    return 0;
}

// --- Control events --------------------------------------------------------------------------

long w_mat_sort_for::cb_1_clicked() {
    store_changes(ctx_, dw_1);
    return 0;
}

long w_mat_sort_for::cb_2_clicked() {
    sib::exit_mivo_system(ctx_);
    return 0;
}

long w_mat_sort_for::dw_1_dberror(long sqldbcode, const std::string& sqlerrtext) {
    sib::mivoerror(ctx_, sqldbcode, sqlerrtext);
    return 1;
}

long w_mat_sort_for::dw_1_itemerror() {
    ctx_.services().MessageBox("错误", "输入值不合法，请重新输入 ！", rt::Icon::StopSign,
                               rt::Buttons::OK);
    return 1;
}

}  // namespace app
