// A column of several lines on the desktop grid: its text wraps in the cell as the painter
// wraps it, and the current cell is edited in a multi-line editor that wraps and scrolls, takes
// Enter as a line break (CR LF in the grid) and leaves the cell only with Tab; a one-line
// column keeps its line edit.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest/QTest>

#include "app/desk/grid_widget.h"
#include "platform/runtime/controls.h"
#include "tests/desk/on_desktop.h"

namespace {

// A form of one record: a name on one line and a note five lines high.
constexpr const char* kForm = R"GRID(release 5;
datawindow(units=0 color=12632256 processing=0)
header(height=1 color="536870912")
summary(height=1 color="536870912")
footer(height=1 color="536870912")
detail(height=620 color="536870912")
table(column=(type=char(30) name=name dbname="name")
 column=(type=char(1000) name=note dbname="note")
)
column(band=detail id=1 tabsequence=10 border="5" x="20" y="20" height="72" width="1200" format="[general]" name=name edit.limit=30 edit.autohscroll=yes font.face="宋体" font.height="-10" background.mode="2" background.color="16777215")
column(band=detail id=2 tabsequence=20 border="5" x="20" y="120" height="400" width="1200" format="[general]" name=note edit.limit=1000 edit.autohscroll=no edit.autovscroll=yes font.face="宋体" font.height="-10" background.mode="2" background.color="16777215")
)GRID";

const std::string kLongNote =
    "本配方以玉米豆粕为主，适当添加麸皮与预混料，兼顾成本与营养平衡；夏季高温时应降低能量水平并"
    "提高蛋白质含量，注意维生素的补充；冬季可适当提高能量水平。";

class FormWindow : public rt::Window {
  public:
    explicit FormWindow(rt::Runtime& rt)
        : rt::Window(rt, "w_form"), dw_1(*this, "dw_1"), cb_1(*this, "cb_1") {
        window_type = rt::WindowType::Popup;
        Resize(1500, 1100);
        dw_1.Move(20, 20);
        dw_1.Resize(1300, 700);
        dw_1.tab_order = 10;
        dw_1.border_style = rt::Border::Lowered;
        cb_1.Text("存储");
        cb_1.Move(20, 800);
        cb_1.Resize(300, 100);
        cb_1.tab_order = 20;
        cb_1.is_default = true;
        on("cb_1", "clicked", [this](const rt::Args&) {
            ++presses;
            return 0L;
        });
    }
    dw::DataWindow dw_1;
    rt::CommandButton cb_1;
    int presses = 0;
};

class NoteOnDesktop : public desk_test::OnDesktop {
  protected:
    NoteOnDesktop() {
        auto owned = std::make_unique<FormWindow>(ctx->runtime);
        std::string error;
        EXPECT_EQ(owned->dw_1.Create(kForm, error), 1) << error;
        owned->dw_1.InsertRow(0);
        owned->dw_1.SetItem(1, "name", "肉鸡前期料");
        owned->dw_1.SetItem(1, "note", kLongNote + "\r\n第二段说明。");
        owned->dw_1.reset_update();
        w = &show(std::move(owned));
        grid = widget_of<desk::GridWidget>(w->dw_1);
        EXPECT_NE(grid, nullptr);
        grid->refresh();
        QCoreApplication::processEvents();
    }
    void click(const char* column) {
        const QRect r = grid->cell_rect(1, column);
        ASSERT_FALSE(r.isEmpty()) << column;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
    }
    // Bands of rows with ink in a rectangle of the grid's viewport.
    int ink_lines(const QRect& r) {
        const QImage image = grid->viewport()->grab().toImage();
        int lines = 0;
        bool in_line = false;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            bool ink = false;
            for (int x = r.left(); x <= r.right() && !ink; ++x)
                ink = qGray(image.pixel(x, y)) < 100;
            if (ink && !in_line) ++lines;
            in_line = ink;
        }
        return lines;
    }

    FormWindow* w = nullptr;
    desk::GridWidget* grid = nullptr;
};

