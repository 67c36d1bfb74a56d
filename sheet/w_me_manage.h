#pragma once

// The production formula sheet: every formula scheme of the current plant in one grid whose
// columns are generated when the sheet opens (one per selected raw material and nutrient), the
// hidden calculator grid that turns one scheme's amounts into its cost per tonne and nutrient
// levels, the price row, the proportion and batch-weight modes, the price unit, and saving.
//
// Row 1 of dw_1 is the price row (prj_num 0, prj_hname "原料价格", never stored); the rows after
// it are the schemes. Raw-material columns are mat_col_start .. mat_col_end - 1, nutrient columns
// ele_col_start .. ele_col_end - 1; calculator row k and footer sum smp_<k> belong to the k-th of
// each. The instance variables are read and written by the row commands, the scheme import, the
// report preparation and outside dialogs through instance().
//
// Sources: w_me_manage.cpp (controls, sheet protocol, layout, column scrolling, data export),
// w_me_manage_grid_syntax.cpp (the two generated definitions), w_me_manage_open.cpp (opening and
// the scheme computation), w_me_manage_edit.cpp (cell edits, focus, click and error events),
// w_me_manage_modes.cpp (modes and price unit), w_me_manage_save.cpp (saving),
// w_me_manage_commands.cpp (row commands, column locators, exit, scheme import, save as raw
// material), w_me_manage_report.cpp (the report command and its work tables).
// Thread contract: UI thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/sheet.h"
#include "platform/grid/engine/datawindow.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/window.h"
#include "platform/siblings/context.h"

namespace app {

class w_me_manage : public Sheet {
  public:
    static constexpr std::string_view class_name = "w_me_manage";
    static w_me_manage* instance() { return rt::Runtime::current().instance<w_me_manage>(); }
    // Enters the class in the runtime's registry, made with `ctx`.
    static void register_class(sib::Context& ctx);

    explicit w_me_manage(sib::Context& ctx);
    ~w_me_manage() override;

    // --- Controls, in creation order --------------------------------------------------------
    dw::DataWindow dw_4{*this, "dw_4"};
    dw::DataWindow dw_3{*this, "dw_3"};
    rt::CommandButton cb_11{*this, "cb_11"};
    rt::DropDownListBox ddlb_1{*this, "ddlb_1"};
    rt::StaticText st_1{*this, "st_1"};
    rt::CommandButton cb_10{*this, "cb_10"};
    rt::RadioButton rb_2{*this, "rb_2"};
    rt::RadioButton rb_1{*this, "rb_1"};
    rt::CommandButton cb_9{*this, "cb_9"};
    rt::CommandButton cb_8{*this, "cb_8"};
    rt::CommandButton cb_7{*this, "cb_7"};
    rt::CommandButton cb_6{*this, "cb_6"};
    rt::CommandButton cb_5{*this, "cb_5"};
    rt::CommandButton cb_4{*this, "cb_4"};
    rt::CommandButton cb_3{*this, "cb_3"};
    dw::DataWindow dw_einst{*this, "dw_einst"};
    dw::DataWindow dw_minst{*this, "dw_minst"};
    rt::CommandButton cb_2{*this, "cb_2"};
    rt::CommandButton cb_1{*this, "cb_1"};
    dw::DataWindow dw_1{*this, "dw_1"};
    rt::GroupBox gb_1{*this, "gb_1"};
    dw::DataWindow dw_2{*this, "dw_2"};
    rt::GroupBox gb_2{*this, "gb_2"};

    // --- Instance variables, in declaration order -------------------------------------------
    // ls_width is the sheet's remembered work-space width (app::Sheet); lss_height is this
    // sheet's name for the remembered height.
    long& lss_height = ls_height;
    std::string aplant;
    std::string aproject;
    int amonth = 0;
    int ele_col_start = 0;
    int ele_col_end = 0;
    int mat_col_start = 0;
    int mat_col_end = 0;
    int selnum = 0;
    int selinst = 0;
    int errinst = 0;
    int printwithprice = 0;
    std::string pxunit;
    std::int64_t amaterial_code = 0;
    std::string amaterial_ecode;
    std::string amaterial_name;
    std::string amaterial_type;
    std::string aplant_name;

    // --- Window events ------------------------------------------------------------------------
    long open();
    long resize(long sizetype, long newwidth, long newheight);
    long scname_1(const std::string& cname);
    long scname_2(const std::string& cname);
    long dw_readdata();
    long dw_savedata();
    long dw_print();

    // --- Window functions ---------------------------------------------------------------------
    // The sheet grid's definition; sets the four column-range variables.
    std::string wf_sqlstr_db();
    // The calculator grid's definition, from the plant's nutrient selection list.
    std::string wf_newresult();

