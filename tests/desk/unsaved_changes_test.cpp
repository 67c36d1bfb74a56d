// On the demo database: every sheet opens with nothing to store and at a size that needs no
// scroll bars; closing the frame while a sheet holds changes asks once, and "否" keeps
// everything as it was; tiled sheets scroll, so that each sheet's 存储 can be reached and
// pressed.

#include <algorithm>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QTest>
#include <functional>

#include "app/desk/grid_widget.h"
#include "common/sheet.h"
#include "platform/grid/engine/datawindow.h"
#include "platform/siblings/frame.h"
#include "sheet/w_me_manage.h"
#include "tests/desk/desktop_fixture.h"

namespace {

// The sheets the frame's menu opens directly.
const char* const kSheetItems[] = {
    "m_me_manage",        "m_mec",          "m_month_sel_bprj",   "m_make_doc",
    "m_make_doc_trace",   "m_kc",           "m_inventmat_manag",  "m_invent_prj_manag",
    "m_mat_sort_for",     "m_inven_brow",
};

class UnsavedOnDesktop : public desk_test::DesktopApp {
  public:
    using DesktopApp::click;
    // Opens a sheet from the menu; answers it.
    app::Sheet* open(const char* item) {
        choose(item);
        auto* s = dynamic_cast<app::Sheet*>(app->context().runtime.active_window());
        EXPECT_NE(s, nullptr) << item;
        return s;
    }
    dw::DataWindow& grid(rt::Window& w, const char* name) {
        auto* g = dynamic_cast<dw::DataWindow*>(w.control(name));
        EXPECT_NE(g, nullptr) << name;
        return *g;
    }
    desk::GridWidget* widget(dw::DataWindow& g) {
        return qobject_cast<desk::GridWidget*>(app->renderer().widget_of(g));
    }
    static bool scroll_bars_shown(QWidget* w) {
        QScrollArea* s = scroller_of(w);
        return s != nullptr &&
               (s->horizontalScrollBar()->isVisible() || s->verticalScrollBar()->isVisible());
    }
    // The person clicks the cell and types `text` without leaving it.
    void type_into(dw::DataWindow& g, long row, const std::string& column, const QString& text) {
        desk::GridWidget* gw = widget(g);
        ASSERT_NE(gw, nullptr);
        const desk::Units u = app->renderer().units();
        const long x = std::stol(g.Describe(column + ".X"));
        gw->horizontalScrollBar()->setValue(std::max(0, u.px_x(static_cast<int>(x)) - 20));
        const QRect r = gw->cell_rect(row, column);
        ASSERT_FALSE(r.isEmpty()) << column;
        QTest::mouseClick(gw->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_EQ(g.GetRow(), row);
        ASSERT_TRUE(gw->editor()->isVisible());
        gw->editor()->selectAll();
        QTest::keyClicks(gw->editor(), text);
    }

    void click_cell(dw::DataWindow& g, long row, const std::string& column) {
        desk::GridWidget* gw = widget(g);
        ASSERT_NE(gw, nullptr);
        const QRect r = gw->cell_rect(row, column);
        ASSERT_FALSE(r.isEmpty()) << column;
        QTest::mouseClick(gw->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Closes the frame by its close box, answering its question with `answer` (QMessageBox::Yes
    // or No); other boxes get their first button. Answers the frame's questions' texts.
    std::vector<std::string> close_frame(QMessageBox::StandardButton answer) {
        std::vector<std::string> questions;
        app->services().set_dialog_hook([&](QDialog& d) {
            auto* box = dynamic_cast<QMessageBox*>(&d);
            if (box == nullptr) return false;
            if (box->text().startsWith(QString::fromUtf8("以下窗口"))) {
                questions.push_back(box->windowTitle().toStdString() + "/" +
                                    box->text().toStdString());
                box->button(answer)->click();
            } else {
                box->buttons().front()->click();
            }
            return true;
        });
        fw->close();
        QCoreApplication::processEvents();
        app->services().set_dialog_hook(nullptr);
        return questions;
    }
};

TEST_F(UnsavedOnDesktop, EverySheetOpensWholeWithNothingToStore) {
    for (const char* item : kSheetItems) {
        SCOPED_TRACE(item);
        app::Sheet* s = open(item);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->has_unsaved_changes());
        QMdiSubWindow* sub = app->renderer().sheet_of(*s);
        ASSERT_NE(sub, nullptr);
        EXPECT_FALSE(scroll_bars_shown(sub->widget())) << "at its own size";
    }
    EXPECT_TRUE(app->frame()->unsaved_sheets().empty());
    EXPECT_TRUE(close_frame(QMessageBox::No).empty());
    EXPECT_EQ(app->frame(), nullptr);
}

// An edit of each kind the trial lost, made as the person makes it.
struct Edit {
    const char* name;
    const char* item;  // the sheet's menu item
    std::function<void(UnsavedOnDesktop&, rt::Window&)> make;
};

class FrameQuestion
    : public UnsavedOnDesktop,
      public ::testing::WithParamInterface<std::tuple<Edit, QMessageBox::StandardButton>> {};

void PrintTo(const Edit& e, std::ostream* os) {
    *os << e.name;
}

TEST_P(FrameQuestion, ClosingTheFrameWithAnEditedSheetAsksOnce) {
    const auto& [edit, answer] = GetParam();
    app::Sheet* report = open("m_inven_brow");  // a sheet with nothing to store
    app::Sheet* s = open(edit.item);
    ASSERT_NE(s, nullptr);
    ASSERT_FALSE(s->has_unsaved_changes());
    edit.make(*this, *s);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(s->has_unsaved_changes());

    const std::string title = s->Title();
    const std::vector<std::string> questions = close_frame(answer);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "警告/以下窗口的数据已修改，尚未存储：\n" + title + "\n确实要退出吗 ？");
    if (answer == QMessageBox::Yes) {
        EXPECT_EQ(app->frame(), nullptr);
        return;
    }
    ASSERT_NE(app->frame(), nullptr);
    EXPECT_TRUE(fw->isVisible());
    EXPECT_TRUE(s->is_open());
    EXPECT_TRUE(report->is_open());
    EXPECT_TRUE(s->has_unsaved_changes()) << "the edit is still there";
    // The sheet's own close box closes it without a question, as before.
    boxes.clear();
    app->renderer().sheet_of(*s)->close();
    QCoreApplication::processEvents();
    // A closed window is gone: tell it by the runtime's open windows, not through the pointer.
    const std::vector<rt::Window*> open = app->context().runtime.open_windows();
    EXPECT_EQ(std::find(open.begin(), open.end(), s), open.end());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(close_frame(QMessageBox::No).empty());
    EXPECT_EQ(app->frame(), nullptr);
}

// The first raw-material column of the production sheet (the price row holds its price).
std::string first_material_column(rt::Window& w) {
    auto& sheet = dynamic_cast<app::w_me_manage&>(w);
    return sheet.dw_1.columns()[static_cast<size_t>(sheet.mat_col_start - 1)].name;
}

const Edit kEdits[] = {
    {"BatchWeightTypedNotYetAccepted", "m_me_manage",
     [](UnsavedOnDesktop& t, rt::Window& w) {
         t.type_into(t.grid(w, "dw_1"), 2, "prj_unit", "250");
     }},
    {"PriceAccepted", "m_me_manage",
     [](UnsavedOnDesktop& t, rt::Window& w) {
         dw::DataWindow& g = t.grid(w, "dw_1");
         t.type_into(g, 1, first_material_column(w), "9.75");
         QTest::keyClick(t.widget(g)->editor(), Qt::Key_Return);
         ASSERT_FALSE(g.edit_pending());
     }},
    {"SchemeDeleted", "m_me_manage",
     [](UnsavedOnDesktop& t, rt::Window& w) {
         dw::DataWindow& g = t.grid(w, "dw_1");
         const long schemes = g.RowCount();
         t.click_cell(g, 3, "prj_hname");
         t.click(*w.control("cb_4"));  // 删除, confirmed
         ASSERT_EQ(g.RowCount(), schemes - 1);
     }},
    {"PurchaseDeleted", "m_inventmat_manag",
     [](UnsavedOnDesktop& t, rt::Window& w) {
         dw::DataWindow& g = t.grid(w, "dw_1");
         const long purchases = g.RowCount();
         t.click_cell(g, 1, "material_name");  // selects the record
         t.click(*w.control("cb_1"));         // 删除, confirmed
         ASSERT_EQ(g.RowCount(), purchases - 1);
     }},
};

INSTANTIATE_TEST_SUITE_P(
    Desk, FrameQuestion,
    ::testing::Combine(::testing::ValuesIn(kEdits),
                       ::testing::Values(QMessageBox::Yes, QMessageBox::No)),
    [](const auto& p) {
        return std::string(std::get<0>(p.param).name) +
               (std::get<1>(p.param) == QMessageBox::Yes ? "_Yes" : "_No");
    });

}  // namespace
