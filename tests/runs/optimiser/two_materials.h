// The small program both optimiser tests solve: two raw materials, M1 at 1000 and M2 at 3000 per
// tonne, with 10 and 40 of nutrient 1 (1 and 4 of nutrient 2), nutrient 1 at least 20. With
// S = 100 the optimum is 66.667 % M1 and 33.333 % M2 at a cost of 1666.67.

#pragma once

#include <string>

#include "tests/runs/scheme_fixture.h"

namespace runs_testing {

inline const std::string kTwoMaterialScheme = "方案A";

class TwoMaterialFixture : public SchemeFixture {
  protected:
    void base_program() {
        const std::string& s = kTwoMaterialScheme;
        scheme(s);
        material(s, {.code = 1, .price = 1000, .contents = {{"ele_1", 10}, {"ele_2", 1}}});
        material(s, {.code = 2, .price = 3000, .contents = {{"ele_1", 40}, {"ele_2", 4}}});
        nutrient_of(s, 1, "ele_1", "feed_1");
        nutrient_of(s, 2, "ele_2", "feed_2");
        standard(s, "D", {{"feed_1", 20}});
    }
};

}  // namespace runs_testing
