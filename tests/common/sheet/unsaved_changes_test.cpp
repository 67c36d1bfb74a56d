// What a sheet counts as changes not yet stored: what its stored grids' Update would write, and
// an edit of the current cell not yet accepted; nothing of a grid without an update table.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "common/sheet.h"
#include "platform/grid/engine/datawindow.h"
#include "platform/runtime/headless_services.h"
#include "tests/grid/datawindow/grid_fixture.h"

namespace {

// The grid of tests/grid over table t, and the same grid without its update table.
std::string report_definition() {
    std::string def = dw::test::table_definition();
    const std::string update = "update=\"t\" ";
    def.erase(def.find(update), update.size());
    return def;
}

class TwoGridSheet : public app::Sheet {
  public:
    explicit TwoGridSheet(sib::Context& ctx) : app::Sheet(ctx, "w_two_grids", Protocol{}) {}
    dw::DataWindow stored{*this, "stored"};
    dw::DataWindow report{*this, "report"};
};

struct ChangeCase {
    const char* name;
    std::function<void(TwoGridSheet&)> change;
    bool pending;
};

const ChangeCase kCases[] = {
    {"AsRetrieved", [](TwoGridSheet&) {}, false},
    {"ValueChanged", [](TwoGridSheet& s) { s.stored.SetItem(2, "amt", 21); }, true},
    {"ValueSetToWhatItWas", [](TwoGridSheet& s) { s.stored.SetItem(2, "amt", 20); }, false},
    {"OnlyAColumnThatIsNotStoredChanged",
     [](TwoGridSheet& s) { s.stored.SetItem(2, "grp", 7); }, false},
    {"RowMarkedModifiedAsAWhole",
     [](TwoGridSheet& s) {
         s.stored.set_item_status(2, 0, dw::Buffer::Primary, dw::RowStatus::DataModified);
     },
     true},
    {"BlankRowInserted", [](TwoGridSheet& s) { s.stored.InsertRow(0); }, false},
    {"RowInsertedWithAValue",
     [](TwoGridSheet& s) { s.stored.SetItem(s.stored.InsertRow(0), "id", 9); }, true},
    {"RetrievedRowDeleted", [](TwoGridSheet& s) { s.stored.DeleteRow(2); }, true},
    {"InsertedRowDeletedAgain",
     [](TwoGridSheet& s) {
         const long r = s.stored.InsertRow(0);
         s.stored.SetItem(r, "id", 9);
         s.stored.DeleteRow(r);
     },
     false},
    {"ChangedRowFilteredOut",
     [](TwoGridSheet& s) {
         s.stored.SetItem(1, "amt", 11);
         s.stored.SetFilter("id > 1");
         s.stored.Filter();
     },
     true},
    {"EditTyped",
     [](TwoGridSheet& s) {
         s.stored.SetRow(2);
         s.stored.SetColumn("amt");
         s.stored.type("25");
     },
     true},
    {"EditTypedBackToTheValue",
     [](TwoGridSheet& s) {
         s.stored.SetRow(2);
         s.stored.SetColumn("amt");
         s.stored.type("25");
         s.stored.type("20");
     },
     false},
    {"RowsOfAnotherGridShown",
     [](TwoGridSheet& s) {
         s.stored.Reset();
         s.report.ShareData(s.stored);
     },
     false},
    {"ChangesInAGridWithoutUpdateTable",
     [](TwoGridSheet& s) {
         s.report.SetItem(2, "amt", 21);
         s.report.DeleteRow(1);
         s.report.SetItem(s.report.InsertRow(0), "id", 9);
     },
     false},
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class SheetChanges : public dw::test::GridDb, public ::testing::WithParamInterface<ChangeCase> {
  protected:
    SheetChanges() : ctx(std::make_unique<rt::HeadlessServices>()) {}
    sib::Context ctx;
};

TEST_P(SheetChanges, CountsWhatASaveWouldStore) {
    TwoGridSheet sheet(ctx);
    make(sheet.stored);
    std::string error;
    ASSERT_EQ(sheet.report.Create(report_definition(), error), 1) << error;
    sheet.report.SetTransObject(sqlca);
    ASSERT_EQ(sheet.stored.Retrieve(1), 3);
    ASSERT_EQ(sheet.report.Retrieve(1), 3);
    GetParam().change(sheet);
    EXPECT_EQ(sheet.has_unsaved_changes(), GetParam().pending);
}

INSTANTIATE_TEST_SUITE_P(Sheet, SheetChanges, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A row the sheet stores another way (the production sheet's price row): its status does not
// count, an edit typed into it does.
TEST_F(SheetChanges, ARowStoredAnotherWayCountsOnlyItsPendingEdit) {
    TwoGridSheet sheet(ctx);
    make(sheet.stored);
    ASSERT_EQ(sheet.stored.Retrieve(1), 3);
    const long r = sheet.stored.InsertRow(1);
    sheet.stored.SetItem(r, "id", 0);
    const app::Sheet::Unchecked price_row{r, {}};
    EXPECT_TRUE(app::Sheet::grid_has_changes(sheet.stored));
    EXPECT_FALSE(app::Sheet::grid_has_changes(sheet.stored, price_row));
    sheet.stored.SetRow(r);
    sheet.stored.SetColumn("amt");
    sheet.stored.type("5");
    EXPECT_TRUE(app::Sheet::grid_has_changes(sheet.stored, price_row));
    sheet.stored.type("0");  // the value it has
    EXPECT_FALSE(app::Sheet::grid_has_changes(sheet.stored, price_row));
    sheet.stored.SetItem(2, "amt", 11);  // a retrieved row, now row 2
    EXPECT_TRUE(app::Sheet::grid_has_changes(sheet.stored, price_row));
}

// Columns worked out from the others (a cost) change with the rows' values, not by themselves.
TEST_F(SheetChanges, ADerivedColumnAloneIsNoChange) {
    TwoGridSheet sheet(ctx);
    make(sheet.stored);
    ASSERT_EQ(sheet.stored.Retrieve(1), 3);
    const int amt = sheet.stored.column_number("amt");
    const app::Sheet::Unchecked costs{0, [amt](int c) { return c == amt; }};
    sheet.stored.SetItem(1, "amt", 12);
    EXPECT_FALSE(app::Sheet::grid_has_changes(sheet.stored, costs));
    sheet.stored.SetItem(2, "name", "x");
    EXPECT_TRUE(app::Sheet::grid_has_changes(sheet.stored, costs));
}

}  // namespace
