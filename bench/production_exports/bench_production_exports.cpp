// The production report of 20,000 records through each of its three exports: the Word document
// built from pasted tables, the Excel workbook from mivo11 (a row inserted for every record but
// the last) and the Word document from its template (a row opened for every record after the
// second), each saved to a file. The Excel export should take under 2 s, the template Word
// export under 3 s.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/report_bench.h"
#include "platform/siblings/w_date_define.h"
#include "reports/w_invent_matall_2.h"

namespace {

constexpr long kRecords = 20000;

// One application with the production report open over a year of 20,000 production records.
struct Report : bench_support::ReportBench {
    Report() : ReportBench("fm_bench_production") {
        static const char* names[] = {"肉鸡前期料", "肉鸡后期料", "蛋鸡料", "育肥猪料", "乳猪料"};
        for (long i = 1; i <= kRecords; ++i) {
            ctx.sqlca.execute(
                "INSERT INTO prj_make_table (plant_name, prj_name, prj_unit, prj_val, prj_sumval, "
                "prj_pnum, prj_zscsl, prj_date) VALUES (?, ?, '千克', ?, ?, ?, ?, ?)",
                {{"", ctx.cplant},
                 {"", std::string(names[i % 5]) + std::to_string(i)},
                 {"", 500.0 * (1 + i % 4)},
                 {"", 1200.0 + i % 3000},
                 {"", double(1 + i % 60)},
                 {"", 0.5 * (1 + i % 4) * (1 + i % 60)},
                 {"", rt::Value(rt::Date{2003, int(1 + i % 12), int(1 + i % 28)})}});
        }
        ctx.sqlca.commit();
        app::w_invent_matall_2::register_class(ctx);
        sib::register_record_period_dialogs(ctx);
        services().drive_modal([this](rt::Window& period) {
            auto& d = dynamic_cast<sib::w_date_define_2&>(period);
            d.sti = {2003, 1, 1};
            d.fti = {2003, 12, 31};
            sheet = dynamic_cast<app::w_invent_matall_2*>(
                ctx.runtime.Open(app::w_invent_matall_2::class_name));
            ctx.runtime.Close(period);
        });
        ctx.runtime.Open(sib::w_date_define_2::class_name);
    }

    app::w_invent_matall_2* sheet = nullptr;
};

Report& report() {
    static Report r;
    return r;
}

// One export of the whole report per iteration.
void run(benchmark::State& state, const char* name,
         int (*save)(app::w_invent_matall_2&, const std::string&)) {
    Report& r = report();
    bench_support::run_export(
        state, r.sheet != nullptr && r.sheet->dw_1.RowCount() == kRecords, r.file(name), "rows",
        kRecords, [&](const std::string& f) { benchmark::DoNotOptimize(save(*r.sheet, f)); });
}

void BM_TableBuiltWord(benchmark::State& state) {
    run(state, "生产.doc", [](app::w_invent_matall_2& w, const std::string& f) {
        w.savedocfile1(w.dw_1, f);
        return 1;
    });
}
void BM_ExcelFromTemplate(benchmark::State& state) {
    run(state, "生产.xls",
        [](app::w_invent_matall_2& w, const std::string& f) { return w.savexlsfile(w.dw_1, f); });
}
void BM_WordFromTemplate(benchmark::State& state) {
    run(state, "生产模板.doc",
        [](app::w_invent_matall_2& w, const std::string& f) { return w.savedocfile(w.dw_1, f); });
}

BENCHMARK(BM_TableBuiltWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExcelFromTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordFromTemplate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
