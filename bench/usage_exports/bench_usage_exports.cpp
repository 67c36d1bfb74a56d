// The usage report of 20,000 usage records through its exports, each saved to a file: the
// Excel workbook from its template (it should take under 2 s), the Word document from its
// template, typed cell by cell with a row opened for every record (under 3 s), and the Word
// document built from pasted tables.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/report_bench.h"
#include "platform/siblings/w_date_define_1.h"
#include "platform/siblings/window_design.h"
#include "reports/w_invent_matall_1.h"

namespace {

constexpr long kRows = 20000;

// One application with the usage report open over 20,000 records of one month.
struct Report : bench_support::ReportBench {
    Report() : ReportBench("fm_bench_usage") {
        ctx.sqlca.execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO material_use_table (plant_name, material_code, material_name, "
            "material_unit, material_price, material_val, material_date) SELECT ?, i % 300 + 1, "
            "'原料' || (i % 300 + 1), '吨', 1000 + i % 3000, (i % 97) * 1.25, "
            "date('2026-12-01', '+' || (i % 28) || ' days') FROM n",
            {{"", int64_t{kRows}}, {"", ctx.cplant}});
        ctx.sqlca.commit();
        app::w_invent_matall_1::register_class(ctx);
        sib::register_window<sib::w_date_define_1>(ctx);
        // The report opens from its dialog, which stays open while the sheet reads the period.
        services().drive_modal([this](rt::Window& w) {
            auto& dialog = dynamic_cast<sib::w_date_define_1&>(w);
            dialog.sti = rt::Date{2026, 12, 1};
            dialog.fti = rt::Date{2026, 12, 31};
            ctx.runtime.Open(app::w_invent_matall_1::class_name);
            dialog.cb_2.click();
        });
        ctx.runtime.Open(sib::w_date_define_1::class_name);
        sheet = ctx.runtime.instance<app::w_invent_matall_1>();
    }

    app::w_invent_matall_1* sheet = nullptr;
};

// One export of the whole report per iteration.
void run(benchmark::State& state, const char* name,
         int (*save)(app::w_invent_matall_1&, const std::string&)) {
    static Report r;
    bench_support::run_export(
        state, r.sheet != nullptr && r.sheet->dw_1.RowCount() == kRows, r.file(name), "rows",
        kRows, [&](const std::string& f) { benchmark::DoNotOptimize(save(*r.sheet, f)); });
}

void BM_ExcelFromTemplate(benchmark::State& state) {
    run(state, "使用.xls",
        [](app::w_invent_matall_1& w, const std::string& f) { return w.savexlsfile(w.dw_1, f); });
}
void BM_WordFromTemplate(benchmark::State& state) {
    run(state, "使用模板.doc",
        [](app::w_invent_matall_1& w, const std::string& f) { return w.savedocfile(w.dw_1, f); });
}
void BM_TableBuiltWord(benchmark::State& state) {
    run(state, "使用.doc", [](app::w_invent_matall_1& w, const std::string& f) {
        w.savedocfile1(w.dw_1, f);
        return 1;
    });
}

BENCHMARK(BM_ExcelFromTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordFromTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableBuiltWord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
