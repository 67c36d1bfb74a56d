// Cell edits of the sheet grid (validation and recomputation) and its focus, click and error
// events.

#include <string>

#include "platform/grid/engine/events.h"
#include "platform/runtime/mask.h"
#include "platform/siblings/functions.h"
#include "sheet/w_me_manage.h"

namespace app {

namespace {

bool is_fixed_price_cell(const std::string& name) {
    for (const char* n : {"prj_rep7", "prj_num", "prj_hname", "prj_unit", "prj_cost", "prj_qita",
                          "prj_sell", "prj_make"}) {
        if (dw::iequals(name, n)) return true;
    }
    return false;
}

}  // namespace

long w_me_manage::dw_1_itemchanged(long row, const std::string& column, const std::string& data) {
    if (row == 0) return dw::event::kAccept;
    const int edited = dw_1.column_number(column);

    if (is_price_row(row)) {
        // Only the prices can be typed into the price row.
        if (!is_material_column(edited)) return dw::event::kRejectNoMessage;
        const long k = edited - mat_col_start + 1;
        const std::string unit = [&] {
            const rt::Value u = dw_2.GetItemString(k, "material_table_material_unit");
            return u.is_null() ? std::string() : u.as_string();
        }();
        // The same price goes into the calculator for every scheme; written once here, so that
        // a sheet without schemes keeps it too.
        dw_2.SetItem(k, "material_table_material_price",
                     rt::Double(data) * sib::getvalfunit(unit, pxunit));
        const long rows = dw_1.RowCount();
        for (long r = rows; r >= 2; --r) {
            if (!load_proportions(r)) {
                dw_1.SetItem(r, "prj_cost", rt::Value::null(rt::Kind::Decimal));
                continue;
            }
            dw_1.SetItem(r, "prj_cost",
                         dw_minst.RowCount() > 0 ? dw_2.GetItemNumber(1, "smp") : rt::Value(0.0));
        }
        // The calculator goes back to the proportions of the current scheme.
        const long current = dw_1.GetRow();
        if (current >= 2 && current != 2) load_proportions(current);
        return dw::event::kAccept;
    }

    if (selinst == 1 && dw::iequals(column, "prj_unit")) {
        const double w = rt::Double(data);
        const rt::Value old = dw_1.GetItemNumber(row, "prj_unit");
        if (!old.is_null() && w == old.as_double()) return dw::event::kAccept;
        if (old.is_null() || !(old.as_double() > 0.0)) {
            // The row had no figures: its amounts stay as typed and now get their figures.
            for (int c = mat_col_start; c < mat_col_end; ++c) {
                dw_2.SetItem(c - mat_col_start + 1, "material_table_material_hper",
                             rt::number_or_zero(dw_1.ObjectData(row, c)) * 100.0 / w);
            }
            write_figures(row);
            return dw::event::kAccept;
        }
        for (int c = mat_col_start; c < mat_col_end; ++c) {
            const double p = rt::number_or_zero(
                dw_2.GetItemNumber(c - mat_col_start + 1, "material_table_material_hper"));
            dw_1.SetObjectData(row, c, p * w / 100.0);
        }
        const bool any = dw_minst.RowCount() > 0;
        for (int c = ele_col_start; c < ele_col_end; ++c) {
            dw_1.SetObjectData(
                row, c,
                any ? dw_2.GetItemNumber(1, "smp_" + std::to_string(c - ele_col_start + 1))
                    : rt::Value(0.0));
        }
        return dw::event::kAccept;
    }

    if (!is_material_column(edited)) return dw::event::kAccept;
    errinst = 0;
    if (!item_within_limits(row, edited, data)) {
        rb_1.Enabled(false);
        rb_2.Enabled(false);
        return dw::event::kReject;
    }
    const double x = rt::Double(data);
    double weight = 100.0;
    const bool weight_ok = row_weight(row, weight);
    if (!weight_ok) {
        // A batch weight of 0 or empty: the amount is kept, the row has no figures.
        clear_figures(row);
        return dw::event::kAccept;
    }
    const double p = selinst == 1 ? x * 100.0 / weight : x;
    dw_2.SetItem(edited - mat_col_start + 1, "material_table_material_hper", p);
    dw_1.SetItem(row, "prj_cost", dw_2.GetItemNumber(1, "smp"));
    for (int c = ele_col_start; c < ele_col_end; ++c) {
        dw_1.SetObjectData(row, c,
                           dw_2.GetItemNumber(1, "smp_" + std::to_string(c - ele_col_start + 1)));
    }
    return dw::event::kAccept;
}

bool w_me_manage::item_within_limits(long row, int column, std::string_view data) const {
    if (!is_material_column(column)) return true;
    double limit = 100.0;
    double weight = 100.0;
    const bool weight_ok = row_weight(row, weight);
    if (selinst == 1) limit = weight_ok ? rt::round_half_away(weight, 2) : 0.0;
    return rt::round_half_away(rt::Double(data), 2) <= limit;
}

long w_me_manage::dw_1_rowfocuschanged(long currentrow) {
    const long r = dw_1.GetRow();
    if (r == 0) return 0;
    if (is_price_row(currentrow)) {
        Title("配方生产单操作与管理 （原料价格编辑行）");
        return 0;
    }
    load_proportions(r);
    set_row_title(r);
    return 0;
}

long w_me_manage::dw_1_itemfocuschanged(long row, const std::string&) {
    rb_1.Enabled(true);
    rb_2.Enabled(true);
    if (row < 1 || row > dw_1.RowCount()) return 0;
    set_row_title(row);
    return 0;
}

long w_me_manage::dw_1_clicked(long /*xpos*/, long /*ypos*/, long row, const std::string& dwo) {
    if (row == 0 || dwo.empty()) return 0;
    if (!is_price_row(row)) return 0;
    if (!is_fixed_price_cell(dwo)) return 0;
    if (mat_col_start < mat_col_end) {
        const std::string name = dw_1.Describe("#" + std::to_string(mat_col_start) + ".name");
        trigger_event("scname_1", rt::Args{rt::Value(name)});
        dw_1.SetRow(1);
        dw_1.SetColumn(mat_col_start);
    }
    return dw::event::kKeepCell;
}

long w_me_manage::dw_1_dberror(long sqldbcode, const std::string& sqlerrtext) {
    sib::mivoerror(ctx_, sqldbcode, sqlerrtext);
    return dw::event::kNoOwnMessage;
}

long w_me_manage::dw_1_itemerror() {
    ctx_.services().MessageBox("错误", "输入值不合法，请重新输入 ！");
    return dw::event::kErrorNoMessage;
}

}  // namespace app
