// The version picker of the tracking sheet (w_prjver_select.h).

#include "platform/siblings/w_prjver_select.h"

#include <cmath>

#include "platform/siblings/functions.h"
#include "platform/siblings/window_design.h"

namespace sib {

namespace {

bool tied_to(const rt::Value& prj_no, int64_t entry) {
    return !prj_no.is_null() && rt::long_or_zero(prj_no) == entry;
}

}  // namespace

void w_prjver_select::register_class(Context& ctx) {
    register_window<w_prjver_select>(ctx);
}

w_prjver_select::w_prjver_select(Context& ctx)
    : rt::Window(ctx.runtime, std::string(class_name)), ctx_(ctx) {
    design_response(*this, {"配方版本选择", 0, 0, 1650, 1100});

    rt::place(st_1, 40, 30, 1530, 72);
    st_1.back_color(rt::kColorSilver);
    rt::place(dw_1, 40, 120, 1530, 720);
    dw_1.DataObject("dw_prjver_version");
    dw_1.border_style = rt::Border::Lowered;
    dw_1.vscroll_bar = true;
    dw_1.tab_order = 10;
    design_buttons(
        {{cb_1, "确定", 420, 880, 300, 100, 20}, {cb_2, "取消", 930, 880, 300, 100, 30}});
    cb_1.is_default = true;
    cb_2.is_cancel = true;

    using W = w_prjver_select;
    on("open", &W::open);
    on(dw_1, "clicked", &W::dw_1_clicked);
    on(dw_1, "dberror", &W::dw_1_dberror);
    on("cb_1", "clicked", [this](const rt::Args&) { return static_cast<long>(accept()); });
    on("cb_2", "clicked", [this](const rt::Args&) { return static_cast<long>(Close()); });
}

long w_prjver_select::open() {
    entry = static_cast<int64_t>(std::trunc(runtime().message().DoubleParm));
    st_1.Text("配方：" + ctx_.cproject + "　　追踪序号：" + std::to_string(entry));
    dw_1.SetTransObject(ctx_.sqlca);
    dw_1.Retrieve(ctx_.cproject, ctx_.cplant);
    ctx_.sqlca.commit();  // the read is done
    for (long r = 1, n = dw_1.RowCount(); r <= n; ++r) {
        if (tied_to(dw_1.GetItemNumber(r, "prj_no"), entry)) dw_1.SelectRow(r, true);
    }
    return 0;
}

long w_prjver_select::dw_1_clicked(long, long, long row, const std::string&) {
    if (row < 1 || row > dw_1.RowCount()) return 0;
    dw_1.SelectRow(row, !dw_1.IsSelected(row));
    return 0;
}

int w_prjver_select::accept() {
    for (long r = 1, n = dw_1.RowCount(); r <= n; ++r) {
        if (dw_1.IsSelected(r)) {
            dw_1.SetItem(r, "prj_no", entry);
        } else if (tied_to(dw_1.GetItemNumber(r, "prj_no"), entry)) {
            dw_1.SetItem(r, "prj_no", rt::Value::null(rt::Kind::Long));
        }
    }
    if (dw_1.Update(true, false) != 1) {
        ctx_.sqlca.rollback();
        return 0;
    }
    if (ctx_.sqlca.commit() != 0) {
        mivoerror(ctx_, ctx_.sqlca.SQLDBCode, ctx_.sqlca.SQLErrText);
        ctx_.sqlca.rollback();
        return 0;
    }
    dw_1.reset_update();
    Close();
    return 1;
}

long w_prjver_select::dw_1_dberror(long sqldbcode, const std::string& sqlerrtext) {
    mivoerror(ctx_, sqldbcode, sqlerrtext);
    return 1;
}

}  // namespace sib
