// The archive sheet on the demo database: a long design note reads whole on several lines of
// the record editor, and is edited there in the multi-line editor.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QtTest/QTest>

#include "app/desk/grid_widget.h"
#include "app/desk/renderer.h"
#include "archive/w_make_doc.h"
#include "tests/desk/desktop_fixture.h"

namespace {

class ArchiveNoteOnDesktop : public desk_test::DesktopApp {};

TEST_F(ArchiveNoteOnDesktop, ALongNoteWrapsInTheRecordEditor) {
    const std::string note =
        "本配方以玉米豆粕为主，适当添加麸皮与预混料，兼顾成本与营养平衡；夏季高温时应降低能量"
        "水平并提高蛋白质含量，注意维生素的补充；冬季可适当提高能量水平，并按生长阶段调整。"
        "原料更换时先小批量试产，观察采食量与增重后再推广。";
    choose("m_make_doc");
    app::w_make_doc* w = app::w_make_doc::instance();
    ASSERT_NE(w, nullptr);
    for (long r = 1; r <= w->dw_1.RowCount(); ++r) {
        if (rt::text_or_empty(w->dw_1.GetItemString(r, "prj_name")) == "肉鸡前期料") {
            w->dw_1.click(r, "prj_name");
        }
    }
    ASSERT_EQ(w->dw_2.RowCount(), 1);
    w->dw_2.SetItem(1, "prj_design", note);
    app->renderer().refresh();
    QCoreApplication::processEvents();

    auto* grid = qobject_cast<desk::GridWidget*>(app->renderer().widget_of(w->dw_2));
    ASSERT_NE(grid, nullptr);
    const QRect cell = grid->cell_rect(1, "prj_design");
    ASSERT_FALSE(cell.isEmpty());
    // Its lines from the top of the note: one band of ink per line.
    const QImage image = grid->viewport()->grab().toImage();
    int lines = 0;
    bool in_line = false;
    for (int y = cell.top() + 2; y < cell.bottom() - 2; ++y) {
        bool ink = false;
        for (int x = cell.left() + 2; x < cell.right() - 2 && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 100;
        if (ink && !in_line) ++lines;
        in_line = ink;
    }
    EXPECT_GE(lines, 4);
    desk_test::save(desk_test::render(*fw), "w_make_doc_note");

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(grid->text_editor()->isVisible());
    EXPECT_EQ(grid->text_editor()->toPlainText().toStdString(), note);
    desk_test::save(desk_test::render(*fw), "w_make_doc_note_editor");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
