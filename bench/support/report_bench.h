#pragma once

// What the benchmarks of the report sheets' exports share: an application over an in-memory
// database with the grids' DataWindow objects, the packed templates as the working directory, a
// formula maker and an application title; a folder for the saved files; one export of the whole
// report per iteration.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/db/open_database.h"
#include "platform/grid/syntax/dataobjects.h"
#include "platform/runtime/headless_services.h"
#include "platform/siblings/context.h"

namespace bench_support {

// The application of one benchmark program, its plant "饲料一厂"; the saved files go into a
// folder of the temporary directory named after `folder_name` and the process.
// Thread contract: the benchmark's thread.
struct ReportBench {
    explicit ReportBench(const std::string& folder_name)
        : ctx(std::make_unique<rt::HeadlessServices>()) {
        dw::set_dataobject_path({std::string(FM_SOURCE_DIR) + "/dataobjects"});
        db::open_database(ctx.sqlca, ":memory:", false);
        ctx.cplant = "饲料一厂";
        ctx.formmak = "张工";
        ctx.mivotitle = "饲料配方生产管理系统";
        ctx.theworkingdirect = FM_WORKDIR;
        folder = std::filesystem::temp_directory_path() /
                 (folder_name + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~ReportBench() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    ReportBench(const ReportBench&) = delete;
    ReportBench& operator=(const ReportBench&) = delete;

    rt::HeadlessServices& services() { return static_cast<rt::HeadlessServices&>(ctx.services()); }
    std::string file(const char* name) const { return (folder / name).string(); }

    sib::Context ctx;
    std::filesystem::path folder;
};

// `save(file)` once per iteration, the report of `rows` rows (counted as `counter`); each export
// leaves its server running with the saved document and the next one starts its own, as the
// user's next export would. A report that did not open (`ready` false) skips the benchmark.
template <class Save>
void run_export(benchmark::State& state, bool ready, const std::string& file, const char* counter,
                long rows, Save&& save) {
    if (!ready) {
        state.SkipWithError("the report did not open with its rows");
        return;
    }
    for (auto _ : state) save(file);
    if (!std::filesystem::exists(file)) state.SkipWithError("no file was saved");
    state.counters[counter] = static_cast<double>(rows);
}

}  // namespace bench_support
