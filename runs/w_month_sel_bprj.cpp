// The batch-run sheet: its controls and script table, the opening, the sheet protocol, the
// selection of schemes, the layout on resize, exit and close.

#include "runs/w_month_sel_bprj.h"

#include "platform/siblings/w_batret_month.h"
#include "platform/siblings/window_design.h"
#include "runs/scheme_material_grid.h"

namespace app {

void w_month_sel_bprj::register_class(sib::Context& ctx) {
    sib::register_window<w_month_sel_bprj>(ctx);
}

w_month_sel_bprj::w_month_sel_bprj(sib::Context& ctx)
    : Sheet(ctx, std::string(class_name),
            Protocol{.menu_kind = 3, .posts_close_asheet = false, .min_width = 50,
                     .min_height = 50}) {
    sib::design_sheet(*this, {"按当前组份对方案批运算", 311, 278, 2392, 1642});
    const rt::Font arial{"Arial", 10, 400};

    struct Radio {
        rt::RadioButton& rb;
        const char* text;
        int y, w, tab;
    };
    for (const Radio& r :
         {Radio{rb_4, "不优化", 515, 274, 90}, Radio{rb_3, "优化", 422, 252, 80},
          Radio{rb_2, "批打印", 195, 311, 70}, Radio{rb_1, "不打印", 99, 311, 60}}) {
        r.rb.Text(r.text);
        rt::place(r.rb, 1883, r.y, r.w, 77);
        r.rb.tab_order = r.tab;
        r.rb.set_font(arial);
        r.rb.back_color(rt::kColorSilver);
    }

    struct Hidden {
        dw::DataWindow& grid;
        const char* object;
        int x, y;
    };
    for (const Hidden& h : {Hidden{dw_hp, "dw_prj_thereport_composite", 724, 32},
                            Hidden{dw_hidewin, "dw_hmat_hfeed_thereport", 1152, 438},
                            Hidden{dw_2, "dw_bmonth_source", 1174, 790}}) {
        h.grid.DataObject(h.object);
        rt::place(h.grid, h.x, h.y, 490, 358);
        h.grid.Visible(false);
    }

    sib::design_buttons({{cb_4, "退出", 1894, 1274, 322, 80, 50},
                         {cb_3, "批运算", 1894, 1133, 322, 80, 40},
                         {cb_2, "全不选择", 1894, 992, 322, 80, 30},
                         {cb_1, "全选择", 1894, 851, 322, 80, 20}},
                        arial);

    dw_1.DataObject("dw_plant_prj_all");
    rt::place(dw_1, 51, 48, 1697, 1437);
    dw_1.tab_order = 10;
    dw_1.border_style = rt::Border::Lowered;
    dw_1.hscroll_bar = dw_1.vscroll_bar = true;
    dw_1.live_scroll = true;

    struct Group {
        rt::GroupBox& gb;
        const char* text;
        int y, h;
        bool blue;
    };
    for (const Group& g : {Group{gb_3, "打印选择", 19, 307, true}, Group{gb_2, "", 726, 752, false},
                           Group{gb_1, "优化选择", 339, 307, true}}) {
        g.gb.Text(g.text);
        rt::place(g.gb, 1807, g.y, 490, g.h);
        g.gb.set_font(arial);
        g.gb.back_color(rt::kColorSilver);
        if (g.blue) g.gb.text_color(16711680);
    }
    // Checked once the group boxes that pair them stand in place.
    rb_4.Checked(true);
    rb_1.Checked(true);

    using W = w_month_sel_bprj;
    on("open", &W::open);
    on("close", &W::close);
    on("resize", &W::resize);
    on(cb_1, "clicked", &W::cb_1_clicked);
    on(cb_2, "clicked", &W::cb_2_clicked);
    on(cb_3, "clicked", &W::cb_3_clicked);
    on(cb_4, "clicked", &W::cb_4_clicked);
    on(dw_1, "clicked", &W::dw_1_clicked);
}

w_month_sel_bprj::~w_month_sel_bprj() = default;

long w_month_sel_bprj::open() {
    aplant = ctx_.cplant;
    aproject = ctx_.cproject;
    amonth = ctx_.cmonth;
    dw_1.SetTransObject(ctx_.sqlca);
    dw_1.Retrieve(ctx_.cplant, ctx_.cproject);
    dw_2.SetTransObject(ctx_.sqlca);
    dw_2.Retrieve(aplant, aproject, static_cast<int64_t>(amonth));
    dw_hp.SetTransObject(ctx_.sqlca);
    dw_hidewin.SetTransObject(ctx_.sqlca);
    ctx_.sqlca.commit();  // the reads are done
    remember_size();
    return 0;
}

void w_month_sel_bprj::close_result_window() {
    if (sib::w_batret_month* w = sib::w_batret_month::instance()) w->Close();
}

long w_month_sel_bprj::close() {
    close_result_window();
    return Sheet::close();
}

long w_month_sel_bprj::cb_4_clicked() {
    close_result_window();
    Close();
    return 0;
}

long w_month_sel_bprj::resize(long sizetype, long newwidth, long newheight) {
    const auto change = accept_resize(sizetype, newwidth, newheight);
    if (!change) return 0;
    const int dw = static_cast<int>(change->width);
    const int dh = static_cast<int>(change->height);
    dw_1.Resize(dw_1.Width() + dw, dw_1.Height() + dh);
    for (rt::Control* c : std::initializer_list<rt::Control*>{&cb_1, &cb_2, &cb_3, &cb_4, &gb_1,
                                                              &rb_1, &rb_2, &gb_3, &rb_3, &rb_4}) {
        c->Move(c->X() + dw, c->Y());
    }
    gb_2.Resize(gb_2.Width(), gb_2.Height() + dh);
    gb_2.Move(gb_2.X() + dw, gb_2.Y());
    return 0;
}

long w_month_sel_bprj::cb_1_clicked() {
    dw_1.SelectRow(0, true);
    return 0;
}

long w_month_sel_bprj::cb_2_clicked() {
    dw_1.SelectRow(0, false);
    return 0;
}

long w_month_sel_bprj::dw_1_clicked(long xpos, long ypos, long row, const std::string& dwo) {
    if (row <= 0 || row > dw_1.RowCount()) return 0;
    dw_1.SelectRow(row, !dw_1.IsSelected(row));
    return 0;
}

std::string w_month_sel_bprj::wf_matfromstepcompute() {
    return scheme_material_grid(ctx_, aplant, aproject);
}

}  // namespace app
