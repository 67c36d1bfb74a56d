// "存储" when every statement succeeds and the COMMIT itself fails: the database keeps what it
// had, one error box names the failure, and the grid keeps every change with its flags, so a
// later "存储" writes exactly those changes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "records_fixture.h"

namespace app::testing {
namespace {

using Strings = std::vector<std::string>;

// The record editors' fixture with what the cases below use made public.
class Editors : public RecordsFixture {
  public:
    using RecordsFixture::december;
    using RecordsFixture::exec;
    using RecordsFixture::services;
    using RecordsFixture::sort_value;

    // Presses the command button `name` of the window.
    static void press(rt::Window& w, const char* name) {
        auto* b = dynamic_cast<rt::CommandButton*>(w.control(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // From now on the COMMIT refuses a change of `kind` to `table`: a trigger records each one
    // in a table whose deferred foreign key points nowhere, so the statement passes and the
    // COMMIT fails.
    void refuse_commits_of(const std::string& kind, const std::string& table) {
        exec("CREATE TABLE commit_gate (id INTEGER PRIMARY KEY)");
        exec(
            "CREATE TABLE commit_refused (gate INTEGER REFERENCES commit_gate (id) DEFERRABLE "
            "INITIALLY DEFERRED)");
        exec("CREATE TRIGGER refuse_commit AFTER " + kind + " ON " + table +
             " BEGIN INSERT INTO commit_refused VALUES (1); END");
    }
    void allow_commits() { exec("DROP TRIGGER refuse_commit"); }
};

struct EditorChange {
    const char* name;
    const char* cls;
    const char* store_button;
    std::function<void(Editors&)> records;
    const char* kind;  // of the change the COMMIT refuses
    const char* table;
    std::function<void(Editors&, rt::Window&, dw::DataWindow&)> change;
    const char* stored;  // a query of the stored rows, one text per row
    Strings before, after;
};

class CommitFailure : public Editors, public ::testing::WithParamInterface<EditorChange> {};

TEST_P(CommitFailure, TheGridKeepsEveryChangeForTheNextStore) {
    const EditorChange& c = GetParam();
    c.records(*this);
    auto* w = open_sheet<rt::Window>(c.cls);
    ASSERT_NE(w, nullptr);
    auto& grid = *dynamic_cast<dw::DataWindow*>(w->control("dw_1"));
    c.change(*this, *w, grid);
    const long modified = grid.modified_count(), deleted = grid.DeletedCount();
    ASSERT_GT(modified + deleted, 0);
    refuse_commits_of(c.kind, c.table);
    services->boxes.clear();

    press(*w, c.store_button);
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "错误");
    EXPECT_NE(services->boxes[0].text.find("FOREIGN KEY"), std::string::npos)
        << services->boxes[0].text;
    EXPECT_FALSE(ctx->sqlca.in_transaction());
    EXPECT_EQ(column(c.stored), c.before);
    EXPECT_EQ(grid.modified_count(), modified);
    EXPECT_EQ(grid.DeletedCount(), deleted);

    allow_commits();
    services->boxes.clear();
    press(*w, c.store_button);
    EXPECT_TRUE(services->boxes.empty()) << services->boxes.front().text;
    EXPECT_EQ(column(c.stored), c.after);
    EXPECT_EQ(grid.modified_count(), 0);
    EXPECT_EQ(grid.DeletedCount(), 0);
}

void purchases(Editors& f) {
    for (int i = 1; i <= 4; ++i) {
        f.exec(
            "INSERT INTO plant_material_table (plant_name, material_code, material_name, "
            "material_val, material_date) VALUES (:plant, :n, '原料' || :n, :n, :date)",
            {{"plant", kPlant}, {"n", static_cast<int64_t>(i)}, {"date", Editors::december(i)}});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Editors, CommitFailure,
    ::testing::Values(
        EditorChange{"purchase_deletions",
                     "w_inventmat_manag",
                     "cb_2",
                     purchases,
                     "DELETE",
                     "plant_material_table",
                     [](Editors& f, rt::Window& w, dw::DataWindow& g) {
                         g.click(2, "material_code");
                         g.click(3, "material_code");
                         f.services->answer_message_box(1);
                         Editors::press(w, "cb_1");  // 删除
                     },
                     "SELECT material_code FROM plant_material_table ORDER BY purchase_no",
                     {"1", "2", "3", "4"},
                     {"1", "4"}},
        EditorChange{"sort_values",
                     "w_mat_sort_for",
                     "cb_1",
                     [](Editors& f) {
                         f.sort_value(1, 10);
                         f.sort_value(2, 20);
                     },
                     "UPDATE",
                     "material_sort_table",
                     [](Editors&, rt::Window&, dw::DataWindow& g) {
                         g.click(1, "material_sortval");
                         g.type("15");
                         g.click(2, "material_sortval");
                         g.type("25.5");
                         ASSERT_EQ(g.AcceptText(), 1);
                     },
                     "SELECT material_code || '=' || material_sortval FROM material_sort_table "
                     "ORDER BY material_code",
                     {"1=10.0", "2=20.0"},
                     {"1=15.0", "2=25.5"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace app::testing
