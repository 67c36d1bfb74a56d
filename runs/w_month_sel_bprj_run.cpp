// The batch run of the batch-run sheet (button "批运算").

#include <cmath>
#include <vector>

#include "platform/grid/engine/print_hook.h"
#include "platform/runtime/error.h"
#include "platform/runtime/gbk.h"
#include "platform/siblings/functions.h"
#include "platform/siblings/runmlp.h"
#include "platform/siblings/w_batret_month.h"
#include "runs/scheme_rows.h"
#include "runs/w_month_sel_bprj.h"

namespace app {

namespace {

constexpr std::string_view kHeader = "方案名\t\t\t原成本\t现成本\t差值\r\n";
constexpr std::string_view kStoreFailed = "配方原料数据存储错误 ！";
constexpr std::string_view kLoadFailed = "配方原料数据加载错误 ！";
constexpr std::string_view kNotSolved = "配方方案计算不成功 ！";

// The copied positions of the month source and the scheme rows: 7, 8 and 10 to 209.
const std::vector<int>& copied_positions() {
    static const std::vector<int> positions = [] {
        std::vector<int> p = {7, 8};
        for (int c = 10; c <= 209; ++c) p.push_back(c);
        return p;
    }();
    return positions;
}

// What the run holds while it runs and gives back on every way out, a thrown error included:
// the arrow pointer and the closed print job.
class RunScope {
  public:
    explicit RunScope(rt::Services& services) : services_(services) {}
    ~RunScope() {
        services_.set_pointer(rt::Pointer::Arrow);
        if (job > 0) dw::print_close(job);
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

    long job = 0;

  private:
    rt::Services& services_;
};

// The columns of the result text: tab stops every 8 characters; the figures start at the
// fourth stop, under the header's "原成本".
constexpr size_t kTabStop = 8;
constexpr size_t kFiguresColumn = 24;

// A cost in its field of the result line: a column of 8 with the tab after it, or the whole
// text when it is longer (the columns after it then stand one stop further right).
std::string cost_field(double cost) {
    const std::string text = sib::getdecstr(cost, 2);
    return rt::gbk_length(text) >= kTabStop ? text : sib::getlenstr(text, kTabStop);
}

double item_number(dw::Grid& grid, long row, std::string_view column) {
    return rt::number_or_zero(grid.GetItemNumber(row, column));
}

}  // namespace

// The month's data as one run copies it: per raw material, the values at the copied positions
// of its first row in the month source, taken from the source once per run.
void w_month_sel_bprj::read_month(MonthCopy& month) {
    const std::vector<int>& positions = month.positions();
    const long rows = dw_2.RowCount();
    for (long r = 1; r <= rows; ++r) {
        const rt::Value code = dw_2.GetItemNumber(r, "material_code");
        if (code.is_null() || month.find(code) != nullptr) continue;
        std::vector<rt::Value> values;
        values.reserve(positions.size());
        for (int c : positions) values.push_back(dw_2.ObjectData(r, c));
        month.add(code, std::move(values));
    }
    month.store();
}

std::string w_month_sel_bprj::display_name(std::string_view name) {
    std::string shown = rt::gbk_left(name, kFiguresColumn);
    const size_t bytes = rt::gbk_length(shown);
    // Tabs up to the figures' column: one to each stop from the one after the name's end.
    const size_t tabs = (kFiguresColumn - bytes + kTabStop - 1) / kTabStop;
    shown.append(tabs, '\t');
    return shown;
}

std::string w_month_sel_bprj::result_line(std::string_view display, double old_cost,
                                          double new_cost) {
    return std::string(display) + cost_field(old_cost) + "\t" + cost_field(new_cost) + "\t" +
           sib::getdecstr(new_cost - old_cost, 2) + "\r\n";
}

long w_month_sel_bprj::cb_3_clicked() {
    RunScope scope(ctx_.services());
    if (rb_2.Checked()) scope.job = dw::print_open("Mivo5000");
    ctx_.services().set_pointer(rt::Pointer::HourGlass);

    dw::DataStore ds;
    ds.DataObject("dw_bmonth_dest");
    ds.SetTransObject(ctx_.sqlca);
    // The scheme rows in the data store's layout, read and stored with prepared statements.
    SchemeRows scheme_rows(ds, ctx_.sqlca, "tcomputed_price");

    // The month's data as stored now.
    dw_2.Retrieve(aplant, aproject, static_cast<int64_t>(amonth));
    ctx_.sqlca.commit();
    std::vector<std::string> columns;
    for (int c : copied_positions()) columns.push_back(scheme_rows.db_column(c));
    MonthCopy month(ctx_.sqlca, copied_positions(), std::move(columns));
    read_month(month);

    sib::w_batret_month* result = sib::w_batret_month::instance();
    if (result == nullptr) {
        result = dynamic_cast<sib::w_batret_month*>(
            ctx_.runtime.Open(sib::w_batret_month::class_name, this));
    }
    if (result == nullptr) throw rt::RuntimeError("批运算结果窗口不能打开");
    result->mle_1.Text(std::string(kHeader));

    const long rows = dw_1.RowCount();
    for (long row = 1; row <= rows; ++row) {
        if (!dw_1.IsSelected(row)) continue;
        const std::string line = run_scheme(row, scheme_rows, month, scope.job);
        if (!line.empty()) result->mle_1.Text(result->mle_1.Text() + line);
    }
    return 0;
}

std::string w_month_sel_bprj::run_scheme(long row, SchemeRows& ds, const MonthCopy& month,
                                         long job) {
    const std::string pname = rt::text_or_empty(dw_1.GetItemString(row, "prj_name"));
    const std::string pdt = display_name(pname);
    const double fcode = std::trunc(item_number(dw_1, row, "feed_code"));

    // A failed retrieval counts as no rows.
    ds.Retrieve(aplant, pname, month);
    const double lprice = ds.cost();
    ds.copy_month();

    const bool optimise = fcode > 0 && rb_3.Checked();
    const bool recost = !optimise && fcode == 0 && rb_4.Checked();
    double recosted = 0;
    if (recost) recosted = ds.cost();
    if (!store_scheme(ds, pname, recost ? &recosted : nullptr)) {
        return pdt + std::string(kStoreFailed) + "\r\n";
    }

    if (optimise) {
        const double calculated = std::trunc(item_number(dw_1, row, "prj_calculatedin"));
        const int iscal = calculated == 1 ? 1 : 0;
        const rt::Value persum = dw_1.GetItemNumber(row, "prj_persum");
        double sper = rt::number_or_zero(persum);
        if (persum.is_null() || sper > 100 || sper < 0) sper = 100;
        double retval = 0;
        const int retcode = ctx_.optimise(aplant, pname, ctx_.cmonth, iscal, sper, retval);
        if (retcode == sib::kOptimised) {
            if (job > 0) {
                dw_hp.Retrieve(aplant, pname);
                // Each report of the job names its scheme.
                dw_hp.SetObjectProperty("st_scheme", "Text", "配方方案：" + pname);
                dw::print_into(job, dw_hp);
                ctx_.sqlca.commit();
            }
            return result_line(pdt, lprice, retval);
        }
        if (retcode == sib::kDataNotRead) return pdt + std::string(kLoadFailed) + "\r\n";
        if (retcode == sib::kNotSolved) return pdt + std::string(kNotSolved) + "\r\n";
        return {};
    }
    if (recost) {
        if (job > 0) {
            dw_hidewin.Retrieve(aplant, pname);
            dw::print_into(job, dw_hidewin);
            ctx_.sqlca.commit();
        }
        return result_line(pdt, lprice, recosted);
    }
    return {};
}

bool w_month_sel_bprj::store_scheme(SchemeRows& ds, const std::string& scheme,
                                    const double* new_cost) {
    bool ok = ds.Update() == 1;
    if (ok && new_cost != nullptr) {
        ok = ctx_.sqlca.execute(
                 "UPDATE prj_table SET prj_cost = :cost WHERE plant_name = :plant AND "
                 "prj_name = :prj",
                 {{"cost", *new_cost}, {"plant", aplant}, {"prj", scheme}}) == 0;
    }
    if (ok) ok = ctx_.sqlca.commit() == 0;
    if (!ok) ctx_.sqlca.rollback();
    return ok;
}

}  // namespace app
