#pragma once

// How the desktop turns the window model's data into Qt: layout units to pixels, colour
// numbers to QColor, fonts to QFont, and the font substitutions the application installs.

#include <QColor>
#include <QFont>
#include <QRect>
#include <optional>

#include "platform/runtime/controls.h"

class QWidget;

namespace desk {

// Layout units and pixels: one horizontal unit is 7/32 px and one vertical unit 1/4 px at
// 96 dpi; `scale` is the screen's logical dpi / 96.
// Thread contract: a plain value type.
struct Units {
    double scale = 1.0;

    int px_x(int units) const { return static_cast<int>(units * 7.0 / 32.0 * scale + 0.5); }
    int px_y(int units) const { return static_cast<int>(units / 4.0 * scale + 0.5); }
    int units_x(int px) const { return static_cast<int>(px * 32.0 / 7.0 / scale + 0.5); }
    int units_y(int px) const { return static_cast<int>(px * 4.0 / scale + 0.5); }
    QRect rect(int x, int y, int w, int h) const {
        return QRect(px_x(x), px_y(y), px_x(w), px_y(h));
    }

    // The units of the screen `widget` is on (the primary screen for nullptr).
    static Units of(const QWidget* widget);
};

// The colour of a colour number (red in the low byte); nullopt for transparent. The special
// values of the system colours map to the palette's colours.
std::optional<QColor> to_qcolor(long colour);

// The Qt font of a model font. Faces are mapped by the substitutions below.
QFont to_qfont(const rt::Font& font);

// Installs the application's font substitutions: "Arial" -> Liberation Sans, "宋体" -> Noto
// Serif CJK SC, "楷体" -> AR PL UKai CN, with Noto Sans CJK SC as the fallback for Chinese text
// in every other face (and the application's default font).
void install_font_substitutions();

// The family that body text in Chinese resolves to ("Noto Sans CJK SC" once the substitutions
// are installed).
inline constexpr const char* kChineseFallback = "Noto Sans CJK SC";

}  // namespace desk
