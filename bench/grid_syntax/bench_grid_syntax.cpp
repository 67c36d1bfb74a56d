// Reading and writing the generated sheet and calculator definitions at their largest selection
// (80 raw materials, 80 nutrients): reading one must stay well under 2 ms in a release build.

#include <benchmark/benchmark.h>

#include "platform/grid/syntax/definition.h"
#include "platform/grid/syntax/properties.h"
#include "sheet/sheet_syntax.h"

namespace {

std::string full_sheet() {
    std::vector<app::SheetMaterial> mats;
    std::vector<app::SheetNutrient> eles;
    for (int i = 1; i <= 80; ++i) {
        mats.push_back({i, i <= 60 ? 1 : 2, "原料" + std::to_string(i), rt::Value(i % 5)});
        eles.push_back({i, "营养素" + std::to_string(i), rt::Value(i % 4)});
    }
    return app::build_sheet_syntax(mats, eles).text;
}

std::string full_calculator() {
    std::vector<app::CalculatorNutrient> eles;
    for (int i = 1; i <= 80; ++i) {
        const bool stored = i % 10 != 0;
        eles.push_back({i, "营养素" + std::to_string(i), "ele_" + std::to_string(i), "Y",
                        rt::Value(i % 4), stored ? "L" : "C", stored ? "" : "{E1}+{E2}"});
    }
    return app::build_calculator_syntax(
               eles, [](int, const std::string&) { return std::string("ele_1 + ele_2"); })
        .text;
}

void BM_ParseSheet80x80(benchmark::State& state) {
    const std::string text = full_sheet();
    for (auto _ : state) {
        dw::Definition d = dw::parse_definition(text);
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSheet80x80)->Unit(benchmark::kMicrosecond);

void BM_ParseCalculator80(benchmark::State& state) {
    const std::string text = full_calculator();
    for (auto _ : state) {
        dw::Definition d = dw::parse_definition(text);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_ParseCalculator80)->Unit(benchmark::kMicrosecond);

void BM_PrintSheet80x80(benchmark::State& state) {
    const dw::Definition d = dw::parse_definition(full_sheet());
    for (auto _ : state) {
        std::string s = dw::print_definition(d);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_PrintSheet80x80)->Unit(benchmark::kMicrosecond);

// The sheet asks for a column's x on every scroll to a column.
void BM_DescribeLastColumnX(benchmark::State& state) {
    const dw::Definition d = dw::parse_definition(full_sheet());
    for (auto _ : state) {
        std::string s = dw::Describe(d, "ename_80.X");
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_DescribeLastColumnX)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
