#pragma once

// A small table `t` in an in-memory database and the definition of a grid over it; a window
// with a grid control for the tests that need the grid's events.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/db/transaction.h"
#include "platform/grid/engine/datastore.h"
#include "platform/grid/engine/datawindow.h"
#include "platform/runtime/error.h"
#include "platform/runtime/headless_services.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/window.h"

namespace dw::test {

// id: key; name: text with an initial value; amt: decimal with a validation rule; grp: not
// updatable. Footer sum `total` of amt, detail compute `twice`.
inline std::string table_definition(int where_mode = 1, bool key_in_place = false) {
    return std::string(
               "release 5;\r\n"
               "datawindow(units=0 timer_interval=0 color=12632256 processing=1 )\r\n"
               "header(height=77 color=\"536870912\" )\r\n"
               "detail(height=77 color=\"536870912\" )\r\n"
               "footer(height=77 color=\"536870912\" )\r\n"
               "table(column=(type=long update=yes updatewhereclause=yes key=yes name=id "
               "dbname=\"t.id\" )\r\n"
               " column=(type=char(20) update=yes updatewhereclause=yes name=name "
               "dbname=\"t.name\" initial=\"'abc'\" )\r\n"
               " column=(type=decimal(4) update=yes updatewhereclause=yes name=amt "
               "dbname=\"t.amt\" initial=\"0\" validation=\" real(gettext()) >=0\" )\r\n"
               " column=(type=long update=no updatewhereclause=yes name=grp dbname=\"t.grp\" "
               "initial=\"1\" )\r\n"
               " retrieve=\"SELECT id, name, amt, grp FROM t WHERE grp = :g ORDER BY id\" "
               "update=\"t\" updatewhere=") +
           std::to_string(where_mode) + " updatekeyinplace=" + (key_in_place ? "yes" : "no") +
           " arguments=((\"g\", number)) )\r\n"
           "column(band=detail id=1 alignment=\"2\" tabsequence=10 x=\"5\" y=\"6\" width=\"100\" "
           "height=\"64\" name=id )\r\n"
           "column(band=detail id=2 alignment=\"2\" tabsequence=20 x=\"110\" y=\"6\" "
           "width=\"100\" height=\"64\" name=name )\r\n"
           "column(band=detail id=3 alignment=\"2\" tabsequence=30 x=\"220\" y=\"6\" "
           "width=\"100\" height=\"64\" name=amt )\r\n"
           "compute(band=detail alignment=\"2\" expression=\"amt * 2\" x=\"330\" y=\"6\" "
           "width=\"100\" height=\"64\" name=twice )\r\n"
           "compute(band=footer alignment=\"2\" expression=\"sum(amt for all)\" x=\"220\" "
           "y=\"6\" width=\"100\" height=\"64\" name=total )\r\n";
}

// The database with rows (1,'a',10,1) (2,'b',20,1) (3,'c',30,1) (4,'d',40,2); `name` unique.
class GridDb : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(sqlca.connect(":memory:"), 0);
        ASSERT_EQ(sqlca.execute("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(20) "
                                "UNIQUE, amt DECIMAL(12,4), grp INTEGER)"),
                  0);
        ASSERT_EQ(sqlca.execute("INSERT INTO t VALUES (1,'a',10,1),(2,'b',20,1),(3,'c',30,1),"
                                "(4,'d',40,2)"),
                  0);
        ASSERT_EQ(sqlca.commit(), 0);
    }

    void make(Grid& g, int where_mode = 1, bool key_in_place = false) {
        std::string err;
        ASSERT_EQ(g.Create(table_definition(where_mode, key_in_place), err), 1) << err;
        g.SetTransObject(sqlca);
    }

    // The table's rows as "id:name:amt" joined with blanks, in id order.
    std::string table_rows() {
        db::ResultSet rs;
        EXPECT_EQ(sqlca.query("SELECT id, name, amt FROM t ORDER BY id", {}, rs), 0);
        std::string out;
        for (const auto& r : rs.rows) {
            if (!out.empty()) out += " ";
            out += rt::String(r[0]) + ":" + rt::String(r[1]) + ":" + rt::String(r[2]);
        }
        return out;
    }

    db::Transaction sqlca;
};

// A window with one grid control.
class TestWindow : public rt::Window {
  public:
    explicit TestWindow(rt::Runtime& r) : rt::Window(r, "w_test") {}
    DataWindow dw_1{*this, "dw_1"};
};

// The database and the window, open in a runtime of its own with headless services.
class WindowGridDb : public GridDb {
  protected:
    void SetUp() override {
        GridDb::SetUp();
        auto s = std::make_unique<rt::HeadlessServices>();
        services = s.get();
        runtime = std::make_unique<rt::Runtime>(std::move(s));
        win = static_cast<TestWindow*>(runtime->Open(std::make_unique<TestWindow>(*runtime)));
        ASSERT_NE(win, nullptr);
    }

    rt::HeadlessServices* services = nullptr;
    std::unique_ptr<rt::Runtime> runtime;
    TestWindow* win = nullptr;  // owned by the runtime
};

// The ids of a buffer's rows joined with blanks.
inline std::string ids(const Grid& g, Buffer b = Buffer::Primary) {
    std::string out;
    long n = b == Buffer::Primary  ? g.RowCount()
             : b == Buffer::Filter ? g.FilteredCount()
                                   : g.DeletedCount();
    for (long i = 1; i <= n; ++i) {
        if (!out.empty()) out += " ";
        out += rt::String(g.GetItem(i, "id", b));
    }
    return out;
}

}  // namespace dw::test
