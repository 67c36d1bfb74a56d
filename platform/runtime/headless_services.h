#pragma once

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/services.h"

namespace rt {

// Services without a desktop: answers come from a script that a test (or a batch run) fills
// beforehand, and every call is recorded.
// When the script is empty: a message box answers its default button, a file dialog answers
// 0 (cancelled), a popup menu answers 0 (dismissed), KeyDown answers false unless the key was
// pressed with press(), and a modal window's loop does nothing (the runtime then closes the
// window as the close box would).
// Thread contract: UI thread only.
class HeadlessServices : public Services {
  public:
    struct Box {
        std::string title, text;
        Icon icon;
        Buttons buttons;
        int default_button;
        int answer;
    };
    struct FileDialog {
        bool save;  // GetFileSaveName or get_file_open_name
        std::string title, default_extension, filter;
        int answer;
        std::string path;  // as answered
        int type;          // the entry of the type list chosen (from 1); 0 when none was
    };
    struct PopupMenu {
        std::string window;  // class name
        int x, y;
        std::vector<std::string> items;
        int answer;
    };
    using ModalDriver = std::function<void(Window&)>;

    // --- Script ---------------------------------------------------------------------------
    // The next message box answers `button` (1-based; asserted to exist for that box).
    void answer_message_box(int button) { box_answers_.push_back(button); }
    // The next file dialog answers `result`; on 1 with `path` (file_name is its last part).
    // With `type` (from 1) the user typed `path` with that entry of the type list chosen, and a
    // save dialog answers it as a desktop one does (rt::with_chosen_extension); without one
    // (0) the path is answered exactly as given.
    void answer_file_dialog(int result, std::string path = {}, int type = 0) {
        file_answers_.push_back({result, std::move(path), type});
    }
    // The next popup menu answers `item` (1-based; asserted to exist; 0 dismisses it).
    void answer_popup_menu(int item) { popup_answers_.push_back(item); }
    // The next modal window is driven by `driver` (it presses buttons, sets texts, closes).
    void drive_modal(ModalDriver driver) { modal_drivers_.push_back(std::move(driver)); }
    void press(KeyCode key) { keys_down_.insert(key); }
    void release(KeyCode key) { keys_down_.erase(key); }

    // --- Record ---------------------------------------------------------------------------
    std::vector<Box> boxes;
    std::vector<FileDialog> file_dialogs;
    std::vector<PopupMenu> popup_menus;
    std::vector<int> beeps;            // the count of each Beep call
    std::vector<Pointer> pointers;     // each pointer set, in order
    Pointer pointer = Pointer::Arrow;  // the pointer now
    std::string clipboard;             // the clipboard's text now
    std::vector<std::string> clipboard_sets;
    std::vector<std::string> repaints;    // "window.control" of each repaint
    std::vector<std::string> modal_runs;  // class names of the windows run modally
    // Script entries left unused.
    std::size_t unused_answers() const {
        return box_answers_.size() + file_answers_.size() + popup_answers_.size() +
               modal_drivers_.size();
    }

    // --- Services -------------------------------------------------------------------------
    int MessageBox(std::string_view title, std::string_view text, Icon icon = Icon::Information,
                   Buttons buttons = Buttons::OK, int default_button = 1) override;
    int GetFileSaveName(std::string_view title, std::string& path, std::string& file_name,
                        std::string_view default_extension = {},
                        std::string_view filter = {}) override;
    int get_file_open_name(std::string_view title, std::string& path, std::string& file_name,
                        std::string_view default_extension = {},
                        std::string_view filter = {}) override;
    void Beep(int count) override { beeps.push_back(count); }
    Pointer set_pointer(Pointer p) override;
    std::string Clipboard() override { return clipboard; }
    std::string Clipboard(std::string_view text) override;
    bool KeyDown(KeyCode key) override { return keys_down_.count(key) != 0; }
    int popup_menu(const Window& window, int x, int y,
                   const std::vector<std::string>& items) override;
    void repaint(const Control& control) override;
    void run_modal(Window& window) override;

  private:
    int file_dialog(bool save, std::string_view title, std::string& path, std::string& file_name,
                    std::string_view default_extension, std::string_view filter);

    struct FileAnswer {
        int result;
        std::string path;
        int type;
    };
    std::deque<int> box_answers_;
    std::deque<FileAnswer> file_answers_;
    std::deque<int> popup_answers_;
    std::deque<ModalDriver> modal_drivers_;
    std::set<KeyCode> keys_down_;
};

}  // namespace rt
