// Two workstations on one database file: two processes with the production formula sheet open,
// saving at the same moment round after round.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/open_database.h"
#include "platform/grid/syntax/dataobjects.h"
#include "platform/runtime/headless_services.h"
#include "platform/siblings/context.h"
#include "sheet/w_me_manage.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kRounds = 300;

// One byte each way between the test and a workstation process.
struct Channel {
    int to_child[2];
    int to_parent[2];
    void open() {
        ASSERT_EQ(::pipe(to_child), 0);
        ASSERT_EQ(::pipe(to_parent), 0);
    }
    static bool send(int fd, char c) { return ::write(fd, &c, 1) == 1; }
    static bool receive(int fd, char& c) { return ::read(fd, &c, 1) == 1; }
};

// What a workstation does in one round: edit its sheet and save it. It answers 'y' when the
// save went through without a message, 'n' when it showed one and kept its edit on screen, and
// 'x' for anything else.
using Round = std::function<char(app::w_me_manage&, rt::HeadlessServices&, int round)>;

// Runs a workstation in a child process: the sheet opened once on `db`, then one round each
// time the test says go.
pid_t workstation(const std::string& db, Channel& ch, const Round& round) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::close(ch.to_child[1]);
    ::close(ch.to_parent[0]);
    int code = 0;
    {
        auto services = std::make_unique<rt::HeadlessServices>();
        rt::HeadlessServices& s = *services;
        sib::Context ctx(std::move(services));
        dw::set_dataobject_path({std::string(FM_SOURCE_DIR) + "/dataobjects"});
        try {
            db::open_database(ctx.sqlca, db, false);
        } catch (...) {
            ::_exit(3);
        }
        ctx.cplant = "示范饲料厂";
        ctx.cmonth = 12;
        auto* w = dynamic_cast<app::w_me_manage*>(
            ctx.runtime.Open(std::make_unique<app::w_me_manage>(ctx)));
        if (w == nullptr || !s.boxes.empty()) ::_exit(4);
        Channel::send(ch.to_parent[1], 'r');
        char go = 0;
        for (int r = 0; Channel::receive(ch.to_child[0], go) && go == 'g'; ++r) {
            s.boxes.clear();
            Channel::send(ch.to_parent[1], round(*w, s, r));
        }
    }
    ::_exit(code);
}

class TwoWorkstations : public ::testing::Test {
  protected:
    void SetUp() override {
        db::Transaction sqlca;
        db::open_database(sqlca, db_path, true);  // the demo plant, then closed before forking
    }

    // Runs both workstations for `rounds` rounds, each round released to both at once; the
    // answers of each round, A's then B's.
    std::vector<std::array<char, 2>> run(int rounds, const Round& a, const Round& b) {
        std::array<Channel, 2> ch{};
        for (Channel& c : ch) c.open();
        const std::array<pid_t, 2> pids = {workstation(db_path, ch[0], a),
                                           workstation(db_path, ch[1], b)};
        for (Channel& c : ch) {
            ::close(c.to_child[0]);
            ::close(c.to_parent[1]);
        }
        std::vector<std::array<char, 2>> answers;
        char ready = 0;
        bool ok = Channel::receive(ch[0].to_parent[0], ready) && ready == 'r' &&
                  Channel::receive(ch[1].to_parent[0], ready) && ready == 'r';
        for (int r = 0; ok && r < rounds; ++r) {
            // The barrier: both are waiting for their go, and get it together.
            ok = Channel::send(ch[0].to_child[1], 'g') && Channel::send(ch[1].to_child[1], 'g');
            std::array<char, 2> got{};
            ok = ok && Channel::receive(ch[0].to_parent[0], got[0]) &&
                 Channel::receive(ch[1].to_parent[0], got[1]);
            if (ok) answers.push_back(got);
        }
        for (Channel& c : ch) {
            Channel::send(c.to_child[1], 'q');
            ::close(c.to_child[1]);
            ::close(c.to_parent[0]);
        }
        for (pid_t p : pids) {
            int status = 0;
            ::waitpid(p, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "workstation " << p;
        }
        EXPECT_TRUE(ok) << "a workstation stopped answering";
        return answers;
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
