#pragma once

// Helpers for the desktop tests: one QApplication for the test program (offscreen, with the
// application's font substitutions), rendering a widget to an image, saving it under the build
// folder and telling whether an image shows anything.

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdlib>
#include <set>

#include "app/desk/style.h"

namespace desk_test {

// The test program's QApplication, made on first use.
inline QApplication& qt_app() {
    static int argc = 1;
    static char name[] = "test_desk";
    static char* argv[] = {name, nullptr};
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        desk::install_font_substitutions();
        return a;
    }();
    return *app;
}

// The widget as it would appear on screen.
inline QImage render(QWidget& widget) {
    QCoreApplication::processEvents();
    return widget.grab().toImage();
}

// The folder for the screenshots of the tests: <build>/screenshots (FM_BINARY_DIR), or the
// current folder's screenshots/ when the program runs outside CTest.
inline QString screenshot_dir() {
    const char* bin = std::getenv("FM_BINARY_DIR");
    QString dir = bin != nullptr ? QString::fromUtf8(bin) + "/screenshots" : QString("screenshots");
    QDir().mkpath(dir);
    return dir;
}

// Saves the image as <screenshot_dir>/<name>.png; answers the path, empty when it failed.
inline QString save(const QImage& image, const QString& name) {
    const QString path = screenshot_dir() + "/" + name + ".png";
    return image.save(path, "PNG") ? path : QString();
}

// Number of distinct colours in the rectangle (all of the image when empty), up to `cap`.
inline int distinct_colours(const QImage& image, QRect area = {}, int cap = 64) {
    if (area.isEmpty()) area = image.rect();
    std::set<QRgb> seen;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y) {
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
            seen.insert(image.pixel(x, y));
            if (static_cast<int>(seen.size()) >= cap) return cap;
        }
    }
    return static_cast<int>(seen.size());
}

// True when the image is empty or of one colour.
inline bool is_blank(const QImage& image, QRect area = {}) {
    return image.isNull() || distinct_colours(image, area, 2) < 2;
}

// Pixels in the rectangle darker than `level` (text drawn on a light background).
inline int dark_pixels(const QImage& image, QRect area, int level = 96) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y) {
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < level) ++n;
        }
    }
    return n;
}

}  // namespace desk_test
