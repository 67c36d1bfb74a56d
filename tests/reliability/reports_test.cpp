// Workstations pressing "报表" at the same moment on one database file: each report, and the
// scheme list its exports read, shows exactly the schemes its own user ticked.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "sheet/report_tables.h"
#include "tests/reliability/lockstep.h"
#include "tests/reliability/workstation.h"
#include "tests/support/temp_dir.h"

namespace {

using reliability::Workstation;

constexpr int kProcesses = 3;
constexpr int kRounds = 60;

// The labels of the report's scheme columns in one of its nested reports.
std::vector<std::string> headings(app::w_me_prj_thereport& report, std::string_view nested) {
    std::vector<std::string> out;
    dw::Grid* grid = report.dw_3.GetChild(nested);
    if (grid == nullptr) return {"no " + std::string(nested)};
    const size_t schemes = grid->columns().size() - 2;  // after the row name and the price
    for (size_t s = 0; s < schemes; ++s)
        out.push_back(
            grid->Describe((s == 0 ? std::string("val") : "val_" + std::to_string(s)) + "_t.text"));
    return out;
}

// The scheme list as the report's exports read it.
std::vector<std::string> export_labels(db::Transaction& sqlca) {
    std::vector<std::string> out;
    db::Cursor c = sqlca.declare("select distinct prj_name from me_tmp_table order by prj_name");
    std::vector<rt::Value> row;
    if (c.open() != 0) return {"no scheme list"};
    while (c.fetch(row) == 0) out.push_back(row.at(0).as_string());
    c.close();
    return out;
}

TEST(Reports, EachWorkstationsReportShowsItsOwnSchemes) {
    test_support::TempDir dir;
    const std::string db_path = dir.file("plant.db");
    {
        db::Transaction sqlca;
        db::open_database(sqlca, db_path, true);  // the demo plant, then closed before forking
    }
    // Workstation p ticks the schemes numbered p + 1 and p + 4. Each round it presses "报表"
    // and reads the report that opens, then closes it: 'y' when the report and its scheme
    // list hold exactly its own labels, 'o' when they show other ones, 'x' when no report
    // opened or a message came.
    const auto answers =
        reliability::run_in_lockstep(kProcesses, kRounds, [&](int process) -> reliability::Round {
            std::shared_ptr<Workstation> ws = reliability::open_workstation(db_path);
            if (!ws) return {};
            app::w_me_manage& sheet = *ws->sheet;
            std::vector<std::string> own;
            for (long r = 2; r <= sheet.dw_1.RowCount(); ++r) {
                const long number = rt::long_or_zero(sheet.dw_1.GetItemNumber(r, "prj_num"));
                if (number != process + 1 && number != process + 4) continue;
                sheet.dw_1.SetItem(r, "prj_rep7", 1);
                own.push_back(app::scheme_label(
                    number, rt::text_or_empty(sheet.dw_1.GetItemString(r, "prj_hname"))));
            }
            std::sort(own.begin(), own.end());
            if (own.size() != 2) return {};
            return [ws, own](int) {
                ws->services->boxes.clear();
                ws->sheet->cb_5.click();
                auto* report = app::w_me_prj_thereport::instance();
                if (report == nullptr || !ws->services->boxes.empty()) return 'x';
                const bool mine =
                    headings(*report, "dwme") == own && headings(*report, "dwmisc") == own &&
                    headings(*report, "dwele") == own && export_labels(ws->ctx->sqlca) == own;
                ws->ctx->runtime.Close(*report);
                return mine ? 'y' : 'o';
            };
        });
    ASSERT_EQ(answers.size(), static_cast<size_t>(kRounds));
    int foreign = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (char a : answers[round]) {
            EXPECT_NE(a, 'x') << "round " << round;
            foreign += a == 'o';
        }
    }
    EXPECT_EQ(foreign, 0) << "reports that showed another workstation's schemes";
}

}  // namespace
