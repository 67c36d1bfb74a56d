#pragma once

// Checking a window's controls against its design: names in creation order, texts (a grid's:
// its DataWindow object), geometry in layout units and tab order.

#include <gtest/gtest.h>

#include <vector>

#include "platform/grid/engine/datawindow.h"
#include "platform/runtime/window.h"

namespace test_support {

// A control as its window lays it out: its text (a grid's: its DataWindow object), geometry in
// layout units and tab order.
struct Placed {
    const char* name;
    const char* text;
    int x, y, width, height, tab;
};

// The geometry of a window or control in layout units: x, y, width, height.
template <class T>
std::vector<int> geometry(const T& object) {
    return {object.X(), object.Y(), object.Width(), object.Height()};
}

// The window's controls are exactly `want`, in this creation order and with these settings.
inline void expect_controls(const rt::Window& w, const std::vector<Placed>& want) {
    ASSERT_EQ(w.controls().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const rt::Control& c = *w.controls()[i];
        const Placed& p = want[i];
        SCOPED_TRACE(p.name);
        EXPECT_EQ(c.name(), p.name);
        const auto* grid = dynamic_cast<const dw::DataWindow*>(&c);
        EXPECT_EQ(grid != nullptr ? grid->DataObject() : c.Text(), p.text);
        EXPECT_EQ(geometry(c), (std::vector<int>{p.x, p.y, p.width, p.height}));
        EXPECT_EQ(c.tab_order, p.tab);
    }
}

}  // namespace test_support
