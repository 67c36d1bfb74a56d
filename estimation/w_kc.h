#pragma once

// The estimation sheet of raw materials' poultry metabolizable energy.

#include <optional>
#include <string>
#include <string_view>

#include "common/sheet.h"
#include "platform/grid/engine/datawindow.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/runtime.h"
#include "platform/siblings/context.h"
#include "platform/siblings/w_add_kc.h"

namespace app {

// The estimation sheet: per raw material and target nutrient of the plant and month (an
// estimation entry, a row of dw_1) up to three prediction formulas, the input nutrient values
// the formulas read (dw_3, the table element_kc_sub), the evaluation of the current formula
// through the computed field `smp` of the raw material's record (the invisible dw_4) and the
// store of the estimate into the record's column of the target nutrient.
//
// The input grid holds every input of the plant and month; the entry loading filters it to the
// current entry and re-reads the entry's record, at open and on every change of the current
// entry. The estimate display st_1 belongs to the current entry: every change of entry empties
// it, so that an estimate is stored only under the entry it was computed for.
//
// Sources: w_kc.cpp (controls, opening, sheet protocol, layout, grid errors, exit),
// w_kc_entries.cpp (entry loading, add, delete, save), w_kc_formulas.cpp (formula number,
// check, evaluation, store), w_kc_inputs.cpp (the input commands and the nutrient list).
class w_kc : public Sheet, public sib::EstimationTarget {
  public:
    static constexpr std::string_view class_name = "w_kc";
    static w_kc* instance() { return rt::Runtime::current().instance<w_kc>(); }
    // Enters the class in the runtime's registry, made with `ctx`.
    static void register_class(sib::Context& ctx);

    // The byte limit (GBK) of a prediction formula once its blanks around are removed.
    static constexpr size_t kFormulaBytes = 79;

    explicit w_kc(sib::Context& ctx);
    ~w_kc() override;

    // --- Controls, in creation order --------------------------------------------------------
    rt::CommandButton cb_10{*this, "cb_10"};
    rt::StaticText st_3{*this, "st_3"};
    dw::DataWindow dw_4{*this, "dw_4"};
    rt::StaticText st_2{*this, "st_2"};
    rt::CommandButton cb_6{*this, "cb_6"};
    rt::CommandButton cb_5{*this, "cb_5"};
    rt::CommandButton cb_4{*this, "cb_4"};
    rt::CommandButton cb_3{*this, "cb_3"};
    dw::DataWindow dw_3{*this, "dw_3"};
    rt::StaticText st_1{*this, "st_1"};
    rt::CommandButton cb_1{*this, "cb_1"};
    dw::DataWindow dw_2{*this, "dw_2"};
    dw::DataWindow dw_1{*this, "dw_1"};
    rt::GroupBox gb_2{*this, "gb_2"};
    rt::GroupBox gb_1{*this, "gb_1"};
    rt::CommandButton cb_7{*this, "cb_7"};
    rt::CommandButton cb_8{*this, "cb_8"};
    rt::CommandButton cb_9{*this, "cb_9"};
    rt::CommandButton cb_2{*this, "cb_2"};

    // --- Instance variables, in declaration order -------------------------------------------
    std::string aplant;
    std::string aproject;  // always "system"
    int amonth = 0;
    int atype = 1;  // the formula in use: 1, 2 or 3 (column atype + 5 of dw_1)
    // ls_width, ls_height: the remembered work-space size (app::Sheet).

    // --- Window events ------------------------------------------------------------------------
    long open();
    long resize(long sizetype, long newwidth, long newheight);

    // --- Entries ------------------------------------------------------------------------------
    // Makes entry `row` of dw_1 the one the record and the inputs belong to: empties the
    // estimate, re-reads the raw material's record into dw_4 and filters and sorts dw_3 to the
    // entry's inputs (none for an entry without raw material or target nutrient).
    void load_entry(long row);
    long dw_1_rowfocuschanged(long currentrow);
    long cb_7_clicked();  // 增加
    long cb_8_clicked();  // 删除
    long cb_9_clicked();  // 存储

    // --- Prediction formulas --------------------------------------------------------------------
    long dw_1_itemfocuschanged(long row, const std::string& column);
    long dw_1_itemchanged(long row, const std::string& column, const std::string& data);
    long cb_1_clicked();   // 公式计算：
    long cb_10_clicked();  // 计算结果存库

    // --- Inputs -------------------------------------------------------------------------------
    long dw_2_clicked(long xpos, long ypos, long row, const std::string& object);
    long cb_3_clicked();  // 增加<<
    long cb_4_clicked();  // 删除
    long cb_5_clicked();  // 存储
    long cb_6_clicked();  // 数据加载

    // --- Grid errors and exit -------------------------------------------------------------------
    long grid_dberror(long sqldbcode, const std::string& sqlerrtext);
    long dw_1_itemerror();
    long dw_3_itemerror();
    long cb_2_clicked();  // 退出

    // The number of the record's content column `name` in dw_4; nothing when the record has no
    // such column (Describe answers anything but a positive number, or the name is no
    // identifier) or the column is one of the record's key, which no nutrient may name.
    std::optional<int> record_column(std::string_view name);

    // --- sib::EstimationTarget ------------------------------------------------------------------
    dw::DataWindow& entry_grid() override { return dw_1; }
    std::string estimation_plant() const override { return aplant; }
    int estimation_month() const override { return amonth; }

  private:
    void install_scripts();
    // Reads the raw material's record of the plant's 'system' scheme and the month into dw_4
    // (no row when there is none, or the code is null).
    void retrieve_record(const rt::Value& material_code);
    // The estimate display shows nothing: no estimate stands for the current entry.
    void clear_estimate() { st_1.Text(""); }
    // Translates `formula` over the plant's catalogue and installs it as smp's expression;
    // false when it cannot be translated or the grid refuses the expression.
    bool install_formula(std::string_view formula);
    // Ends a grid update: COMMIT when it answered 1, ROLLBACK otherwise.
    void end_update(int update_result);
    // The record's column of the target nutrient of entry `row`, found through the plant's
    // nutrient list; nothing when the list lacks the target or the record lacks its column.
    std::optional<int> target_column(long row);
};

}  // namespace app
