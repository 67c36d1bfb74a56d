// Retrieve, items, row and item status, and the moves of rows between buffers.

#include <functional>

#include "platform/grid/syntax/dataobjects.h"
#include "tests/grid/datawindow/grid_fixture.h"

namespace dw::test {
namespace {

using RowsTest = GridDb;

TEST_F(RowsTest, RetrieveBindsArgumentsAndReadsTypedValues) {
    DataStore g;
    make(g);
    EXPECT_EQ(g.Retrieve(1), 3);
    EXPECT_EQ(ids(g), "1 2 3");
    EXPECT_EQ(g.GetRow(), 1);
    EXPECT_EQ(g.GetItemNumber(2, "amt").as_double(), 20.0);
    EXPECT_EQ(g.GetItemString(2, "NAME").as_string(), "b");  // names without regard to case
    EXPECT_EQ(g.GetItemNumber(3, 1).as_double(), 3.0);
    EXPECT_EQ(g.item_status(1, 0, Buffer::Primary), RowStatus::NotModified);
    EXPECT_EQ(g.Retrieve(9), 0);
    EXPECT_EQ(g.GetRow(), 0);
}

TEST_F(RowsTest, FailingCallsThrowAndMismatchesAnswerMinusOne) {
    DataStore g;
    make(g);
    g.Retrieve(1);
    EXPECT_THROW(g.GetItemNumber(4, "amt"), rt::RuntimeError);
    EXPECT_THROW(g.GetItemNumber(1, "nosuch"), rt::RuntimeError);
    EXPECT_THROW(g.GetItemNumber(1, "name"), rt::RuntimeError);
    EXPECT_THROW(g.SetItem(1, "nosuch", 1), rt::RuntimeError);
    EXPECT_EQ(g.SetItem(1, "amt", "text"), -1);
    EXPECT_EQ(g.SetItem(1, "name", 5), -1);
    EXPECT_EQ(g.item_status(1, 0, Buffer::Primary), RowStatus::NotModified);
    EXPECT_THROW(g.SetObjectData(1, 3, "x"), rt::RuntimeError);
    DataStore empty;
    EXPECT_THROW(empty.GetItemNumber(1, "a"), rt::RuntimeError);
}

TEST_F(RowsTest, SetItemMarksModifiedOnlyOnChangeAndKeepsOriginals) {
    DataStore g;
    make(g);
    g.Retrieve(1);
    EXPECT_EQ(g.SetItem(1, "amt", 10), 1);  // same value
    EXPECT_EQ(g.item_status(1, 0, Buffer::Primary), RowStatus::NotModified);
    EXPECT_EQ(g.modified_count(), 0);
    EXPECT_EQ(g.SetItem(1, "amt", 12.5), 1);
    EXPECT_EQ(g.item_status(1, 0, Buffer::Primary), RowStatus::DataModified);
    EXPECT_EQ(g.item_status(1, "amt", Buffer::Primary), RowStatus::DataModified);
    EXPECT_EQ(g.item_status(1, "name", Buffer::Primary), RowStatus::NotModified);
    EXPECT_EQ(g.GetItemNumber(1, "amt", Buffer::Primary, true).as_double(), 10.0);
    EXPECT_EQ(g.ObjectData(1, 3).as_double(), 12.5);
    g.SetObjectData(2, 3, 7);
    EXPECT_EQ(g.GetItemNumber(2, "amt").as_double(), 7.0);
    EXPECT_EQ(g.modified_count(), 2);
}

TEST_F(RowsTest, InsertRowTakesInitialValues) {
    DataStore g;
    make(g);
    g.Retrieve(1);
    EXPECT_EQ(g.InsertRow(2), 2);
    EXPECT_EQ(g.GetItemString(2, "name").as_string(), "abc");  // quotes of 'abc' dropped
    EXPECT_EQ(g.GetItemNumber(2, "amt").as_double(), 0.0);
    EXPECT_EQ(g.GetItemNumber(2, "grp").as_double(), 1.0);
    EXPECT_TRUE(g.GetItemNumber(2, "id").is_null());
    EXPECT_EQ(g.item_status(2, 0, Buffer::Primary), RowStatus::New);
    EXPECT_EQ(g.modified_count(), 0);
    g.SetItem(2, "id", 9);
    EXPECT_EQ(g.item_status(2, 0, Buffer::Primary), RowStatus::NewModified);
    EXPECT_EQ(g.InsertRow(0), 5);  // 0 appends
    EXPECT_EQ(g.InsertRow(7), -1);
}

// One move of rows and the buffers and statuses it leaves.
struct MoveCase {
    const char* name;
    std::function<void(DataStore& g, DataStore& other)> act;
    const char* primary;
    const char* filtered;
    const char* deleted;
    const char* other;
    RowStatus first_other_status;
};

class BufferMoves : public GridDb, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(BufferMoves, LeaveBuffersAndStatuses) {
    const MoveCase& c = GetParam();
    DataStore g, other;
    make(g);
    make(other);
    ASSERT_EQ(g.Retrieve(1), 3);
    c.act(g, other);
    EXPECT_EQ(ids(g), c.primary);
    EXPECT_EQ(ids(g, Buffer::Filter), c.filtered);
    EXPECT_EQ(ids(g, Buffer::Delete), c.deleted);
    EXPECT_EQ(ids(other), c.other);
    if (other.RowCount() > 0) {
        EXPECT_EQ(other.item_status(1, 0, Buffer::Primary), c.first_other_status);
    }
}

const MoveCase kMoves[] = {
    {"DeleteRow", [](DataStore& g, DataStore&) { EXPECT_EQ(g.DeleteRow(2), 1); }, "1 3", "", "2",
     "", RowStatus::NotModified},
    {"DeleteCurrentRowByZero", [](DataStore& g, DataStore&) { g.DeleteRow(0); }, "2 3", "", "1", "",
     RowStatus::NotModified},
    {"DeleteNewRowStillInDeleteBuffer",
     [](DataStore& g, DataStore&) {
         g.InsertRow(0);
         g.SetItem(4, "id", 8);
         g.DeleteRow(4);
     },
     "1 2 3", "", "8", "", RowStatus::NotModified},
    {"Filter",
     [](DataStore& g, DataStore&) {
         EXPECT_EQ(g.SetFilter("amt > 15"), 1);
         g.Filter();
     },
     "2 3", "1", "", "", RowStatus::NotModified},
    {"FilterOffBringsRowsBackAtTheEnd",
     [](DataStore& g, DataStore&) {
         g.SetFilter("amt > 15");
         g.Filter();
         g.SetFilter("");
         g.Filter();
     },
     "2 3 1", "", "", "", RowStatus::NotModified},
    {"DiscardIsNotRecorded",
     [](DataStore& g, DataStore&) { EXPECT_EQ(g.RowsDiscard(1, 2, Buffer::Primary), 1); }, "3", "",
     "", "", RowStatus::NotModified},
    {"DiscardFromDeleteBuffer",
     [](DataStore& g, DataStore&) {
         g.DeleteRow(1);
         g.DeleteRow(1);
         g.RowsDiscard(1, 1, Buffer::Delete);
     },
     "3", "", "2", "", RowStatus::NotModified},
    {"DiscardBadRange",
     [](DataStore& g, DataStore&) { EXPECT_EQ(g.RowsDiscard(2, 5, Buffer::Primary), -1); }, "1 2 3",
     "", "", "", RowStatus::NotModified},
    {"CopyToOtherGridAsNewModified",
     [](DataStore& g, DataStore& o) {
         EXPECT_EQ(g.RowsCopy(2, 3, Buffer::Primary, o, 1, Buffer::Primary), 1);
     },
     "1 2 3", "", "", "2 3", RowStatus::NewModified},
    {"CopyAppendsInOrder",
     [](DataStore& g, DataStore& o) {
         g.RowsCopy(3, 3, Buffer::Primary, o, 1, Buffer::Primary);
         g.RowsCopy(1, 1, Buffer::Primary, o, 2, Buffer::Primary);
     },
     "1 2 3", "", "", "3 1", RowStatus::NewModified},
    {"CopyFromDeleteBuffer",
     [](DataStore& g, DataStore& o) {
         g.DeleteRow(1);
         g.RowsCopy(1, 1, Buffer::Delete, o, 0, Buffer::Primary);
     },
     "2 3", "", "1", "1", RowStatus::NewModified},
    {"MoveBackFromDeleteBufferKeepsStatus",
     [](DataStore& g, DataStore&) {
         g.DeleteRow(2);
         EXPECT_EQ(g.rows_move(1, 1, Buffer::Delete, g, 1, Buffer::Primary), 1);
         EXPECT_EQ(g.item_status(1, 0, Buffer::Primary), RowStatus::NotModified);
     },
     "2 1 3", "", "", "", RowStatus::NotModified},
    {"MoveWithinPrimary",
     [](DataStore& g, DataStore&) { g.rows_move(1, 1, Buffer::Primary, g, 4, Buffer::Primary); },
     "2 3 1", "", "", "", RowStatus::NotModified},
    {"MoveToOtherGrid",
     [](DataStore& g, DataStore& o) { g.rows_move(1, 2, Buffer::Primary, o, 0, Buffer::Primary); },
     "3", "", "", "1 2", RowStatus::NewModified},
    {"Reset",
     [](DataStore& g, DataStore&) {
         g.DeleteRow(1);
         EXPECT_EQ(g.Reset(), 1);
         EXPECT_EQ(g.GetRow(), 0);
     },
     "", "", "", "", RowStatus::NotModified},
};

INSTANTIATE_TEST_SUITE_P(Grid, BufferMoves, ::testing::ValuesIn(kMoves),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RowsTest, FilterBufferIsReadableByRowAndColumn) {
    DataStore g;
    make(g);
    g.Retrieve(1);
    g.SetFilter("amt < 25");
    g.Filter();
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.FilteredCount(), 1);
    EXPECT_EQ(g.GetItemNumber(1, "amt", Buffer::Filter).as_double(), 30.0);
    EXPECT_EQ(g.GetItemString(1, "name", Buffer::Filter).as_string(), "c");
    EXPECT_THROW(g.GetItemNumber(2, "amt", Buffer::Filter), rt::RuntimeError);
    // The footer sums only the rows shown.
    EXPECT_EQ(g.GetItemNumber(1, "total").as_double(), 30.0);
}

TEST_F(RowsTest, SortOrdersRowsStablyByKeys) {
    DataStore g;
    make(g);
    g.Retrieve(1);
    g.SetItem(1, "grp", 2);
    EXPECT_EQ(g.SetSort("grp D, amt A"), 1);
    g.Sort();
    EXPECT_EQ(ids(g), "1 2 3");
    EXPECT_EQ(g.SetSort("amt D"), 1);
    g.Sort();
    EXPECT_EQ(ids(g), "3 2 1");
    EXPECT_EQ(g.SetSort("nosuch A"), -1);
}

TEST_F(RowsTest, SelectionFlags) {
    DataStore g;
    make(g);
    g.Retrieve(1);
    EXPECT_EQ(g.SelectRow(2, true), 1);
    EXPECT_TRUE(g.IsSelected(2));
    EXPECT_FALSE(g.IsSelected(1));
    EXPECT_EQ(g.next_selected_row(0), 2);
    EXPECT_EQ(g.next_selected_row(2), 0);
    g.SelectRow(0, true);
    EXPECT_EQ(g.next_selected_row(1), 2);
    g.SelectRow(0, false);
    EXPECT_EQ(g.next_selected_row(0), 0);
    EXPECT_EQ(g.SelectRow(9, true), -1);
    EXPECT_FALSE(g.IsSelected(9));
}

// Find over a range, forwards and backwards.
struct FindCase {
    const char* expr;
    long from, to, expected;
};

class FindRanges : public GridDb, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindRanges, FindsFirstMatchInDirection) {
    DataStore g;
    make(g);
    g.Retrieve(1);
    const FindCase& c = GetParam();
    EXPECT_EQ(g.Find(c.expr, c.from, c.to), c.expected) << c.expr << " " << c.from << ".." << c.to;
}

