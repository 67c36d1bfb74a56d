// What the production formula sheet counts as changes not yet stored: its scheme rows, the
// prices in the price row and their unit; not the figures of opening or the calculator.

#include <functional>

#include "tests/sheet/window/sheet_fixture.h"

namespace app::testing {
namespace {

constexpr int kCorn = 12, kPremix = 14;

struct Case {
    const char* name;
    std::function<void(w_me_manage&)> act;
    bool pending;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

void edit(w_me_manage& w, long row, int column, const std::string& text) {
    ASSERT_EQ(w.dw_1.key_move(row, column), 1);
    ASSERT_EQ(w.dw_1.type(text), 1);
    ASSERT_EQ(w.dw_1.key_move(row, column == kCorn ? kPremix : kCorn), 1);
}

const Case kCases[] = {
    // The stored schemes have no costs yet: opening works them out, which is no edit.
    {"Opened", [](w_me_manage&) {}, false},
    {"AmountAccepted", [](w_me_manage& w) { edit(w, 2, kCorn, "55"); }, true},
    {"AmountTypedNotYetAccepted",
     [](w_me_manage& w) {
         ASSERT_EQ(w.dw_1.key_move(2, kCorn), 1);
         ASSERT_EQ(w.dw_1.type("55"), 1);
     },
     true},
    // No scheme holds premix: its new price changes no figure, only the price row.
    {"PriceOfAMaterialNoSchemeHolds", [](w_me_manage& w) { edit(w, 1, kPremix, "13"); }, true},
    {"PriceUnitChosen", [](w_me_manage& w) { w.ddlb_1.user_select(1); }, true},
    {"PriceUnitChosenAndChosenBack",
     [](w_me_manage& w) {
         const int opened = w.ddlb_1.selected_index();
         w.ddlb_1.user_select(opened == 1 ? 2 : 1);
         w.ddlb_1.user_select(opened);
     },
     false},
    {"StoredAfterAnEdit",
     [](w_me_manage& w) {
         edit(w, 2, kCorn, "55");
         edit(w, 1, kPremix, "13");
         w.cb_3.click();
     },
     false},
};

class SheetUnsaved : public SheetFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(SheetUnsaved, CountsWhatItsSaveStores) {
    standard_plant();
    scheme(1, "甲", 100, {{1, 60}, {4, 40}});
    scheme(2, "乙", 100, {{1, 70}, {4, 30}});
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->open_failure(), "");
    GetParam().act(*w);
    if (HasFatalFailure()) return;
    EXPECT_EQ(w->has_unsaved_changes(), GetParam().pending);
}

INSTANTIATE_TEST_SUITE_P(Sheet, SheetUnsaved, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace app::testing
