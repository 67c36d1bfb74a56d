// The usage report of 20,000 usage records through its exports, each saved to a file: the
// Excel workbook from its template (it should take under 2 s), the Word document from its
// template, typed cell by cell with a row opened for every record (under 3 s), and the Word
// document built from pasted tables.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/db/open_database.h"
#include "platform/grid/syntax/dataobjects.h"
#include "platform/runtime/headless_services.h"
#include "platform/siblings/context.h"
#include "platform/siblings/w_date_define_1.h"
#include "platform/siblings/window_design.h"
#include "reports/w_invent_matall_1.h"

namespace {

constexpr int kRows = 20000;

// One application with the usage report open over 20,000 records of one month.
struct UsageReport {
    UsageReport() : ctx(std::make_unique<rt::HeadlessServices>()) {
        dw::set_dataobject_path({std::string(FM_SOURCE_DIR) + "/dataobjects"});
        db::open_database(ctx.sqlca, ":memory:", false);
        ctx.cplant = "饲料一厂";
        ctx.formmak = "张工";
        ctx.mivotitle = "饲料配方生产管理系统";
        ctx.theworkingdirect = FM_WORKDIR;
        ctx.sqlca.execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO material_use_table (plant_name, material_code, material_name, "
            "material_unit, material_price, material_val, material_date) SELECT ?, i % 300 + 1, "
            "'原料' || (i % 300 + 1), '吨', 1000 + i % 3000, (i % 97) * 1.25, "
            "date('2026-12-01', '+' || (i % 28) || ' days') FROM n",
            {{"", kRows}, {"", ctx.cplant}});
        ctx.sqlca.commit();
        app::w_invent_matall_1::register_class(ctx);
        sib::register_window<sib::w_date_define_1>(ctx);
        // The report opens from its dialog, which stays open while the sheet reads the period.
        auto& services = static_cast<rt::HeadlessServices&>(ctx.services());
        services.drive_modal([this](rt::Window& w) {
            auto& dialog = dynamic_cast<sib::w_date_define_1&>(w);
            dialog.sti = rt::Date{2026, 12, 1};
            dialog.fti = rt::Date{2026, 12, 31};
            ctx.runtime.Open(app::w_invent_matall_1::class_name);
            dialog.cb_2.click();
        });
        ctx.runtime.Open(sib::w_date_define_1::class_name);
        sheet = ctx.runtime.instance<app::w_invent_matall_1>();
        folder = std::filesystem::temp_directory_path() /
                 ("fm_bench_usage_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~UsageReport() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    sib::Context ctx;
    app::w_invent_matall_1* sheet = nullptr;
    std::filesystem::path folder;
};

UsageReport& report() {
    static UsageReport r;
    return r;
}

template <class Export>
void run(benchmark::State& state, const char* name, Export&& save) {
    UsageReport& r = report();
    if (r.sheet == nullptr || r.sheet->dw_1.RowCount() != kRows) {
        state.SkipWithError("the report did not open with its rows");
        return;
    }
    const std::string file = (r.folder / name).string();
    for (auto _ : state) {
        save(*r.sheet, file);
        // Each export leaves its server running with the saved document; the next one starts
        // its own, as the user's next export would.
    }
    if (!std::filesystem::exists(file)) state.SkipWithError("no file was saved");
    state.counters["rows"] = kRows;
}

void BM_ExcelFromTemplate(benchmark::State& state) {
    run(state, "使用.xls", [](app::w_invent_matall_1& w, const std::string& f) {
        benchmark::DoNotOptimize(w.savexlsfile(w.dw_1, f));
    });
}
void BM_WordFromTemplate(benchmark::State& state) {
    run(state, "使用模板.doc", [](app::w_invent_matall_1& w, const std::string& f) {
        benchmark::DoNotOptimize(w.savedocfile(w.dw_1, f));
    });
}
void BM_TableBuiltWord(benchmark::State& state) {
    run(state, "使用.doc", [](app::w_invent_matall_1& w, const std::string& f) {
        w.savedocfile1(w.dw_1, f);
    });
}

BENCHMARK(BM_ExcelFromTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordFromTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableBuiltWord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
