// The tracking sheet: controls, opening, layout, the events of its grids and exit.

#include "archive/w_make_doc_trace.h"

#include "archive/layout.h"
#include "platform/runtime/strings.h"
#include "platform/siblings/functions.h"
#include "platform/siblings/window_design.h"

namespace app {

void w_make_doc_trace::register_class(sib::Context& ctx) {
    sib::register_window<w_make_doc_trace>(ctx);
}

w_make_doc_trace::w_make_doc_trace(sib::Context& ctx)
    : Sheet(ctx, std::string(class_name),
            Protocol{
                .menu_kind = 3, .posts_close_asheet = false, .min_width = 50, .min_height = 50}) {
    sib::design_sheet(*this, {"配方效果追踪", 4, 3, 2922, 1600});

    struct Hidden {
        dw::DataWindow& grid;
        const char* dataobject;
        int x, y;
    };
    for (const Hidden& h : {Hidden{dw_ele, "dw_doc_detail_ele_info", 1415, 1261},
                            Hidden{dw_mat, "dw_doc_detail_mat_info", 1393, 1363},
                            Hidden{dw_instance, "dw_prj_thereport_composite_real", 2245, 0}}) {
        rt::place(h.grid, h.x, h.y, 490, 358);
        h.grid.DataObject(h.dataobject);
        h.grid.Visible(false);
    }

    sib::design_buttons({{cb_4, "退出", 1083, 1347, 245, 93, 40},
                         {cb_3, "存储", 786, 1347, 245, 93, 30},
                         {cb_2, "删除", 490, 1347, 245, 93, 20},
                         {cb_1, "增加", 194, 1347, 245, 93, 10}},
                        rt::Font{.face = "Arial", .points = 10, .weight = 400});

    struct Shown {
        dw::DataWindow& grid;
        const char* dataobject;
        int x, y, w, h, tab;
        bool scrolls;
    };
    for (const Shown& s : {Shown{dw_3, "dw_doc_title_sub_info", 1562, 29, 1287, 1430, 70, true},
                           Shown{dw_1, "dw_doc_title", 26, 29, 1510, 422, 50, false},
                           Shown{dw_2, "dw_doc_title_sub", 26, 464, 1510, 826, 60, true}}) {
        rt::place(s.grid, s.x, s.y, s.w, s.h);
        s.grid.DataObject(s.dataobject);
        s.grid.tab_order = s.tab;
        s.grid.border_style = rt::Border::Lowered;
        s.grid.hscroll_bar = s.grid.vscroll_bar = s.grid.split_hscroll = s.scrolls;
    }

    rt::place(gb_1, 26, 1286, 1510, 173);
    gb_1.back_color(rt::kColorSilver);

    using W = w_make_doc_trace;
    on("open", &W::open);
    on("resize", &W::resize);
    on("close", &W::close_event);
    on(cb_1, "clicked", &W::cb_1_clicked);
    on(cb_2, "clicked", &W::cb_2_clicked);
    on(cb_3, "clicked", &W::cb_3_clicked);
    on(cb_4, "clicked", &W::cb_4_clicked);
    on(dw_2, "clicked", &W::dw_2_clicked);
    on(dw_3, "itemchanged", &W::dw_3_itemchanged);
    for (const dw::DataWindow* grid : {&dw_1, &dw_2, &dw_3}) {
        on(*grid, "dberror", &W::grid_dberror);
    }
}

long w_make_doc_trace::open() {
    aplant = ctx_.cplant;
    const std::string scheme = runtime().message().StringParm;
    aproject = scheme;

    dw_1.SetTransObject(ctx_.sqlca);
    dw_1.Retrieve(aplant, scheme);
    dw_3.SetTransObject(ctx_.sqlca);
    dw_2.SetTransObject(ctx_.sqlca);
    dw_2.Retrieve(aplant, scheme);
    dw_2.ShareData(dw_3);
    for (dw::DataWindow* grid : {&dw_mat, &dw_ele, &dw_instance}) grid->SetTransObject(ctx_.sqlca);
    dw_instance.Retrieve(aplant, scheme);

    std::vector<rt::Value> found;
    ctx_.sqlca.select_into(
        "SELECT feed_name FROM feed_table WHERE plant_name = ? AND prj_name = ? AND "
        "limit_type = 'D' AND feed_code IN (SELECT feed_code FROM prj_table WHERE "
        "plant_name = ? AND prj_name = ?)",
        {{"", aplant}, {"", scheme}, {"", aplant}, {"", scheme}}, found);
    const std::string feed = found.empty() ? std::string() : rt::text_or_empty(found[0]);
    ctx_.sqlca.commit();  // the reads are done

    if (dw::Grid* mat = dw_instance.GetChild("mat_report")) {
        mat->SetObjectProperty("st_feed", "Text", feed);
        mat->SetObjectProperty("st_title", "Text", ctx_.mivotitle);
    }
    remember_size();
    return 0;
}

long w_make_doc_trace::resize(long sizetype, long newwidth, long newheight) {
    // The title grid dw_1 keeps its place and size.
    if (const std::optional<SizeChange> change = accept_resize(sizetype, newwidth, newheight)) {
        follow_resize(change->width, change->height, dw_2, dw_3,
                      {&gb_1, &cb_1, &cb_2, &cb_3, &cb_4});
    }
    return 0;
}

long w_make_doc_trace::dw_2_clicked(long, long, long row, const std::string&) {
    if (row <= 0) return 0;
    dw_3.SetRow(row);
    dw_3.ScrollToRow(row);
    return 0;
}

long w_make_doc_trace::dw_3_itemchanged(long row, const std::string& column,
                                        const std::string& data) {
    if (!rt::iequals(column, "prj_no") || rt::trim(data, rt::kBlanks).empty()) return 0;
    // The number goes to the entry being edited; its snapshot rows take it along.
    const rt::Value renumber(rt::Long(data));
    follow_entry(dw_2.GetItemNumber(row, "prj_no"), renumber);
    dw_2.SetItem(row, "prj_no", renumber);
    return 0;
}

void w_make_doc_trace::follow_entry(const rt::Value& prj_no, const rt::Value& renumber) {
    if (prj_no.is_null()) return;
    const int64_t number = rt::long_or_zero(prj_no);
    for (dw::DataWindow* grid : {&dw_mat, &dw_ele}) {
        for (long r = grid->RowCount(); r >= 1; --r) {
            const rt::Value no = grid->GetItemNumber(r, "prj_no");
            if (no.is_null() || rt::long_or_zero(no) != number) continue;
            const dw::RowStatus status = grid->item_status(r, 0, dw::Buffer::Primary);
            const bool stored =
                status == dw::RowStatus::NotModified || status == dw::RowStatus::DataModified;
            if (stored || renumber.is_null()) {
                grid->RowsDiscard(r, r, dw::Buffer::Primary);
            } else {
                grid->SetItem(r, "prj_no", renumber);
            }
        }
    }
}

long w_make_doc_trace::grid_dberror(long sqldbcode, const std::string& sqlerrtext) {
    sib::mivoerror(ctx_, sqldbcode, sqlerrtext);
    return 1;
}

long w_make_doc_trace::cb_4_clicked() {
    sib::exit_mivo_system(ctx_);
    return 0;
}

long w_make_doc_trace::close_event() {
    sib::exit_mivo_system(ctx_);
    return 0;
}

}  // namespace app
