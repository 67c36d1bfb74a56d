#pragma once

// The purchase statistics report sheet.

#include <array>
#include <string>
#include <string_view>

#include "common/report_sheet.h"
#include "platform/runtime/runtime.h"

namespace app {

// "原料采购统计分析报表": the purchases of one raw material of the current plant in a period, with
// the average price, the total quantity in the material's stock unit and the total value (the
// nested report cw1), and the purchases month by month (cw2). The period-and-material dialog
// w_date_define_3 opens it and is still open while its open event reads `sti`, `fti` and
// `mcode`. Its exports: a Word document built from pasted tables (savedocfile1, the save
// command's DOC), an Excel workbook from the template "shared\mivo12.run" (savexlsfile, the save
// command's XLS) and a Word document from the template "原料采购统计分析报表.dot" (savedocfile,
// for callers outside the report sheets). Its save dialog lists the Excel type twice.
class w_inventmat_graph_broz : public ReportSheet {
  public:
    static constexpr std::string_view class_name = "w_inventmat_graph_broz";
    static inline const ReportDesign kDesign{
        class_name,
        "原料采购统计分析报表",
        "dw_inventmat_graph_broz",
        22,
        22,
        2033,
        1453,
        {"TXT", "CSV", "XLS", "DBF", "WKS", "DOC", "XLS", "HTM"}};

    static void register_class(sib::Context& ctx);
    static w_inventmat_graph_broz* instance() {
        return rt::Runtime::current().instance<w_inventmat_graph_broz>();
    }

    explicit w_inventmat_graph_broz(sib::Context& ctx);

    // Throws rt::RuntimeError when w_date_define_3 is not open.
    long open();

    // reports/w_inventmat_graph_broz_savedocfile.cpp, …_savexlsfile.cpp, …_savedocfile1.cpp.
    int savedocfile(dw::DataWindow& dwinstance, const std::string& filename) override;
    int savexlsfile(dw::DataWindow& dwinstance, const std::string& filename) override;
    void savedocfile1(dw::DataWindow& dwinstance, const std::string& filename) override;

    // The summary line every export writes below the purchases, read from row 1 of cw1 (`mcw`):
    // "平均价格(<unit>):", the average price, "总购入量(<unit>):", the total quantity, "总价值:",
    // the total value; the labels in the stock unit of the raw material, the figures as "0.00".
    static std::array<rt::Value, 6> summary_fields(dw::Grid& mcw);
};

}  // namespace app
