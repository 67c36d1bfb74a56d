#include "app/desk/application.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QStandardPaths>
#include <QTranslator>
#include <cstdio>
#include <cstring>
#include <utility>
#include <filesystem>

#include "app/desk/desktop_printer.h"
#include "app/desk/file_dialogs.h"
#include "app/desk/frame_window.h"
#include "app/desk/input.h"
#include "app/desk/qt_services.h"
#include "app/desk/renderer.h"
#include "platform/db/open_database.h"
#include "platform/grid/syntax/dataobjects.h"
#include "platform/grid/render/print_job.h"
#include "platform/runtime/error.h"
#include "platform/siblings/frame.h"

namespace desk {

std::optional<StartOptions> parse_arguments(int argc, const char* const* argv, std::string& error) {
    StartOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " 需要一个文件名";
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (a == "--database") {
            if (!value(o.database)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a.rfind("--database=", 0) == 0) {
            o.database = a.substr(11);
        } else if (a.rfind("--screenshot=", 0) == 0) {
            o.screenshot = a.substr(13);
        } else {
            error = "未知的参数：" + a;
            return std::nullopt;
        }
    }
    return o;
}

namespace {

// The texts of Qt's standard dialogs that its Chinese translations lack: the kinds of entries
// the file dialog's list names (a folder, a drive, an entry of no known kind).
class MissingQtTexts : public QTranslator {
  public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override {
        static const std::pair<const char*, const char*> kTexts[] = {
            {"Folder", "文件夹"}, {"Drive", "驱动器"}, {"Unknown", "未知"}};
        if (context == nullptr || source == nullptr ||
            std::strcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        for (const auto& [english, chinese] : kTexts) {
            if (std::strcmp(source, english) == 0) return QString::fromUtf8(chinese);
        }
        return {};
    }
};

}  // namespace

bool install_translations() {
    static QTranslator* installed = nullptr;
    if (installed != nullptr) return true;
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(chinese, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(new MissingQtTexts(QCoreApplication::instance()));
    // The file dialog names the kinds of files in the application's language.
    QLocale::setDefault(chinese);
    installed = t;
    return true;
}

bool shows_windows() {
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

void report_start_failure(const std::string& message, QtServices* services) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    if (services != nullptr) {
        services->MessageBox("错误", message, rt::Icon::StopSign, rt::Buttons::OK);
    }
}

Application::Application(const StartOptions& options) {
    install_translations();
    auto services = std::make_unique<QtServices>();
    services_ = services.get();
    ctx_ = std::make_unique<sib::Context>(std::move(services));
    database_ = options.database.empty() ? db::default_database_path() : options.database;
    const std::filesystem::path folder = std::filesystem::path(database_).parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
    }
    db::open_database(ctx_->sqlca, database_, true);
    // The working directory holds the report templates (Shared/mivo<N>.run, <report>.dot):
    // beside the program when installed, else the build's packed folder.
    ctx_->theworkingdirect =
        QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdString();
    for (const QString& dir : {QCoreApplication::applicationDirPath() + "/../share/feedmill",
                               QString::fromUtf8(FM_DESK_WORKDIR)}) {
        if (QFileInfo(dir + "/Shared").isDir()) {
            ctx_->theworkingdirect = QDir(dir).absolutePath().toStdString();
            break;
        }
    }
    // Named grid definitions: beside the program when installed, else in the source tree.
    std::vector<std::string> path = dw::dataobject_path();
    for (const QString& dir :
         {QCoreApplication::applicationDirPath() + "/dataobjects",
          QCoreApplication::applicationDirPath() + "/../share/feedmill/dataobjects",
          QString::fromUtf8(FM_DESK_DATAOBJECTS)}) {
        if (QFileInfo(dir).isDir()) path.push_back(QDir(dir).absolutePath().toStdString());
    }
    dw::set_dataobject_path(path);
    sib::choose_default_context(*ctx_);
    sib::register_frame_classes(*ctx_);
    register_window_classes(*ctx_);
    renderer_ = std::make_unique<Renderer>(ctx_->runtime, services_);
    keys_ = std::make_unique<KeyRouter>(*renderer_, *services_);
    file_dialogs_ = std::make_unique<FileDialogGuard>();
    QCoreApplication::instance()->installEventFilter(file_dialogs_.get());
    printer_ = std::make_unique<DesktopPrinter>(
        QStandardPaths::writableLocation(QStandardPaths::TempLocation).toStdString() +
        "/feedmill-print");
    printer_registration_ = std::make_unique<dw::render::PrinterRegistration>(*printer_);
}

Application::~Application() {
    // The print service goes first; the widgets go before the windows they show; the windows
    // before the context.
    printer_registration_.reset();
    printer_.reset();
    file_dialogs_.reset();
    keys_.reset();
    renderer_.reset();
}

sib::w_genapp_frame* Application::open_frame() {
    rt::Window* w = ctx_->runtime.Open(sib::w_genapp_frame::class_name);
    if (FrameWindow* fw = frame_window()) {
        services_->set_dialog_parent(fw);
        printer_->set_dialog_parent(fw);
    }
    return dynamic_cast<sib::w_genapp_frame*>(w);
}

sib::w_genapp_frame* Application::frame() const {
    return dynamic_cast<sib::w_genapp_frame*>(
        ctx_->runtime.global_reference(sib::w_genapp_frame::class_name));
}

FrameWindow* Application::frame_window() const {
    sib::w_genapp_frame* f = frame();
    return f != nullptr ? renderer_->frame_of(*f) : nullptr;
}

bool Application::save_screenshot(const QString& path) {
    FrameWindow* fw = frame_window();
    if (fw == nullptr) return false;
    QCoreApplication::processEvents();
    const QPixmap pm = fw->grab();
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    return pm.save(path, "PNG");
}

}  // namespace desk
