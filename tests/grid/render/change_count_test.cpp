// The grid's change counter, by which the screen and the preview tell whether a grid needs
// painting (and laying out) again: every change of what the grid shows moves it, reading the
// grid does not, and it never goes back.

#include <QImage>
#include <QPainter>
#include <functional>

#include "platform/grid/render/preview.h"
#include "platform/grid/syntax/dataobjects.h"
#include "tests/grid/render/render_fixture.h"

namespace dw::render::test {
namespace {

class ChangeCount : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_app();
        ASSERT_EQ(ds.Create(stock_report()), 1);
        fill(ds, 5);
    }
    DataStore ds;
};

TEST_F(ChangeCount, EveryChangeOfWhatTheGridShowsMovesIt) {
    struct Case {
        const char* what;
        std::function<void(DataStore&)> change;
        bool definition;  // the definition changed too
        // Whether the values moved too (data_count(), which the totals follow); -1: either.
        int data = -1;
    };
    const Case cases[] = {
        {"a value", [](DataStore& g) { g.SetItem(2, "price", rt::Value(99.0)); }, false, 1},
        {"a new row", [](DataStore& g) { g.InsertRow(0); }, false, 1},
        {"a deleted row", [](DataStore& g) { g.DeleteRow(1); }, false, 1},
        {"rows discarded", [](DataStore& g) { g.RowsDiscard(1, 2, Buffer::Primary); }, false, 1},
        {"a filter",
         [](DataStore& g) {
             g.SetFilter("price > 2");
             g.Filter();
         },
         false, 1},
        {"a sort",
         [](DataStore& g) {
             g.SetSort("price D");
             g.Sort();
         },
         false, 1},
        {"a selected row", [](DataStore& g) { g.SelectRow(3, true); }, false, 0},
        {"the current row", [](DataStore& g) { g.SetRow(4); }, false, 0},
        {"a row status",
         [](DataStore& g) { g.set_item_status(1, 0, Buffer::Primary, RowStatus::NotModified); },
         false},
        {"a property", [](DataStore& g) { g.Modify("price.Format='0.0'"); }, true},
        {"an object",
         [](DataStore& g) { g.Modify("create text(band=header text=\"新\" name=n_t)"); }, true},
        {"a page source", [](DataStore& g) { g.set_page_source(nullptr); }, false, 0},
        {"the whole definition", [](DataStore& g) { g.Create(stock_report(1)); }, true, 1},
        {"everything", [](DataStore& g) { g.Reset(); }, false, 1},
    };
    for (const Case& c : cases) {
        DataStore g;
        ASSERT_EQ(g.Create(stock_report()), 1);
        fill(g, 5);
        g.SetRow(1);
        const uint64_t before = g.change_count(), definition = g.definition_count(),
                       data = g.data_count();
        c.change(g);
        EXPECT_GT(g.change_count(), before) << c.what;
        EXPECT_EQ(g.definition_count() != definition, c.definition) << c.what;
        if (c.data >= 0) EXPECT_EQ(g.data_count() != data, c.data == 1) << c.what;
        EXPECT_GE(g.data_count(), data) << c.what;
    }
    // The text being typed into the current cell.
    std::string editable = stock_report();
    editable.replace(editable.find("name=mname)"), 11, "tabsequence=10 name=mname)");
    ASSERT_EQ(ds.Create(editable), 1);
    fill(ds, 2);
    ASSERT_EQ(ds.SetRow(1), 1);
    const uint64_t before = ds.change_count(), data = ds.data_count();
    ASSERT_EQ(ds.set_text("新料"), 1);
    EXPECT_GT(ds.change_count(), before);
    EXPECT_EQ(ds.data_count(), data) << "typing changes no value until it is accepted";
}

TEST_F(ChangeCount, ReadingTheGridAndAnUnchangedValueLeaveIt) {
    ds.SetRow(2);
    const uint64_t before = ds.change_count();
    ds.GetItem(1, "price");
    ds.Describe("price.Format");
    ds.RowCount();
    ds.GetText();
    ds.SetItem(1, "mname", rt::Value("料1"));  // the value it has
    ds.SelectRow(0, false);
    ds.SetRow(2);
    EXPECT_EQ(ds.change_count(), before + 1) << "only the selection call counts";
    EXPECT_EQ(ds.change_count(), before + 1) << "asking twice is no change";
}

TEST_F(ChangeCount, SharedRowsAndNestedReportsCountForTheGridThatShowsThem) {
    DataStore view;
    ASSERT_EQ(view.Create(stock_report()), 1);
    ASSERT_EQ(ds.ShareData(view), 1);
    uint64_t seen = view.change_count();
    ds.SetItem(1, "price", rt::Value(7.0));
    EXPECT_GT(view.change_count(), seen) << "a change made through the primary";
    seen = view.change_count();
    ds.share_data_off();
    EXPECT_GT(view.change_count(), seen) << "the view's rows went";

    set_dataobject_path({FM_TEST_DATA});
    DataStore composite;
    ASSERT_EQ(composite.DataObject("rr_composite"), 1);
    Grid* part = composite.GetChild("dwa");
    ASSERT_NE(part, nullptr);
    seen = composite.change_count();
    part->InsertRow(0);
    EXPECT_GT(composite.change_count(), seen);
    seen = composite.change_count();
    ASSERT_EQ(composite.DataObject("rr_composite"), 1);  // the nested reports go
    EXPECT_GT(composite.change_count(), seen);
}

TEST_F(ChangeCount, ThePreviewLaysTheGridOutAgainOnlyWhenItChanged) {
    Preview preview(ds);
    const PageLayout* first = &preview.layout();
    QImage image(preview.paper_size(48).toSize(), QImage::Format_RGB32);
    QPainter p(&image);
    preview.paint(p, 48);
    EXPECT_EQ(&preview.layout(), first) << "nothing changed: the same layout";
    fill(ds, 100);
    preview.paint(p, 48);
    EXPECT_NE(&preview.layout(), first);
    EXPECT_GT(preview.page_count(), 1);
}

}  // namespace
}  // namespace dw::render::test
