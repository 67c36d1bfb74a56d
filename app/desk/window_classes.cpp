// The window classes built into the application. A window whose class is not registered
// here shows as a disabled menu item of the frame.

#include "app/desk/application.h"
#include "archive/w_make_doc.h"
#include "archive/w_make_doc_trace.h"
#include "archive/w_make_doc_trace_report_sel_prj.h"
#include "estimation/w_kc.h"
#include "platform/siblings/w_batret_month.h"
#include "platform/siblings/w_date_define.h"
#include "platform/siblings/w_date_define_1.h"
#include "platform/siblings/w_date_define_3.h"
#include "platform/siblings/w_fm_tv.h"
#include "platform/siblings/w_popup_printallpages.h"
#include "platform/siblings/w_prjver_select.h"
#include "platform/siblings/w_random_tv.h"
#include "platform/siblings/window_design.h"
#include "records/record_editor.h"
#include "records/w_mat_sort_for.h"
#include "reports/w_inven_brow.h"
#include "reports/w_invent_matall.h"
#include "reports/w_invent_matall_1.h"
#include "reports/w_invent_matall_2.h"
#include "reports/w_inventmat_graph_broz.h"
#include "runs/w_input_sfm.h"
#include "runs/w_input_valid.h"
#include "runs/w_month_sel_bprj.h"
#include "runs/w_multiprj_singleprj_rstatus.h"
#include "selection/w_me_popup_readsave.h"
#include "selection/w_mec.h"
#include "sheet/w_me_manage.h"
#include "sheet/w_me_popup_reportwithp.h"
#include "sheet/w_me_reals_sel_p.h"
#include "sheetreport/w_me_prj_thereport.h"

namespace desk {

void register_window_classes(sib::Context& ctx) {
    app::w_me_manage::register_class(ctx);
    app::w_me_popup_reportwithp::register_class(ctx);
    app::w_me_reals_sel_p::register_class(ctx);
    app::w_me_prj_thereport::register_class(ctx);
    app::w_mec::register_class(ctx);
    app::w_me_popup_readsave::register_class(ctx);
    app::w_make_doc::register_class(ctx);
    app::w_make_doc_trace::register_class(ctx);
    app::w_make_doc_trace_report_sel_prj::register_class(ctx);
    sib::w_prjver_select::register_class(ctx);
    app::w_kc::register_class(ctx);
    app::w_inventmat_manag::register_class(ctx);
    app::w_invent_prj_manag::register_class(ctx);
    app::w_mat_sort_for::register_class(ctx);
    sib::register_record_period_dialogs(ctx);
    app::w_month_sel_bprj::register_class(ctx);
    sib::w_batret_month::register_class(ctx);
    app::w_input_valid::register_class(ctx);
    app::w_input_sfm::register_class(ctx);
    app::w_multiprj_singleprj_rstatus::register_class(ctx);
    sib::w_random_tv::register_class(ctx);
    sib::w_fm_tv::register_class(ctx);
    app::w_inven_brow::register_class(ctx);
    app::w_invent_matall::register_class(ctx);
    app::w_invent_matall_1::register_class(ctx);
    sib::register_window<sib::w_date_define_1>(ctx);
    app::w_invent_matall_2::register_class(ctx);
    app::w_inventmat_graph_broz::register_class(ctx);
    sib::register_window<sib::w_date_define_3>(ctx);
    sib::w_popup_printallpages::register_class(ctx);
}

}  // namespace desk
