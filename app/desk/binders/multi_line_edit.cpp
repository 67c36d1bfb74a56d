// A multi-line edit: a plain text edit with the control's border, scroll bars and wrapping, a CR LF of
// the model's text shown as one line break and tab stops every 8 characters of its font; its
// text goes to the model when the focus leaves it.

#include <QEvent>
#include <QPlainTextEdit>

#include "app/desk/binders/common.h"
#include "app/desk/input.h"

namespace desk::binders {

namespace {

// Hands the edit's text to the model when the focus leaves it, and sets the tab stops for a
// new font. Owned by the edit.
class FocusOutWatch final : public QObject {
  public:
    FocusOutWatch(QPlainTextEdit* edit, rt::Control& control, Renderer& renderer)
        : QObject(edit), edit_(edit), control_(control), renderer_(renderer) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FontChange) set_tab_stops(*edit_);
        if (event->type() != QEvent::FocusOut) return false;
        const std::string text = edit_->toPlainText().toStdString();
        if (edit_->toPlainText() != multiline_text(control_.Text())) {
            renderer_.input(control_,
                            [&] { static_cast<rt::MultiLineEdit&>(control_).user_edit(text); });
        }
        return false;
    }

  private:
    QPlainTextEdit* edit_;
    rt::Control& control_;
    Renderer& renderer_;
};

class MultiLineEditBinder final : public ControlBinder {
  public:
    QWidget* make(rt::Control& control, QWidget* parent, Renderer& renderer) const override {
        auto* e = new QPlainTextEdit(parent);
        auto& mle = static_cast<rt::MultiLineEdit&>(control);
        e->setReadOnly(mle.display_only);
        e->setHorizontalScrollBarPolicy(mle.hscroll_bar ? Qt::ScrollBarAsNeeded
                                                        : Qt::ScrollBarAlwaysOff);
        e->setVerticalScrollBarPolicy(mle.vscroll_bar ? Qt::ScrollBarAsNeeded
                                                      : Qt::ScrollBarAlwaysOff);
        e->setLineWrapMode(mle.auto_hscroll ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        // A frame only where the design gives the edit a border.
        e->setFrameShape(control.border_style == rt::Border::None ? QFrame::NoFrame
                                                                   : QFrame::StyledPanel);
        e->setFrameShadow(control.border_style == rt::Border::Raised ? QFrame::Raised
                                                                      : QFrame::Sunken);
        auto* watch = new FocusOutWatch(e, control, renderer);
        e->installEventFilter(watch);
        e->viewport()->installEventFilter(watch);
        set_tab_stops(*e);
        return e;
    }
    void show(rt::Control& control, QWidget& widget, rt::Property what) const override {
        auto& m = static_cast<QPlainTextEdit&>(widget);
        if (what == rt::Property::Text && m.toPlainText() != multiline_text(control.Text()))
            m.setPlainText(multiline_text(control.Text()));
    }
    void colours(rt::Control& control, QWidget&, QPalette& palette,
                 const std::optional<QColor>& back) const override {
        field_colours(control, palette, back);
    }
};

}  // namespace

const ControlBinder& multi_line_edit() {
    static const MultiLineEditBinder b;
    return b;
}

}  // namespace desk::binders
