#pragma once

// The start of the application: command line, database, working context, the desktop services
// and renderer, the registered window classes and the frame.

#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "platform/siblings/context.h"

namespace dw::render {
class PrinterRegistration;
}

namespace sib {
class w_genapp_frame;
}

namespace desk {

class DesktopPrinter;
class FileDialogGuard;
class FrameWindow;
class KeyRouter;
class QtServices;
class Renderer;

// What the command line asks for.
struct StartOptions {
    std::string database;    // --database FILE; empty: the user's default database
    std::string screenshot;  // --screenshot FILE: render the frame to a PNG and quit
};

// Reads `--database FILE` and `--screenshot FILE`; nullopt with `error` set for anything else.
std::optional<StartOptions> parse_arguments(int argc, const char* const* argv, std::string& error);

// Registers every window class of the application that is built into this program.
void register_window_classes(sib::Context& ctx);

// Loads Qt's own Chinese texts (qtbase_zh_CN from Qt's translations folder), so the standard
// dialogs and the edit fields' context menus speak Chinese. Once per program; false when the
// translations are not installed (the dialogs then stay in English). Also answers the few texts
// of the file dialog those translations lack, and makes Chinese the default locale, so that the
// file dialog names the kinds of files in Chinese.
bool install_translations();

// Whether the platform shows windows to a person (not the offscreen or minimal platform).
bool shows_windows();

// Tells why the application cannot start: always on standard error, and in a message box
// ("错误") through `services` when given.
void report_start_failure(const std::string& message, QtServices* services);

// The running application: owns the context (and with it the runtime and the database), the
// renderer and the grids' print service, registered while the application lives. Needs a
// QApplication; the font substitutions are installed by the caller, Qt's Chinese texts by the
// constructor (install_translations).
// Thread contract: UI thread only.
class Application {
  public:
    // Installs Qt's Chinese texts, then opens the database (creating it with the demo data when
    // new); throws rt::RuntimeError when it cannot be opened.
    explicit Application(const StartOptions& options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    sib::Context& context() { return *ctx_; }
    QtServices& services() { return *services_; }
    Renderer& renderer() { return *renderer_; }

    // Opens the frame window; answers it (nullptr when its open failed).
    sib::w_genapp_frame* open_frame();
    sib::w_genapp_frame* frame() const;
    FrameWindow* frame_window() const;

    // Renders the frame window into a PNG file; false when there is no frame or the file cannot
    // be written.
    bool save_screenshot(const QString& path);

    const std::string& database_path() const { return database_; }

  private:
    QtServices* services_ = nullptr;  // owned by the runtime
    std::unique_ptr<sib::Context> ctx_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<KeyRouter> keys_;
    std::unique_ptr<FileDialogGuard> file_dialogs_;
    std::unique_ptr<DesktopPrinter> printer_;
    std::unique_ptr<dw::render::PrinterRegistration> printer_registration_;
    std::string database_;
};

}  // namespace desk
