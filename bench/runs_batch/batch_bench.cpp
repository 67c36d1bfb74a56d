// The batch run at its full size: 500 formula schemes of 80 raw materials with 40 limited
// nutrients each, on a database file, re-priced from the month's data and re-optimised in one
// run. Reports the run's time, the time inside the optimiser (reading, solving and writing the
// schemes) and inside the solver alone (the same 500 programs solved again).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/db/open_database.h"
#include "platform/grid/syntax/dataobjects.h"
#include "platform/runtime/headless_services.h"
#include "platform/siblings/context.h"
#include "platform/siblings/runmlp.h"
#include "platform/siblings/w_batret_month.h"
#include "runs/w_month_sel_bprj.h"

namespace {

constexpr int kMaterials = 80;
constexpr int kNutrients = 40;
constexpr int kSchemes = 500;
const char* const kPlant = "基准厂";

using Clock = std::chrono::steady_clock;

void check(db::Transaction& t, int rc) {
    if (rc != 0) {
        std::fprintf(stderr, "bench data: %s\n", t.SQLErrText.c_str());
        std::abort();
    }
}

std::string scheme_name(int s) {
    return "方案" + std::to_string(s);
}

std::string database_path() {
    return (std::filesystem::temp_directory_path() /
            ("fm_bench_runs_" + std::to_string(::getpid()) + ".db"))
        .string();
}

// The database file and its journal files go when the program ends.
void remove_database() {
    const std::string p = database_path();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(p + suffix);
}

// Builds the database file once per process. Every scheme's limits lie around the levels of
// the even mixture (1.25 % of each raw material), so each program is feasible.
const std::string& database() {
    static const std::string path = [] {
        const std::string p = database_path();
        remove_database();
        db::Transaction t;
        db::open_database(t, p, false);
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> content(0.0, 50.0);
        std::uniform_real_distribution<double> slack(0.02, 0.10);
        std::vector<std::vector<double>> a(kMaterials, std::vector<double>(kNutrients));
        std::vector<double> even(kNutrients, 0.0);
        for (int m = 0; m < kMaterials; ++m) {
            for (int e = 0; e < kNutrients; ++e) {
                a[m][e] = content(rng);
                even[e] += a[m][e] * (100.0 / kMaterials) / 100.0;
            }
        }
        auto material_row = [&](const std::string& prj, int m, double price) {
            std::string cols =
                "material_code, material_name, plant_name, prj_name, material_unit, "
                "material_price, material_month, material_rper, material_lper, material_uper";
            std::string vals = ":c, :n, :p, :prj, '吨', :price, 12, 1.25, 0, 30";
            for (int e = 1; e <= kNutrients; ++e) {
                cols += ", ele_" + std::to_string(e);
                vals += ", " + std::to_string(a[m - 1][e - 1]);
            }
            check(t, t.execute("INSERT INTO material_table (" + cols + ") VALUES (" + vals + ")",
                               {{"c", m},
                                {"n", "原料" + std::to_string(m)},
                                {"p", kPlant},
                                {"prj", prj},
                                {"price", price}}));
        };
        for (int m = 1; m <= kMaterials; ++m) material_row("system", m, 1000.0 + 10 * m);
        for (int s = 1; s <= kSchemes; ++s) {
            const std::string prj = scheme_name(s);
            check(t, t.execute("INSERT INTO prj_table (plant_name, prj_name, feed_code, "
                               "prj_calculatedin, prj_persum) VALUES (:p, :prj, 1, 1, 100)",
                               {{"p", kPlant}, {"prj", prj}}));
            for (int m = 1; m <= kMaterials; ++m) material_row(prj, m, 900.0 + 10 * m);
            std::string cols = "plant_name, prj_name, feed_code, limit_type";
            std::string low = ":p, :prj, 1, 'D'";
            std::string up = ":p, :prj, 1, 'U'";
            for (int e = 1; e <= kNutrients; ++e) {
                check(t, t.execute("INSERT INTO element_table (plant_name, prj_name, "
                                   "element_code, element_name, material_column_name, "
                                   "feed_column_name, element_type) VALUES (:p, :prj, :c, :n, "
                                   ":col, :feed, 'L')",
                                   {{"p", kPlant},
                                    {"prj", prj},
                                    {"c", e},
                                    {"n", "营养素" + std::to_string(e)},
                                    {"col", "ele_" + std::to_string(e)},
                                    {"feed", "feed_" + std::to_string(e)}}));
                cols += ", feed_" + std::to_string(e);
                low += ", " + std::to_string(even[e - 1] * (1 - slack(rng)));
                up += ", " + std::to_string(even[e - 1] * (1 + slack(rng)));
            }
            for (const std::string& vals : {low, up}) {
                check(t, t.execute("INSERT INTO feed_table (" + cols + ") VALUES (" + vals + ")",
                                   {{"p", kPlant}, {"prj", prj}}));
            }
        }
        check(t, t.commit());
        std::atexit(remove_database);
        return p;
    }();
    return path;
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One run over every scheme per iteration, with the database as the application opens it (the
// WAL journal with synchronous=NORMAL: a commit does not wait for the disk). The `flushing`
// variant makes every commit wait for the disk (synchronous=FULL), to show that cost.
void batch_reoptimise(benchmark::State& state, bool flushing) {
    dw::set_dataobject_path({std::string(FM_SOURCE_DIR) + "/dataobjects"});
    const std::string& file = database();
    double run_ms = 0, run_cpu_ms = 0, optimiser_ms = 0, solver_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto ctx = std::make_unique<sib::Context>(std::make_unique<rt::HeadlessServices>());
        db::open_database(ctx->sqlca, file, false);
        if (flushing) {
            // The setting cannot change inside a transaction, and every statement opens one.
            check(ctx->sqlca, ctx->sqlca.execute_script("COMMIT; PRAGMA synchronous=FULL;"));
        }
        ctx->cplant = kPlant;
        ctx->cmonth = 12;
        sib::w_batret_month::register_class(*ctx);
        // The schemes' old prices again, so that every run re-prices every row.
        check(ctx->sqlca,
              ctx->sqlca.execute("UPDATE material_table SET material_price = "
                                 "900 + 10 * material_code WHERE prj_name <> 'system'"));
        check(ctx->sqlca, ctx->sqlca.commit());
        Clock::duration in_optimiser{};
        ctx->optimiser = [&in_optimiser](sib::Context& c, const std::string& plant,
                                         const std::string& scheme, int month, int calculatedin,
                                         double persum, double& cost) {
            const auto start = Clock::now();
            const int rc = sib::runmlp(c, plant, scheme, month, calculatedin, persum, cost);
            in_optimiser += Clock::now() - start;
            return rc;
        };
        auto* w = dynamic_cast<app::w_month_sel_bprj*>(
            ctx->runtime.Open(std::make_unique<app::w_month_sel_bprj>(*ctx)));
        w->cb_1.click();
        w->rb_3.click();
        state.ResumeTiming();

        const auto start = Clock::now();
        const double cpu_start = cpu_ms();
        w->cb_3.click();
        const double cpu = cpu_ms() - cpu_start;
        const auto run = Clock::now() - start;

        state.PauseTiming();
        const std::string text = sib::w_batret_month::instance()->mle_1.Text();
        if (text.find("！") != std::string::npos || w->dw_1.RowCount() != kSchemes) {
            state.SkipWithError("a scheme was not optimised");
            return;
        }
        // The solver alone, on the same programs.
        Clock::duration in_solver{};
        for (int s = 1; s <= kSchemes; ++s) {
            sib::FormulaProgram program;
            sib::FormulaSolution solution;
            sib::read_formula_program(*ctx, kPlant, scheme_name(s), 1, 100, program);
            const auto solve_start = Clock::now();
            if (sib::solve_formula_program(program, solution) != sib::kOptimised) {
                state.SkipWithError("a program was not solved again");
                return;
            }
            in_solver += Clock::now() - solve_start;
        }
        ctx->sqlca.rollback();
        run_ms += ms(run);
        run_cpu_ms += cpu;
        optimiser_ms += ms(in_optimiser);
        solver_ms += ms(in_solver);
        w->Close();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["run_ms"] = run_ms / n;
    state.counters["run_cpu_ms"] = run_cpu_ms / n;
    state.counters["optimiser_share"] = optimiser_ms / run_ms;
    state.counters["solver_share"] = solver_ms / run_ms;
    std::printf(
        "%s: batch run of %d schemes %.0f ms (processor %.0f ms); inside the optimiser %.0f ms "
        "(%.0f %%), inside the solver %.0f ms (%.0f %%)\n",
        flushing ? "every commit flushed to disk" : "as the application opens the database",
        kSchemes, run_ms / n, run_cpu_ms / n, optimiser_ms / n, 100 * optimiser_ms / run_ms,
        solver_ms / n, 100 * solver_ms / run_ms);
}

void BM_BatchReoptimise(benchmark::State& state) {
    batch_reoptimise(state, false);
}
BENCHMARK(BM_BatchReoptimise)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BatchReoptimiseFlushingEveryCommit(benchmark::State& state) {
    batch_reoptimise(state, true);
}
BENCHMARK(BM_BatchReoptimiseFlushingEveryCommit)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
