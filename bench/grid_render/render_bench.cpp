// A 10,000-row report: pagination alone, and pagination with printing every page to a PDF.
// Target: both together under two seconds in a release build. A grid presentation of 10,000
// rows and 60 columns (as wide as the production formula sheet with its raw materials and
// nutrients), laid out on its pages across and down: its pagination alone.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/grid/engine/datastore.h"
#include "platform/grid/render/layout.h"
#include "platform/grid/render/print_job.h"

namespace {

constexpr int kRows = 10000;

const char* kReport =
    "release 5;\r\n"
    "datawindow(units=0 color=16777215 processing=0 print.documentname=\"bench\" "
    "print.margin.left=110 print.margin.right=110 print.margin.top=97 print.margin.bottom=97 "
    "print.paper.size=9)\r\n"
    "header(height=120 color=\"536870912\")\r\n"
    "detail(height=77 color=\"536870912\")\r\n"
    "summary(height=80 color=\"536870912\")\r\n"
    "footer(height=100 color=\"536870912\")\r\n"
    "table(column=(type=long name=code dbname=\"t.code\")\r\n"
    " column=(type=char(30) name=mname dbname=\"t.mname\")\r\n"
    " column=(type=decimal(4) name=price dbname=\"t.price\")\r\n"
    " column=(type=decimal(4) name=qty dbname=\"t.qty\"))\r\n"
    "text(band=header text=\"原料库存报表\" x=\"100\" y=\"10\" width=\"1500\" height=\"80\" "
    "font.face=\"宋体\" font.height=\"-12\" name=title_t)\r\n"
    "column(band=detail id=1 x=\"100\" y=\"6\" width=\"300\" height=\"64\" name=code)\r\n"
    "column(band=detail id=2 x=\"420\" y=\"6\" width=\"900\" height=\"64\" name=mname)\r\n"
    "column(band=detail id=3 x=\"1340\" y=\"6\" width=\"400\" height=\"64\" format=\"0.00\" "
    "alignment=\"1\" border=\"2\" name=price)\r\n"
    "column(band=detail id=4 x=\"1760\" y=\"6\" width=\"400\" height=\"64\" format=\"0.##\" "
    "alignment=\"1\" name=qty)\r\n"
    "compute(band=detail expression=\"price * qty\" x=\"2180\" y=\"6\" width=\"500\" "
    "height=\"64\" format=\"#,##0.00\" alignment=\"1\" background.mode=\"2\" "
    "background.color=\"if(mod(getrow(), 2) = 0, 12639424, 15780518)\" name=amount)\r\n"
    "compute(band=summary expression=\"sum(price * qty for all)\" x=\"2180\" y=\"6\" "
    "width=\"500\" height=\"64\" format=\"#,##0.00\" alignment=\"1\" name=total)\r\n"
    "compute(band=footer expression=\"'第 ' + string(page()) + ' 页 共 ' + "
    "string(pagecount()) + ' 页'\" x=\"100\" y=\"10\" width=\"1200\" height=\"64\" "
    "name=pagestr)\r\n"
    "line(band=header x1=\"100\" y1=\"110\" x2=\"2700\" y2=\"110\" pen.width=\"2\")\r\n";

dw::DataStore& report() {
    static dw::DataStore* ds = [] {
        auto* g = new dw::DataStore;
        if (g->Create(kReport) != 1) std::abort();
        for (int i = 1; i <= kRows; ++i) {
            long r = g->InsertRow(0);
            g->SetItem(r, "code", rt::Value(static_cast<int64_t>(i)));
            g->SetItem(r, "mname", rt::Value("原料" + std::to_string(i)));
            g->SetItem(r, "price", rt::Value(1000.0 + i * 0.25));
            g->SetItem(r, "qty", rt::Value(i % 97 + 0.5));
        }
        return g;
    }();
    return *ds;
}

std::filesystem::path out_dir() {
    return std::filesystem::temp_directory_path() / ("fm_render_bench_" + std::to_string(getpid()));
}

void BM_Paginate(benchmark::State& state) {
    dw::DataStore& ds = report();
    int64_t pages = 0;
    for (auto _ : state) {
        dw::render::PageLayout layout(ds);
        pages = layout.page_count();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_Paginate)->Unit(benchmark::kMillisecond);

// Key column `code`, then `columns` columns of 420 units: about 3,400 units fit across a page.
dw::DataStore& wide_grid(int columns) {
    static dw::DataStore* ds = [columns] {
        std::string table = "table(column=(type=long key=yes name=code dbname=\"t.code\")";
        std::string objects =
            "text(band=header text=\"编号\" x=\"10\" y=\"6\" width=\"400\" height=\"64\")\r\n"
            "column(band=detail id=1 x=\"10\" y=\"6\" width=\"400\" height=\"64\" "
            "name=code)\r\n";
        for (int i = 1; i <= columns; ++i) {
            const std::string n = std::to_string(i), x = std::to_string(420 + (i - 1) * 420);
            table += " column=(type=decimal(2) name=c" + n + " dbname=\"t.c" + n + "\")";
            objects += "text(band=header text=\"列" + n + "\" x=\"" + x +
                       "\" y=\"6\" width=\"410\" height=\"64\")\r\n";
            objects += "column(band=detail id=" + std::to_string(i + 1) + " x=\"" + x +
                       "\" y=\"6\" width=\"410\" height=\"64\" name=c" + n + ")\r\n";
        }
        auto* g = new dw::DataStore;
        if (g->Create("release 5;\r\ndatawindow(units=0 processing=1 print.margin.left=110 "
                      "print.margin.right=110 print.margin.top=97 print.margin.bottom=97)\r\n"
                      "header(height=77) detail(height=77) footer(height=1)\r\n" +
                      table + ")\r\n" + objects) != 1)
            std::abort();
        for (int r = 1; r <= kRows; ++r) {
            long row = g->InsertRow(0);
            g->SetItem(row, "code", rt::Value(static_cast<int64_t>(r)));
        }
        return g;
    }();
    return *ds;
}

void BM_PaginateWide(benchmark::State& state) {
    dw::DataStore& ds = wide_grid(60);
    int64_t pages = 0, across = 0;
    for (auto _ : state) {
        dw::render::PageLayout layout(ds);
        pages = layout.page_count();
        across = layout.across();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["across"] = static_cast<double>(across);
}
BENCHMARK(BM_PaginateWide)->Unit(benchmark::kMillisecond);

void BM_PaginateAndPrintPdf(benchmark::State& state) {
    dw::DataStore& ds = report();
    std::filesystem::path file = out_dir() / "bench.pdf";
    ds.Modify("DataWindow.Print.Filename='" + file.string() + "'");
    dw::render::PdfPrinter printer(out_dir());
    for (auto _ : state) {
        if (printer.print(ds) != 1) state.SkipWithError("print failed");
    }
    std::error_code ec;
    state.counters["pages"] = printer.delivered().empty()
                                  ? 0.0
                                  : static_cast<double>(printer.delivered()[0].pages.size());
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file, ec)) / 1e6;
}
BENCHMARK(BM_PaginateAndPrintPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qargc = 1;
    char name[] = "bench_grid_render";
    char* qargv[] = {name, nullptr};
    QGuiApplication app(qargc, qargv);
    benchmark::Initialize(&argc, argv);
    std::filesystem::create_directories(out_dir());
    report();

    // The figure of the target: one pagination and print of the whole report.
    auto start = std::chrono::steady_clock::now();
    dw::render::PdfPrinter printer(out_dir());
    dw::DataStore& ds = report();
    ds.Modify("DataWindow.Print.Filename='" + (out_dir() / "once.pdf").string() + "'");
    int ok = printer.print(ds);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d rows: paginated and printed %zu pages to PDF in %.3f s (target < 2 s)%s\n",
                kRows,
                printer.delivered().empty() ? size_t{0} : printer.delivered()[0].pages.size(),
                seconds, ok == 1 ? "" : " -- PRINT FAILED");

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(out_dir(), ec);
    return ok == 1 ? 0 : 1;
}
