// The order of the grid's events (platform/grid/events.h) for user input and script calls.

#include <functional>
#include <map>
#include <memory>

#include "platform/grid/engine/datawindow.h"
#include "platform/runtime/headless_services.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/window.h"
#include "tests/grid/datawindow/grid_fixture.h"

namespace dw::test {
namespace {

// Records every grid event with its arguments and answers as told.
class EventsTest : public WindowGridDb {
  protected:
    void SetUp() override {
        WindowGridDb::SetUp();
        if (HasFatalFailure()) return;
        for (std::string_view e :
             {event::kItemChanged, event::kItemError, event::kDbError, event::kClicked,
              event::kRowFocusChanged, event::kItemFocusChanged}) {
            std::string name(e);
            win->on("dw_1", name, [this, name](const rt::Args& a) -> long {
                std::string entry = name + "(";
                for (size_t i = 0; i < a.size(); ++i) entry += (i ? "," : "") + rt::String(a[i]);
                log += (log.empty() ? "" : " ") + entry + ")";
                if (auto it = hooks.find(name); it != hooks.end()) it->second(a);
                auto it = answers.find(name);
                return it == answers.end() ? 0 : it->second;
            });
        }
        make(win->dw_1);
        ASSERT_EQ(dw().Retrieve(1), 3);
        ASSERT_EQ(dw().key_move(1, 3), 1);  // current cell: row 1, amt
        log.clear();
    }

    DataWindow& dw() { return win->dw_1; }
    double amt(long row) { return dw().GetItemNumber(row, "amt").as_double(); }

