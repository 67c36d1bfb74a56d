#pragma once

// What the application's windows repeat: their registration as a class made with the context,
// the window's frame (its title, place and size, the kind of window with the boxes that go with
// it, the silver back colour) and its command buttons, laid out from the rows of a table.

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/controls.h"
#include "platform/runtime/window.h"
#include "platform/siblings/context.h"

namespace sib {

// Registers window class W under W::class_name, each instance made with the context.
template <class W>
void register_window(Context& ctx) {
    ctx.runtime.register_class(W::class_name,
                               [&ctx](rt::Runtime&) { return std::make_unique<W>(ctx); });
}

// A window's title, and its place and size in layout units.
struct WindowFrame {
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;
};

// A sheet of the frame: a main window with title bar, control menu, minimise and maximise boxes,
// resizable, on silver.
void design_sheet(rt::Window& window, const WindowFrame& frame);
// A response window with title bar and control menu, on silver.
void design_response(rt::Window& window, const WindowFrame& frame);

// A command button as a window's design lists it: its text, place and size in layout units and
// its tab order.
struct ButtonDesign {
    rt::CommandButton& button;
    const char* text;
    int x, y, width, height, tab;
};

// Lays out every button of the table, each in `font` when one is given.
void design_buttons(std::initializer_list<ButtonDesign> buttons,
                    const std::optional<rt::Font>& font = std::nullopt);

}  // namespace sib
