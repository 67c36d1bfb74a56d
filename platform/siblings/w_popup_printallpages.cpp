// The print-options dialog of the report sheets.

#include "platform/siblings/w_popup_printallpages.h"

#include "platform/grid/engine/page_range.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/strings.h"
#include "platform/siblings/window_design.h"

namespace sib {

void w_popup_printallpages::register_class(Context& ctx) {
    register_window<w_popup_printallpages>(ctx);
}

w_popup_printallpages::w_popup_printallpages(Context& ctx)
    : rt::Window(ctx.runtime, std::string(class_name)), ctx_(ctx) {
    design_response(*this, {"打印", 1000, 600, 1650, 1130});

    const rt::Font song{"宋体", 10, 400, false, false, 134};
    gb_1.Text("打印范围");
    rt::place(gb_1, 60, 40, 1120, 500);
    rb_1.Text("全部页");
    rt::place(rb_1, 120, 120, 500, 80);
    rb_2.Text("当前页");
    rt::place(rb_2, 120, 230, 500, 80);
    rb_3.Text("页码范围：");
    rt::place(rb_3, 120, 340, 380, 80);
    rt::place(sle_1, 510, 335, 600, 90);
    sle_1.border_style = rt::Border::Lowered;
    st_1.Text("打印页：");
    rt::place(st_1, 70, 600, 300, 80);
    rt::place(ddlb_1, 380, 590, 500, 320);
    for (const char* item : {"范围内所有页", "偶数页", "奇数页"}) ddlb_1.add_item(item);
    st_2.Text("份数：");
    rt::place(st_2, 70, 730, 300, 80);
    rt::place(em_1, 380, 720, 200, 90);
    em_1.Mask("###");
    em_1.border_style = rt::Border::Lowered;
    cbx_1.Text("打印到文件：");
    rt::place(cbx_1, 70, 860, 420, 80);
    rt::place(sle_2, 500, 855, 1060, 90);
    sle_2.border_style = rt::Border::Lowered;
    cb_1.Text("确定");
    rt::place(cb_1, 1280, 80, 280, 110);
    cb_1.is_default = true;
    cb_2.Text("取消");
    rt::place(cb_2, 1280, 240, 280, 110);
    cb_2.is_cancel = true;

    int tab = 10;
    for (rt::Control* c : controls()) {
        c->set_font(song);
        c->back_color(c == &sle_1 || c == &sle_2 || c == &em_1 || c == &ddlb_1
                          ? rt::kColorWhite
                          : rt::kColorSilver);
        if (c != &gb_1 && c != &st_1 && c != &st_2) c->tab_order = (tab += 10);
    }

    on("open", &w_popup_printallpages::open);
    on(cb_1, "clicked", &w_popup_printallpages::cb_1_clicked);
    on(cb_2, "clicked", &w_popup_printallpages::cb_2_clicked);
}

long w_popup_printallpages::open() {
    // Until "确定" the print counts as cancelled, so the close box prints nothing.
    ctx_.gprintallpages = 0;
    rb_1.Checked(true);
    ddlb_1.select_item(1);
    em_1.Text("1");
    return 0;
}

long w_popup_printallpages::cb_1_clicked() {
    rt::Services& services = ctx_.services();
    const std::string range(rt::trim(sle_1.Text(), rt::kBlanks));
    if (rb_3.Checked()) {
        const auto ranges = dw::parse_page_range(range);
        if (!ranges || ranges->empty()) {
            services.MessageBox("警告", "页码范围无效，请按 1-3,5 的形式输入 ！",
                                rt::Icon::Exclamation);
            sle_1.SetFocus();
            return 0;
        }
    }
    const std::string copies(rt::trim(em_1.Text(), rt::kBlanks));
    const long n = rt::is_number(copies) ? rt::Long(copies) : 0;
    if (n < 1 || n > 999 || copies.find_first_not_of("0123456789") != std::string::npos) {
        services.MessageBox("警告", "份数应为 1 至 999 ！", rt::Icon::Exclamation);
        em_1.SetFocus();
        return 0;
    }
    const std::string file(rt::trim(sle_2.Text(), rt::kBlanks));
    if (cbx_1.Checked() && file.empty()) {
        services.MessageBox("警告", "请输入打印文件的名称 ！", rt::Icon::Exclamation);
        sle_2.SetFocus();
        return 0;
    }
    ctx_.gprintallpages = rb_2.Checked() ? 2 : 1;
    ctx_.gppagerange = rb_3.Checked() ? range : std::string();
    ctx_.gppageinclude = std::max(ddlb_1.selected_index(), 1) - 1;
    ctx_.gpcopies = static_cast<int>(n);
    ctx_.gpfilename = cbx_1.Checked() ? file : std::string();
    Close();
    return 0;
}

long w_popup_printallpages::cb_2_clicked() {
    ctx_.gprintallpages = 0;
    Close();
    return 0;
}

}  // namespace sib
