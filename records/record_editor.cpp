// The record editor sheet and its two windows.

#include "records/record_editor.h"

#include "platform/siblings/functions.h"
#include "platform/siblings/m_editselect_4.h"
#include "platform/siblings/window_design.h"
#include "records/store_changes.h"

namespace app {

const RecordEditorDesign w_inventmat_manag::kDesign{
    .class_name = class_name,
    .title = "原料采购信息",
    .dataobject = "dw_invent_matall_manag",
    .date_dialog = "w_date_define",
    .save_data = RecordEditorDesign::SaveData::DataFile,
    .declares_readdata = true,
    .window = {0, 451, 2688, 1808},
    .button_y = 64,
    .button_width = 260,
    .button_height = 80,
    .x_delete = 91,
    .x_save = 351,
    .x_report = 611,
    .x_exit = 870,
    .grid = {40, 195, 2571, 1466},
    .group = {40, 0, 2571, 166},
};

const RecordEditorDesign w_invent_prj_manag::kDesign{
    .class_name = class_name,
    .title = "配方生产信息",
    .dataobject = "dw_invent_prjall",
    .date_dialog = "w_date_define_2",
    .save_data = RecordEditorDesign::SaveData::AllFormats,
    .declares_readdata = false,
    .window = {4, 451, 2534, 1738},
    .button_y = 58,
    .button_width = 245,
    .button_height = 80,
    .x_delete = 102,
    .x_save = 351,
    .x_report = 600,
    .x_exit = 848,
    .grid = {51, 179, 2403, 1427},
    .group = {51, 0, 2403, 166},
};

void w_inventmat_manag::register_class(sib::Context& ctx) {
    sib::register_window<w_inventmat_manag>(ctx);
}

void w_invent_prj_manag::register_class(sib::Context& ctx) {
    sib::register_window<w_invent_prj_manag>(ctx);
}

namespace {

void place(rt::Control& c, const RecordEditorDesign::Rect& r) {
    rt::place(c, r.x, r.y, r.width, r.height);
}

}  // namespace

RecordEditor::RecordEditor(sib::Context& ctx, const RecordEditorDesign& design)
    : Sheet(ctx, std::string(design.class_name),
            Protocol{
                .menu_kind = 1, .posts_close_asheet = true, .min_width = 1000, .min_height = 700}),
      design_(design) {
    sib::design_sheet(*this, {std::string(design.title), design.window.x, design.window.y,
                              design.window.width, design.window.height});
    Icon("Mivo2.ico");

    const int y = design.button_y, w = design.button_width, h = design.button_height;
    sib::design_buttons({{cb_4, "报表", design.x_report, y, w, h, 20},
                         {cb_3, "退出", design.x_exit, y, w, h, 10},
                         {cb_2, "存储", design.x_save, y, w, h, 30},
                         {cb_1, "删除", design.x_delete, y, w, h, 50}},
                        rt::Font{"Arial", 9, 400});
    cb_3.is_cancel = true;

    place(dw_1, design.grid);
    dw_1.tab_order = 40;
    dw_1.DataObject(design.dataobject);
    dw_1.hscroll_bar = dw_1.vscroll_bar = dw_1.live_scroll = true;
    dw_1.border_style = rt::Border::Lowered;
    place(gb_1, design.group);
    gb_1.back_color(rt::kColorSilver);

    using W = RecordEditor;
    on("open", &W::open);
    on("resize", &W::resize);
    on("dw_print", &W::dw_print);
    on("dw_savedata", &W::dw_savedata);
    if (design.declares_readdata) on("dw_readdata", &W::dw_readdata);
    on("theselall", &W::theselall);
    on("thenoselall", &W::thenoselall);
    on(cb_1, "clicked", &W::cb_1_clicked);
    on(cb_2, "clicked", &W::cb_2_clicked);
    on(cb_3, "clicked", &W::cb_3_clicked);
    on(cb_4, "clicked", &W::cb_4_clicked);
    on(dw_1, "clicked", &W::dw_1_clicked);
    on(dw_1, "rbuttondown", &W::dw_1_rbuttondown);
    on(dw_1, "dberror", &W::dw_1_dberror);
}

// --- Window events ---------------------------------------------------------------------------

long RecordEditor::open() {
    dw_1.SetTransObject(ctx_.sqlca);
    dw_1.Retrieve(ctx_.cplant);
    remember_size();
    return 0;
}

long RecordEditor::resize(long sizetype, long newwidth, long newheight) {
    const auto change = accept_resize(sizetype, newwidth, newheight);
    if (!change) return 0;
    dw_1.Resize(plus(dw_1.Width(), change->width), plus(dw_1.Height(), change->height));
    gb_1.Resize(plus(gb_1.Width(), change->width), gb_1.Height());
    return 0;
}

long RecordEditor::dw_print() {
    dw_1.Print();
    return 0;
}

long RecordEditor::dw_savedata() {
    if (design_.save_data == RecordEditorDesign::SaveData::DataFile) {
        sib::dwsaveasdata(ctx_, dw_1);
    } else {
        sib::dwsavedataall(ctx_, dw_1, true);
    }
    return 0;
}

long RecordEditor::dw_readdata() {
    return 0;
}

long RecordEditor::theselall() {
    dw_1.SelectRow(0, true);
    return 0;
}

long RecordEditor::thenoselall() {
    dw_1.SelectRow(0, false);
    return 0;
}

// --- Control events --------------------------------------------------------------------------

long RecordEditor::cb_1_clicked() {
    const long t_rowcount = dw_1.RowCount();
    if (t_rowcount == 0) {
        ctx_.services().Beep(6);
        return 0;
    }
    const int ret = ctx_.services().MessageBox("警告", "真的要删除选中的记录吗 ？",
                                               rt::Icon::Question, rt::Buttons::YesNo);
    if (ret != 1) return 0;
    for (long i = t_rowcount; i >= 1; --i) {
        if (dw_1.IsSelected(i)) dw_1.DeleteRow(i);
    }
    return 0;
}

long RecordEditor::cb_2_clicked() {
    store_changes(ctx_, dw_1);
    return 0;
}

long RecordEditor::cb_3_clicked() {
    sib::exit_mivo_system(ctx_);
    return 0;
}

long RecordEditor::cb_4_clicked() {
    if (ctx_.cplant.empty()) {
        ctx_.services().MessageBox("错误", "当前工厂为空 ！", rt::Icon::StopSign, rt::Buttons::OK);
        return 0;
    }
    ctx_.runtime.Open(design_.date_dialog);
    return 0;
}

long RecordEditor::dw_1_clicked(long xpos, long ypos, long row, const std::string& dwo) {
    if (row <= 0) return 0;
    dw_1.SelectRow(row, !dw_1.IsSelected(row));
    return 0;
}

long RecordEditor::dw_1_rbuttondown(long xpos, long ypos, long row, const std::string& dwo) {
    sib::m_editselect_4 xx(*this);
    xx.m_m_editsel.PopMenu(dw_1.X() + dw_1.PointerX(), dw_1.Y() + dw_1.PointerY());
    return 0;
}

long RecordEditor::dw_1_dberror(long sqldbcode, const std::string& sqlerrtext) {
    sib::mivoerror(ctx_, sqldbcode, sqlerrtext);
    return 1;
}

}  // namespace app
