// The safety-margin and premix dialog of a formula run (w_input_sfm.h).

#include "runs/w_input_sfm.h"

#include "platform/runtime/value.h"
#include "platform/siblings/functions.h"
#include "platform/siblings/w_fm_tv.h"
#include "platform/siblings/window_design.h"

namespace app {

using sib::w_fm_tv;

void w_input_sfm::register_class(sib::Context& ctx) {
    sib::register_window<w_input_sfm>(ctx);
}

w_input_sfm::w_input_sfm(sib::Context& ctx)
    : RunDialog(ctx, std::string(class_name),
                {"安全域量及预混料配比输入", 673, 269, 1481, 842}) {

    auto arial = [](int points) { return rt::Font{"Arial", points, 400}; };
    for (const char* unit : {"吨", "千克", "克", "毫克"}) ddlb_1.add_item(unit);
    ddlb_1.sorted = false;
    ddlb_1.vscroll_bar = true;
    ddlb_1.back_color(rt::kColorWhite);
    ddlb_1.set_font(arial(9));
    rt::place(ddlb_1, 541, 374, 439, 451);
    ddlb_1.tab_order = 30;

    struct Label {
        rt::StaticText& st;
        const char* text;
        int x, y, w, h, points;
    };
    for (const Label& l : {Label{st_5, "价格基准：", 143, 394, 380, 77, 10},
                           Label{st_4, "%", 925, 74, 99, 77, 12},
                           Label{st_3, "%", 925, 237, 99, 77, 12},
                           Label{st_2, "预混料配比：", 88, 230, 439, 106, 10},
                           Label{st_1, "安全裕量：", 154, 70, 380, 77, 10}}) {
        l.st.Text(l.text);
        l.st.set_font(arial(l.points));
        l.st.back_color(rt::kColorSilver);
        rt::place(l.st, l.x, l.y, l.w, l.h);
    }

    sib::design_buttons(
        {{cb_2, "取消", 1101, 221, 249, 96, 60}, {cb_1, "确认", 1101, 61, 249, 96, 50}}, arial(10));
    cb_2.is_cancel = true;
    cb_1.is_default = true;
    cbx_1.Text("清除上次运行结果");
    cbx_1.Checked(true);
    cbx_1.set_font(arial(10));
    cbx_1.back_color(rt::kColorSilver);
    rt::place(cbx_1, 132, 554, 680, 77);
    cbx_1.tab_order = 40;
    struct Field {
        rt::EditMask& em;
        const char* mask;
        int y, tab;
    };
    for (const Field& f : {Field{em_2, "###.####", 211, 20}, Field{em_1, "####.####", 64, 10}}) {
        f.em.Mask(f.mask);
        f.em.border_style = rt::Border::Lowered;
        f.em.back_color(rt::kColorWhite);
        f.em.set_font(arial(9));
        rt::place(f.em, 541, f.y, 347, 90);
        f.em.tab_order = f.tab;
    }

    using W = w_input_sfm;
    on("open", &W::open);
    on(cb_1, "clicked", &W::cb_1_clicked);
    on(cb_2, "clicked", &W::cb_2_clicked);
    on(em_1, "modified", &W::em_1_modified);
    on(em_2, "modified", &W::em_2_modified);
    on(ddlb_1, "selectionchanged", &W::ddlb_1_selectionchanged);
    enter_clicks(cb_1);
    enter_clicks(cb_2);
}

long w_input_sfm::open() {
    w_fm_tv& o = opener<w_fm_tv>();
    o.rettype = 1;
    em_1.Text(sib::getdecstr(o.sparm, 4));
    em_2.Text(sib::getdecstr(o.fparm, 4));
    ddlb_1.Text(o.tmunit);
    focus_first();
    return 0;
}

long w_input_sfm::cb_1_clicked() {
    w_fm_tv& o = opener<w_fm_tv>();
    // Both numbers are checked before any field is written.
    const double s = rt::Double(em_1.Text());
    if (s <= 0) {
        ctx_.services().MessageBox("警告", "安全域量必须 > 0");
        return 0;
    }
    const double p = rt::Double(em_2.Text());
    if (p <= 0) {
        ctx_.services().MessageBox("警告", "预混料配比必须 > 0");
        return 0;
    }
    o.sparm = s;
    o.fparm = p;
    o.rettype = cbx_1.Checked() ? 1 : 0;
    o.tmunit = ddlb_1.Text();
    close_answered();
    return 0;
}

long w_input_sfm::cb_2_clicked() {
    cancel();
    close_answered();
    return 0;
}

long w_input_sfm::em_1_modified() {
    if (enter_down()) em_2.SetFocus();
    return 0;
}

long w_input_sfm::em_2_modified() {
    if (enter_down()) ddlb_1.SetFocus();
    return 0;
}

long w_input_sfm::ddlb_1_selectionchanged(long index) {
    if (enter_down()) cb_1.SetFocus();
    return 0;
}

void w_input_sfm::cancel() {
    opener<w_fm_tv>().rettype = 2;
}

bool w_input_sfm::opener_open() const {
    return w_fm_tv::instance() != nullptr;
}

}  // namespace app
