#include "platform/runtime/headless_services.h"

#include <cassert>

#include "platform/runtime/controls.h"
#include "platform/runtime/window.h"

namespace rt {

int HeadlessServices::MessageBox(std::string_view title, std::string_view text, Icon icon,
                                 Buttons buttons, int default_button) {
    int answer = default_button;
    if (!box_answers_.empty()) {
        answer = box_answers_.front();
        box_answers_.pop_front();
    }
    assert(answer >= 1 && answer <= button_count(buttons) && "no such button on this box");
    boxes.push_back({std::string(title), std::string(text), icon, buttons, default_button, answer});
    return answer;
}

int HeadlessServices::file_dialog(bool save, std::string_view title, std::string& path,
                                  std::string& file_name, std::string_view default_extension,
                                  std::string_view filter) {
    FileAnswer answer{0, {}, 0};
    if (!file_answers_.empty()) {
        answer = std::move(file_answers_.front());
        file_answers_.pop_front();
    }
    if (save && answer.result == 1 && answer.type > 0)
        answer.path = with_chosen_extension(answer.path, filter, answer.type, default_extension);
    if (answer.result == 1) {
        path = answer.path;
        auto cut = path.find_last_of("/\\");
        file_name = cut == std::string::npos ? path : path.substr(cut + 1);
    }
    file_dialogs.push_back({save, std::string(title), std::string(default_extension),
                            std::string(filter), answer.result, answer.path, answer.type});
    return answer.result;
}

int HeadlessServices::GetFileSaveName(std::string_view title, std::string& path,
                                      std::string& file_name, std::string_view default_extension,
                                      std::string_view filter) {
    return file_dialog(true, title, path, file_name, default_extension, filter);
}

int HeadlessServices::get_file_open_name(std::string_view title, std::string& path,
                                      std::string& file_name, std::string_view default_extension,
                                      std::string_view filter) {
    return file_dialog(false, title, path, file_name, default_extension, filter);
}

Pointer HeadlessServices::set_pointer(Pointer p) {
    Pointer before = pointer;
    pointer = p;
    pointers.push_back(p);
    return before;
}

std::string HeadlessServices::Clipboard(std::string_view text) {
    std::string before = std::move(clipboard);
    clipboard = std::string(text);
    clipboard_sets.push_back(clipboard);
    return before;
}

int HeadlessServices::popup_menu(const Window& window, int x, int y,
                                 const std::vector<std::string>& items) {
    int answer = 0;
    if (!popup_answers_.empty()) {
        answer = popup_answers_.front();
        popup_answers_.pop_front();
    }
    assert(answer >= 0 && answer <= static_cast<int>(items.size()) && "no such menu item");
    popup_menus.push_back({window.class_name(), x, y, items, answer});
    return answer;
}

void HeadlessServices::repaint(const Control& control) {
    repaints.push_back(control.parent().class_name() + "." + control.name());
}

void HeadlessServices::run_modal(Window& window) {
    modal_runs.push_back(window.class_name());
    if (modal_drivers_.empty()) return;
    ModalDriver driver = std::move(modal_drivers_.front());
    modal_drivers_.pop_front();
    driver(window);
}

}  // namespace rt
