#pragma once

// The application context with headless services that record every message box, pointer and
// repaint, a fresh folder for the saved files, and the packed templates as the working
// directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/office/word.h"
#include "platform/runtime/headless_services.h"
#include "platform/siblings/context.h"
#include "tests/support/packed_workdir.h"
#include "tests/support/temp_dir.h"

namespace app::exporting::testing {

namespace fs = std::filesystem;

// The text of cell (row, cell), both from 0, of the document's n-th table (from 1).
inline std::string cell_text(const office::word::DocumentModel& m, std::size_t table, int row,
                             int cell) {
    const auto& t = std::get<office::word::Table>(m.body.at(m.table_block(table)));
    return t.rows.at(static_cast<std::size_t>(row)).cells.at(static_cast<std::size_t>(cell)).text();
}

class ExportFixture : public ::testing::Test {
  protected:
    ExportFixture() {
        auto s = std::make_unique<rt::HeadlessServices>();
        services = s.get();
        ctx = std::make_unique<sib::Context>(std::move(s));
        ctx->theworkingdirect = test_support::packed_workdir();
    }

    std::string file(const std::string& name) const { return temp.file(name); }
    // Whether a window of the class is open.
    bool window_open(std::string_view class_name) const {
        return ctx->runtime.global_reference(class_name) != nullptr;
    }

    rt::HeadlessServices* services = nullptr;
    std::unique_ptr<sib::Context> ctx;
    test_support::TempDir temp;
    const fs::path& dir = temp.path();
};

}  // namespace app::exporting::testing