INSTANTIATE_TEST_SUITE_P(
    Grid, FindRanges,
    ::testing::Values(FindCase{"amt > 15", 1, 3, 2}, FindCase{"amt > 15", 3, 1, 3},
                      FindCase{"amt > 15", 1, 1, 0}, FindCase{"amt > 15", 1, 99, 2},
                      FindCase{"amt < 15", 99, 2, 0}, FindCase{"amt < 15", 3, 1, 1},
                      FindCase{"name = 'c'", 1, 3, 3}, FindCase{"id = 2", 2, 2, 2},
                      FindCase{"amt >", 1, 3, -1}));

}  // namespace
}  // namespace dw::test

namespace dw::test {
namespace {

TEST_F(RowsTest, NamedObjectWithQueryDescriptionRetrievesAndUpdates) {
    set_dataobject_path({FM_TEST_DATA});
    DataStore g;
    ASSERT_EQ(g.DataObject("DW_T_QUERY"), 1);  // found without regard to case
    EXPECT_EQ(g.DataObject(), "DW_T_QUERY");
    g.SetTransObject(sqlca);
    EXPECT_EQ(g.Retrieve(1, 15), 2);
    EXPECT_EQ(g.GetItemNumber(1, "t_id").as_double(), 3.0);  // amt descending
    EXPECT_EQ(g.GetItemString(2, "t_name").as_string(), "b");
    g.SetItem(1, "t_amt", 31);
    EXPECT_EQ(g.Update(), 1);
    EXPECT_EQ(table_rows(), "1:a:10 2:b:20 3:c:31 4:d:40");
    EXPECT_THROW(g.Retrieve(1, 2, 3), rt::RuntimeError);  // more arguments than declared
}

}  // namespace
}  // namespace dw::test

