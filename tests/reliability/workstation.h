#pragma once

// A workstation of the reliability tests: the production formula sheet of the demo plant open
// on a database file, with headless services, as one process of run_in_lockstep has it.

#include <memory>
#include <string>

#include "platform/db/open_database.h"
#include "platform/grid/syntax/dataobjects.h"
#include "platform/runtime/headless_services.h"
#include "platform/siblings/context.h"
#include "sheet/w_me_manage.h"
#include "sheet/w_me_popup_reportwithp.h"
#include "sheetreport/w_me_prj_thereport.h"

namespace reliability {

struct Workstation {
    rt::HeadlessServices* services = nullptr;
    std::unique_ptr<sib::Context> ctx;
    app::w_me_manage* sheet = nullptr;
};

// The sheet open on `db`; null when the database or the sheet did not open, or the sheet
// showed a message.
inline std::unique_ptr<Workstation> open_workstation(const std::string& db) {
    auto ws = std::make_unique<Workstation>();
    auto services = std::make_unique<rt::HeadlessServices>();
    ws->services = services.get();
    ws->ctx = std::make_unique<sib::Context>(std::move(services));
    sib::Context& ctx = *ws->ctx;
    dw::set_dataobject_path({std::string(FM_SOURCE_DIR) + "/dataobjects"});
    try {
        db::open_database(ctx.sqlca, db, false);
    } catch (...) {
        return nullptr;
    }
    ctx.cplant = "示范饲料厂";
    ctx.cmonth = 12;
    app::w_me_popup_reportwithp::register_class(ctx);
    app::w_me_prj_thereport::register_class(ctx);
    ws->sheet =
        dynamic_cast<app::w_me_manage*>(ctx.runtime.Open(std::make_unique<app::w_me_manage>(ctx)));
    if (ws->sheet == nullptr || !ws->services->boxes.empty()) return nullptr;
    return ws;
}

}  // namespace reliability
