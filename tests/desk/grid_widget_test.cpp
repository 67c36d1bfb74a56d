// The grid widget of a DataWindow control: cells at their definition's positions, per-row
// property expressions, the current cell and its editor with the grid's events, selected rows,
// and the split horizontal scroll bar kept in the grid's scroll properties.

#include "app/desk/grid_widget.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollBar>
#include <QtTest/QTest>

#include "platform/runtime/headless_services.h"
#include "tests/desk/on_desktop.h"

namespace {

// Three columns: a check box, a read-only code and an editable price whose background and
// format depend on the row and on the price.
constexpr const char* kSyntax = R"GRID(release 5;
datawindow(units=0 color=16777215 processing=1)
header(height=80 color="536870912")
summary(height=1 color="536870912")
footer(height=1 color="536870912")
detail(height=80 color="536870912")
table(column=(type=long name=tick dbname="tick" initial="0")
 column=(type=long name=code dbname="code")
 column=(type=decimal(2) name=price dbname="price")
)
text(band=header alignment="2" text="选择" border="6" color="16711680" x="0" y="4" height="64" width="200" name=tick_t font.face="Arial" font.height="-10" background.mode="2" background.color="12632256")
text(band=header alignment="2" text="编号" border="6" color="16711680" x="210" y="4" height="64" width="300" name=code_t font.face="Arial" font.height="-10" background.mode="2" background.color="12632256")
text(band=header alignment="2" text="原料价格" border="6" color="16711680" x="520" y="4" height="64" width="1600" name=price_t font.face="Arial" font.height="-10" background.mode="2" background.color="12632256")
column(band=detail id=1 tabsequence=10 x="0" y="4" height="64" width="200" name=tick checkbox.text="" checkbox.on="1" checkbox.off="0" background.mode="1" background.color="536870912")
column(band=detail id=2 tabsequence=0 alignment="2" border="5" x="210" y="4" height="64" width="300" format="[General]" name=code font.face="Arial" font.height="-9" background.mode="2" background.color="12632256")
column(band=detail id=3 tabsequence=20 alignment="1" border="5" x="520" y="4" height="64" width="1600" format="0.00~tif(price > 100, '0', '0.00')" name=price font.face="Arial" font.height="-9" background.mode="2" background.color="16777215~tif(getrow() = 1, 255, 65280)")
)GRID";

class GridWindow : public rt::Window {
  public:
    GridWindow(rt::Runtime& rt, std::vector<std::string>& log)
        : rt::Window(rt, "w_grid"), dw_1(*this, "dw_1") {
        window_type = rt::WindowType::Popup;
        Resize(2036, 1320);
        dw_1.Move(0, 0);
        dw_1.Resize(1800, 1000);
        dw_1.tab_order = 10;
        dw_1.border_style = rt::Border::Lowered;
        dw_1.hscroll_bar = true;
        dw_1.vscroll_bar = true;
        dw_1.split_hscroll = true;
        dw_1.live_scroll = true;
        for (const char* ev :
             {"clicked", "doubleclicked", "rowfocuschanged", "itemfocuschanged", "itemchanged"}) {
            on("dw_1", ev, [&log, ev](const rt::Args& a) {
                std::string entry = ev;
                for (const rt::Value& v : a) entry += " " + rt::String(v);
                log.push_back(entry);
                return 0L;
            });
        }
        on("dw_1", "itemerror", [&log](const rt::Args& a) {
            log.push_back("itemerror " + rt::String(a[2]));
            return 1L;
        });
    }
    dw::DataWindow dw_1;
};

class GridOnDesktop : public desk_test::OnDesktop {
  protected:
    GridOnDesktop() {
        auto owned = std::make_unique<GridWindow>(ctx->runtime, log);
        std::string error;
        EXPECT_EQ(owned->dw_1.Create(kSyntax, error), 1) << error;
        for (int i = 1; i <= 30; ++i) {
            const long r = owned->dw_1.InsertRow(0);
            owned->dw_1.SetItem(r, "code", i);
            owned->dw_1.SetItem(r, "price", i == 2 ? 150.0 : i * 1.5);
        }
        w = &show(std::move(owned));
        grid = widget_of<desk::GridWidget>(w->dw_1);
        EXPECT_NE(grid, nullptr);
        grid->refresh();
        QCoreApplication::processEvents();
        log.clear();
    }

