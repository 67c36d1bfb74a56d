#pragma once

// What the tests of the report sheets' exports share: a plant with the packed templates as the
// working directory, the formula maker, the application title and a fixed day; a folder for
// the saved files; a record of what the progress window showed; reading saved files back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/office/docx.h"
#include "platform/office/excel.h"
#include "platform/office/package.h"
#include "platform/office/word.h"
#include "platform/runtime/window.h"
#include "tests/support/plant_fixture.h"
#include "tests/support/temp_dir.h"

namespace test_support {

// The texts the progress window's statics were set to, in order ("st_fin=2"), between "open"
// and "close".
class ProgressLog : public rt::WindowObserver {
  public:
    void control_changed(rt::Control& c, rt::Property p) override {
        if (p == rt::Property::Text && c.parent().class_name() == "w_fill_doc_info")
            texts.push_back(c.name() + "=" + c.Text());
    }
    void window_created(rt::Window& w) override {
        if (w.class_name() == "w_fill_doc_info") texts.push_back("open");
    }
    void window_closed(rt::Window& w) override {
        if (w.class_name() == "w_fill_doc_info") texts.push_back("close");
    }
    std::vector<std::string> texts;
};

// The working directory with the packed templates: the build's, or the one the test program
// was built for (FM_WORKDIR).
inline std::string packed_workdir() {
    const char* bin = std::getenv("FM_BINARY_DIR");
    return bin != nullptr ? std::string(bin) + "/workdir" : FM_WORKDIR;
}

// Thread contract: the test's thread.
class ReportExportFixture : public PlantFixture {
  protected:
    explicit ReportExportFixture(PlantSetup setup) : PlantFixture(std::move(setup)) {
        ctx->theworkingdirect = packed_workdir();
        ctx->formmak = "张工";
        ctx->mivotitle = "饲料配方生产管理系统";
        ctx->clock = [] { return rt::DateTime{{2026, 12, 21}, 9, 30, 0, 0}; };
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("fm_export_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
               info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ctx->runtime.set_observer(&progress);
    }
    ~ReportExportFixture() override {
        ctx->runtime.set_observer(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string file(const std::string& name) const { return (dir / name).string(); }
    static std::string contents(const std::string& path) { return read_file(path); }
    static office::word::DocumentModel word_file(const std::string& path) {
        return office::word::load_docx(office::Package::open(path));
    }
    // Every window of the export's run is closed, the pointer is the arrow again.
    void expect_run_ended() {
        EXPECT_EQ(ctx->runtime.global_reference("w_fill_doc_info"), nullptr);
        EXPECT_EQ(services->pointer, rt::Pointer::Arrow);
    }

    ProgressLog progress;
    std::filesystem::path dir;
};

}  // namespace test_support
