// Two workstations on one database file: two processes with the production formula sheet open,
// saving at the same moment round after round.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/reliability/lockstep.h"
#include "tests/reliability/workstation.h"
#include "tests/support/temp_dir.h"

namespace {

using reliability::Workstation;

constexpr int kRounds = 300;

// What a workstation does in one round: edit its sheet and save it. It answers 'y' when the
// save went through without a message, 'n' when it showed one and kept its edit on screen, and
// 'x' for anything else.
using Round = std::function<char(app::w_me_manage&, rt::HeadlessServices&, int round)>;

class TwoWorkstations : public ::testing::Test {
  protected:
    void SetUp() override {
        db::Transaction sqlca;
        db::open_database(sqlca, db_path, true);  // the demo plant, then closed before forking
    }

    // Runs both workstations, each with the sheet opened once, for `rounds` rounds released to
    // both at once; the answers of each round, A's then B's.
    std::vector<std::string> run(int rounds, const Round& a, const Round& b) {
        return reliability::run_in_lockstep(2, rounds, [&](int process) -> reliability::Round {
            std::shared_ptr<Workstation> ws = reliability::open_workstation(db_path);
            if (!ws) return {};
            const Round& round = process == 0 ? a : b;
            return [ws, round](int r) {
                ws->services->boxes.clear();
                return round(*ws->sheet, *ws->services, r);
            };
        });
    }

    db::ResultSet query(const std::string& sql) {
        db::Transaction sqlca;
        db::open_database(sqlca, db_path, false);
        db::ResultSet rs;
        EXPECT_EQ(sqlca.query(sql, {}, rs), 0) << sqlca.SQLErrText;
        return rs;
    }

    test_support::TempDir dir;
    const std::string db_path = dir.file("plant.db");
};

// The amount typed into scheme row `row`'s first raw-material column in round r.
std::string amount(int row, int round) {
    return std::to_string(10 + row) + "." + std::to_string(round % 10);
}

Round edit_and_save(long row) {
    return [row](app::w_me_manage& w, rt::HeadlessServices& s, int round) {
        const int column = w.mat_col_start;
        if (w.dw_1.key_move(row, column) != 1 || w.dw_1.type(amount(row, round)) != 1 ||
            w.dw_1.key_move(row, column + 1) != 1)
            return 'x';
        w.cb_3.click();
        if (s.boxes.empty()) return 'y';
        // Refused: the edit is still on screen, to be stored again.
        const rt::Value shown = w.dw_1.ObjectData(row, column);
        return !shown.is_null() && shown.as_double() == rt::Double(amount(row, round)) ? 'n' : 'x';
    };
}

TEST_F(TwoWorkstations, SavingDifferentSchemesBothSucceedEveryRound) {
    const auto answers = run(kRounds, edit_and_save(2), edit_and_save(3));
    ASSERT_EQ(answers.size(), static_cast<size_t>(kRounds));
    for (size_t r = 0; r < answers.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(answers[r][0], 'y');
        EXPECT_EQ(answers[r][1], 'y');
    }
    EXPECT_EQ(query("PRAGMA integrity_check").rows.at(0).at(0).as_string(), "ok");
}

TEST_F(TwoWorkstations, EditingTheSameCellExactlyOneSucceedsAndTheOtherKeepsItsEdit) {
    // Both type into row 2; each round, one save goes through and the other is refused with a
    // message and keeps its edit. A refused workstation reopens nothing, so from then on its
    // stored row is stale and every later save of it is refused as well: the rounds after the
    // first refusal show which one was first.
    const auto answers = run(20, edit_and_save(2), edit_and_save(2));
    ASSERT_EQ(answers.size(), 20u);
    for (size_t r = 0; r < answers.size(); ++r) {
        SCOPED_TRACE(r);
        const int ok = (answers[r][0] == 'y') + (answers[r][1] == 'y');
        const int refused = (answers[r][0] == 'n') + (answers[r][1] == 'n');
        EXPECT_LE(ok, 1) << "both saved the same row: one update was lost without a message";
        EXPECT_EQ(ok + refused, 2) << answers[r][0] << answers[r][1];
    }
    EXPECT_EQ(answers[0][0] == 'y' || answers[0][1] == 'y', true);
    EXPECT_EQ(query("PRAGMA integrity_check").rows.at(0).at(0).as_string(), "ok");
}

}  // namespace