    void click(long row, const char* column) {
        const QRect r = grid->cell_rect(row, column);
        ASSERT_FALSE(r.isEmpty()) << row << " " << column;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }

    GridWindow* w = nullptr;
    desk::GridWidget* grid = nullptr;
    std::vector<std::string> log;
};

TEST_F(GridOnDesktop, CellsStandAtTheirDefinitionsPositions) {
    // Header 80 units = 20 px; the price column at x 520 (114 px), y 4 in its row.
    const QRect r = grid->cell_rect(2, "price");
    EXPECT_EQ(r.left(), 114);
    EXPECT_EQ(r.top(), 20 + 20 + 1);
    EXPECT_EQ(r.height(), 16);
    EXPECT_TRUE(grid->cell_rect(2, "nothing").isEmpty());
    const desk::GridWidget::Hit hit = grid->hit_test(r.center());
    EXPECT_EQ(hit.row, 2);
    EXPECT_EQ(hit.object, "price");
    EXPECT_EQ(grid->hit_test(QPoint(r.center().x(), 5)).object, "price_t");
    desk_test::save(desk_test::render(*grid), "grid_widget");
}

TEST_F(GridOnDesktop, RowExpressionsGiveEachRowItsBackgroundAndFormat) {
    const dw::Element* price = w->dw_1.definition().object("price");
    ASSERT_NE(price, nullptr);
    struct Case {
        long row;
        const char* background;
        const char* format;
    };
    for (const Case& c :
         {Case{1, "255", "0.00"}, Case{2, "65280", "0"}, Case{3, "65280", "0.00"}}) {
        EXPECT_EQ(grid->property_at(*price, "background.color", c.row), c.background) << c.row;
        EXPECT_EQ(grid->property_at(*price, "format", c.row), c.format) << c.row;
    }
    const QImage image = grid->viewport()->grab().toImage();
    const QRect r1 = grid->cell_rect(1, "price"), r2 = grid->cell_rect(2, "price");
    EXPECT_EQ(QColor(image.pixel(r1.left() + 3, r1.top() + 3)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.pixel(r2.left() + 3, r2.top() + 3)), QColor(0, 255, 0));
}

TEST_F(GridOnDesktop, ADoubleClickIsAClickThenDoubleclickedOnTheSameRowAndObject) {
    // As the window system delivers one: a press and release, then the double click.
    const QRect r = grid->cell_rect(5, "price");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    std::vector<std::string> doubles;
    for (const std::string& e : log)
        if (e.rfind("doubleclicked", 0) == 0) doubles.push_back(e);
    ASSERT_EQ(doubles.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_NE(doubles[0].find(" 5 price"), std::string::npos) << doubles[0];
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].rfind("clicked", 0), 0u) << "the first press is a click";
    EXPECT_EQ(log.back(), doubles[0]);
    EXPECT_EQ(w->dw_1.GetRow(), 5);
}

// The pointer's place after a press is in the control, as for the right button, even when the
// rows are scrolled down and across.
TEST_F(GridOnDesktop, ThePointerAfterAClickIsItsPlaceInTheControlWhateverTheScrolling) {
    grid->verticalScrollBar()->setValue(5);
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const long row = grid->verticalScrollBar()->value() + 2;
    const QRect r = grid->cell_rect(row, "price");
    ASSERT_FALSE(r.isEmpty());
    const QPoint at = r.center();
    const QPoint in_control = grid->viewport()->mapTo(grid, at);
    const desk::Units u = renderer->units();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(button == Qt::LeftButton ? "left" : "right");
        QTest::mouseClick(grid->viewport(), button, {}, at);
        EXPECT_EQ(w->dw_1.PointerX(), u.units_x(in_control.x()));
        EXPECT_EQ(w->dw_1.PointerY(), u.units_y(in_control.y()));
    }
}

