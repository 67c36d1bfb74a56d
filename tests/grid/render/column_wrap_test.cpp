// Columns of several lines: which objects wrap their text, the words of a tall column wrapping
// within its rectangle and cut at its edges while a one-line column keeps one line, and the
// archive record's long design note printed on several lines of its page.

#include <QImage>
#include <QPainter>
#include <filesystem>

#include "platform/grid/engine/datawindow.h"
#include "platform/grid/render/object_painter.h"
#include "platform/grid/render/print_job.h"
#include "platform/grid/syntax/dataobjects.h"
#include "tests/grid/render/render_fixture.h"

namespace dw::render::test {
namespace {

// A note longer than any column here is wide: Chinese text and a long run of letters, no blank.
const std::string kNote =
    "本配方以玉米豆粕为主，适当添加麸皮与预混料，兼顾成本与营养平衡；夏季高温时应降低能量水平并"
    "提高蛋白质含量，注意维生素的补充。LongRunOfLettersWithoutAnyBreakAtAll结束。";

// <build>/screenshots, where the images and pages of the tests are kept for a look.
std::string shots() {
    const std::string dir = std::string(FM_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}

std::string grid_of(const std::string& object) {
    return "release 5;\r\n"
           "datawindow(units=1 color=16777215 processing=0)\r\n"
           "detail(height=200 color=\"536870912\")\r\n"
           "table(column=(type=char(1000) name=note dbname=\"note\")\r\n"
           " column=(type=long name=flag dbname=\"flag\"))\r\n" +
           object + "\r\n";
}

// A note column at (10, 10), `height` pixels high and 200 wide, in 9-point Song.
std::string note_column(int height, const std::string& props = "") {
    return "column(band=detail id=1 x=\"10\" y=\"10\" width=\"200\" height=\"" +
           std::to_string(height) +
           "\" font.face=\"宋体\" font.height=\"-9\" background.mode=\"1\" " + props +
           " name=note)";
}

class ColumnWrap : public ::testing::Test {
  protected:
    void SetUp() override { ensure_app(); }

    // Paints the grid's only object at row 1 into a 260 x 200 white image, one pixel to the
    // unit; answers whether the painter wraps it, and the image.
    bool paint(const std::string& object, QImage& image) {
        grid = std::make_unique<DataStore>();
        EXPECT_EQ(grid->Create(grid_of(object)), 1) << object;
        grid->InsertRow(0);
        grid->SetItem(1, "note", rt::Value(kNote));
        grid->SetItem(1, "flag", rt::Value(int64_t{1}));
        ReportEvaluator ev(*grid);
        ObjectPainter painter(ev);
        image = QImage(260, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        DeviceScale sc;
        sc.snap = true;
        const Element& e = grid->definition().objects.front();
        painter.paint(p, e, 1, QPointF(0, 0), 200, sc);
        return painter.wraps(e, 1, sc, &image);
    }

    // The rows of the image between `top` and `bottom` that hold ink, as bands of touching rows.
    static int ink_bands(const QImage& image, int top, int bottom) {
        int bands = 0;
        bool in_band = false;
        for (int y = top; y < bottom; ++y) {
            bool ink = false;
            for (int x = 0; x < image.width() && !ink; ++x) ink = qGray(image.pixel(x, y)) < 128;
            if (ink && !in_band) ++bands;
            in_band = ink;
        }
        return bands;
    }
    static bool ink_outside(const QImage& image, const QRect& inside) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!inside.contains(x, y) && qGray(image.pixel(x, y)) < 200) return true;
            }
        }
        return false;
    }

    std::unique_ptr<DataStore> grid;
};

TEST_F(ColumnWrap, ObjectsThatWrapTheirText) {
    struct Case {
        const char* name;
        std::string object;
        bool wraps;
    };
    const Case cases[] = {
        {"a column four lines high", note_column(80), true},
        {"a column one line high", note_column(18), false},
        {"a one-line column marked to scroll down", note_column(18, "edit.autovscroll=yes"), true},
        {"a one-line column with a vertical scroll bar", note_column(18, "edit.vscrollbar=yes"),
         true},
        {"a tall check box",
         "column(band=detail id=2 x=\"10\" y=\"10\" width=\"200\" "
         "height=\"80\" checkbox.on=\"1\" checkbox.off=\"0\" name=flag)",
         false},
        {"a tall text",
         "text(band=detail text=\"说明\" x=\"10\" y=\"10\" width=\"200\" "
         "height=\"80\" font.height=\"-9\" name=t)",
         true},
        {"a tall compute",
         "compute(band=detail expression=\"note\" x=\"10\" y=\"10\" "
         "width=\"200\" height=\"80\" font.height=\"-9\" name=c)",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image;
        EXPECT_EQ(paint(c.object, image), c.wraps);
    }
}

// The tall column shows the note's first lines from its top; the one-line column one line;
// neither draws outside its rectangle.
TEST_F(ColumnWrap, ATallColumnWrapsWithinItsRectangleAndAOneLineColumnKeepsOneLine) {
    QImage tall, one_line;
    ASSERT_TRUE(paint(note_column(80), tall));
    EXPECT_GE(ink_bands(tall, 10, 90), 4);
    EXPECT_FALSE(ink_outside(tall, QRect(10, 10, 200, 80)));
    EXPECT_GT(ink_bands(tall, 10, 26), 0) << "the first line stands at the top";
    tall.save(QString::fromStdString(shots() + "/column_wrap_tall.png"));

    ASSERT_FALSE(paint(note_column(18), one_line));
    EXPECT_EQ(ink_bands(one_line, 10, 28), 1);
    EXPECT_FALSE(ink_outside(one_line, QRect(10, 10, 200, 18)));
}

// The archive record's design note printed: its words wrap onto the lines of the note's
// rectangle on the page, in their order, none lost.
TEST_F(ColumnWrap, TheArchiveRecordsLongNotePrintsOnSeveralLines) {
    DataStore ds;
    ds.DataObject("dw_make_doc");
    ASSERT_TRUE(ds.has_definition());
    ds.InsertRow(0);
    ds.SetItem(1, "prj_name", rt::Value("肉鸡前期料"));
    ds.SetItem(1, "fmaker_name", rt::Value("张工"));
    ds.SetItem(1, "prj_design", rt::Value(kNote));
    TempDir dir;
    const std::filesystem::path out = dir.path() / "archive.pdf";
    ds.Modify("DataWindow.Print.Filename='" + out.string() + "'");
    PdfPrinter printer(dir.path() / "spool");
    ASSERT_EQ(printer.print(ds), 1);
    std::filesystem::copy_file(out, shots() + "/archive_note.pdf",
                               std::filesystem::copy_options::overwrite_existing);

    // The note after its label, read line by line with the blanks dropped.
    const std::string text = run("pdftotext -layout '" + out.string() + "' -");
    const std::string label = "设计说明：";
    const size_t at = text.find(label);
    ASSERT_NE(at, std::string::npos) << text;
    std::string joined;
    int lines = 0;
    bool ink = false;
    for (char c : text.substr(at + label.size())) {
        if (c == '\n') {
            lines += ink;
            ink = false;
        } else if (c != ' ' && c != '\f') {
            joined += c;
            ink = true;
        }
    }
    lines += ink;
    EXPECT_GE(lines, 4) << text;
    EXPECT_EQ(joined, kNote) << text;
}

}  // namespace
}  // namespace dw::render::test
