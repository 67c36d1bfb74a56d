// Opening the sheet, the price row and the scheme computation.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/siblings/functions.h"
#include "sheet/w_me_manage.h"

namespace app {

namespace {

const char* const kPriceRowName = "原料价格";

}  // namespace

// --- Price row -----------------------------------------------------------------------------

bool w_me_manage::is_price_row(long row) const {
    if (row != 1 || !dw_1.has_definition() || dw_1.RowCount() < 1) return false;
    const dw::RowStatus status = dw_1.item_status(1, 0, dw::Buffer::Primary);
    if (status != dw::RowStatus::New && status != dw::RowStatus::NewModified) return false;
    const rt::Value num = dw_1.GetItemNumber(1, "prj_num");
    const rt::Value name = dw_1.GetItemString(1, "prj_hname");
    return !num.is_null() && num.as_long() == 0 && !name.is_null() &&
           name.as_string() == kPriceRowName;
}

long w_me_manage::price_row() const {
    return is_price_row(1) ? 1 : 0;
}

void w_me_manage::insert_price_row() {
    dw_1.InsertRow(1);
    for (long i = 1, n = dw_minst.RowCount(); i <= n; ++i)
        dw_1.SetObjectData(1, static_cast<int>(mat_col_start + i - 1), stored_price(i));
    dw_1.SetItem(1, "prj_num", 0);
    dw_1.SetItem(1, "prj_hname", kPriceRowName);
    dw_1.SetItem(1, "prj_unit", 0);
}

double w_me_manage::stored_price(long i) const {
    const double p = rt::number_or_zero(dw_minst.GetItemNumber(i, "material_price"));
    const std::string u = rt::text_or_empty(dw_minst.GetItemString(i, "material_unit"));
    return p * sib::getvalfunit(pxunit, u);
}

// --- Scheme computation ----------------------------------------------------------------------

bool w_me_manage::row_weight(long row, double& weight) const {
    weight = 100.0;
    if (selinst != 1) return true;
    const rt::Value w = dw_1.GetItemNumber(row, "prj_unit");
    if (w.is_null() || !(w.as_double() > 0.0)) return false;
    weight = w.as_double();
    return true;
}

bool w_me_manage::load_proportions(long row) {
    double weight = 100.0;
    const bool defined = row_weight(row, weight);
    for (int c = mat_col_start; c < mat_col_end; ++c) {
        const long k = c - mat_col_start + 1;
        double a = 0.0;
        if (defined) {
            a = rt::number_or_zero(dw_1.ObjectData(row, c));
            if (selinst == 1) a = a * 100 / weight;
        }
        dw_2.SetItem(k, "material_table_material_hper", a);
    }
    return defined;
}

namespace {

// Whether a recomputed figure is the one the row holds: sums added in another order differ in
// their last bits, and such a difference is no change a user would see or one worth storing.
bool same_figure(const rt::Value& held, const rt::Value& computed) {
    if (held.is_null() || computed.is_null()) return held.is_null() && computed.is_null();
    if (!held.is_number() || !computed.is_number()) return held == computed;
    const double a = held.as_double();
    const double b = computed.as_double();
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

}  // namespace

bool w_me_manage::has_unsaved_changes() const {
    const long pr = price_row();
    // Costs and levels follow from the amounts and prices: opening works them out afresh.
    const int cost = dw_1.column_number("prj_cost");
    const Unchecked sheet{pr, [this, cost](int c) {
                              return c == cost || (c >= ele_col_start && c < ele_col_end);
                          }};
    if (grid_has_changes(dw_1, sheet) || grid_has_changes(dw_minst)) return true;
    if (pr == 0 || dw_minst.RowCount() == 0) return false;
    // The price row as insert_price_row made it from the stored prices, in the unit of opening.
    if (pxunit != rt::text_or_empty(dw_minst.GetItemString(1, "material_unit"))) return true;
    for (long i = 1, n = dw_minst.RowCount(); i <= n; ++i) {
        if (!same_figure(dw_1.ObjectData(pr, static_cast<int>(mat_col_start + i - 1)),
                         rt::Value(stored_price(i)))) {
            return true;
        }
    }
    return false;
}

void w_me_manage::write_figures(long row) {
    const bool any = dw_minst.RowCount() > 0;
    // A figure is written only when it really changed, so that opening and recomputing leave
    // the rows nobody edited unmodified and a save does not rewrite them.
    const rt::Value cost = any ? dw_2.GetItemNumber(1, "smp") : rt::Value(0.0);
    if (!same_figure(dw_1.GetItemNumber(row, "prj_cost"), cost))
        dw_1.SetItem(row, "prj_cost", cost);
    for (int c = ele_col_start; c < ele_col_end; ++c) {
        const int k = c - ele_col_start + 1;
        const rt::Value level =
            any ? dw_2.GetItemNumber(1, "smp_" + std::to_string(k)) : rt::Value(0.0);
        if (!same_figure(dw_1.ObjectData(row, c), level)) dw_1.SetObjectData(row, c, level);
    }
}

void w_me_manage::clear_figures(long row) {
    dw_1.SetItem(row, "prj_cost", rt::Value::null(rt::Kind::Decimal));
    for (int c = ele_col_start; c < ele_col_end; ++c) {
        dw_1.SetObjectData(row, c, rt::Value::null(rt::Kind::Decimal));
    }
}

bool w_me_manage::compute_scheme(long row) {
    if (!load_proportions(row)) {
        clear_figures(row);
        return false;
    }
    write_figures(row);
    return true;
}

void w_me_manage::tell_zero_weights(const std::vector<long>& rows) {
    if (rows.empty()) return;
    std::string names;
    for (long r : rows) {
        if (!names.empty()) names += "、";
        const rt::Value n = dw_1.GetItemString(r, "prj_hname");
        names += n.is_null() ? "（无名称）" : n.as_string();
    }
    ctx_.services().MessageBox("警告",
                               "以下方案的盘重为 0 或空，没有计算成本和营养素：" + names + " ！");
}

// --- Titles --------------------------------------------------------------------------------

void w_me_manage::set_row_title(long row) {
    if (is_price_row(row)) {
        Title("配方生产单操作与管理 （原料价格编辑行）");
        return;
    }
    const rt::Value cost = dw_1.GetItemNumber(row, "prj_cost");
    const rt::Value sum =
        dw_minst.RowCount() > 0 ? dw_1.GetItemNumber(row, "prj_sustr") : rt::Value(0.0);
    if (selinst == 0) {
        Title("配方生产单操作与管理 （配方成本：" + sib::getdecstr(cost, 2) + "，配比和：" +
              sib::getdecstr(sum, 2) + "）");
    } else if (selinst == 1) {
        Title("配方生产单操作与管理 （配方成本：" + sib::getdecstr(cost, 2) + "，盘重：" +
              sib::getdecstr(dw_1.GetItemNumber(row, "prj_unit"), 2) + "，盘重和：" +
              sib::getdecstr(sum, 2) + "）");
    }
}

void w_me_manage::set_sum_headers() {
    if (selinst == 1) {
        dw_1.Modify("prj_pbh.Text=\"盘重和\"");
        dw_1.Modify("prj_dzlpbh.Text=\"大宗料盘重和\"");
        dw_1.Modify("prj_xzlpbh.Text=\"小宗料盘重和\"");
    } else {
        dw_1.Modify("prj_pbh.Text=\"配比和\"");
        dw_1.Modify("prj_dzlpbh.Text=\"大宗料配比和\"");
        dw_1.Modify("prj_xzlpbh.Text=\"小宗料配比和\"");
    }
}

// --- Checks of what the sheet builds on ----------------------------------------------------

void w_me_manage::fail_open(const std::string& reason) {
    open_failure_ = reason;
    ctx_.services().MessageBox("错误", "配方生产单不能打开：" + reason + " ！", rt::Icon::StopSign,
                               rt::Buttons::OK);
    Close();
}

bool w_me_manage::read_selection(Selection& out) {
    out.clear();
    db::ResultSet mats, eles;
    if (ctx_.sqlca.query("SELECT material_code, m_Number, material_stype, material_sort FROM "
                         "mc_table WHERE plant_name = :plant AND prj_name = 'system' AND "
                         "material_month = :month ORDER BY material_code",
                         {{"plant", aplant}, {"month", static_cast<int64_t>(amonth)}}, mats) != 0 ||
        ctx_.sqlca.query("SELECT element_code, e_Number, element_sel, element_atype, "
                         "element_sort FROM ec_table WHERE plant_name = :plant AND prj_name = "
                         "'system' ORDER BY element_code",
                         {{"plant", aplant}}, eles) != 0) {
        return false;
    }
    for (const auto& r : mats.rows) {
        out.push_back({static_cast<long>(r[0].as_long()),
                       r[1].is_null() ? 0 : static_cast<long>(r[1].as_long()),
                       "m:" + rt::String(r[2]) + ":" + rt::String(r[3])});
    }
    for (const auto& r : eles.rows) {
        out.push_back(
            {static_cast<long>(r[0].as_long()),
             r[1].is_null() ? 0 : static_cast<long>(r[1].as_long()),
             "e:" + rt::text_or_empty(r[2]) + ":" + rt::String(r[3]) + ":" + rt::String(r[4])});
    }
    return true;
}

bool w_me_manage::check_alignment(std::string& reason) {
    const long n = dw_minst.RowCount();
    for (long i = 1; i <= n; ++i) {
        const rt::Value slot = dw_minst.GetItemNumber(i, "m_Number");
        if (slot.is_null() ||
            !ctx_.sqlca.has_column("vuto_m_table", "mcode_" + std::to_string(slot.as_long()))) {
            reason = "原料“" + rt::text_or_empty(dw_minst.GetItemString(i, "material_name")) +
                     "”的列序号不合法";
            return false;
        }
    }
    for (long k = 1, e = dw_einst.RowCount(); k <= e; ++k) {
        const rt::Value slot = dw_einst.GetItemNumber(k, "e_Number");
        if (slot.is_null() ||
            !ctx_.sqlca.has_column("vuto_m_table", "ename_" + std::to_string(slot.as_long()))) {
            reason = "营养素“" + rt::text_or_empty(dw_einst.GetItemString(k, "element_name")) +
                     "”的列序号不合法";
            return false;
        }
    }
    if (!newresult_problem_.empty()) {
        reason = newresult_problem_;
        return false;
    }
    // Calculator row i must be the raw material of sheet column i, code for code.
    const long calc_rows = dw_2.RowCount();
    for (long i = 1; i <= std::max(n, calc_rows); ++i) {
        const rt::Value want = i <= n ? dw_minst.GetItemNumber(i, "material_code") : rt::Value();
        const rt::Value have =
            i <= calc_rows ? dw_2.GetItemNumber(i, "material_table_material_code") : rt::Value();
        if (want.is_null() || have.is_null() || want.as_long() != have.as_long()) {
            if (i <= n) {
                reason = "原料“" + rt::text_or_empty(dw_minst.GetItemString(i, "material_name")) +
                         "”在 " + std::to_string(amonth) + " 月没有原料记录，计算表与原料列对不上";
            } else {
                reason = "计算表的原料与选定的原料对不上";
            }
            return false;
        }
    }
    // Footer sum smp_<k> must be the nutrient of sheet nutrient column k.
    const long e = dw_einst.RowCount();
    bool same = static_cast<long>(shown_codes_.size()) == e;
    for (long k = 1; same && k <= e; ++k) {
        const rt::Value code = dw_einst.GetItemNumber(k, "element_code");
        same = !code.is_null() && code.as_long() == shown_codes_[static_cast<size_t>(k - 1)];
    }
    if (!same) {
        reason = "选定营养素与营养素资料对不上";
        return false;
    }
    return true;
}

// --- The open event --------------------------------------------------------------------------

long w_me_manage::open() {
    aplant = ctx_.cplant;
    aproject = "system";
    amonth = ctx_.cmonth;
    if (aplant.empty()) {
        fail_open("没有选定饲料厂");
        return 0;
    }

    sib::SyncResult sync = sib::wf_synchronize_matmc(ctx_, aplant, amonth, 1);
    if (!sync.ok()) {
        ctx_.sqlca.rollback();
        fail_open(sync.message);
        return 0;
    }
    if (ctx_.sqlca.commit() != 0) {
        fail_open("数据库操作错误：" + ctx_.sqlca.SQLErrText);
        return 0;
    }

    for (dw::DataWindow* d : {&dw_minst, &dw_einst, &dw_3}) d->SetTransObject(ctx_.sqlca);
    if (dw_minst.Retrieve(aplant, amonth) < 0 || dw_einst.Retrieve(aplant) < 0 ||
        dw_3.Retrieve(aplant) < 0) {
        fail_open("读取原料和营养素的选定失败");
        return 0;
    }
    errinst = 0;
    printwithprice = 0;

    std::string error;
    const std::string calc = wf_newresult();
    if (dw_2.Create(calc, error) != 1) {
        fail_open("计算表格不能生成（" + error + "）");
        return 0;
    }
    dw_2.SetTransObject(ctx_.sqlca);
    if (dw_2.Retrieve(aplant, "system", amonth) < 0) {
        fail_open("读取原料资料失败");
        return 0;
    }

    const std::string sheet = wf_sqlstr_db();
    std::string reason;
    if (!check_alignment(reason)) {
        fail_open(reason);
        return 0;
    }
    if (dw_1.Create(sheet, error) != 1) {
        fail_open("配方表格不能生成（" + error + "）");
        return 0;
    }
    dw_1.SetTransObject(ctx_.sqlca);
    if (dw_1.Retrieve(aplant) < 0) {
        fail_open("读取配方方案失败");
        return 0;
    }
    if (dw_4.Create(sheet, error) != 1) {
        fail_open("配方表格不能生成（" + error + "）");
        return 0;
    }
    dw_4.SetTransObject(ctx_.sqlca);
    if (!read_selection(opened_selection_)) {
        fail_open("读取原料和营养素的选定失败");
        return 0;
    }

    // Computation mode, from the first scheme's mark.
    selinst = 0;
    if (dw_1.RowCount() > 0) {
        const rt::Value m = dw_1.GetItemNumber(1, "prj_rep1");
        rb_1.Checked(true);
        if (!m.is_null() && m.as_double() > 1) {
            rb_2.Checked(true);
            selinst = 1;
            set_sum_headers();
        }
    }

    // Price unit: that of the first selected raw material.
    const long n = dw_minst.RowCount();
    pxunit = "千克";
    ddlb_1.Text("千克");
    if (n > 0) {
        const std::string u = rt::text_or_empty(dw_minst.GetItemString(1, "material_unit"));
        ddlb_1.Text(u);
        pxunit = u;
    }

    insert_price_row();

    // The calculator holds every price per the raw material's own unit.
    for (long i = 1; i <= n; ++i) {
        const double p = rt::number_or_zero(dw_minst.GetItemNumber(i, "material_price"));
        const std::string u = rt::text_or_empty(dw_minst.GetItemString(i, "material_unit"));
        const std::string v =
            rt::text_or_empty(dw_2.GetItemString(i, "material_table_material_unit"));
        dw_2.SetItem(i, "material_table_material_price", p * sib::getvalfunit(v, u));
    }

    const long s = dw_1.RowCount();
    std::vector<long> zero_weights;
    for (long r = s; r >= 2; --r) {
        if (!compute_scheme(r)) zero_weights.insert(zero_weights.begin(), r);
    }

    if (s == 1) {
        if (mat_col_end > mat_col_start) {
            const std::string name = dw_1.Describe("#" + std::to_string(mat_col_start) + ".name");
            trigger_event("scname_1", rt::Args{rt::Value(name)});
            Title("配方生产单操作与管理 （原料价格编辑行）");
        }
    } else {
        dw_1.SetRow(2);
        dw_1.SetFocus();
        set_row_title(2);
    }
    remember_size();
    tell_zero_weights(zero_weights);
    return 0;
}

}  // namespace app