TEST_F(GridOnDesktop, ClicksAndKeysMoveTheCurrentCellWithTheGridsEvents) {
    click(3, "code");  // read-only: the row moves, the column goes to one that takes the focus
    EXPECT_EQ(w->dw_1.GetRow(), 3);
    EXPECT_NE(w->dw_1.column_name(), "code");
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].rfind("clicked", 0), 0u);
    EXPECT_EQ(log[1], "rowfocuschanged 3");
    click(3, "price");
    EXPECT_EQ(w->dw_1.column_name(), "price");
    log.clear();
    QTest::keyClick(grid->editor(), Qt::Key_Down);
    EXPECT_EQ(w->dw_1.GetRow(), 4);
    EXPECT_EQ(log, (std::vector<std::string>{"rowfocuschanged 4", "itemfocuschanged 4 price"}));
    EXPECT_EQ(grid->editor()->text(), QString("6"));
}

TEST_F(GridOnDesktop, TypedTextGoesThroughItemchangedAndARejectedEntryKeepsTheCell) {
    click(5, "price");
    log.clear();
    QLineEdit* e = grid->editor();
    ASSERT_TRUE(e->isVisible());
    e->selectAll();
    QTest::keyClicks(e, "x1");
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(log, (std::vector<std::string>{"itemerror x1"}));
    EXPECT_EQ(w->dw_1.GetRow(), 5) << "a rejected entry keeps the focus";
    EXPECT_EQ(e->text(), QString("x1"));
    EXPECT_DOUBLE_EQ(w->dw_1.GetItemNumber(5, "price").as_double(), 7.5);

    log.clear();
    e->selectAll();
    QTest::keyClicks(e, "12.25");
    QTest::keyClick(e, Qt::Key_Return);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "itemchanged 5 price 12.25");
    EXPECT_DOUBLE_EQ(w->dw_1.GetItemNumber(5, "price").as_double(), 12.25);
    EXPECT_EQ(w->dw_1.GetRow(), 6);
}

TEST_F(GridOnDesktop, TextTypedAndNotYetAcceptedStaysInTheCellWhenTheFocusGoesElsewhere) {
    click(5, "price");
    QLineEdit* e = grid->editor();
    ASSERT_TRUE(e->isVisible());
    e->selectAll();
    QTest::keyClicks(e, "12.25");
    // The person clicks into another control (another sheet on the desktop): the edit stays
    // pending, and the cell keeps showing what was typed, not the old value.
    QLineEdit elsewhere(grid->parentWidget());
    elsewhere.show();
    elsewhere.setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    ASSERT_FALSE(e->hasFocus());
    EXPECT_TRUE(w->dw_1.edit_pending());
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->text(), QString("12.25"));
    EXPECT_DOUBLE_EQ(w->dw_1.GetItemNumber(5, "price").as_double(), 7.5) << "not accepted yet";

    // An accepted edit leaves nothing pending: away from the grid, the cell shows its value.
    e->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(e, Qt::Key_Return);
    elsewhere.setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->dw_1.edit_pending());
    EXPECT_FALSE(e->isVisible());
}

TEST_F(GridOnDesktop, ACheckBoxClickTurnsTheValueOverAndSelectedRowsAreHighlighted) {
    click(2, "tick");
    EXPECT_EQ(w->dw_1.GetItemNumber(2, "tick").as_long(), 1);
    EXPECT_FALSE(grid->editor()->isVisible()) << "a check box is no text field";

    const QRect code = grid->cell_rect(4, "code");
    const QColor before = grid->viewport()->grab().toImage().pixel(code.center());
    w->dw_1.SelectRow(4, true);
    grid->refresh();
    const QColor after = grid->viewport()->grab().toImage().pixel(code.center());
    EXPECT_NE(before, after);
}

