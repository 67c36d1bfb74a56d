// The feed-mill formulation desktop: opens the database, shows the frame and runs.

#include <QApplication>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/desk/application.h"
#include "app/desk/icon.h"
#include "app/desk/qt_services.h"
#include "app/desk/style.h"

int main(int argc, char** argv) {
    // Qt takes its own options (-platform, -style, ...) out of argv first.
    QApplication qt(argc, argv);
    QApplication::setApplicationName("feedmill");
    std::string error;
    const auto options = desk::parse_arguments(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "%s\n用法：feedmill [--database 文件] [--screenshot 文件.png]\n",
                     error.c_str());
        return 2;
    }
    desk::install_font_substitutions();
    QApplication::setWindowIcon(desk::application_icon());

    std::unique_ptr<desk::Application> app;
    try {
        app = std::make_unique<desk::Application>(*options);
    } catch (const std::exception& e) {
        // Started from the desktop there is no terminal to read: the box tells.
        desk::QtServices boxes;
        desk::report_start_failure(e.what(), desk::shows_windows() ? &boxes : nullptr);
        return 1;
    }
    if (app->open_frame() == nullptr) return 1;
    if (!options->screenshot.empty()) {
        const bool ok = app->save_screenshot(QString::fromStdString(options->screenshot));
        if (!ok) std::fprintf(stderr, "无法写入 %s\n", options->screenshot.c_str());
        return ok ? 0 : 1;
    }
    return QApplication::exec();
}
