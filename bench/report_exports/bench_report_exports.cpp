// The inventory report of 5,000 raw materials through each of its three exports: the Word
// document built from pasted tables, the Excel workbook from its template and the Word document
// from its template, each saved to a file. Each should take well under a second.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/report_bench.h"
#include "reports/w_inven_brow.h"

namespace {

constexpr int kRows = 5000;

// One application with the inventory report open over 5,000 raw materials of the plant.
struct Report : bench_support::ReportBench {
    Report() : ReportBench("fm_bench_exports") {
        static const char* names[] = {"玉米", "豆粕", "麸皮", "鱼粉", "石粉", "食盐", "预混料"};
        for (int i = 1; i <= kRows; ++i) {
            ctx.sqlca.execute(
                "INSERT INTO material_table (material_code, material_name, plant_name, "
                "prj_name, material_month, material_funit, material_fprice, material_fval) "
                "VALUES (?, ?, ?, 'system', 12, '吨', ?, ?)",
                {{"", i},
                 {"", std::string(names[i % 7]) + std::to_string(i)},
                 {"", ctx.cplant},
                 {"", 1000.0 + i % 3000},
                 {"", (i % 97) * 1.25}});
        }
        ctx.sqlca.commit();
        app::w_inven_brow::register_class(ctx);
        sheet = dynamic_cast<app::w_inven_brow*>(ctx.runtime.Open(app::w_inven_brow::class_name));
    }

    app::w_inven_brow* sheet = nullptr;
};

Report& report() {
    static Report r;
    return r;
}

template <class Export>
void run(benchmark::State& state, const char* name, Export&& save) {
    Report& r = report();
    bench_support::run_export(state, r.sheet != nullptr && r.sheet->dw_1.RowCount() == kRows,
                              r.file(name), "rows", kRows,
                              [&](const std::string& f) { save(*r.sheet, f); });
}

void BM_TableBuiltWord(benchmark::State& state) {
    run(state, "库存.doc",
        [](app::w_inven_brow& w, const std::string& f) { w.savedocfile1(w.dw_1, f); });
}
void BM_ExcelFromTemplate(benchmark::State& state) {
    run(state, "库存.xls", [](app::w_inven_brow& w, const std::string& f) {
        benchmark::DoNotOptimize(w.savexlsfile(w.dw_1, f));
    });
}
void BM_WordFromTemplate(benchmark::State& state) {
    run(state, "库存模板.doc", [](app::w_inven_brow& w, const std::string& f) {
        benchmark::DoNotOptimize(w.savedocfile(w.dw_1, f));
    });
}

BENCHMARK(BM_TableBuiltWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExcelFromTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordFromTemplate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
