// A workstation saving while another holds the database for writing (the batch run between two
// schemes, or a long one): the saver waits for the other's commit and stores, or, when the other
// holds on past the wait, is told once that the database is busy and keeps its edit to store
// again.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "tests/reliability/lockstep.h"
#include "tests/reliability/workstation.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

class BusyDatabase : public ::testing::Test {
  protected:
    void SetUp() override {
        db::Transaction sqlca;
        db::open_database(sqlca, db_path, true);
    }

    test_support::TempDir dir;
    const std::string db_path = dir.file("plant.db");
};

// Process 0 holds the database for writing for `hold` in round 0 and does nothing after;
// process 1 waits up to `wait_ms` milliseconds for the database, types an amount in round 0
// shortly after process 0 began writing and saves, and in round 1 saves once more without
// typing. Each answers per round: 'y' stored without a message, 'n' refused with one message
// naming the busy database and the edit still on screen, 'x' anything else; process 1 answers
// 's' in round 2 when the database holds what it typed.
std::vector<std::string> run(const std::string& db, std::chrono::milliseconds hold, int wait_ms) {
    constexpr long kRow = 2;
    const std::string typed = "12.5";
    return reliability::run_in_lockstep(2, 3, [&](int process) -> reliability::Round {
        if (process == 0) {
            auto other = std::make_shared<db::Transaction>();
            db::open_database(*other, db, false);
            return [other, hold](int round) {
                if (round != 0) return 'y';
                if (other->execute("UPDATE prj_table SET prj_cost = prj_cost") != 0) return 'x';
                std::this_thread::sleep_for(hold);
                return other->commit() == 0 ? 'y' : 'x';
            };
        }
        std::shared_ptr<reliability::Workstation> ws = reliability::open_workstation(db);
        if (!ws) return {};
        if (ws->ctx->sqlca.execute("PRAGMA busy_timeout = " + std::to_string(wait_ms)) != 0)
            return {};
        return [ws, typed](int round) {
            app::w_me_manage& w = *ws->sheet;
            auto& boxes = ws->services->boxes;
            boxes.clear();
            const int column = w.mat_col_start;
            if (round == 2) {
                db::ResultSet rs;
                const std::string name = w.dw_1.Describe("#" + std::to_string(column) + ".name");
                const rt::Value num = w.dw_1.GetItemNumber(kRow, "prj_num");
                if (ws->ctx->sqlca.query("SELECT " + name +
                                             " FROM vuto_m_table WHERE plant_name = ? AND "
                                             "prj_name = 'system' AND prj_num = ?",
                                         {{"", rt::Value(ws->ctx->cplant)}, {"", num}}, rs) != 0 ||
                    rs.rows.size() != 1)
                    return 'x';
                return rs.rows[0][0].as_double() == 12.5 ? 's' : 'x';
            }
            if (round == 0) {
                std::this_thread::sleep_for(250ms);  // the other is writing by now
                if (w.dw_1.key_move(kRow, column) != 1 || w.dw_1.type(typed) != 1 ||
                    w.dw_1.key_move(kRow, column + 1) != 1)
                    return 'x';
            }
            w.cb_3.click();
            if (boxes.empty()) return 'y';
            const rt::Value shown = w.dw_1.ObjectData(kRow, column);
            const bool kept = !shown.is_null() && shown.as_double() == 12.5;
            const bool once = boxes.size() == 1;
            const bool busy = boxes[0].text.find("数据库忙，请稍后再试") != std::string::npos;
            if (kept && once && busy) return 'n';
            for (const auto& b : boxes) std::fprintf(stderr, "shown: %s\n", b.text.c_str());
            return 'x';
        };
    });
}

TEST_F(BusyDatabase, TheSaverWaitsForAShortWriteAndStores) {
    const auto answers = run(db_path, 400ms, 5000);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], "yy");
    EXPECT_EQ(answers[2][1], 's');
}

TEST_F(BusyDatabase, ASaverRefusedForALongWriteIsToldOnceAndStoresLater) {
    const auto answers = run(db_path, 2000ms, 200);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], "yn");
    EXPECT_EQ(answers[1], "yy") << "stored at the next save";
    EXPECT_EQ(answers[2][1], 's');
}

}  // namespace
