// The estimation sheet's prediction formulas: the formula number that follows the focused
// column, the check of a typed formula, the evaluation and the store of the estimate.

#include <cmath>
#include <string>

#include "estimation/w_kc.h"
#include "platform/grid/syntax/definition.h"
#include "platform/runtime/gbk.h"
#include "platform/runtime/mask.h"
#include "platform/runtime/strings.h"
#include "platform/siblings/functions.h"

namespace app {

namespace {

std::string formula_error(int atype) {
    return "预测公式" + std::to_string(atype) + "语法错误 ！";
}

}  // namespace

long w_kc::dw_1_itemfocuschanged(long /*row*/, const std::string& column) {
    int n = column.empty() ? 0 : rt::Integer(dw_1.Describe(column + ".id")) - 5;
    if (n < 1 || n > 3) n = 1;
    atype = n;
    static constexpr const char* kMarkers[] = {"①", "②", "③"};
    st_3.Text(kMarkers[n - 1]);
    return 0;
}

bool w_kc::install_formula(std::string_view formula) {
    std::string expression(80, ' ');
    std::string aux(80, ' ');
    if (sib::getrealstring(ctx_, 0, formula, expression, aux,
                           sib::plant_catalogue_columns(ctx_, aplant)) == -1) {
        return false;
    }
    return dw_4.Modify("smp.Expression = " + dw::quote(expression)).empty();
}

long w_kc::dw_1_itemchanged(long /*row*/, const std::string& /*column*/, const std::string& data) {
    const std::string_view t = rt::trim(data, rt::kBlanks);
    if (t.empty()) return 0;
    if (rt::gbk_length(t) > kFormulaBytes) return 1;
    return install_formula(t) ? 0 : 1;
}

long w_kc::cb_1_clicked() {
    dw_1.AcceptText();
    dw_3.AcceptText();
    if (dw_1.RowCount() == 0) return 0;
    if (dw_4.RowCount() == 0) {
        ctx_.services().MessageBox("提示", "请选择要计算的原料 ！");
        return 0;
    }
    const long row = dw_1.GetRow();
    if (row <= 0) return 0;
    const std::string formula = rt::text_or_empty(dw_1.GetItemString(row, atype + 5));
    const std::string_view t = rt::trim(formula, rt::kBlanks);
    if (t.empty()) return 0;
    if (!install_formula(t)) {
        ctx_.services().MessageBox("警告", formula_error(atype));
        return 0;
    }
    // The inputs' values go into the record; an input without a value leaves the stored
    // content as it is.
    for (long i = 1, n = dw_3.RowCount(); i <= n; ++i) {
        const std::optional<int> k = record_column(
            rt::text_or_empty(dw_3.GetItemString(i, "element_table_material_column_name")));
        const rt::Value value = dw_3.GetItemNumber(i, "element_kc_sub_element_sval");
        if (!k || value.is_null()) continue;
        dw_4.SetItem(1, *k, value);
    }
    const rt::Value estimate = dw_4.GetItemNumber(1, "smp");
    if (estimate.is_null()) {
        clear_estimate();
        ctx_.services().MessageBox("提示", "公式计算结果为空值，请检查公式用到的营养素含量 ！");
        return 0;
    }
    // An estimate the target's column cannot hold (or no number at all) is no estimate.
    const std::optional<int> k = target_column(row);
    const dw::ColumnSpec* target = k ? &dw_4.columns()[static_cast<size_t>(*k - 1)] : nullptr;
    if (!std::isfinite(estimate.as_double()) || (target && !dw::number_fits(*target, estimate))) {
        clear_estimate();
        ctx_.services().MessageBox("提示", "公式计算结果超出营养素含量能存放的范围，请检查公式 ！");
        return 0;
    }
    st_1.Text(rt::format(estimate, "0.00"));
    return 0;
}

std::optional<int> w_kc::target_column(long row) {
    const std::string target = rt::text_or_empty(dw_1.GetItemString(row, "element_name"));
    for (long r = 1, n = dw_2.RowCount(); r <= n; ++r) {
        if (rt::text_or_empty(dw_2.GetItemString(r, "element_name")) != target) continue;
        return record_column(rt::text_or_empty(dw_2.GetItemString(r, "material_column_name")));
    }
    return std::nullopt;
}

long w_kc::cb_10_clicked() {
    if (dw_1.RowCount() == 0) return 0;
    if (rt::trim(st_1.Text(), rt::kBlanks).empty()) {
        ctx_.services().MessageBox("警告", "请先按公式计算，再把计算结果存库 ！");
        return 0;
    }
    const long row = dw_1.GetRow();
    if (row <= 0) return 0;
    // The estimate as the display shows it, with its two decimals.
    const double estimate = rt::Double(st_1.Text());
    const std::string target = rt::text_or_empty(dw_1.GetItemString(row, "element_name"));
    // From here on the raw material counts as changed, whether or not anything is stored.
    ctx_.plant_retrievemat = false;
    if (dw_4.RowCount() == 0) {
        ctx_.services().MessageBox("提示", "请选择要计算的原料 ！");
        return 0;
    }
    const std::optional<int> k = target_column(row);
    if (!k) {
        ctx_.services().MessageBox(
            "警告", "营养素“" + target + "”在原料记录中没有存放含量的列，计算结果没有存库 ！");
        return 0;
    }
    dw_4.SetItem(1, *k, estimate);
    end_update(dw_4.Update());
    return 0;
}

}  // namespace app
