#include "app/desk/style.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <algorithm>

// Sanitizer builds: fontconfig and D-Bus keep caches for the QApplication until the process
// ends; they are not leaks of the application. Every program that shows the desktop links this
// file.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace desk {

Units Units::of(const QWidget* widget) {
    const QScreen* screen = widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
    Units u;
    if (screen != nullptr && screen->logicalDotsPerInchX() > 0) {
        u.scale = screen->logicalDotsPerInchX() / 96.0;
    }
    return u;
}

std::optional<QColor> to_qcolor(long colour) {
    const QPalette palette = QApplication::palette();
    switch (colour) {
        case rt::kColorTransparent:
            return std::nullopt;
        case rt::kColorWindowText:
            return palette.color(QPalette::WindowText);
        case rt::kColorButtonFace:
            return palette.color(QPalette::Button);
        case rt::kColorWindowBackground:
            return palette.color(QPalette::Base);
        default:
            break;
    }
    if (colour < 0 || colour > 0xFFFFFF) return palette.color(QPalette::Window);
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

QFont to_qfont(const rt::Font& font) {
    // The face, its substitutes, then the Chinese fallback: an explicit list, since Qt's own
    // fallback for a face without Chinese glyphs may be a Kai face.
    const QString face = QString::fromStdString(font.face.empty() ? "Arial" : font.face);
    QStringList families{face};
    families << QFont::substitutes(face) << QString::fromUtf8(kChineseFallback);
    families.removeDuplicates();
    QFont f;
    f.setFamilies(families);
    f.setPointSizeF(font.points > 0 ? font.points : 9);
    f.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)));
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

void install_font_substitutions() {
    const QString fallback = QString::fromUtf8(kChineseFallback);
    QFont::insertSubstitutions("Arial", {"Liberation Sans", fallback});
    QFont::insertSubstitutions(QString::fromUtf8("宋体"), {"Noto Serif CJK SC", fallback});
    QFont::insertSubstitutions(QString::fromUtf8("楷体"), {"AR PL UKai CN", fallback});
    for (const char* face :
         {"Liberation Sans", "Liberation Serif", "Liberation Mono", "Sans Serif", "DejaVu Sans"}) {
        QFont::insertSubstitution(face, fallback);
    }
    QFont app_font("Liberation Sans", 9);
    app_font.setFamilies({"Liberation Sans", fallback});
    QApplication::setFont(app_font);
}

}  // namespace desk