namespace dw::test {
namespace {

TEST_F(RowsTest, CompositeRetrievesItsNestedReports) {
    set_dataobject_path({FM_TEST_DATA});
    DataStore g;
    ASSERT_EQ(g.DataObject("dw_t_composite"), 1);
    g.SetTransObject(sqlca);
    EXPECT_EQ(g.Retrieve(1), 4);  // the rows of both nested reports
    Grid* big = nullptr;
    ASSERT_EQ(g.GetChild("BIG", big), 1);
    EXPECT_EQ(big->RowCount(), 1);  // grp 1 and amt >= 25
    EXPECT_EQ(big->GetItemNumber(1, "t_amt").as_double(), 30.0);
    ASSERT_NE(g.GetChild("all"), nullptr);
    EXPECT_EQ(g.GetChild("all")->RowCount(), 3);
    Grid* none = nullptr;
    EXPECT_EQ(g.GetChild("missing", none), -1);
    EXPECT_EQ(g.GetChild("nosuch"), nullptr);
    EXPECT_EQ(none, nullptr);
    // The checked form the exports use: the same grid, or an error naming the missing one.
    EXPECT_EQ(&g.nested_report("big"), big);
    try {
        g.nested_report("nosuch");
        ADD_FAILURE() << "no error for a missing nested report";
    } catch (const rt::RuntimeError& e) {
        EXPECT_STREQ(e.what(), "找不到嵌套报表 nosuch");
    }
}

}  // namespace
}  // namespace dw::test
