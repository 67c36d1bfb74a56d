// The renderer shows a model window with one control of each kind at its pixel geometry,
// carries the user's input to the model and the model's changes to the widgets, delivers the
// window events, and QtServices answers through its dialog hook.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "app/desk/frame_window.h"
#include "app/desk/qt_services.h"
#include "app/desk/renderer.h"
#include "platform/siblings/context.h"
#include "tests/desk/on_desktop.h"
#include "tests/desk/screenshot.h"

namespace {

// A window with every control kind the windows use.
class AllControls : public rt::Window {
  public:
    // Sets up the starting state the tests count on: rb_1 checked, the first list entry selected,
    // and tab orders that differ from the declaration order. The handlers come last, so nothing
    // the setup itself does can write to `log`.
    explicit AllControls(rt::Runtime& rt, std::vector<std::string>& log)
        : rt::Window(rt, "w_all_controls"),
          gb_1(*this, "gb_1"),
          rb_1(*this, "rb_1"),
          rb_2(*this, "rb_2"),
          st_1(*this, "st_1"),
          em_1(*this, "em_1"),
          sle_1(*this, "sle_1"),
          mle_1(*this, "mle_1"),
          cbx_1(*this, "cbx_1"),
          ddlb_1(*this, "ddlb_1"),
          cb_1(*this, "cb_1") {
        window_type = rt::WindowType::Popup;
        Resize(2036, 1320);  // workspace 2000 by 1200 units
        place(gb_1, 20, 20, 960, 400, "方式");
        place(rb_1, 60, 100, 600, 80, "按配比运算");
        place(rb_2, 60, 220, 600, 80, "按盘重运算");
        rb_1.Checked(true);
        place(st_1, 1100, 40, 512, 70, "原料价格单位：");
        // Colours are one number with red in the lowest byte: 12632256 is 192 * 65536 + 192 * 256
        // + 192, a grey, and 255 on the next line is pure red.
        st_1.back_color(12632256);
        st_1.text_color(255);
        place(em_1, 1100, 140, 640, 88, "");
        em_1.tab_order = 20;
        place(sle_1, 1100, 260, 640, 88, "");
        // em_1 is declared before sle_1 but has tab order 20 against 10 here, so a focus chain
        // that merely followed the declaration order would fail the test.
        sle_1.tab_order = 10;
        sle_1.limit = 8;
        place(mle_1, 1100, 380, 640, 300, "");
        mle_1.tab_order = 30;
        place(cbx_1, 60, 500, 600, 80, "打印价格");
        place(ddlb_1, 60, 620, 753, 458, "");
        for (const char* u : {"吨", "千克", "克", "毫克"}) ddlb_1.add_item(u);
        // List positions count from 1, so this selects "吨".
        ddlb_1.select_item(1);
        place(cb_1, 60, 1000, 212, 93, "存储");
        cb_1.tab_order = 40;
        for (const char* c : {"rb_1", "rb_2", "cbx_1", "cb_1"}) {
            // `c` is copied, a pointer to a string literal that stays valid; `log` is held by
            // reference and must exist whenever the handler runs.
            on(c, "clicked", [&log, c](const rt::Args&) {
                log.push_back(std::string(c) + " clicked");
                return 0L;
            });
        }
        on("em_1", "modified", [this, &log](const rt::Args&) {
            log.push_back("em_1 modified " + em_1.Text());
            return 0L;
        });
        on("ddlb_1", "selectionchanged", [&log](const rt::Args& a) {
            // The event's first argument is the position of the chosen entry, counted from 1.
            log.push_back("ddlb_1 selectionchanged " + rt::String(rt::arg(a, 0)));
            return 0L;
        });
    }

    // Takes position and size in layout units, not pixels; the renderer does the conversion.
    static void place(rt::Control& c, int x, int y, int w, int h, const char* text) {
        c.Move(x, y);
        c.Resize(w, h);
        c.Text(text);
    }

