// Workstations starting on a database file that does not exist yet: when several start at the
// same moment one database is made, every one of them opens it, and everything any of them
// stored is in it; a start killed half way leaves no half-made database behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/open_database.h"
#include "platform/runtime/error.h"
#include "tests/reliability/lockstep.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kProcesses = 4;
constexpr int kRounds = 25;

// The schemes of the demo plant.
int64_t demo_schemes() {
    db::Transaction sqlca;
    db::open_database(sqlca, ":memory:", true);
    std::vector<rt::Value> out;
    EXPECT_EQ(sqlca.select_into("SELECT count(*) FROM vuto_m_table", {}, out), 0);
    return out.at(0).as_long();
}

TEST(FirstStart, EveryWorkstationOpensTheOneDatabaseAndKeepsWhatItStored) {
    const int64_t demo = demo_schemes();
    test_support::TempDir dir;
    auto database = [&](int round) { return dir.file("plant" + std::to_string(round) + ".db"); };
    auto with_demo = [](int round) { return round % 5 == 0; };
    // Each round every process starts on a new file at once (some rounds with the demo plant),
    // then stores one purchase record of its own. It answers 'y' when the record was committed, 'm'
    // when the start showed a message, 'w' when the write failed.
    const auto answers =
        reliability::run_in_lockstep(kProcesses, kRounds, [&](int process) -> reliability::Round {
            return [&database, &with_demo, process](int round) {
                db::Transaction sqlca;
                try {
                    db::open_database(sqlca, database(round), with_demo(round));
                } catch (const rt::RuntimeError&) {
                    return 'm';
                }
                const bool stored =
                    sqlca.execute(
                        "INSERT INTO plant_material_table (plant_name, material_code) "
                        "VALUES (:plant, :round)",
                        {{"plant", "工作站" + std::to_string(process)},
                         {"round", static_cast<int64_t>(round)}}) == 0 &&
                    sqlca.commit() == 0;
                return stored ? 'y' : 'w';
            };
        });
    ASSERT_EQ(answers.size(), static_cast<size_t>(kRounds));
    int lost = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(answers[round], std::string(kProcesses, 'y'));
        db::Transaction sqlca;
        ASSERT_NO_THROW(db::open_database(sqlca, database(round), false));
        db::ResultSet rs;
        ASSERT_EQ(sqlca.query("SELECT plant_name FROM plant_material_table WHERE material_code = "
                              ":round ORDER BY plant_name",
                              {{"round", static_cast<int64_t>(round)}}, rs),
                  0);
        std::vector<std::string> stored;
        for (const auto& row : rs.rows) stored.push_back(row.at(0).as_string());
        for (int p = 0; p < kProcesses; ++p) {
            const bool told = answers[round][p] == 'y';
            const bool kept = std::find(stored.begin(), stored.end(),
                                        "工作站" + std::to_string(p)) != stored.end();
            lost += told && !kept;
        }
        // Opened above, so whole: every page was read and checked.
        std::vector<rt::Value> out;
        ASSERT_EQ(sqlca.select_into("SELECT count(*) FROM vuto_m_table", {}, out), 0);
        EXPECT_EQ(out.at(0).as_long(), with_demo(round) ? demo : 0)
            << "the demo plant once, when asked";
    }
    EXPECT_EQ(lost, 0) << "records a workstation was told were stored are missing";
    // Only the databases are left: no file any start made on the way.
    for (const std::string& name : dir.files()) {
        EXPECT_EQ(name.rfind("plant", 0), 0u) << name;
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
}

TEST(FirstStart, AStartKilledHalfWayLeavesNoHalfMadeDatabase) {
    const int64_t demo = demo_schemes();
    test_support::TempDir dir;
    const std::string path = dir.file("plant.db");
    // Killed at moments from before it begins to after it ends.
    for (int delay_us : {0, 2000, 5000, 10000, 20000, 40000, 80000}) {
        SCOPED_TRACE(delay_us);
        for (const std::string& name : dir.files()) std::filesystem::remove(dir.file(name));
        const pid_t child = ::fork();
        if (child == 0) {
            db::Transaction sqlca;
            db::open_database(sqlca, path, true);
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(delay_us));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Under the name there is no file or a whole one; the next start opens or makes it.
        db::Transaction sqlca;
        ASSERT_NO_THROW(db::open_database(sqlca, path, true));
        std::vector<rt::Value> out;
        ASSERT_EQ(sqlca.select_into("SELECT count(*) FROM vuto_m_table", {}, out), 0);
        EXPECT_EQ(out.at(0).as_long(), demo);
        for (const std::string& name : dir.files())
            EXPECT_EQ(name.rfind("plant.db", 0), 0u) << "left behind: " << name;
    }
}

}  // namespace
