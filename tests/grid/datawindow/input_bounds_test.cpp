// Values at the bounds of their columns: a typed number beyond a decimal column's declared
// range is invalid input, and a failed update names the column by its heading.

#include <string>
#include <vector>

#include "tests/grid/datawindow/grid_fixture.h"

namespace dw::test {
namespace {

// dw_1 in a window whose itemerror and dberror scripts record their arguments and answer 1.
class InputBounds : public WindowGridDb {
  protected:
    void SetUp() override {
        WindowGridDb::SetUp();
        if (HasFatalFailure()) return;
        for (const char* e : {"itemerror", "dberror"}) {
            const std::string name = e;
            win->on("dw_1", name, [this, name](const rt::Args& a) -> long {
                events.push_back(name + ":" + (a.size() > 1 ? rt::String(a[1]) : ""));
                return 1;
            });
        }
    }

    void create(const std::string& definition) {
        std::string err;
        ASSERT_EQ(win->dw_1.Create(definition, err), 1) << err;
        win->dw_1.SetTransObject(sqlca);
    }

    std::vector<std::string> events;
};

TEST_F(InputBounds, ATypedNumberBeyondItsDecimalColumnsRangeIsInvalid) {
    create(
        "release 5; table(column=(type=decimal(4) name=d4 dbname=\"t.d4\" )"
        " column=(type=decimal(0) name=d0 dbname=\"t.d0\" )"
        " column=(type=number name=n dbname=\"t.n\" ) column=(type=long name=k dbname=\"t.k\" ))"
        " column(band=detail id=1 tabsequence=10 name=d4 ) column(band=detail id=2 tabsequence=20"
        " name=d0 ) column(band=detail id=3 tabsequence=30 name=n ) column(band=detail id=4"
        " tabsequence=40 name=k )");
    ASSERT_EQ(win->dw_1.InsertRow(0), 1);
    // decimal(n): 18 digits, n of them after the point; values held as doubles, so the largest
    // cases lie a little below the bound.
    const struct {
        int column;
        const char* text;
        bool accepted;
    } cases[] = {
        {1, "99999999999999.99", true}, {1, "100000000000000", false},
        {1, "-100000000000000", false},   {1, "1e308", false},
        {2, "999999999999999000", true},  {2, "1e18", false},
        {3, "1e308", true},               {3, "1e309", false},
        {4, "9e18", true},                {4, "1e19", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + " " + c.text);
        events.clear();
        win->dw_1.SetItem(1, c.column, rt::Value::null(rt::Kind::Decimal));
        ASSERT_EQ(win->dw_1.key_move(1, c.column), 1);
        ASSERT_EQ(win->dw_1.type(c.text), 1);
        EXPECT_EQ(win->dw_1.AcceptText(), c.accepted ? 1 : -1);
        EXPECT_EQ(events.size(), c.accepted ? 0u : 1u);
        EXPECT_EQ(win->dw_1.GetItem(1, c.column).is_null(), !c.accepted);
    }
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(InputBounds, AFailedUpdateNamesTheColumnByItsHeading) {
    create(table_definition() +
           "text(band=header text=\"名称\" x=\"110\" y=\"6\" width=\"100\" height=\"64\" "
           "name=name_t )\r\n");
    ASSERT_EQ(win->dw_1.Retrieve(1), 3);
    win->dw_1.SetItem(2, "name", "a");  // taken by row 1
    EXPECT_EQ(win->dw_1.Update(), -1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "dberror:与已有记录重复：名称\nUNIQUE constraint failed: t.name");
    // The transaction alone knows no heading.
    EXPECT_EQ(sqlca.SQLErrText, "与已有记录重复：name\nUNIQUE constraint failed: t.name");
    sqlca.rollback();
}

}  // namespace
}  // namespace dw::test
