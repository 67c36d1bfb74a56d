#pragma once

// The runtime's desktop services on Qt: message boxes, file dialogs, beep, pointer,
// clipboard, immediate repaint of a control and the modal loop of response windows.

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/services.h"

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

namespace desk {

class Renderer;

// Turns the runtime's filter ("描述,*.EXT,描述,*.EXT") into a Qt name filter list
// ("描述 (*.EXT *.ext)"), both cases of each pattern since Linux file names are case
// sensitive. An empty filter gives "所有文件 (*)".
QStringList to_qt_filters(std::string_view filter);

// rt::Services shown on the desktop. A save dialog answers a name typed without an extension
// with the extension of the type chosen in its list (rt::with_chosen_extension), so that the
// file is written in the format the user chose. Every dialog it shows goes first to the dialog
// hook when
// one is set (tests answer dialogs there): a hook that answers true has dealt with the dialog
// (pressed a button, chosen a file, driven a response window) and the dialog is not run.
// Thread contract: UI thread only.
class QtServices : public rt::Services {
  public:
    using DialogHook = std::function<bool(QDialog&)>;
    // Shows a popup menu at the global point in place of QMenu::exec and answers the action
    // chosen (nullptr: dismissed).
    using MenuHook = std::function<QAction*(QMenu&, const QPoint&)>;

    QtServices();
    ~QtServices() override;

    // The renderer that shows the windows (for repaint and the modal loop); may be null.
    void set_renderer(Renderer* renderer) { renderer_ = renderer; }
    // The parent of the dialogs (the frame); may be null.
    void set_dialog_parent(QWidget* parent) { dialog_parent_ = parent; }
    void set_dialog_hook(DialogHook hook) { hook_ = std::move(hook); }
    void set_menu_hook(MenuHook hook) { menu_hook_ = std::move(hook); }

    int MessageBox(std::string_view title, std::string_view text,
                   rt::Icon icon = rt::Icon::Information, rt::Buttons buttons = rt::Buttons::OK,
                   int default_button = 1) override;
    int GetFileSaveName(std::string_view title, std::string& path, std::string& file_name,
                        std::string_view default_extension = {},
                        std::string_view filter = {}) override;
    int get_file_open_name(std::string_view title, std::string& path, std::string& file_name,
                        std::string_view default_extension = {},
                        std::string_view filter = {}) override;
    void Beep(int count) override;
    rt::Pointer set_pointer(rt::Pointer pointer) override;
    std::string Clipboard() override;
    std::string Clipboard(std::string_view text) override;
    bool KeyDown(rt::KeyCode key) override;
    int popup_menu(const rt::Window& window, int x, int y,
                   const std::vector<std::string>& items) override;
    void repaint(const rt::Control& control) override;
    void run_modal(rt::Window& window) override;

    // The renderer tells that a window has closed (ends its modal loop).
    void window_closed(rt::Window& window);
    // The key router tells when Enter goes down and up (Qt offers no query of it).
    void set_key_down(rt::KeyCode key, bool down);

  private:
    int file_dialog(bool save, std::string_view title, std::string& path, std::string& file_name,
                    std::string_view default_extension, std::string_view filter);
    // Runs a dialog through the hook or exec(); true when the hook dealt with it.
    bool hooked(QDialog& dialog);

    Renderer* renderer_ = nullptr;
    QWidget* dialog_parent_ = nullptr;
    DialogHook hook_;
    MenuHook menu_hook_;
    rt::Pointer pointer_ = rt::Pointer::Arrow;
    bool enter_down_ = false;
    struct Loop;
    std::vector<Loop*> loops_;
};

}  // namespace desk