    // --- Control events -----------------------------------------------------------------------
    long dw_1_itemchanged(long row, const std::string& column, const std::string& data);
    long dw_1_rowfocuschanged(long currentrow);
    long dw_1_itemfocuschanged(long row, const std::string& column);
    long dw_1_clicked(long xpos, long ypos, long row, const std::string& dwo);
    long dw_1_dberror(long sqldbcode, const std::string& sqlerrtext);
    long dw_1_itemerror();
    long ddlb_1_selectionchanged(int index);
    long rb_1_clicked();
    long rb_2_clicked();
    // The mode buttons' common work: to `mode` (0 proportion, 1 batch weight), or nothing at all
    // when a scheme's batch weight is 0 or below. A scheme without a batch weight keeps its
    // amounts and has no figures in batch-weight mode.
    long switch_mode(int mode);
    long cb_3_clicked();
    long cb_8_clicked();   // 增加
    long cb_1_clicked();   // 插入
    long cb_9_clicked();   // 行拷贝
    long cb_4_clicked();   // 删除
    long cb_6_clicked();   // 原料列定位
    long cb_7_clicked();   // 营养素列定位
    long cb_2_clicked();   // 退出
    long cb_10_clicked();  // 方案导入
    long cb_11_clicked();  // 以原料存储
    long cb_5_clicked();   // 报表

    // Changes not yet stored: of the scheme rows, of the prices in the price row (stored into
    // mc_table, with the price unit) and of the selection rows. The calculator dw_2 and the
    // print copy dw_4 are never stored, the price row is no scheme, and the costs and levels
    // that opening works out afresh are no change of the person's.
    bool has_unsaved_changes() const override;

    // --- Services for the sheet's commands ----------------------------------------------------
    // The price row's number (1), or 0 when the grid holds no price row: row 1 counts as the
    // price row only when it was made by the sheet (a new row) with prj_num 0 and prj_hname
    // "原料价格", so a stored scheme is never taken for it.
    long price_row() const;
    bool is_price_row(long row) const;
    // Loads scheme row r's amounts into the calculator and writes its cost and nutrient levels.
    // A batch-weight row whose batch weight is 0 or empty gets no figures (null) and answers
    // false.
    bool compute_scheme(long row);
    // The window title for scheme row `row` (or the price row's caption).
    void set_row_title(long row);
    // Inserts the price row as row 1 and fills it from dw_minst in the unit pxunit.
    void insert_price_row();
    // The stored price of raw material i (row i of dw_minst) in the unit pxunit: what the price
    // row holds for it as insert_price_row fills it.
    double stored_price(long i) const;
    // A new scheme row before row `before` (0: after the last) with the initial values, this
    // plant and the sheet's scheme name, made current (scrolled into view when `scroll`) and
    // titled; its number.
    long new_scheme_row(long before, bool scroll);
    // Writes the computed figures of the calculator (its footer sums) into scheme row `row`.
    void write_figures(long row);

    // The report work tables for the scheme rows `rows` (ticked, in row order), emptied and
    // filled in one transaction; false (after the error box, both tables as they were) when
    // the database refuses.
    bool write_report_tables(const std::vector<long>& rows);

    // What opening left in the sheet when it stopped ("" when it opened).
    const std::string& open_failure() const { return open_failure_; }
    // k of each nutrient column whose formula could not be translated (it shows no level).
    const std::vector<int>& untranslated_nutrients() const { return untranslated_; }

  private:
    struct SelectionRow {
        long code;
        long slot;
        std::string extra;
        bool operator==(const SelectionRow&) const = default;
    };
    using Selection = std::vector<SelectionRow>;

    void install_scripts();
    // Stops the opening: "错误" with the reason, then the sheet closes.
    void fail_open(const std::string& reason);
    bool check_alignment(std::string& reason);
    bool read_selection(Selection& out);
    // The batch weight that turns row r's amounts into percent (100 in proportion mode); false
    // when it is 0 or empty in batch-weight mode.
    bool row_weight(long row, double& weight) const;
    bool load_proportions(long row);
    void clear_figures(long row);
    void set_sum_headers();
    // Opens a column locator after checking that `selection` has rows.
    void locate_columns(const dw::DataWindow& selection, const char* empty_text,
                        std::string_view locator);
    // Why the ticked rows cannot make a report ("" when they can).
    std::string report_refusal(const std::vector<long>& rows) const;
    void tell_zero_weights(const std::vector<long>& rows);
    bool is_material_column(int column) const {
        return column >= mat_col_start && column < mat_col_end;
    }
    // The item check of a scheme row's cell: an amount of a raw-material column, rounded to 2
    // decimals, is at most the mode's limit (100 percent, or the row's batch weight); any other
    // cell passes. Typed values (itemchanged) and values read from a file pass it alike.
    bool item_within_limits(long row, int column, std::string_view data) const;

    std::string open_failure_;
    std::vector<long> shown_codes_;  // element_code behind smp_<k>
    std::vector<int> untranslated_;
    std::string newresult_problem_;  // why wf_newresult left a nutrient out
    Selection opened_selection_;
};

}  // namespace app