TEST_F(GridOnDesktop, TheSplitScrollBarKeepsBothPanesInTheGridsProperties) {
    auto prop = [&](const char* p) { return w->dw_1.Describe(std::string("DataWindow.") + p); };
    EXPECT_EQ(prop("HorizontalScrollMaximum2"), "0") << "not split";
    grid->set_split(800);
    ASSERT_NE(grid->second_bar(), nullptr);
    EXPECT_EQ(prop("HorizontalScrollSplit"), "800");
    EXPECT_GE(std::stol(prop("HorizontalScrollMaximum2")), 60);
    grid->second_bar()->setValue(grid->second_bar()->maximum());
    EXPECT_EQ(prop("HorizontalScrollPosition2"),
              std::to_string(renderer->units().units_x(grid->second_bar()->maximum())));
    EXPECT_EQ(prop("HorizontalScrollPosition"), "0");
    // A script scrolls the second pane: the bar follows.
    w->dw_1.Modify("DataWindow.HorizontalScrollPosition2=320");
    grid->refresh();
    EXPECT_EQ(grid->second_bar()->value(), renderer->units().px_x(320));
    w->dw_1.Modify("DataWindow.HorizontalScrollPosition=100");
    grid->refresh();
    EXPECT_EQ(grid->horizontalScrollBar()->value(), renderer->units().px_x(100));
    grid->set_split(0);
    EXPECT_EQ(prop("HorizontalScrollMaximum2"), "0");
}

// Each combination of the scroll settings: the grid shows exactly the scroll bars it asks
// for, has a split handle (and a second pane) only with split_hscroll, and follows a dragged
// scroll box only with live_scroll. The grid's rows and columns overflow it both ways.
TEST(GridScrollSettings, EachCombinationShowsExactlyItsScrollBarsAndSplitHandle) {
    desk_test::qt_app();
    for (int bits = 0; bits < 16; ++bits) {
        const bool h = (bits & 1) != 0, v = (bits & 2) != 0, split = (bits & 4) != 0,
                   live = (bits & 8) != 0;
        SCOPED_TRACE("hscroll_bar " + std::to_string(h) + " vscroll_bar " + std::to_string(v) +
                     " split_hscroll " + std::to_string(split) + " live_scroll " +
                     std::to_string(live));
        auto s = std::make_unique<desk::QtServices>();
        desk::QtServices* services = s.get();
        auto ctx = std::make_unique<sib::Context>(std::move(s));
        auto renderer = std::make_unique<desk::Renderer>(ctx->runtime, services);
        std::vector<std::string> log;
        auto owned = std::make_unique<GridWindow>(ctx->runtime, log);
        GridWindow* w = owned.get();
        w->dw_1.hscroll_bar = h;
        w->dw_1.vscroll_bar = v;
        w->dw_1.split_hscroll = split;
        w->dw_1.live_scroll = live;
        std::string error;
        ASSERT_EQ(w->dw_1.Create(kSyntax, error), 1) << error;
        for (int i = 1; i <= 30; ++i) w->dw_1.SetItem(w->dw_1.InsertRow(0), "code", i);
        ctx->runtime.Open(std::move(owned));
        renderer->dialog_of(*w)->show();
        auto* grid = qobject_cast<desk::GridWidget*>(renderer->widget_of(w->dw_1));
        ASSERT_NE(grid, nullptr);
        grid->refresh();
        QCoreApplication::processEvents();

        EXPECT_EQ(grid->horizontalScrollBar()->isVisible(), h);
        EXPECT_EQ(grid->verticalScrollBar()->isVisible(), v);
        EXPECT_EQ(grid->split_handle() != nullptr, split);
        if (grid->split_handle() != nullptr) {
            EXPECT_EQ(grid->split_handle()->isVisible(), h);
        }
        grid->set_split(800);
        EXPECT_EQ(grid->second_bar() != nullptr, split);
        EXPECT_EQ(w->dw_1.Describe("DataWindow.HorizontalScrollSplit"), split ? "800" : "0");
        grid->set_split(0);
        EXPECT_EQ(grid->second_bar(), nullptr);

        // Dragging the vertical scroll box to row 6: the rows move at once only when live.
        QScrollBar* bar = grid->verticalScrollBar();
        ASSERT_GE(bar->maximum(), 5);
        EXPECT_EQ(bar->hasTracking(), live);
        EXPECT_EQ(grid->horizontalScrollBar()->hasTracking(), live);
        bar->setSliderDown(true);
        bar->setSliderPosition(5);
        EXPECT_EQ(grid->cell_rect(1, "code").isEmpty(), live) << "while dragged";
        bar->setSliderDown(false);
        EXPECT_TRUE(grid->cell_rect(1, "code").isEmpty()) << "after the release";
        EXPECT_FALSE(grid->cell_rect(6, "code").isEmpty());

        renderer.reset();
        ctx.reset();
    }
}

}  // namespace
