#include "platform/siblings/window_design.h"

namespace sib {

namespace {

void frame_of(rt::Window& window, const WindowFrame& frame) {
    window.Title(frame.title);
    window.Move(frame.x, frame.y);
    window.Resize(frame.width, frame.height);
    window.back_color(rt::kColorSilver);
}

}  // namespace

void design_sheet(rt::Window& window, const WindowFrame& frame) {
    frame_of(window, frame);
    window.window_type = rt::WindowType::Main;
    window.title_bar = window.control_menu = true;
    window.min_box = window.max_box = window.resizable = true;
}

void design_response(rt::Window& window, const WindowFrame& frame) {
    frame_of(window, frame);
    window.window_type = rt::WindowType::Response;
    window.title_bar = window.control_menu = true;
}

void design_buttons(std::initializer_list<ButtonDesign> buttons,
                    const std::optional<rt::Font>& font) {
    for (const ButtonDesign& b : buttons) {
        b.button.Text(b.text);
        rt::place(b.button, b.x, b.y, b.width, b.height);
        b.button.tab_order = b.tab;
        if (font) b.button.set_font(*font);
    }
}

}  // namespace sib
