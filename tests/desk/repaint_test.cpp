// The desktop repaints only the grids that changed: after a user action the renderer brings
// up to date the grids whose change counter moved, also through rows they share, and leaves the
// others unpainted.

#include <gtest/gtest.h>

#include <QEvent>
#include <map>

#include "app/desk/grid_widget.h"
#include "tests/desk/on_desktop.h"

namespace {

constexpr const char* kSyntax = R"GRID(release 5;
datawindow(units=0 color=16777215 processing=1)
header(height=80 color="536870912")
detail(height=80 color="536870912")
table(column=(type=long name=code dbname="code")
 column=(type=char(20) name=mname dbname="mname"))
text(band=header text="编号" x="0" y="4" height="64" width="300" name=code_t)
column(band=detail id=1 x="0" y="4" height="64" width="300" name=code)
column(band=detail id=2 x="310" y="4" height="64" width="600" name=mname)
)GRID";

class TwoGrids : public rt::Window {
  public:
    explicit TwoGrids(rt::Runtime& rt)
        : rt::Window(rt, "w_two_grids"), dw_1(*this, "dw_1"), dw_2(*this, "dw_2") {
        window_type = rt::WindowType::Popup;
        Resize(2400, 1200);
        dw_1.Move(0, 0);
        dw_1.Resize(1100, 1000);
        dw_2.Move(1200, 0);
        dw_2.Resize(1100, 1000);
    }
    dw::DataWindow dw_1, dw_2;
};

// Counts the paint events of widgets.
class PaintCounter : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints[watched];
        return false;
    }
    std::map<QObject*, int> paints;
};

class Repaint : public desk_test::OnDesktop {
  protected:
    Repaint() {
        auto owned = std::make_unique<TwoGrids>(ctx->runtime);
        for (dw::DataWindow* g : {&owned->dw_1, &owned->dw_2}) {
            EXPECT_EQ(g->Create(kSyntax), 1);
            for (int i = 1; i <= 5; ++i) g->SetItem(g->InsertRow(0), "code", i);
        }
        w = &show(std::move(owned));
        for (dw::DataWindow* g : {&w->dw_1, &w->dw_2}) {
            views.push_back(widget_of<desk::GridWidget>(*g)->viewport());
            views.back()->installEventFilter(&counter);
        }
        QCoreApplication::processEvents();
    }

    // The paints of both grids caused by one user action.
    std::pair<int, int> paints_after(const std::function<void()>& action) {
        QCoreApplication::processEvents();
        counter.paints.clear();
        renderer->user_action(action);
        QCoreApplication::processEvents();
        return {counter.paints[views[0]], counter.paints[views[1]]};
    }

    TwoGrids* w = nullptr;
    std::vector<QWidget*> views;
    PaintCounter counter;
};

TEST_F(Repaint, OnlyTheGridsThatChangedArePaintedAgain) {
    auto [first, second] = paints_after([&] { w->dw_1.SetItem(2, "code", 99); });
    EXPECT_GE(first, 1);
    EXPECT_EQ(second, 0);

    std::tie(first, second) = paints_after([&] { w->dw_2.SelectRow(3, true); });
    EXPECT_EQ(first, 0);
    EXPECT_GE(second, 1);

    std::tie(first, second) = paints_after([&] { w->dw_1.GetItem(1, "code"); });
    EXPECT_EQ(first + second, 0) << "nothing changed";

    // Rows shared from a grid without a window show their changes in the grid that shows them.
    dw::DataStore source;
    ASSERT_EQ(source.Create(kSyntax), 1);
    source.InsertRow(0);
    ASSERT_EQ(source.ShareData(w->dw_2), 1);
    paints_after([] {});
    std::tie(first, second) = paints_after([&] { source.SetItem(1, "mname", rt::Value("玉米")); });
    EXPECT_EQ(first, 0);
    EXPECT_GE(second, 1);
    w->dw_2.share_data_off();
}

}  // namespace
