#pragma once

// The production sheet report over a small fixture: the report work tables of two schemes
// (two bulk and one minor ingredient, one nutrient) and the composite dw_me_composite retrieved
// from them as the report sheet retrieves it.

#include <gtest/gtest.h>

#include <string>

#include "platform/db/transaction.h"
#include "platform/grid/engine/datastore.h"
#include "platform/grid/syntax/dataobjects.h"

namespace dw::render::test {

// Creates and fills me_tmp_table and tmp_table in a connected database, for two schemes of
// the names given.
inline void fill_production_sheet_tables(db::Transaction& sqlca,
                                         const std::string& name1 = "肉鸡前期",
                                         const std::string& name2 = "肉鸡后期") {
    ASSERT_EQ(sqlca.execute("CREATE TABLE me_tmp_table (labelname TEXT, val REAL, "
                            "material_price REAL, prj_name TEXT, labelno INTEGER)"),
              0);
    ASSERT_EQ(sqlca.execute("CREATE TABLE tmp_table (labelname TEXT, val REAL, element_price "
                            "TEXT, prj_name TEXT, labelno INTEGER)"),
              0);
    // Two schemes; the scheme label is the number padded to 4, CR LF, then the name.
    const std::string s1 = "   1\r\n" + name1, s2 = "   2\r\n" + name2;
    struct Line {
        const char* table;
        const char* label;
        double val;
        const char* price;
        const std::string& scheme;
        int labelno;
    };
    const Line lines[] = {
        {"me_tmp_table", "01玉米", 55.5, "1.5", s1, 1},
        {"me_tmp_table", "01玉米", 60, "1.5", s2, 1},
        {"me_tmp_table", "02豆粕", 30.25, "3.2", s1, 1},
        {"me_tmp_table", "02豆粕", 25, "3.2", s2, 1},
        {"me_tmp_table", "01食盐", 0.3, "0.8", s1, 2},
        {"me_tmp_table", "01食盐", 0.35, "0.8", s2, 2},
        {"tmp_table", "01粗蛋白", 21.5, "%", s1, 2},
        {"tmp_table", "01粗蛋白", 19.75, "%", s2, 2},
    };
    for (const Line& l : lines) {
        std::string price_column =
            std::string(l.table) == "tmp_table" ? "element_price" : "material_price";
        ASSERT_EQ(sqlca.execute(std::string("INSERT INTO ") + l.table + " (labelname, val, " +
                                    price_column + ", prj_name, labelno) VALUES (?,?,?,?,?)",
                                {{"", rt::Value(l.label)},
                                 {"", rt::Value(l.val)},
                                 {"", rt::Value(l.price)},
                                 {"", rt::Value(l.scheme)},
                                 {"", rt::Value(static_cast<int64_t>(l.labelno))}}),
                  0);
    }
}

// Shows the application's named objects, loads dw_me_composite into `g` and retrieves its
// nested reports; the factory title is "一厂 生产配方单".
inline void retrieve_production_sheet(Grid& g, db::Transaction& sqlca) {
    set_dataobject_path({std::string(FM_SOURCE_DIR) + "/dataobjects"});
    ASSERT_EQ(g.DataObject("dw_me_composite"), 1);
    g.SetTransObject(sqlca);
    ASSERT_EQ(g.GetChild("dwme")->Retrieve(1), 2);
    ASSERT_EQ(g.GetChild("dwme_tick")->Retrieve(3), 0);
    ASSERT_EQ(g.GetChild("dwme2")->Retrieve(), 1);
    ASSERT_EQ(g.GetChild("dwele")->Retrieve(), 1);
    g.SetObjectProperty("st_factory", "Text", "一厂 生产配方单");
}

}  // namespace dw::render::test
