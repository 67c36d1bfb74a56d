// The purchase report of 10,000 purchase records of 500 raw materials through each of its three
// exports, each saved to a file: the Word document built from pasted tables (should take under
// a second), the Excel workbook from its template (under two) and the Word document from its
// template (under three). The walk of both nested reports alone for comparison.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/report_bench.h"
#include "platform/siblings/w_date_define.h"
#include "reports/purchase_walk.h"
#include "reports/w_invent_matall.h"

namespace {

constexpr int kRecords = 10000;
constexpr int kMaterials = 500;

// One application with the purchase report open over December's 10,000 purchases.
struct Report : bench_support::ReportBench {
    Report() : ReportBench("fm_bench_purchase") {
        static const char* names[] = {"玉米", "豆粕", "麸皮", "鱼粉", "石粉", "食盐", "预混料"};
        for (int m = 1; m <= kMaterials; ++m) {
            ctx.sqlca.execute(
                "INSERT INTO material_table (material_code, material_name, material_ecode, "
                "plant_name, prj_name, material_month, material_fval) VALUES (?, ?, ?, ?, "
                "'system', 12, ?)",
                {{"", m},
                 {"", std::string(names[m % 7]) + std::to_string(m)},
                 {"", "M" + std::to_string(m)},
                 {"", ctx.cplant},
                 {"", (m % 97) * 1.25}});
        }
        for (int i = 0; i < kRecords; ++i) {
            const int m = i % kMaterials + 1;
            ctx.sqlca.execute(
                "INSERT INTO plant_material_table (plant_name, material_code, material_name, "
                "material_unit, material_price, material_val, material_date) VALUES (?, ?, ?, ?, "
                "?, ?, ?)",
                {{"", ctx.cplant},
                 {"", m},
                 {"", std::string(names[m % 7]) + std::to_string(m)},
                 {"", i % 5 == 0 ? "千克" : "吨"},
                 {"", 1000.0 + i % 3000},
                 {"", 1.0 + i % 40},
                 {"", rt::Date{2026, 12, i % 28 + 1}}});
        }
        ctx.sqlca.commit();
        app::w_invent_matall::register_class(ctx);
        sib::register_record_period_dialogs(ctx);
        services().drive_modal([](rt::Window& w) {
            auto& d = dynamic_cast<sib::PeriodDialog&>(w);
            d.em_1.user_edit("2026-12-01");
            d.em_2.user_edit("2026-12-31");
            d.cb_1.click();
        });
        ctx.runtime.Open(sib::w_date_define::class_name);
        sheet = ctx.runtime.instance<app::w_invent_matall>();
    }

    app::w_invent_matall* sheet = nullptr;
};

Report& report() {
    static Report r;
    return r;
}

bool opened(Report& r) {
    if (r.sheet == nullptr) return false;
    dw::Grid* cwx = r.sheet->dw_1.GetChild("cwx");
    dw::Grid* cwy = r.sheet->dw_1.GetChild("cwy");
    return cwx != nullptr && cwy != nullptr && cwx->RowCount() == kMaterials &&
           cwy->RowCount() == kRecords;
}

template <class Export>
void run(benchmark::State& state, const char* name, Export&& save) {
    Report& r = report();
    bench_support::run_export(state, opened(r), r.file(name), "records", kRecords,
                              [&](const std::string& f) { save(*r.sheet, f); });
}

void BM_Walk(benchmark::State& state) {
    Report& r = report();
    if (!opened(r)) {
        state.SkipWithError("the report did not open with its rows");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(app::purchase::walk_purchases(*r.sheet->dw_1.GetChild("cwx"),
                                                               *r.sheet->dw_1.GetChild("cwy")));
    }
}
void BM_TableBuiltWord(benchmark::State& state) {
    run(state, "采购.doc",
        [](app::w_invent_matall& w, const std::string& f) { w.savedocfile1(w.dw_1, f); });
}
void BM_ExcelFromTemplate(benchmark::State& state) {
    run(state, "采购.xls", [](app::w_invent_matall& w, const std::string& f) {
        benchmark::DoNotOptimize(w.savexlsfile(w.dw_1, f));
    });
}
void BM_WordFromTemplate(benchmark::State& state) {
    run(state, "采购模板.doc", [](app::w_invent_matall& w, const std::string& f) {
        benchmark::DoNotOptimize(w.savedocfile(w.dw_1, f));
    });
}

BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableBuiltWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExcelFromTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordFromTemplate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