TEST_F(NoteOnDesktop, TheNoteWrapsInItsCellAndTheNameKeepsOneLine) {
    const QRect note = grid->cell_rect(1, "note");
    const QRect name = grid->cell_rect(1, "name");
    EXPECT_GE(ink_lines(note.adjusted(2, 2, -2, -2)), 3);
    EXPECT_EQ(ink_lines(name.adjusted(2, 2, -2, -2)), 1);
    desk_test::save(desk_test::render(*grid), "grid_note");
}

TEST_F(NoteOnDesktop, TheNoteIsEditedInAMultiLineEditorThatScrolls) {
    click("note");
    QPlainTextEdit* e = grid->text_editor();
    ASSERT_TRUE(e->isVisible());
    EXPECT_FALSE(grid->editor()->isVisible());
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(e->toPlainText().toStdString(), kLongNote + "\n第二段说明。");
    EXPECT_EQ(e->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // More lines than the cell shows: the editor scrolls.
    e->setPlainText(e->toPlainText() + QString(20, QLatin1Char('\n')) + "末行");
    QCoreApplication::processEvents();
    EXPECT_GT(e->verticalScrollBar()->maximum(), 0);
    desk_test::save(desk_test::render(*grid), "grid_note_editor");

    // Enter breaks the line and presses no button; the grid holds CR LF.
    e->setPlainText("第一行");
    e->moveCursor(QTextCursor::End);
    QTest::keyClick(e, Qt::Key_Return);
    QTest::keyClicks(e, "2");
    EXPECT_EQ(w->presses, 0);
    EXPECT_EQ(w->dw_1.GetText(), "第一行\r\n2");
    EXPECT_EQ(w->dw_1.column_name(), "note");

    // Tab leaves the note: the text is accepted and the name gets the line edit.
    QTest::keyClick(e, Qt::Key_Backtab);
    QCoreApplication::processEvents();
    EXPECT_EQ(rt::text_or_empty(w->dw_1.GetItemString(1, "note")), "第一行\r\n2");
    EXPECT_EQ(w->dw_1.column_name(), "name");
    EXPECT_FALSE(e->isVisible());
    ASSERT_TRUE(grid->editor()->isVisible());
    EXPECT_TRUE(grid->editor()->hasFocus());
    EXPECT_EQ(grid->editor()->text().toStdString(), "肉鸡前期料");
}

// A note longer than its cell: a click on its first line puts the caret there and the note
// stays where it stood, instead of jumping to its end.
TEST_F(NoteOnDesktop, AClickInALongNotePutsTheCaretWhereItWasPressed) {
    QString lines;
    for (int i = 1; i <= 30; ++i) lines += QString::fromUtf8("第%1段说明。\r\n").arg(i);
    w->dw_1.SetItem(1, "note", lines.toStdString());
    grid->refresh();
    QCoreApplication::processEvents();
    const QRect cell = grid->cell_rect(1, "note");
    ASSERT_FALSE(cell.isEmpty());
    // Just right of the first line's third character.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(6, 8));
    QCoreApplication::processEvents();
    QPlainTextEdit* e = grid->text_editor();
    ASSERT_TRUE(e->isVisible());
    EXPECT_EQ(e->verticalScrollBar()->value(), 0) << "the note jumped away from its top";
    EXPECT_EQ(e->textCursor().blockNumber(), 0) << "the caret is not on the line pressed";
    EXPECT_LE(e->textCursor().positionInBlock(), 2);
    desk_test::save(desk_test::render(*grid), "grid_note_clicked");
}

TEST_F(NoteOnDesktop, TheNamesLineEditMovesOnWithTab) {
    click("name");
    ASSERT_TRUE(grid->editor()->isVisible());
    EXPECT_FALSE(grid->text_editor()->isVisible());
    QTest::keyClick(grid->editor(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->dw_1.column_name(), "note");
    EXPECT_TRUE(grid->text_editor()->isVisible());
    EXPECT_TRUE(grid->text_editor()->hasFocus());
}

}  // namespace
