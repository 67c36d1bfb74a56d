// The formula archive sheet: controls, opening, choosing a scheme, creating, saving and
// deleting the archive record, layout and exit.

#include "archive/w_make_doc.h"

#include "archive/layout.h"
#include "archive/store.h"
#include "platform/siblings/functions.h"
#include "platform/siblings/window_design.h"

namespace app {

void w_make_doc::register_class(sib::Context& ctx) {
    sib::register_window<w_make_doc>(ctx);
}

w_make_doc::w_make_doc(sib::Context& ctx)
    : Sheet(ctx, std::string(class_name),
            Protocol{
                .menu_kind = 3, .posts_close_asheet = false, .min_width = 50, .min_height = 50}) {
    sib::design_sheet(*this, {"配方结果建档", 4, 6, 2926, 1600});

    const rt::Font song{.face = "宋体", .points = 10, .weight = 400, .charset = 134};
    const rt::Font arial{.face = "Arial", .points = 10, .weight = 400};
    sib::design_buttons({{cb_4, "删除配方档案", 106, 1331, 421, 80, 20},
                         {cb_3, "取消", 527, 1331, 421, 80, 10},
                         {cb_2, "存储", 527, 1251, 421, 80, 30},
                         {cb_1, "建立配方档案", 106, 1251, 421, 80, 40}},
                        song);
    cb_1.Enabled(false);

    st_2.Text("配方设计说明：");
    rt::place(st_2, 1035, 16, 618, 64);
    st_1.Text("方案信息：");
    rt::place(st_1, 51, 16, 534, 64);
    for (rt::StaticText* s : {&st_2, &st_1}) {
        s->Enabled(false);
        s->set_font(arial);
        s->back_color(rt::kColorSilver);
    }

    rt::place(dw_2, 1035, 90, 1807, 1341);
    dw_2.DataObject("dw_make_doc");
    dw_2.tab_order = 60;
    dw_2.hscroll_bar = dw_2.vscroll_bar = dw_2.live_scroll = true;
    dw_2.border_style = rt::Border::Lowered;
    rt::place(dw_1, 51, 90, 969, 1110);
    dw_1.DataObject("dw_plant_prj_fordoc");
    dw_1.tab_order = 50;
    dw_1.hscroll_bar = dw_1.live_scroll = true;
    dw_1.border_style = rt::Border::Lowered;

    rt::place(gb_1, 51, 1187, 955, 253);
    gb_1.set_font(song);
    gb_1.back_color(rt::kColorSilver);

    using W = w_make_doc;
    on("open", &W::open);
    on("resize", &W::resize);
    on("close", &W::close_event);
    on(dw_1, "clicked", &W::dw_1_clicked);
    on(cb_1, "clicked", &W::cb_1_clicked);
    on(cb_2, "clicked", &W::cb_2_clicked);
    on(cb_3, "clicked", &W::cb_3_clicked);
    on(cb_4, "clicked", &W::cb_4_clicked);
    on(dw_2, "dberror", &W::dw_2_dberror);
}

long w_make_doc::open() {
    aplant = ctx_.cplant;
    dw_2.SetTransObject(ctx_.sqlca);
    dw_1.SetTransObject(ctx_.sqlca);
    dw_1.Retrieve(aplant);
    ctx_.sqlca.commit();  // the reads are done
    remember_size();
    return 0;
}

long w_make_doc::dw_1_clicked(long, long, long row, const std::string&) {
    if (row <= 0) return 0;  // the header or the empty area below the rows
    dw_1.SelectRow(0, false);
    dw_1.SelectRow(row, true);
    chosen_scheme_ = rt::text_or_empty(dw_1.GetItemString(row, "prj_name"));
    const long count = dw_2.Retrieve(aplant, chosen_scheme_);
    ctx_.sqlca.commit();  // the read is done
    cb_1.Enabled(count == 0);
    dw_2.Enabled(count != 0);
    return 0;
}

long w_make_doc::cb_1_clicked() {
    dw_2.Enabled(true);
    const long row = dw_2.InsertRow(0);
    dw_2.SetItem(row, "plant_name", aplant);
    dw_2.SetItem(row, "prj_name", chosen_scheme_);
    dw_2.SetItem(row, "fmaker_name", ctx_.formmak);
    dw_2.SetItem(row, "prj_param1", "NoUse");
    // One record per scheme: a second row would only fail on the key when saved.
    cb_1.Enabled(false);
    return 0;
}

long w_make_doc::cb_2_clicked() {
    store_grid(ctx_.sqlca, dw_2);
    return 0;
}

long w_make_doc::cb_3_clicked() {
    sib::exit_mivo_system(ctx_);
    return 0;
}

long w_make_doc::cb_4_clicked() {
    if (dw_2.RowCount() == 0) {
        ctx_.services().Beep(6);
        return 0;
    }
    dw_2.DeleteRow(0);
    return 0;
}

long w_make_doc::close_event() {
    sib::exit_mivo_system(ctx_);
    return 0;
}

long w_make_doc::dw_2_dberror(long sqldbcode, const std::string& sqlerrtext) {
    sib::mivoerror(ctx_, sqldbcode, sqlerrtext);
    return 1;
}

long w_make_doc::resize(long sizetype, long newwidth, long newheight) {
    if (const std::optional<SizeChange> change = accept_resize(sizetype, newwidth, newheight)) {
        follow_resize(change->width, change->height, dw_1, dw_2,
                      {&cb_1, &cb_2, &cb_3, &cb_4, &gb_1});
    }
    return 0;
}

}  // namespace app