    rt::GroupBox gb_1;
    rt::RadioButton rb_1, rb_2;
    rt::StaticText st_1;
    rt::EditMask em_1;
    rt::SingleLineEdit sle_1;
    rt::MultiLineEdit mle_1;
    rt::CheckBox cbx_1;
    rt::DropDownListBox ddlb_1;
    rt::CommandButton cb_1;
};

class Rendered : public desk_test::OnDesktop {
  protected:
    // Finds the widget shown for a control and casts it to the class the test expects.
    // qobject_cast gives null for a widget of another class, which is reported with the control's
    // name.
    template <class W>
    W& widget(const rt::Control& c) {
        W* w = qobject_cast<W*>(renderer->widget_of(c));
        EXPECT_NE(w, nullptr) << c.name();
        return *w;
    }

    std::vector<std::string> log;
};

TEST_F(Rendered, EachControlKindGetsItsWidgetAtItsPixelGeometry) {
    // The runtime takes ownership of the window; the test keeps a plain pointer to reach its
    // controls.
    auto* w = static_cast<AllControls*>(
        ctx->runtime.Open(std::make_unique<AllControls>(ctx->runtime, log)));
    ASSERT_NE(w, nullptr);
    const desk::Units u = renderer->units();
    // The expected pixels below use fixed factors, 7/32 across and 1/4 down, which hold at scale
    // 1, so the test stops here at any other scale.
    ASSERT_DOUBLE_EQ(u.scale, 1.0) << "the offscreen screen has 96 dpi";

    struct Case {
        rt::Control* control;
        const char* widget_class;
    };
    const Case cases[] = {
        {&w->gb_1, "QGroupBox"},  {&w->rb_1, "QRadioButton"}, {&w->st_1, "QLabel"},
        {&w->em_1, "QLineEdit"},  {&w->sle_1, "QLineEdit"},   {&w->mle_1, "QPlainTextEdit"},
        {&w->cbx_1, "QCheckBox"}, {&w->ddlb_1, "QComboBox"},  {&w->cb_1, "QPushButton"}};
    for (const Case& c : cases) {
        QWidget* qw = renderer->widget_of(*c.control);
        ASSERT_NE(qw, nullptr) << c.control->name();
        // className() names the exact class, so this is stricter than the qobject_cast in
        // widget(), which would also accept a derived class.
        EXPECT_STREQ(qw->metaObject()->className(), c.widget_class) << c.control->name();
        // Adding 0.5 before the cast rounds to the nearest pixel: st_1 at x = 1100 gives 240.625
        // and so 241, and cb_1 with a width of 212 gives 46.375 and so 46.
        EXPECT_EQ(qw->x(), static_cast<int>(c.control->X() * 7 / 32.0 + 0.5)) << c.control->name();
        EXPECT_EQ(qw->y(), static_cast<int>(c.control->Y() / 4.0 + 0.5)) << c.control->name();
        EXPECT_EQ(qw->width(), static_cast<int>(c.control->Width() * 7 / 32.0 + 0.5))
            << c.control->name();
        // The drop-down list is left out because its 458 units would ask for a box about 114
        // pixels high; its height is checked after the loop.
        if (c.control->kind() != rt::ControlKind::DropDownListBox) {
            EXPECT_EQ(qw->height(), static_cast<int>(c.control->Height() / 4.0 + 0.5))
                << c.control->name();
        }
    }
    // The list's design height holds the dropped list: the closed box is lower.
    EXPECT_LT(widget<QComboBox>(w->ddlb_1).height(), w->ddlb_1.Height() / 4);
    EXPECT_EQ(widget<QComboBox>(w->ddlb_1).count(), 4);
    EXPECT_EQ(widget<QComboBox>(w->ddlb_1).currentText(), QString::fromUtf8("吨"));
    // Texts, colours, tab order, limits.
    EXPECT_EQ(widget<QGroupBox>(w->gb_1).title(), QString::fromUtf8("方式"));
    EXPECT_EQ(widget<QLabel>(w->st_1).palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(widget<QLabel>(w->st_1).palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(widget<QLineEdit>(w->sle_1).maxLength(), 8);
    EXPECT_EQ(widget<QLabel>(w->st_1).focusPolicy(), Qt::NoFocus);
    // sle_1 (10) must be followed directly by em_1 (20), whatever order the widgets were created
    // in.
    EXPECT_EQ(renderer->widget_of(w->sle_1)->nextInFocusChain(), renderer->widget_of(w->em_1));
    EXPECT_TRUE(widget<QRadioButton>(w->rb_1).isChecked());
    // Nothing is asserted about the picture here; it is saved for a person to look at.
    desk_test::save(desk_test::render(*renderer->dialog_of(*w)), "all_controls");
}

TEST_F(Rendered, TheUsersInputReachesTheModelAndTheModelsChangesTheWidgets) {
    auto* w = static_cast<AllControls*>(
        ctx->runtime.Open(std::make_unique<AllControls>(ctx->runtime, log)));
    QDialog* d = renderer->dialog_of(*w);
    ASSERT_NE(d, nullptr);
    // The dialog has to be on show before the input: a hidden widget does not receive the focus,
    // and the isVisible() check further down would be false for the wrong reason.
    d->show();
    QCoreApplication::processEvents();

    auto& em = widget<QLineEdit>(w->em_1);
    em.setFocus();
    // The keys arrive one by one, yet the log checked below holds a single "em_1 modified 12.5":
    // the model hears of the edit when Return completes it, not at each key.
    QTest::keyClicks(&em, "12.5");
    QTest::keyClick(&em, Qt::Key_Return);
    EXPECT_EQ(w->em_1.Text(), "12.5");
    EXPECT_TRUE(w->em_1.has_focus());

    auto& mle = widget<QPlainTextEdit>(w->mle_1);
    mle.setFocus();
    mle.insertPlainText(QString::fromUtf8("备注"));
    em.setFocus();  // the multi-line edit hands its text over when it loses the focus
    EXPECT_EQ(w->mle_1.Text(), "备注");

    // One click has to travel both ways: the widget tells the model that rb_2 is checked, the
    // model unchecks rb_1, and that change comes back to rb_1's widget.
    QTest::mouseClick(&widget<QRadioButton>(w->rb_2), Qt::LeftButton);
    EXPECT_TRUE(w->rb_2.Checked());
    EXPECT_FALSE(w->rb_1.Checked()) << "the model keeps the radio group";
    EXPECT_FALSE(widget<QRadioButton>(w->rb_1).isChecked());

    QTest::mouseClick(&widget<QCheckBox>(w->cbx_1), Qt::LeftButton);
    EXPECT_TRUE(w->cbx_1.Checked());

    auto& box = widget<QComboBox>(w->ddlb_1);
    // Emits the signal Qt sends when a user picks an entry, without opening the list. Qt counts
    // from 0 and the model from 1, so index 2 becomes position 3, "克".
    box.activated(2);
    EXPECT_EQ(w->ddlb_1.selected_index(), 3);
    EXPECT_EQ(w->ddlb_1.Text(), "克");

    QTest::mouseClick(&widget<QPushButton>(w->cb_1), Qt::LeftButton);
    // The whole log is compared, so an extra event fails too: rb_1 losing its check must not count
    // as a click, and moving the focus back and forth must not report em_1 as modified again.
    EXPECT_EQ(log, (std::vector<std::string>{"em_1 modified 12.5", "rb_2 clicked", "cbx_1 clicked",
                                             "ddlb_1 selectionchanged 3", "cb_1 clicked"}));

    // The model changes: the widgets follow.
    w->st_1.Text("处理中");
    w->cb_1.Enabled(false);
    w->mle_1.Visible(false);
    w->rb_1.Checked(true);
    w->ddlb_1.select_item(4);
    // In pixels, 100 * 7 / 32 = 21.875 rounds to 22 and 1100 / 4 = 275, the position expected
    // below.
    w->cb_1.Move(100, 1100);
    EXPECT_EQ(widget<QLabel>(w->st_1).text(), QString::fromUtf8("处理中"));
    EXPECT_FALSE(widget<QPushButton>(w->cb_1).isEnabled());
    EXPECT_FALSE(renderer->widget_of(w->mle_1)->isVisible());
    EXPECT_TRUE(widget<QRadioButton>(w->rb_1).isChecked());
    EXPECT_FALSE(widget<QRadioButton>(w->rb_2).isChecked());
    EXPECT_EQ(box.currentText(), QString::fromUtf8("毫克"));
    EXPECT_EQ(renderer->widget_of(w->cb_1)->pos(), QPoint(22, 275));

    // Closing the dialog closes the model's window and removes the widgets.
    const rt::Window* closed = w;
    // reject() is also what Esc triggers in a QDialog, so this is the user dismissing the window.
    d->reject();
    EXPECT_TRUE(ctx->runtime.open_windows().empty());
    EXPECT_EQ(renderer->dialog_of(*closed), nullptr);
}

// A disabled control looks disabled: its text is greyed, whatever text colour the window gave
// it, so that a button that would do nothing does not look as if it could be pressed; and it
// still reads, on the silver of a window as elsewhere (a disabled label stays a label).
TEST_F(Rendered, DisabledControlsLookDisabled) {
    AllControls* w = &show(std::make_unique<AllControls>(ctx->runtime, log));
    QCoreApplication::processEvents();
    w->cb_1.text_color(0);  // black, as the windows set their buttons' text
    w->st_1.back_color(rt::kColorSilver);
    // The pixels of `image` in the control's own text colour.
    const auto inked = [](const QImage& image, QColor ink) {
        // Counts exact matches, so the blended pixels at smoothed glyph edges are left out; adding
        // the comparison's bool adds 1 for a match.
        long n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == ink;
        return n;
    };
    // The pixels of `image` that stand out darker from its background (its top left corner).
    const auto legible = [](const QImage& image) {
        // The corner pixel is taken as the background, so it must be free of text and border. On a
        // silver of lightness 192, a pixel counts when it is darker than 144.
        const int back = image.pixelColor(0, 0).lightness();
        long n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y).lightness() < back - 48;
        return n;
    };
    for (rt::Control* c :
         std::initializer_list<rt::Control*>{&w->cb_1, &w->st_1, &w->cbx_1, &w->rb_2}) {
        QWidget* shown = renderer->widget_of(*c);
        ASSERT_NE(shown, nullptr) << c->name();
        // Buttons and labels draw their text with different palette roles, so the widget is asked
        // for its own. The colour is read while the control is still enabled, since that is the
        // colour that must vanish.
        const QColor ink = shown->palette().color(QPalette::Active, shown->foregroundRole());
        // Proves that the enabled control really shows this colour; without it, the count of zero
        // below could pass on a picture that never had any such ink.
        EXPECT_GT(inked(desk_test::render(*shown), ink), 10) << c->name();
        c->Enabled(false);
        const QImage disabled = desk_test::render(*shown);
        EXPECT_EQ(inked(disabled, ink), 0) << c->name() << " keeps its text colour when disabled";
        // Guards against the opposite failure: text that vanished altogether would also pass the
        // check for zero pixels.
        EXPECT_GT(legible(disabled), 10) << c->name() << " cannot be read when disabled";
        c->Enabled(true);
    }
    renderer->dialog_of(*w)->reject();
}

// A sheet that logs its window events.
class LoggingSheet : public rt::Window {
  public:
    LoggingSheet(rt::Runtime& rt, std::vector<std::string>& log) : rt::Window(rt, "w_logging") {
        // The frame and title take 36 units across and 120 down, which leaves the workspace the
        // resize event reports.
        Resize(1036, 820);  // workspace 1000 by 700
        title_bar = min_box = max_box = resizable = true;
        for (const char* ev : {"open", "activate", "close"}) {
            on(ev, [&log, ev](const rt::Args&) {
                log.push_back(ev);
                return 0L;
            });
        }
        on("resize", [&log](const rt::Args& a) {
            // The arguments are the kind of resize, then the new workspace width and height in
            // layout units. The steps below expect kind 0 for a normal size, 1 for minimised with
            // 0 by 0, and 2 for maximised.
            log.push_back("resize " + rt::String(a[0]) + " " + rt::String(a[1]) + " " +
                          rt::String(a[2]));
            return 0L;
        });
    }
};

TEST_F(Rendered, SheetsGetTheirWindowEventsAndResizesInLayoutUnits) {
    auto frame_owned = std::make_unique<rt::Window>(ctx->runtime, "w_frame");
    frame_owned->window_type = rt::WindowType::MDIFrame;
    // Converts to about 1024 by 768 pixels, which leaves a workspace wider than the stretched
    // sheet, as checked further down.
    frame_owned->Resize(4681, 3072);
    rt::Window* frame = ctx->runtime.Open(std::move(frame_owned));
    desk::FrameWindow* fw = renderer->frame_of(*frame);
    ASSERT_NE(fw, nullptr);
    fw->show();
    rt::Window* sheet =
        ctx->runtime.open_sheet(std::make_unique<LoggingSheet>(ctx->runtime, log), *frame);
    QCoreApplication::processEvents();
    QMdiSubWindow* sub = renderer->sheet_of(*sheet);
    ASSERT_NE(sub, nullptr);
    // Fixes the order for a new sheet: it is opened, learns its size, and then becomes active,
    // with one event for each.
    EXPECT_EQ(log, (std::vector<std::string>{"open", "resize 0 1000 700", "activate"}));
    // The inner widget has the size of the workspace, without the title bar and border: 1000 * 7 /
    // 32 = 218.75 rounds to 219, and 700 / 4 = 175.
    EXPECT_EQ(sub->widget()->size(), QSize(219, 175));

    struct Step {
        const char* what;
        std::function<void()> act;
        // A function rather than a string, because the size of a maximised sheet is known only by
        // asking the frame, and that is done after the step has run.
        std::function<std::string()> expected;
    };
    // The inner lambda copies `text`, because it is called long after this parameter is gone.
    auto fixed = [](std::string text) { return [text] { return text; }; };
    // Stretching gives 219 + 70 = 289 pixels, and 289 * 32 / 7 is about 1321 units; down, (175 +
    // 40) * 4 = 860. Both restore steps expect these same numbers, so minimising and maximising
    // must not lose the normal size. The steps build on one another and cannot be reordered.
    const Step steps[] = {
        {"stretch", [&] { sub->resize(sub->size() + QSize(70, 40)); }, fixed("resize 0 1321 860")},
        {"minimise", [&] { sub->showMinimized(); }, fixed("resize 1 0 0")},
        {"restore", [&] { sub->showNormal(); }, fixed("resize 0 1321 860")},
        {"maximise", [&] { sub->showMaximized(); },
         [&] {
             return "resize 2 " + std::to_string(frame->WorkSpaceWidth()) + " " +
                    std::to_string(frame->WorkSpaceHeight());
         }},
        {"restore again", [&] { sub->showNormal(); }, fixed("resize 0 1321 860")},
    };
    for (const Step& s : steps) {
        // Cleared before the step, so that the first entry afterwards belongs to it.
        log.clear();
        s.act();
        QCoreApplication::processEvents();
        ASSERT_FALSE(log.empty()) << s.what;
        // Only the first entry is compared; further events, such as an activation, may follow it.
        EXPECT_EQ(log.front(), s.expected()) << s.what;
    }
    // Also shows that the maximised size differed from the stretched one, so the maximise step
    // could not pass with an unchanged size.
    EXPECT_GT(frame->WorkSpaceWidth(), 1321) << "the frame's workspace is its MDI area";
    // The model maximises the sheet: the desktop follows.
    sheet->WindowState(rt::WindowState::Maximized);
    // No events are processed in between: the desktop's window must have changed by the time the
    // model's call returns.
    EXPECT_TRUE(sub->isMaximized());
    sheet->WindowState(rt::WindowState::Normal);
    EXPECT_FALSE(sub->isMaximized());

    // A resize from the model moves the desktop's window, without a second report.
    log.clear();
    // Less the border, 1536 by 1120 units leave a workspace of 1500 by 1000. In pixels that is
    // 328.125, rounded to 328, by 250.
    sheet->Resize(1536, 1120);
    EXPECT_EQ(log, (std::vector<std::string>{"resize 0 1500 1000"}));
    EXPECT_EQ(sub->widget()->size(), QSize(328, 250));

    // The close box asks the model.
    log.clear();
    sub->close();
    // Closing the desktop's window must take the sheet out of the model too, and with no event
    // besides "close".
    EXPECT_EQ(ctx->runtime.sheets_of(*frame).size(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"close"}));
}

// Message boxes: title, text, icon and buttons as asked, answered by button number.
TEST_F(Rendered, MessageBoxesAnswerTheNumberOfTheButtonPressed) {
    struct Case {
        rt::Icon icon;
        rt::Buttons buttons;
        // Must be one of the buttons in `buttons`, since the hook looks it up in the box and
        // clicks it.
        QMessageBox::StandardButton press;
        QMessageBox::Icon shown;
        // The button's place in its set, counted from 1: Cancel in YesNoCancel is 3, and No in
        // YesNo is 2.
        int answer;
    };
    const Case cases[] = {
        {rt::Icon::Information, rt::Buttons::OK, QMessageBox::Ok, QMessageBox::Information, 1},
        {rt::Icon::Question, rt::Buttons::YesNo, QMessageBox::No, QMessageBox::Question, 2},
        {rt::Icon::Exclamation, rt::Buttons::YesNoCancel, QMessageBox::Cancel, QMessageBox::Warning,
         3},
        {rt::Icon::StopSign, rt::Buttons::OKCancel, QMessageBox::Ok, QMessageBox::Critical, 1},
        {rt::Icon::None, rt::Buttons::AbortRetryIgnore, QMessageBox::Ignore, QMessageBox::NoIcon,
         3},
    };
    for (const Case& c : cases) {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        // The hook plays the user while MessageBox is still running. It copies what the box shows
        // into the locals above, because the box is not available once the call has returned.
        // Those locals belong to one round of the loop, so a new hook is set in each.
        services->set_dialog_hook([&](QDialog& d) {
            auto& box = dynamic_cast<QMessageBox&>(d);
            title = box.windowTitle();
            text = box.text();
            icon = box.icon();
            buttons = static_cast<int>(box.buttons().size());
            box.button(c.press)->click();
            return true;
        });
        const int answer =
            services->MessageBox("错误", "输入值不合法，请重新输入 ！", c.icon, c.buttons);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(title, QString::fromUtf8("错误"));
        EXPECT_EQ(text, QString::fromUtf8("输入值不合法，请重新输入 ！"));
        EXPECT_EQ(icon, c.shown);
        // The number of buttons is compared as well, so a box that offers one too many fails even
        // when the right one was pressed.
        EXPECT_EQ(buttons, rt::button_count(c.buttons));
    }
    // Closed without a button: the default button's answer when there is no cancel.
    services->set_dialog_hook([](QDialog&) { return true; });
    // The last argument makes button 2 the default. Yes/No has no cancel button to fall back on,
    // so the unanswered box returns 2.
    EXPECT_EQ(services->MessageBox("提示", "?", rt::Icon::Question, rt::Buttons::YesNo, 2), 2);
    services->set_dialog_hook(nullptr);
}

TEST_F(Rendered, PointerAndClipboardGoToTheDesktop) {
    // set_pointer returns the pointer that was set before, which lets a caller put it back later.
    EXPECT_EQ(services->set_pointer(rt::Pointer::HourGlass), rt::Pointer::Arrow);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(services->set_pointer(rt::Pointer::Arrow), rt::Pointer::HourGlass);
    // Going back to the arrow removes the override cursor instead of setting an arrow as override,
    // so widgets can show their own cursors again.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    services->Clipboard("第一");
    // Writing to the clipboard returns the text it held before; the call without an argument just
    // reads.
    EXPECT_EQ(services->Clipboard("第二"), "第一");
    EXPECT_EQ(services->Clipboard(), "第二");
}

// A plain TEST, as the conversion works on strings and needs no desktop.
TEST(FileFilters, RuntimeFiltersBecomeQtFiltersOfBothCases) {
    struct Case {
        const char* runtime;
        QStringList qt;
    };
    // The input alternates descriptions and patterns, separated by commas, with semicolons between
    // the patterns of one type. The pattern is written as given and then in the other case, so
    // "*.doc" becomes "*.doc *.DOC". A pattern already in the description is not repeated, while
    // other brackets there stay. An empty input offers all files.
    const Case cases[] = {
        {"文本文件(由tab符分隔列) (*.TXT),*.TXT,Excel文件 (*.XLS),*.XLS",
         {"文本文件(由tab符分隔列) (*.TXT *.txt)", "Excel文件 (*.XLS *.xls)"}},
        {"Word文档,*.doc", {"Word文档 (*.doc *.DOC)"}},
        {"数据文件,*.txt;*.csv", {"数据文件 (*.txt *.TXT *.csv *.CSV)"}},
        {"", {"所有文件 (*)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(desk::to_qt_filters(c.runtime), c.qt) << c.runtime;
}

TEST_F(Rendered, FileDialogsAnswerThePathChosenOrCancel) {
    QTemporaryDir dir;
    // A name typed without an extension takes the one of the type chosen: the first, here.
    const QString target = dir.path() + "/方案.TXT";
    services->set_dialog_hook([&](QDialog& d) {
        auto& fd = dynamic_cast<QFileDialog&>(d);
        EXPECT_EQ(fd.windowTitle(), QString::fromUtf8("存储数据"));
        EXPECT_EQ(fd.nameFilters().size(), 2);
        fd.selectFile(dir.path() + "/方案");
        // accept() is protected in QFileDialog but public in QDialog; being virtual, the call
        // through the base still runs the file dialog's own version.
        static_cast<QDialog&>(fd).accept();
        return true;
    });
    std::string path, name;
    EXPECT_EQ(
        services->GetFileSaveName("存储数据", path, name, "txt", "文本文件,*.TXT,CSV文件,*.CSV"),
        1);
    // The extension comes from the chosen filter, "*.TXT", in its own case, and not from the "txt"
    // passed as the default.
    EXPECT_EQ(QString::fromStdString(path), target);
    EXPECT_EQ(name, "方案.TXT");

    services->set_dialog_hook([](QDialog& d) {
        d.reject();
        return true;
    });
    // Filled beforehand so that the checks below can tell an untouched string from one that was
    // emptied: cancelling returns 0 and leaves both as they were.
    std::string p2 = "keep", n2 = "keep";
    EXPECT_EQ(services->get_file_open_name("读入数据", p2, n2, "", "文本文件,*.TXT"), 0);
    EXPECT_EQ(p2, "keep");
    EXPECT_EQ(n2, "keep");
    services->set_dialog_hook(nullptr);
}

// A response window that the user answers.
class Question : public rt::Window {
  public:
    explicit Question(rt::Runtime& rt) : rt::Window(rt, "w_question"), cb_1(*this, "cb_1") {
        window_type = rt::WindowType::Response;
        Resize(1000, 600);
        cb_1.Move(100, 100);
        cb_1.Resize(300, 100);
        cb_1.Text("确定");
        // close_with_return closes the window and leaves "yes" in the runtime's message, where the
        // opener reads it. The cast is there because a handler returns long.
        on("cb_1", "clicked",
           [this](const rt::Args&) { return static_cast<long>(close_with_return("yes")); });
    }
    rt::CommandButton cb_1;
};

TEST_F(Rendered, AResponseWindowRunsModallyUntilItCloses) {
    bool was_modal = false;
    services->set_dialog_hook([&](QDialog& d) {
        // Read inside the hook, because the dialog is on show only while Open is still waiting.
        was_modal = d.isModal() && d.isVisible();
        auto* w = dynamic_cast<desk::DialogWindow*>(&d);
        EXPECT_NE(w, nullptr);
        if (w != nullptr) {
            // The cast holds because Question is the only window this test opens.
            auto& q = static_cast<Question&>(w->window());
            // The click runs the handler that closes the window, so `q` is not used after it.
            QTest::mouseClick(qobject_cast<QPushButton*>(renderer->widget_of(q.cb_1)),
                              Qt::LeftButton);
        }
        return true;
    });
    // Open comes back after the window has closed, so there is no window to return; the answer is
    // read from the runtime's message instead.
    EXPECT_EQ(ctx->runtime.Open(std::make_unique<Question>(ctx->runtime)), nullptr);
    EXPECT_TRUE(was_modal);
    EXPECT_EQ(ctx->runtime.message().StringParm, "yes");
    EXPECT_TRUE(ctx->runtime.open_windows().empty());
    services->set_dialog_hook(nullptr);
}

}  // namespace
