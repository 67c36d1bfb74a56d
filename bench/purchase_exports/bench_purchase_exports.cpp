// The purchase report of 10,000 purchase records of 500 raw materials through each of its three
// exports, each saved to a file: the Word document built from pasted tables (should take under
// a second), the Excel workbook from its template (under two) and the Word document from its
// template (under three). The walk of both nested reports alone for comparison.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/db/open_database.h"
#include "platform/grid/syntax/dataobjects.h"
#include "platform/runtime/headless_services.h"
#include "platform/siblings/context.h"
#include "platform/siblings/w_date_define.h"
#include "reports/purchase_walk.h"
#include "reports/w_invent_matall.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 10000;
constexpr int kMaterials = 500;

// One application with the purchase report open over December's 10,000 purchases.
struct Report {
    Report() : ctx(make_services()) {
        dw::set_dataobject_path({std::string(FM_SOURCE_DIR) + "/dataobjects"});
        db::open_database(ctx.sqlca, ":memory:", false);
        ctx.cplant = "饲料一厂";
        ctx.formmak = "张工";
        ctx.mivotitle = "饲料配方生产管理系统";
        ctx.theworkingdirect = FM_WORKDIR;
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
        services->drive_modal([](rt::Window& w) {
            auto& d = dynamic_cast<sib::PeriodDialog&>(w);
            d.em_1.user_edit("2026-12-01");
            d.em_2.user_edit("2026-12-31");
            d.cb_1.click();
        });
        ctx.runtime.Open(sib::w_date_define::class_name);
        sheet = ctx.runtime.instance<app::w_invent_matall>();
        folder = fs::temp_directory_path() / ("fm_bench_purchase_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    ~Report() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::unique_ptr<rt::Services> make_services() {
        auto s = std::make_unique<rt::HeadlessServices>();
        services = s.get();
        return s;
    }

    rt::HeadlessServices* services = nullptr;
    sib::Context ctx;
    app::w_invent_matall* sheet = nullptr;
    fs::path folder;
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
    if (!opened(r)) {
        state.SkipWithError("the report did not open with its rows");
        return;
    }
    const std::string file = (r.folder / name).string();
    for (auto _ : state) {
        save(*r.sheet, file);
        // Each export leaves its server running with the saved document; the next run starts
        // its own, as the user's next export would.
    }
    if (!fs::exists(file)) state.SkipWithError("no file was saved");
    state.counters["records"] = kRecords;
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
    run(state, "采购.doc", [](app::w_invent_matall& w, const std::string& f) {
        w.savedocfile1(w.dw_1, f);
    });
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