    std::string log;
    std::map<std::string, long> answers;
    std::map<std::string, std::function<void(const rt::Args&)>> hooks;
};

// A user action with the events it raises.
struct EventCase {
    const char* name;
    std::map<std::string, long> answers;
    std::function<void(DataWindow&)> act;
    const char* expected;
    double amt_row1;      // amt of row 1 afterwards
    long row_after;       // current row afterwards
    size_t own_messages;  // message boxes the grid showed itself
};

class EventOrder : public EventsTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventOrder, RaisesInOrder) {
    const EventCase& c = GetParam();
    answers = c.answers;
    c.act(dw());
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(amt(1), c.amt_row1);
    EXPECT_EQ(dw().GetRow(), c.row_after);
    EXPECT_EQ(services->boxes.size(), c.own_messages);
}

const EventCase kEvents[] = {
    {"TypedValueThenRowMove",
     {},
     [](DataWindow& d) { d.type("15"), d.key_down(); },
     "itemchanged(1,amt,15) rowfocuschanged(2) itemfocuschanged(2,amt)",
     15,
     2,
     0},
    {"EqualValueStillRaisesItemChanged",
     {},
     [](DataWindow& d) { d.type("10"), d.key_down(); },
     "itemchanged(1,amt,10) rowfocuschanged(2) itemfocuschanged(2,amt)",
     10,
     2,
     0},
    {"MoveWithinRowRaisesItemFocusOnly",
     {},
     [](DataWindow& d) { d.key_move(1, 2); },
     "itemfocuschanged(1,name)",
     10,
     1,
     0},
    {"NotANumberFailsTypeCheckWithoutItemChanged",
     {},
     [](DataWindow& d) { d.type("abc"), d.key_down(); },
     "itemerror(1,amt,abc)",
     10,
     1,
     1},
    {"ValidationRuleFailsWithoutItemChanged",
     {},
     [](DataWindow& d) { d.type("-1"), d.key_down(); },
     "itemerror(1,amt,-1)",
     10,
     1,
     1},
    {"ItemChangedRejectsAndItemErrorSilences",
     {{"itemchanged", 1}, {"itemerror", 1}},
     [](DataWindow& d) { d.type("15"), d.key_down(); },
     "itemchanged(1,amt,15) itemerror(1,amt,15)",
     10,
     1,
     0},
    {"RejectedCellKeepsFocusOnEveryTry",
     {{"itemchanged", 1}, {"itemerror", 1}},
     [](DataWindow& d) { d.type("15"), d.key_down(), d.key_move(1, 2); },
     "itemchanged(1,amt,15) itemerror(1,amt,15) itemchanged(1,amt,15) itemerror(1,amt,15)",
     10,
     1,
     0},
    {"ItemChangedTwoRejectsWithoutMessageAndMoves",
     {{"itemchanged", 2}},
     [](DataWindow& d) { d.type("15"), d.key_down(); },
     "itemchanged(1,amt,15) rowfocuschanged(2) itemfocuschanged(2,amt)",
     10,
     2,
     0},
    {"ItemErrorTwoAcceptsAfterAll",
     {{"itemchanged", 1}, {"itemerror", 2}},
     [](DataWindow& d) { d.type("15"), d.key_down(); },
     "itemchanged(1,amt,15) itemerror(1,amt,15) rowfocuschanged(2) itemfocuschanged(2,amt)",
     15,
     2,
     0},
    {"ClickOnAnotherRowAcceptsEditFirst",
     {},
     [](DataWindow& d) { d.type("15"), d.click(3, "name", 4, 5); },
     "clicked(4,5,3,name) itemchanged(1,amt,15) rowfocuschanged(3) itemfocuschanged(3,name)",
     15,
     3,
     0},
    {"ClickedOneKeepsTheCell",
     {{"clicked", 1}},
     [](DataWindow& d) { d.click(3, "name"); },
     "clicked(0,0,3,name)",
     10,
     1,
     0},
    {"ClickOnNoRow", {}, [](DataWindow& d) { d.click(0, ""); }, "clicked(0,0,0,)", 10, 1, 0},
    {"LeavingKeepsTheEditPending",
     {},
     [](DataWindow& d) { d.type("15"), d.leave(); },
     "",
     10,
     1,
     0},
    {"AcceptTextChecksThePendingEdit",
     {},
     [](DataWindow& d) { d.type("15"), d.AcceptText(); },
     "itemchanged(1,amt,15)",
     15,
     1,
     0},
    {"SetTextIsAnEditToo",
     {},
     [](DataWindow& d) { d.set_text("16"), d.AcceptText(); },
     "itemchanged(1,amt,16)",
     16,
     1,
     0},
    {"AcceptTextWithoutEditRaisesNothing", {}, [](DataWindow& d) { d.AcceptText(); }, "", 10, 1, 0},
    {"SetItemAndObjectDataRaiseNothing",
     {},
     [](DataWindow& d) { d.SetItem(1, "amt", 3), d.SetObjectData(2, 3, 4); },
     "",
     3,
     1,
     0},
    {"SetRowRaisesRowThenItemFocus",
     {},
     [](DataWindow& d) { d.SetRow(3); },
     "rowfocuschanged(3) itemfocuschanged(3,amt)",
     10,
     3,
     0},
    {"SetRowToTheCurrentRowRaisesNothing", {}, [](DataWindow& d) { d.SetRow(1); }, "", 10, 1, 0},
    {"SetColumnRaisesItemFocusOnly",
     {},
     [](DataWindow& d) { d.SetColumn("name"); },
     "itemfocuschanged(1,name)",
     10,
     1,
     0},
    {"ScrollToRowRaisesRowFocusOnly",
     {},
     [](DataWindow& d) { d.ScrollToRow(2); },
     "rowfocuschanged(2)",
     10,
     2,
     0},
    {"DeleteCurrentRowRaisesRowFocus",
     {},
     [](DataWindow& d) { d.DeleteRow(1); },
     "rowfocuschanged(1)",
     20,
     1,
     0},
    {"DeleteOtherRowIsSilent", {}, [](DataWindow& d) { d.DeleteRow(3); }, "", 10, 1, 0},
    {"SilentCalls",
     {},
     [](DataWindow& d) {
         d.InsertRow(1), d.RowsDiscard(1, 1, Buffer::Primary), d.Retrieve(1), d.SetFilter("id < 9"),
             d.Filter(), d.SetSort("id A"), d.Sort();
     },
     "",
     10,
     1,
     0},
};

INSTANTIATE_TEST_SUITE_P(Grid, EventOrder, ::testing::ValuesIn(kEvents),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EventsTest, CellHoldsOldValueWhileItemChangedRuns) {
    std::string seen;
    hooks["itemchanged"] = [&](const rt::Args&) {
        seen = rt::String(dw().GetItemNumber(1, "amt")) + " " + dw().GetText() + " " +
               std::to_string(dw().GetRow()) + " " + std::to_string(dw().GetColumn());
    };
    dw().type("15");
    dw().key_down();
    EXPECT_EQ(seen, "10 15 1 3");
}

TEST_F(EventsTest, DeletingTheLastRowsReportsTheNewCurrentRow) {
    dw().SetRow(3);
    log.clear();
    dw().DeleteRow(3);
    dw().DeleteRow(0);
    dw().DeleteRow(0);
    EXPECT_EQ(log, "rowfocuschanged(2) rowfocuschanged(1) rowfocuschanged(0)");
    EXPECT_EQ(dw().GetRow(), 0);
}

TEST_F(EventsTest, RejectedEditOnAcceptTextIsDroppedAndUpdateGoesOn) {
    answers = {{"itemchanged", 1}, {"itemerror", 1}};
    dw().SetItem(2, "amt", 22);
    dw().type("15");
    EXPECT_EQ(dw().AcceptText(), -1);
    EXPECT_EQ(dw().GetText(), "10");
    log.clear();
    EXPECT_EQ(dw().Update(), 1);
    EXPECT_EQ(log, "");
    EXPECT_EQ(table_rows(), "1:a:10 2:b:22 3:c:30 4:d:40");
}

TEST_F(EventsTest, UpdateAcceptsThePendingEditFirst) {
    dw().type("15");
    EXPECT_EQ(dw().Update(), 1);
    EXPECT_EQ(log, "itemchanged(1,amt,15)");
    EXPECT_EQ(table_rows(), "1:a:15 2:b:20 3:c:30 4:d:40");
}

TEST_F(EventsTest, DbErrorAnswerDecidesTheOwnMessage) {
    dw().SetItem(2, "name", "a");  // unique name taken by row 1
    EXPECT_EQ(dw().Update(), -1);
    EXPECT_EQ(services->boxes.size(), 1u);  // no handler answer 1: the grid's own message
    answers = {{"dberror", 1}};
    EXPECT_EQ(dw().Update(), -1);
    EXPECT_EQ(services->boxes.size(), 1u);
    EXPECT_NE(log.find("dberror("), std::string::npos);
}

TEST_F(EventsTest, TypingNeedsAColumnThatTakesTheFocus) {
    DataStore plain;
    EXPECT_EQ(dw().key_move(1, 4), -1);  // grp has no display column
    EXPECT_EQ(dw().SetColumn(4), -1);
    EXPECT_EQ(dw().type("x"), 1);
    dw().Reset();
    EXPECT_EQ(dw().type("x"), -1);
}

// An itemchanged script that writes other cells of the row and calls AcceptText again, as the
// sheet's cell-edit handling does: no event is raised twice and both writes stay.
TEST_F(EventsTest, ItemChangedScriptWritesTheRowAndReentersAcceptText) {
    long inner = 0;
    hooks["itemchanged"] = [&](const rt::Args& a) {
        dw().SetItem(a[0].as_long(), "name", "zz");
        dw().SetObjectData(a[0].as_long(), 1, 11);
        inner = dw().AcceptText();
    };
    dw().type("15");
    EXPECT_EQ(dw().AcceptText(), 1);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(log, "itemchanged(1,amt,15)");
    EXPECT_EQ(amt(1), 15.0);
    EXPECT_EQ(dw().GetItemString(1, "name").as_string(), "zz");
    EXPECT_EQ(dw().GetItemNumber(1, "id").as_double(), 11.0);
    EXPECT_EQ(dw().GetItemNumber(1, "total").as_double(), 65.0);
}

// The edit style of the display columns: an edit limit counted in GBK bytes and a check box.
TEST_F(EventsTest, AfterRetrieveTheEditTextIsThatOfTheFirstCurrentCell) {
    ASSERT_EQ(dw().Create(table_definition()), 1);  // a fresh grid: no current cell yet
    dw().SetTransObject(sqlca);
    ASSERT_EQ(dw().Retrieve(1), 3);
    ASSERT_EQ(dw().GetRow(), 1);
    ASSERT_GT(dw().GetColumn(), 0);
    EXPECT_EQ(dw().GetText(), rt::String(dw().GetItem(1, dw().GetColumn())));
    EXPECT_FALSE(dw().GetText().empty());
}

TEST_F(EventsTest, EditLimitAndCheckBox) {
    std::string d = table_definition();
    auto put = [&](const std::string& after, const std::string& what) {
        size_t at = d.find(after);
        ASSERT_NE(at, std::string::npos) << after;
        d.insert(at + after.size(), what);
    };
    put("height=\"64\" name=name", " edit.limit=4");
    put("height=\"64\" name=amt", " checkbox.on=\"1\" checkbox.off=\"0\"");
    ASSERT_EQ(dw().Create(d), 1);
    dw().SetTransObject(sqlca);
    ASSERT_EQ(dw().Retrieve(1), 3);
    ASSERT_EQ(dw().key_move(1, 2), 1);
    dw().type("原料价格");  // 8 GBK bytes, cut to 4
    EXPECT_EQ(dw().GetText(), "原料");
    dw().type("abcdef");
    EXPECT_EQ(dw().GetText(), "abcd");
    log.clear();
    dw().click(2, "amt");
    EXPECT_EQ(log,
              "clicked(0,0,2,amt) itemchanged(1,name,abcd) rowfocuschanged(2) "
              "itemfocuschanged(2,amt) itemchanged(2,amt,1)");
    EXPECT_EQ(amt(2), 1.0);
    dw().click(2, "amt");
    EXPECT_EQ(amt(2), 0.0);
}

}  // namespace
}  // namespace dw::test
