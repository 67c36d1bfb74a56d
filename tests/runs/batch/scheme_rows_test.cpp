// The batch run's scheme rows against the data store they stand for (dw_bmonth_dest): the same
// rows in the same order with the same values, the same cost to the last bit, and the same
// stored rows after the same changes.

#include <gtest/gtest.h>

#include <random>

#include "platform/grid/engine/datastore.h"
#include "runs/scheme_rows.h"
#include "tests/runs/scheme_fixture.h"

namespace runs_testing {
namespace {

const std::string kScheme = "方案";

class SchemeRowsTest : public SchemeFixture {
  protected:
    // A scheme of `rows` raw materials whose sort numbers do not follow their codes, with
    // prices in every unit (one the cost does not know), empty prices and proportions, and
    // contents with many decimals.
    void fill(int rows) {
        restart();
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> u(0, 1);
        const char* units[] = {"吨", "千克", "克", "毫克", "斤", ""};
        for (int i = 0; i < rows; ++i) {
            Material m{.code = (i * 37) % 1000 + 1,
                       .price = u(rng) * 4000,
                       .unit = units[i % 6],
                       .contents = {{"ele_1", u(rng) * 50}, {"ele_200", u(rng)}},
                       .rper = 100 * u(rng) / rows,
                       .sort = (i * 7) % 5};
            if (i % 11 == 3) m.price.reset();
            material(kScheme, m);
        }
        exec("UPDATE material_table SET material_rper = NULL WHERE material_code % 13 = 5");
        exec("UPDATE material_table SET material_sort = NULL WHERE material_code % 17 = 2");
    }

    dw::DataStore& data_store() {
        ds.DataObject("dw_bmonth_dest");
        ds.SetTransObject(ctx->sqlca);
        return ds;
    }

    // Every stored row of the scheme, as text.
    std::vector<std::string> stored() {
        db::ResultSet rs;
        EXPECT_EQ(ctx->sqlca.query("SELECT * FROM material_table WHERE prj_name = :prj ORDER BY "
                                   "material_code",
                                   {{"prj", kScheme}}, rs),
                  0);
        ctx->sqlca.commit();
        std::vector<std::string> out;
        for (const auto& row : rs.rows) {
            std::string line;
            for (const auto& v : row) {
                char buf[40];
                if (v.is_null()) {
                    line += "-|";
                } else if (v.kind() == rt::Kind::Decimal) {
                    std::snprintf(buf, sizeof buf, "%.17g|", v.as_double());
                    line += buf;
                } else {
                    line += rt::String(v) + "|";
                }
            }
            out.push_back(line);
        }
        return out;
    }

    // The changes a month's data would bring: new prices and units, new contents, a price
    // emptied, a value set to what it is.
    template <class Rows>
    static void change(Rows& r) {
        for (long j = 1; j <= r.RowCount(); j += 2) {
            r.SetObjectData(j, 8, rt::Value(1234.5678 + j));
            r.SetObjectData(j, 7, rt::Value("千克"));
            r.SetObjectData(j, 209, rt::Value(0.1 * j));
        }
        r.SetObjectData(2, 8, rt::Value::null(rt::Kind::Decimal));
        r.SetObjectData(3, 10, r.ObjectData(3, 10));
    }

    dw::DataStore ds;
};

TEST_F(SchemeRowsTest, ReadsCostsAndStoresAsTheDataStoreDoes) {
    // 140 rows: the grid sums more than one block of rows.
    for (int rows : {1, 12, 140}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        fill(rows);
        dw::DataStore& grid = data_store();
        ASSERT_EQ(grid.Retrieve(plant_name, kScheme), rows);
        app::SchemeRows r(grid, ctx->sqlca, "tcomputed_price");
        ASSERT_EQ(r.Retrieve(plant_name, kScheme), rows);
        for (long j = 1; j <= rows; ++j) {
            for (int c = 1; c <= 209; ++c) {
                ASSERT_EQ(r.ObjectData(j, c), grid.ObjectData(j, c)) << "row " << j << " col " << c;
            }
        }
        EXPECT_EQ(r.cost(), rt::number_or_zero(grid.GetItemNumber(1, "tcomputed_price")));
        ctx->sqlca.commit();
        if (rows < 3) continue;

        change(grid);
        ASSERT_EQ(grid.Update(), 1);
        const double grid_cost = rt::number_or_zero(grid.GetItemNumber(1, "tcomputed_price"));
        ctx->sqlca.commit();
        const auto by_grid = stored();

        fill(rows);
        dw::DataStore& layout = data_store();
        app::SchemeRows again(layout, ctx->sqlca, "tcomputed_price");
        again.Retrieve(plant_name, kScheme);
        change(again);
        EXPECT_EQ(again.cost(), grid_cost);
        ASSERT_EQ(again.Update(), 1);
        ctx->sqlca.commit();
        EXPECT_EQ(stored(), by_grid);
    }
}

TEST_F(SchemeRowsTest, AnEmptySchemeCostsNothing) {
    fill(0);
    app::SchemeRows r(data_store(), ctx->sqlca, "tcomputed_price");
    EXPECT_EQ(r.Retrieve(plant_name, kScheme), 0);
    EXPECT_EQ(r.cost(), 0);
    EXPECT_EQ(r.Update(), 1);
}

TEST_F(SchemeRowsTest, AStoreFailsWhenARowIsGoneOrRefused) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"a row deleted since it was read", "DELETE FROM material_table WHERE material_code = 1"},
        {"a row refused", "CREATE TRIGGER refuse BEFORE UPDATE ON material_table BEGIN SELECT "
                          "RAISE(ABORT, 'refused'); END"},
    };
    for (const auto& [name, statement] : cases) {
        SCOPED_TRACE(name);
        fill(3);
        app::SchemeRows r(data_store(), ctx->sqlca, "tcomputed_price");
        ASSERT_EQ(r.Retrieve(plant_name, kScheme), 3);
        ctx->sqlca.commit();
        exec(statement);
        for (long j = 1; j <= 3; ++j) r.SetObjectData(j, 8, rt::Value(99.0));
        EXPECT_EQ(r.Update(), -1);
        ctx->sqlca.rollback();
    }
}

}  // namespace
}  // namespace runs_testing
