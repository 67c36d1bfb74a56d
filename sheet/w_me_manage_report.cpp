// The report command: up to 7 ticked schemes into the report work tables me_tmp_table and
// tmp_table, then the report sheet.
//
// Rows per scheme, every one labelled with the scheme label (report_tables.h):
//   me_tmp_table  one row per raw-material column ("11玉米", ...; labelno 1 bulk, 2 minor) with
//                 its kilograms per batch and its price per kilogram (0 without prices), then
//                 "小宗料合计" (4), "小宗料", "大宗料合计" and "盘重和" (3) with the price -1;
//   tmp_table     "11盘重和" to "18利润" (labelno 0) with their units, then one row per nutrient
//                 column from "20" on (labelno 1 for the nutrients of type 2, else 2).

#include <string>
#include <vector>

#include "platform/siblings/frame.h"
#include "platform/siblings/functions.h"
#include "sheet/report_tables.h"
#include "sheet/script_store.h"
#include "sheet/w_me_manage.h"
#include "sheet/w_me_popup_reportwithp.h"

namespace app {

namespace {

constexpr std::string_view kReportSheet = "w_me_prj_thereport";
constexpr long kMostSchemes = 7;

long count_of(const dw::DataWindow& grid, const char* column, long value) {
    long n = 0;
    for (long r = 1, rows = grid.RowCount(); r <= rows; ++r) {
        n += rt::long_or_zero(grid.GetItemNumber(r, column)) == value;
    }
    return n;
}

// The decimals a row's value is rounded to: a whole number, none below 0.
int decimals_of(const rt::Value& v) {
    const long d = rt::long_or_zero(v);
    return d < 0 ? 0 : static_cast<int>(d);
}

}  // namespace

std::string w_me_manage::report_refusal(const std::vector<long>& rows) const {
    std::vector<std::string> labels;
    for (long r : rows) {
        const rt::Value number = dw_1.GetItemNumber(r, "prj_num");
        const std::string name =
            std::string(rt::trim(rt::text_or_empty(dw_1.GetItemString(r, "prj_hname")), " "));
        if (number.is_null()) {
            return "选择的方案“" + name + "”没有方案号，报表中不能区分 ！";
        }
        if (name.empty()) {
            return "选择的方案号为 " + rt::String(number) +
                   " 的方案没有方案名称，报表中不能区分 ！";
        }
        // Labels are told apart as they are written, blanks and all.
        const std::string label = scheme_label(
            rt::long_or_zero(number), rt::text_or_empty(dw_1.GetItemString(r, "prj_hname")));
        for (const std::string& l : labels) {
            if (l == label) {
                return "选择的方案中有两个方案号为 " + rt::String(number) + "、名称为“" + name +
                       "”的方案，报表中会合成一列 ！";
            }
        }
        labels.push_back(label);
    }
    return {};
}

long w_me_manage::cb_5_clicked() {
    // Every refusal comes before the question and before any table is touched.
    if (ctx_.runtime.global_reference(kReportSheet) != nullptr) {
        ctx_.services().MessageBox("警告", "报表窗口已打开 ！");
        return 0;
    }
    std::vector<long> ticked;
    for (long r = 1, n = dw_1.RowCount(); r <= n; ++r) {
        if (is_price_row(r)) continue;  // the price row is never a scheme of the report
        if (rt::long_or_zero(dw_1.GetItemNumber(r, "prj_rep7")) == 1) ticked.push_back(r);
    }
    if (static_cast<long>(ticked.size()) > kMostSchemes) {
        ctx_.services().MessageBox("警告", "选择的方案数不能超过 7 ！");
        return 0;
    }
    if (ticked.empty()) {
        ctx_.services().MessageBox("警告", "请选择方案 ！");
        return 0;
    }
    if (const std::string why = report_refusal(ticked); !why.empty()) {
        ctx_.services().MessageBox("警告", why);
        return 0;
    }

    printwithprice = 0;
    ctx_.runtime.Open(w_me_popup_reportwithp::class_name, this);
    if (printwithprice == 2) {
        printwithprice = 0;
        return 0;
    }
    if (!write_report_tables(ticked)) return 0;
    selnum = static_cast<int>(ticked.size());

    sib::w_genapp_frame* frame = sib::w_genapp_frame::instance();
    if (frame == nullptr) {
        ctx_.runtime.Open(kReportSheet);
        return 0;
    }
    frame->wf_setmainclose(true);
    frame->open_sheet(kReportSheet, sib::kOpenLayered);
    frame->ArrangeSheets(sib::kArrangeLayered);
    return 0;
}

bool w_me_manage::write_report_tables(const std::vector<long>& rows) {
    const long m1 = count_of(dw_minst, "material_stype", 1);
    const long m2 = count_of(dw_minst, "material_stype", 2);
    const long a2 = count_of(dw_einst, "element_atype", 2);
    // The report shows prices per kilogram, whatever unit the price row shows them in.
    const double per_kg = sib::getvalfunit("千克", pxunit);
    const long price_row_number = price_row();

    // What every scheme reads of the selection, read once.
    std::vector<std::string> material_names;
    std::vector<int> material_decimals;
    std::vector<rt::Value> prices;
    for (int j = mat_col_start; j < mat_col_end; ++j) {
        const long k = j - mat_col_start + 1;
        material_names.push_back(
            rt::text_or_empty(dw_2.GetItemString(k, "material_table_material_name")));
        material_decimals.push_back(decimals_of(dw_minst.GetItemNumber(k, "material_dec")));
        rt::Value price = price_row_number != 0 ? dw_1.GetItemNumber(price_row_number, j)
                                                : rt::Value::null(rt::Kind::Decimal);
        prices.push_back(printwithprice == 1 ? rt::Value(0.0) : rt::mul(price, rt::Value(per_kg)));
    }
    std::vector<std::string> nutrient_names;
    std::vector<int> nutrient_decimals;
    std::vector<rt::Value> nutrient_units;
    for (int j = ele_col_start; j < ele_col_end; ++j) {
        const long k = j - ele_col_start + 1;
        nutrient_names.push_back(dw_1.ObjectProperty("ename_" + std::to_string(k) + "_t", "text"));
        nutrient_decimals.push_back(decimals_of(dw_einst.GetItemNumber(k, "element_dec")));
        nutrient_units.push_back(dw_einst.GetItemString(k, "element_unit"));
    }

    ScriptStore materials;
    materials.DataObject("dw_me_tmp_grid");
    materials.SetTransObject(ctx_.sqlca);
    ScriptStore costs;
    costs.DataObject("dw_tmp_grid");
    costs.SetTransObject(ctx_.sqlca);

    auto add = [](ScriptStore& store, const std::string& labelname, const rt::Value& val,
                  const char* third, const rt::Value& third_value, const std::string& label,
                  long labelno) {
        const long r = store.InsertRow(0);
        store.SetItem(r, "labelname", labelname);
        store.SetItem(r, "val", val);
        store.SetItem(r, third, third_value);
        store.SetItem(r, "prj_name", label);
        store.SetItem(r, "labelno", static_cast<int64_t>(labelno));
    };

    for (long i : rows) {
        const std::string label =
            scheme_label(rt::long_or_zero(dw_1.GetItemNumber(i, "prj_num")),
                         rt::text_or_empty(dw_1.GetItemString(i, "prj_hname")));
        const rt::Value weight = dw_1.GetItemNumber(i, "prj_unit");
        // An amount of the row in kilograms per batch.
        auto kg_per_batch = [&](const rt::Value& amount) {
            return selinst == 1 ? amount : rt::div(rt::mul(amount, weight), rt::Value(100.0));
        };
        int num = 10;
        for (int j = mat_col_start; j < mat_col_end; ++j) {
            const size_t k = static_cast<size_t>(j - mat_col_start);
            ++num;
            add(materials, std::to_string(num) + material_names[k],
                round_value(kg_per_batch(dw_1.GetItemNumber(i, j)), material_decimals[k]),
                "material_price", prices[k], label, j >= mat_col_end - m2 ? 2 : 1);
        }
        struct Total {
            const char* name;
            const char* sum;
            bool shown;
            long labelno;
        };
        for (const Total& t : {Total{"小宗料合计", "prj_sustr2", m2 > 0, 4},
                               Total{"小宗料", "prj_sustr2", m2 > 0, 3},
                               Total{"大宗料合计", "prj_sustr1", m1 > 0, 3},
                               Total{"盘重和", "prj_sustr", m1 + m2 > 0, 3}}) {
            ++num;
            const rt::Value value = t.shown
                                        ? round_value(kg_per_batch(dw_1.GetItemNumber(i, t.sum)), 2)
                                        : rt::Value(0.0);
            add(materials, std::to_string(num) + t.name, value, "material_price", rt::Value(-1.0),
                label, t.labelno);
        }

        struct Cost {
            const char* labelname;
            const char* column;
            const char* unit;
        };
        for (const Cost& c :
             {Cost{"11盘重和", "prj_unit", "kg"}, Cost{"12盘价", "prj_ucost", "元/盘"},
              Cost{"13吨价", "prj_cost", "元/吨"}, Cost{"14生产费用", "prj_make", "元/吨"},
              Cost{"15其它费用", "prj_qita", "元/吨"}, Cost{"16总成本", "prj_all", "元/吨"},
              Cost{"17销价", "prj_sell", "元/吨"}, Cost{"18利润", "prj_get", "元/吨"}}) {
            add(costs, c.labelname, round_value(dw_1.GetItemNumber(i, c.column), 2),
                "element_price", rt::Value(c.unit), label, 0);
        }
        num = 19;
        for (int j = ele_col_start; j < ele_col_end; ++j) {
            const size_t k = static_cast<size_t>(j - ele_col_start);
            ++num;
            add(costs, std::to_string(num) + nutrient_names[k],
                round_value(dw_1.GetItemNumber(i, j), nutrient_decimals[k]), "element_price",
                nutrient_units[k], label, j >= ele_col_end - a2 ? 1 : 2);
        }
    }

    // Both tables change together or not at all.
    db::TransactionGuard guard(ctx_.sqlca);
    long code = 0;
    std::string text;
    if (ctx_.sqlca.execute("delete from me_tmp_table ") != 0 ||
        ctx_.sqlca.execute("delete from tmp_table ") != 0) {
        code = ctx_.sqlca.SQLDBCode;
        text = ctx_.sqlca.SQLErrText;
    } else if (materials.Update() != 1) {
        code = materials.sqldbcode;
        text = materials.sqlerrtext;
    } else if (costs.Update() != 1) {
        code = costs.sqldbcode;
        text = costs.sqlerrtext;
    } else if (guard.commit() != 0) {
        code = ctx_.sqlca.SQLDBCode;
        text = ctx_.sqlca.SQLErrText;
    } else {
        return true;
    }
    guard.rollback();
    sib::mivoerror(ctx_, code, text);
    return false;
}

}  // namespace app
