// The estimation sheet: its controls and script table, the opening, the layout on resize, the
// grids' error events and the exit.

#include "estimation/w_kc.h"

#include "platform/grid/syntax/definition.h"
#include "platform/siblings/functions.h"
#include "platform/siblings/window_design.h"

namespace app {

namespace {

const rt::Font kFont{"Arial", 9, 400};
const rt::Font kLargeFont{"Arial", 10, 400};

}  // namespace

void w_kc::register_class(sib::Context& ctx) {
    sib::register_window<w_kc>(ctx);
}

w_kc::w_kc(sib::Context& ctx)
    : Sheet(ctx, std::string(class_name), Protocol{.menu_kind = 3, .posts_close_asheet = false}) {
    sib::design_sheet(*this, {"原料禽代谢能估测", 0, 275, 2911, 1616});
    sib::design_buttons({{cb_10, "计算结果存库", 1163, 675, 428, 86, 70},
                         {cb_6, "数据加载", 1631, 790, 278, 80, 120},
                         {cb_5, "存储", 1631, 1165, 278, 80, 110},
                         {cb_4, "删除", 1631, 1040, 278, 80, 130},
                         {cb_3, "增加<<", 1631, 915, 278, 80, 140},
                         {cb_1, "公式计算：", 44, 675, 428, 86, 80},
                         {cb_7, "增加", 2564, 64, 245, 80, 40},
                         {cb_8, "删除", 2564, 192, 245, 80, 30},
                         {cb_9, "存储", 2564, 320, 245, 80, 20},
                         {cb_2, "退出", 2564, 448, 245, 80, 150}},
                        kFont);

    st_3.Text("①");
    rt::place(st_3, 490, 678, 88, 77);
    st_3.set_font(kLargeFont);
    st_3.alignment = rt::Alignment::Center;
    st_2.Text("工厂营养素：");
    rt::place(st_2, 1957, 685, 453, 77);
    st_2.set_font(kFont);
    rt::place(st_1, 592, 675, 556, 86);
    st_1.set_font(kLargeFont);
    st_1.border_style = rt::Border::Lowered;
    st_1.alignment = rt::Alignment::Center;
    for (rt::StaticText* t : {&st_3, &st_2, &st_1}) t->back_color(rt::kColorSilver);

    rt::place(dw_4, 1715, 611, 490, 358);
    dw_4.tab_order = 50;
    dw_4.Visible(false);
    dw_4.DataObject("dw_mat_kc_smp");

    rt::place(dw_3, 44, 768, 1547, 717);
    dw_3.tab_order = 100;
    dw_3.DataObject("dw_kc1");
    rt::place(dw_2, 1960, 768, 874, 717);
    dw_2.tab_order = 90;
    dw_2.DataObject("dw_prj_ele");
    rt::place(dw_1, 44, 32, 2483, 634);
    dw_1.tab_order = 10;
    dw_1.DataObject("dw_kc");
    for (dw::DataWindow* grid : {&dw_1, &dw_2, &dw_3}) {
        grid->border_style = rt::Border::Lowered;
        grid->live_scroll = true;
        grid->hscroll_bar = grid->vscroll_bar = grid != &dw_3;
    }
    dw_1.split_hscroll = true;

    rt::place(gb_2, 1602, 742, 336, 746);
    rt::place(gb_1, 2538, 3, 296, 666);
    for (rt::GroupBox* g : {&gb_2, &gb_1}) {
        g->set_font(kFont);
        g->back_color(rt::kColorSilver);
    }

    install_scripts();
}

w_kc::~w_kc() = default;

void w_kc::install_scripts() {
    using W = w_kc;
    on("open", &W::open);
    on("resize", &W::resize);

    on(dw_1, "rowfocuschanged", &W::dw_1_rowfocuschanged);
    on(dw_1, "itemfocuschanged", &W::dw_1_itemfocuschanged);
    on(dw_1, "itemchanged", &W::dw_1_itemchanged);
    on(dw_1, "itemerror", &W::dw_1_itemerror);
    on(dw_3, "itemerror", &W::dw_3_itemerror);
    on(dw_2, "clicked", &W::dw_2_clicked);
    for (const dw::DataWindow* grid : {&dw_1, &dw_3, &dw_4}) {
        on(*grid, "dberror", &W::grid_dberror);
    }

    on(cb_7, "clicked", &W::cb_7_clicked);
    on(cb_8, "clicked", &W::cb_8_clicked);
    on(cb_9, "clicked", &W::cb_9_clicked);
    on(cb_1, "clicked", &W::cb_1_clicked);
    on(cb_10, "clicked", &W::cb_10_clicked);
    on(cb_3, "clicked", &W::cb_3_clicked);
    on(cb_4, "clicked", &W::cb_4_clicked);
    on(cb_5, "clicked", &W::cb_5_clicked);
    on(cb_6, "clicked", &W::cb_6_clicked);
    on(cb_2, "clicked", &W::cb_2_clicked);
}

// --- Opening -------------------------------------------------------------------------------

long w_kc::open() {
    aplant = ctx_.cplant;
    aproject = "system";
    amonth = ctx_.cmonth;
    atype = 1;
    dw_4.SetTransObject(ctx_.sqlca);
    // The inputs first, so that the entry loading below finds them to filter.
    dw_3.SetTransObject(ctx_.sqlca);
    dw_3.Retrieve(aplant, static_cast<int64_t>(amonth));
    dw_1.SetTransObject(ctx_.sqlca);
    dw_1.Retrieve(aplant, static_cast<int64_t>(amonth));
    dw_2.SetTransObject(ctx_.sqlca);
    dw_2.Retrieve(aplant, aproject);
    // The retrieval makes the first entry current without a row change of its own: load it
    // now, or the input grid would show (and "数据加载" fill) the inputs of every entry.
    load_entry(dw_1.GetRow());
    remember_size();
    return 0;
}

// --- Layout --------------------------------------------------------------------------------

long w_kc::resize(long sizetype, long newwidth, long newheight) {
    const std::optional<SizeChange> change = accept_resize(sizetype, newwidth, newheight);
    if (!change) return 0;
    const long ll_width = change->width;
    const long ll_height = change->height;

    dw_1.Resize(plus(dw_1.Width(), ll_width), dw_1.Height());
    dw_3.Resize(plus_half(dw_3.Width(), ll_width), plus(dw_3.Height(), ll_height));
    dw_2.Move(plus_half(dw_2.X(), ll_width), dw_2.Y());
    dw_2.Resize(plus_half(dw_2.Width(), ll_width), plus(dw_2.Height(), ll_height));
    for (rt::CommandButton* b : {&cb_3, &cb_4, &cb_5, &cb_6}) {
        b->Move(plus_half(b->X(), ll_width), b->Y());
    }
    for (rt::CommandButton* b : {&cb_2, &cb_7, &cb_8, &cb_9}) {
        b->Move(plus(b->X(), ll_width), b->Y());
    }
    st_2.Move(plus_half(st_2.X(), ll_width), st_2.Y());
    gb_1.Move(plus(gb_1.X(), ll_width), gb_1.Y());
    gb_2.Resize(gb_2.Width(), plus(gb_2.Height(), ll_height));
    gb_2.Move(plus_half(gb_2.X(), ll_width), gb_2.Y());
    return 0;
}

// --- Grid errors and exit --------------------------------------------------------------------

long w_kc::grid_dberror(long sqldbcode, const std::string& sqlerrtext) {
    sib::mivoerror(ctx_, sqldbcode, sqlerrtext);
    return 1;
}

long w_kc::dw_1_itemerror() {
    ctx_.services().MessageBox("错误", "预测公式" + std::to_string(atype) + "语法错误 ！");
    return 1;
}

long w_kc::dw_3_itemerror() {
    ctx_.services().MessageBox("错误", "输入值不合法，请重新输入 ！");
    return 1;
}

long w_kc::cb_2_clicked() {
    sib::exit_mivo_system(ctx_);
    return 0;
}

std::optional<int> w_kc::record_column(std::string_view name) {
    if (!dw::is_identifier(name)) return std::nullopt;
    const std::string id = dw_4.Describe(std::string(name) + ".id");
    if (!rt::is_number(id)) return std::nullopt;
    const int64_t k = rt::Long(id);
    if (k <= 0 || k > static_cast<int64_t>(dw_4.columns().size())) return std::nullopt;
    // Only the content columns, which the record writes; never the key.
    if (!dw_4.columns()[static_cast<size_t>(k - 1)].updatable) return std::nullopt;
    return static_cast<int>(k);
}

void w_kc::end_update(int update_result) {
    if (update_result == 1) {
        ctx_.sqlca.commit();
    } else {
        ctx_.sqlca.rollback();
    }
}

}  // namespace app
