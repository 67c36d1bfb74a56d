// The production formula sheet: its controls, its script table, the sheet protocol, the layout
// on resize, column scrolling and the export of ticked schemes.

#include "sheet/w_me_manage.h"

#include "platform/runtime/error.h"
#include "platform/siblings/functions.h"
#include "platform/siblings/w_def_mec_material.h"
#include "platform/siblings/w_popup_mc.h"
#include "platform/siblings/window_design.h"

namespace app {

namespace {

rt::Font arial(int points) {
    return rt::Font{"Arial", points, 400};
}

}  // namespace

void w_me_manage::register_class(sib::Context& ctx) {
    sib::register_window<w_me_manage>(ctx);
    // The sheet's outside dialogs: the column locators and the new raw material's answers,
    // which land in the open sheet's amaterial_* fields.
    sib::register_column_locators(ctx);
    ctx.runtime.register_class(sib::w_def_mec_material::class_name, [&ctx](rt::Runtime&) {
        w_me_manage* sheet = instance();
        return std::make_unique<sib::w_def_mec_material>(
            ctx, sheet != nullptr ? sheet->aplant : ctx.cplant,
            [](const sib::NewMaterialAnswer& a) {
                w_me_manage* s = instance();
                if (s == nullptr) return;
                s->amaterial_code = a.material_code;
                s->amaterial_ecode = a.material_ecode;
                s->amaterial_name = a.material_name;
                s->amaterial_type = a.material_type;
                s->aplant_name = a.plant_name;
            });
    });
}

w_me_manage::w_me_manage(sib::Context& ctx)
    : Sheet(ctx, std::string(class_name),
            Protocol{
                .menu_kind = 1, .posts_close_asheet = true, .min_width = 1000, .min_height = 700}) {
    sib::design_sheet(*this, {"配方生产单操作与管理", 0, 278, 2889, 1635});
    sib::design_buttons({{cb_11, "以原料存储", 2282, 1382, 300, 93, 210},
                         {cb_10, "方案导入", 677, 1382, 278, 93, 60},
                         {cb_9, "行拷贝", 1174, 1382, 241, 93, 100},
                         {cb_8, "增加", 1419, 1382, 212, 93, 110},
                         {cb_7, "营养素列定位", 325, 1382, 347, 93, 40},
                         {cb_6, "原料列定位", 29, 1382, 293, 93, 30},
                         {cb_5, "报表", 958, 1382, 212, 93, 70},
                         {cb_4, "删除", 1851, 1382, 212, 93, 140},
                         {cb_3, "存储", 2066, 1382, 212, 93, 150},
                         {cb_2, "退出", 2586, 1382, 212, 93, 200},
                         {cb_1, "插入", 1635, 1382, 212, 93, 130}},
                        arial(9));

    rt::place(dw_4, 1412, 0, 1328, 362);
    dw_4.Visible(false);
    dw_4.tab_order = 20;
    dw_4.hscroll_bar = true;
    dw_4.vscroll_bar = true;
    dw_4.live_scroll = true;
    rt::place(dw_3, 2516, 42, 494, 362);
    dw_3.Visible(false);
    dw_3.tab_order = 180;
    dw_3.live_scroll = true;
    dw_3.DataObject("dw_me_join_ele");

    for (const char* unit : {"吨", "千克", "克", "毫克"}) ddlb_1.add_item(unit);
    rt::place(ddlb_1, 1715, 10, 753, 458);
    ddlb_1.tab_order = 190;
    ddlb_1.sorted = false;
    ddlb_1.allow_edit = false;
    ddlb_1.vscroll_bar = true;
    ddlb_1.border_style = rt::Border::Lowered;
    ddlb_1.back_color(rt::kColorSilver);
    ddlb_1.set_font(arial(10));

    st_1.Text("原料价格单位：");
    rt::place(st_1, 1174, 22, 512, 70);
    st_1.Enabled(false);
    st_1.focus_rectangle = false;
    st_1.back_color(rt::kColorSilver);
    st_1.set_font(arial(10));

    rb_2.Text("按盘重运算");
    rt::place(rb_2, 523, 22, 611, 77);
    rb_2.tab_order = 170;
    rb_2.back_color(rt::kColorSilver);
    rb_2.set_font(arial(10));
    rb_1.Text("按配比运算");
    rt::place(rb_1, 22, 22, 457, 77);
    rb_1.tab_order = 160;
    rb_1.back_color(rt::kColorSilver);
    rb_1.set_font(arial(10));
    rb_1.Checked(true);

    rt::place(dw_einst, 88, 1360, 417, 358);
    dw_einst.Visible(false);
    dw_einst.tab_order = 120;
    dw_einst.live_scroll = true;
    dw_einst.DataObject("dw_ec");
    rt::place(dw_minst, 139, 1344, 227, 358);
    dw_minst.Visible(false);
    dw_minst.tab_order = 50;
    dw_minst.live_scroll = true;
    dw_minst.DataObject("dw_mc");

    rt::place(dw_1, 22, 112, 2790, 1210);
    dw_1.tab_order = 10;
    dw_1.border_style = rt::Border::Lowered;
    dw_1.hscroll_bar = true;
    dw_1.vscroll_bar = true;
    dw_1.split_hscroll = true;
    dw_1.live_scroll = true;

    gb_1.Text("none");
    rt::place(gb_1, 15, 10, 1152, 384);
    gb_1.Visible(false);
    gb_1.back_color(rt::kColorSilver);
    gb_1.set_font(arial(12));

    rt::place(dw_2, 1390, 0, 1390, 1142);
    dw_2.Visible(false);
    dw_2.tab_order = 80;
    dw_2.border_style = rt::Border::Lowered;
    dw_2.hscroll_bar = true;
    dw_2.vscroll_bar = true;
    dw_2.live_scroll = true;
    dw_2.bring_to_top = true;

    rt::place(gb_2, 22, 1318, 2790, 176);
    gb_2.back_color(rt::kColorSilver);
    gb_2.text_color(rt::kColorWindowText);
    gb_2.set_font(arial(12));

    install_scripts();
}

w_me_manage::~w_me_manage() = default;

void w_me_manage::install_scripts() {
    using W = w_me_manage;
    on("open", &W::open);
    on("resize", &W::resize);
    on("scname_1", &W::scname_1);
    on("scname_2", &W::scname_2);
    on("dw_readdata", &W::dw_readdata);
    on("dw_savedata", &W::dw_savedata);
    on("dw_print", &W::dw_print);

    on(dw_1, "itemchanged", &W::dw_1_itemchanged);
    on(dw_1, "rowfocuschanged", &W::dw_1_rowfocuschanged);
    on(dw_1, "itemfocuschanged", &W::dw_1_itemfocuschanged);
    on(dw_1, "clicked", &W::dw_1_clicked);
    on(dw_1, "dberror", &W::dw_1_dberror);
    on(dw_1, "itemerror", &W::dw_1_itemerror);
    on(ddlb_1, "selectionchanged", &W::ddlb_1_selectionchanged);
    on(rb_1, "clicked", &W::rb_1_clicked);
    on(rb_2, "clicked", &W::rb_2_clicked);
    on(cb_3, "clicked", &W::cb_3_clicked);
    on(cb_8, "clicked", &W::cb_8_clicked);
    on(cb_1, "clicked", &W::cb_1_clicked);
    on(cb_9, "clicked", &W::cb_9_clicked);
    on(cb_4, "clicked", &W::cb_4_clicked);
    on(cb_6, "clicked", &W::cb_6_clicked);
    on(cb_7, "clicked", &W::cb_7_clicked);
    on(cb_2, "clicked", &W::cb_2_clicked);
    on(cb_10, "clicked", &W::cb_10_clicked);
    on(cb_11, "clicked", &W::cb_11_clicked);
    on(cb_5, "clicked", &W::cb_5_clicked);
}

// --- Sheet protocol ------------------------------------------------------------------------

long w_me_manage::dw_print() {
    dw_1.Print();
    return 0;
}

long w_me_manage::dw_readdata() {
    // Rows read from a file belong to the sheet's plant, whichever plant they were saved from;
    // otherwise they would be stored under that plant and vanish from the sheet.
    const long before = dw_1.RowCount();
    // Values read pass the checks a typed value passes, this sheet's own among them.
    sib::dwreaddata(ctx_, dw_1, [this](long row, int column, std::string_view text) {
        return item_within_limits(row, column, text);
    });
    for (long i = before + 1; i <= dw_1.RowCount(); ++i) {
        dw_1.SetItem(i, "plant_name", aplant);
        dw_1.SetItem(i, "prj_name", "system");
    }
    return 0;
}

long w_me_manage::dw_savedata() {
    dw_4.Reset();
    const long n = dw_1.RowCount();
    long ticked = 0;
    for (long i = 1; i <= n; ++i) {
        if (is_price_row(i)) continue;  // the price row is never exported as a scheme
        const rt::Value tick = dw_1.GetItemNumber(i, "prj_rep7");
        if (tick.is_null() || tick.as_long() != 1) continue;
        ++ticked;
        dw_1.RowsCopy(i, i, dw::Buffer::Primary, dw_4, ticked, dw::Buffer::Primary);
    }
    if (ticked == 0) {
        ctx_.services().MessageBox("警告", "请选择生产配方方案 ！");
        return 0;
    }
    sib::dwsaveasdata(ctx_, dw_4);
    return 0;
}

// --- Layout --------------------------------------------------------------------------------

long w_me_manage::resize(long sizetype, long newwidth, long newheight) {
    const std::optional<SizeChange> change = accept_resize(sizetype, newwidth, newheight);
    if (!change) return 0;
    const long ll_width = change->width;
    const long ll_height = change->height;
    dw_1.Resize(plus(dw_1.Width(), ll_width), plus(dw_1.Height(), ll_height));
    gb_2.Resize(plus(gb_2.Width(), ll_width), gb_2.Height());
    gb_2.Move(gb_2.X(), plus(gb_2.Y(), ll_height));
    for (rt::CommandButton* b :
         {&cb_1, &cb_2, &cb_3, &cb_4, &cb_5, &cb_6, &cb_7, &cb_8, &cb_9, &cb_10, &cb_11}) {
        b->Move(plus_half(b->X(), ll_width), plus(b->Y(), ll_height));
    }
    return 0;
}

// --- Column scrolling ----------------------------------------------------------------------

long w_me_manage::scname_1(const std::string& cname) {
    if (!dw_1.has_definition()) return 0;
    const std::string x_pos = dw_1.Describe(cname + ".X");
    if (x_pos == "!" || x_pos.empty() || x_pos == "?") return 0;
    const std::string max2 = dw_1.Describe("DataWindow.HorizontalScrollMaximum2");
    const long nsplit = static_cast<long>(rt::Long(max2));
    if (nsplit < 60 && !max2.empty()) {
        dw_1.Modify("DataWindow.HorizontalScrollPosition=" + x_pos);
    } else {
        dw_1.Modify("DataWindow.HorizontalScrollPosition2=" + std::to_string(rt::Long(x_pos)));
    }
    return 0;
}

long w_me_manage::scname_2(const std::string& cname) {
    return scname_1(cname);
}

}  // namespace app
