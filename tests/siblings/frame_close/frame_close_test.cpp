// Closing the frame while its sheets hold changes not yet stored: one question naming those
// sheets, whose "否" keeps the frame and every sheet open; no question when nothing is pending.

#include <algorithm>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/headless_services.h"
#include "platform/siblings/frame.h"

namespace {

using sib::w_genapp_frame;

// A sheet whose pending changes a test sets; `tells` false makes it a sheet that cannot tell
// (it is never named).
class PendingSheet : public rt::Window {
  public:
    PendingSheet(rt::Runtime& rt, std::string title) : rt::Window(rt, "w_pending") {
        Title(std::move(title));
    }
};

class TellingSheet : public PendingSheet, public sib::UnsavedChanges {
  public:
    TellingSheet(rt::Runtime& rt, std::string title, bool pending)
        : PendingSheet(rt, std::move(title)), pending(pending) {}
    bool has_unsaved_changes() const override { return pending; }
    bool pending;
};

struct SheetSpec {
    const char* title;
    bool tells;
    bool pending;
};

struct CloseCase {
    const char* name;
    std::vector<SheetSpec> sheets;
    int answer;             // 1 是, 2 否; 0: no question expected
    const char* question;   // the expected text, "" for none
    bool closes;
};

const char* const kTwo =
    "以下窗口的数据已修改，尚未存储：\n原料采购信息\n配方生产单操作与管理\n确实要退出吗 ？";

const CloseCase kCases[] = {
    {"NoSheets", {}, 0, "", true},
    {"NothingPending", {{"原料采购信息", true, false}, {"原料库存报表", false, false}}, 0, "", true},
    {"PendingAnsweredYes",
     {{"原料采购信息", true, true}, {"原料库存报表", false, false}},
     1,
     "以下窗口的数据已修改，尚未存储：\n原料采购信息\n确实要退出吗 ？",
     true},
    {"PendingAnsweredNo",
     {{"原料采购信息", true, true}, {"原料库存报表", false, false}},
     2,
     "以下窗口的数据已修改，尚未存储：\n原料采购信息\n确实要退出吗 ？",
     false},
    {"TwoPendingNamedInOpeningOrderAnsweredYes",
     {{"原料采购信息", true, true}, {"原料排序值输入", true, false},
      {"配方生产单操作与管理", true, true}},
     1,
     kTwo,
     true},
    {"TwoPendingAnsweredNo",
     {{"原料采购信息", true, true}, {"原料排序值输入", true, false},
      {"配方生产单操作与管理", true, true}},
     2,
     kTwo,
     false},
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

enum class Way { Menu, CloseBox };

class FrameClose : public ::testing::TestWithParam<std::tuple<CloseCase, Way>> {
  protected:
    FrameClose() : ctx(std::make_unique<rt::HeadlessServices>()) {
        sib::register_frame_classes(ctx);
    }
    rt::HeadlessServices& services() {
        return static_cast<rt::HeadlessServices&>(ctx.services());
    }
    sib::Context ctx;
};

TEST_P(FrameClose, AsksOnceWhenASheetHoldsChanges) {
    const auto& [c, way] = GetParam();
    auto* frame = dynamic_cast<w_genapp_frame*>(ctx.runtime.Open(w_genapp_frame::class_name));
    ASSERT_NE(frame, nullptr);
    std::vector<rt::Window*> sheets;
    for (const SheetSpec& s : c.sheets) {
        std::unique_ptr<rt::Window> w;
        if (s.tells) {
            w = std::make_unique<TellingSheet>(ctx.runtime, s.title, s.pending);
        } else {
            w = std::make_unique<PendingSheet>(ctx.runtime, s.title);
        }
        sheets.push_back(ctx.runtime.open_sheet(std::move(w), *frame));
    }
    if (c.answer != 0) services().answer_message_box(c.answer);

    if (way == Way::Menu) {
        frame->menu_select("m_exit");
    } else {
        ctx.runtime.Close(*frame);  // what the desktop's close box does
    }

    if (*c.question == '\0') {
        EXPECT_TRUE(services().boxes.empty());
    } else {
        ASSERT_EQ(services().boxes.size(), 1u);
        const auto& box = services().boxes[0];
        EXPECT_EQ(box.title, "警告");
        EXPECT_EQ(box.text, c.question);
        EXPECT_EQ(box.icon, rt::Icon::Question);
        EXPECT_EQ(box.buttons, rt::Buttons::YesNo);
        EXPECT_EQ(box.default_button, 2);  // 否: a stray Enter loses nothing
    }
    // A closed window is gone: tell it by the runtime's list of open windows, never through
    // the pointer.
    const auto still_open = [&](const rt::Window* w) {
        const std::vector<rt::Window*> open = ctx.runtime.open_windows();
        return std::find(open.begin(), open.end(), w) != open.end();
    };
    EXPECT_EQ(still_open(frame), !c.closes);
    EXPECT_EQ(ctx.runtime.global_reference(w_genapp_frame::class_name) != nullptr, !c.closes);
    for (std::size_t i = 0; i < sheets.size(); ++i)
        EXPECT_EQ(still_open(sheets[i]), !c.closes) << c.sheets[i].title;
    if (!c.closes) {
        // Nothing changed: asked again, the person may still leave.
        services().answer_message_box(1);
        frame->menu_select("m_exit");
        EXPECT_FALSE(still_open(frame));
    }
    EXPECT_EQ(services().unused_answers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Frame, FrameClose,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Way::Menu, Way::CloseBox)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) == Way::Menu ? "_Menu" : "_CloseBox");
                         });

}  // namespace
