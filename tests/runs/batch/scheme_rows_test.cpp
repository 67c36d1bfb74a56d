// The batch run's scheme rows against the data store they stand for (dw_bmonth_dest): the same
// rows in the same order with the same values, the same cost to the last bit, and the same
// stored rows after the same changes, also when the month's data is copied in.

#include <gtest/gtest.h>

#include <functional>
#include <map>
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

// The month's data copied into a scheme as the run copies it, through the data store (each copied
// position set in turn) and through the scheme rows (compared and written in the database).
class MonthCopyTest : public SchemeRowsTest {
  protected:
    // The positions the run copies: 7, 8 and 10 to 209.
    static std::vector<int> positions() {
        std::vector<int> p = {7, 8};
        for (int c = 10; c <= 209; ++c) p.push_back(c);
        return p;
    }

    // Per raw-material code, the month's values at the copied positions: the scheme's own values
    // changed as `change` says for its row.
    using Change = std::function<void(long code, std::vector<rt::Value>&)>;
    std::map<long, std::vector<rt::Value>> month_of(dw::DataStore& grid, const Change& change) {
        std::map<long, std::vector<rt::Value>> month;
        for (long j = 1; j <= grid.RowCount(); ++j) {
            const long code = rt::long_or_zero(grid.GetItemNumber(j, "material_code"));
            std::vector<rt::Value> values;
            for (int c : positions()) values.push_back(grid.ObjectData(j, c));
            change(code, values);
            if (!values.empty()) month[code] = values;
        }
        return month;
    }

    // The codes of the rows an UPDATE touches from now on.
    void log_updates() {
        exec("CREATE TEMP TABLE updated (code INTEGER)");
        exec("CREATE TEMP TRIGGER log_update AFTER UPDATE ON material_table BEGIN INSERT INTO "
             "updated VALUES (old.material_code); END");
    }
    std::vector<std::optional<double>> updated() {
        return numbers("SELECT code FROM updated ORDER BY code");
    }

    app::MonthCopy month_copy(app::SchemeRows& rows,
                              const std::map<long, std::vector<rt::Value>>& month) {
        std::vector<std::string> columns;
        for (int c : positions()) columns.push_back(rows.db_column(c));
        app::MonthCopy copy(ctx->sqlca, positions(), columns);
        for (const auto& [code, values] : month) copy.add(rt::Value(int64_t{code}), values);
        copy.store();
        return copy;
    }
};

TEST_F(MonthCopyTest, StoresTheRowsAndCostsTheDataStoreStores) {
    const int rows = 40;
    // By code: untouched (the month has the scheme's values), absent from the month, and
    // changed in the price, the unit, the first content, the last content, or to empty values.
    const Change change = [](long code, std::vector<rt::Value>& v) {
        switch (code % 7) {
            case 0: break;
            case 1: v.clear(); break;
            case 2: v[1] = rt::Value(v[1].is_null() ? 10.0 : v[1].as_double() * 1.0625); break;
            case 3: v[0] = rt::Value("千克"); break;
            case 4: v[2] = rt::Value(0.123456789012345); break;
            case 5: v.back() = rt::Value(v.back().is_null() ? 1.0 : v.back().as_double() + 1e-9); break;
            case 6:
                v[1] = rt::Value::null(rt::Kind::Decimal);
                v[3] = rt::Value::null(rt::Kind::Decimal);
                break;
        }
    };

    fill(rows);
    dw::DataStore& grid = data_store();
    ASSERT_EQ(grid.Retrieve(plant_name, kScheme), rows);
    const auto month = month_of(grid, change);
    const double grid_old = rt::number_or_zero(grid.GetItemNumber(1, "tcomputed_price"));
    log_updates();
    for (long j = 1; j <= rows; ++j) {
        auto it = month.find(rt::long_or_zero(grid.GetItemNumber(j, "material_code")));
        if (it == month.end()) continue;
        for (size_t i = 0; i < positions().size(); ++i)
            grid.SetObjectData(j, positions()[i], it->second[i]);
    }
    const double grid_new = rt::number_or_zero(grid.GetItemNumber(1, "tcomputed_price"));
    std::vector<std::vector<rt::Value>> grid_values(rows);
    for (long j = 1; j <= rows; ++j) {
        for (int c = 1; c <= 209; ++c) grid_values[j - 1].push_back(grid.ObjectData(j, c));
    }
    ASSERT_EQ(grid.Update(), 1);
    ctx->sqlca.commit();
    const auto by_grid = stored();
    const auto updated_by_grid = updated();
    ASSERT_FALSE(updated_by_grid.empty());

    fill(rows);
    dw::DataStore& layout = data_store();
    app::SchemeRows r(layout, ctx->sqlca, "tcomputed_price");
    const app::MonthCopy copy = month_copy(r, month);
    log_updates();
    ASSERT_EQ(r.Retrieve(plant_name, kScheme, copy), rows);
    EXPECT_EQ(r.cost(), grid_old);
    r.copy_month();
    EXPECT_EQ(r.cost(), grid_new);
    // Every value as the data store holds it after the copy, before anything is stored.
    for (long j = 1; j <= rows; ++j) {
        for (int c = 1; c <= 209; ++c)
            ASSERT_EQ(r.ObjectData(j, c), grid_values[j - 1][c - 1]) << "row " << j << " col " << c;
    }
    ASSERT_EQ(r.Update(), 1);
    ctx->sqlca.commit();
    EXPECT_EQ(stored(), by_grid);
    EXPECT_EQ(updated(), updated_by_grid);
}

TEST_F(MonthCopyTest, ASchemeAlreadyUpToDateIsNotWritten) {
    fill(12);
    dw::DataStore& layout = data_store();
    ASSERT_EQ(layout.Retrieve(plant_name, kScheme), 12);
    app::SchemeRows r(layout, ctx->sqlca, "tcomputed_price");
    const app::MonthCopy copy = month_copy(r, month_of(layout, [](long, auto&) {}));
    ctx->sqlca.commit();
    log_updates();
    ASSERT_EQ(r.Retrieve(plant_name, kScheme, copy), 12);
    r.copy_month();
    EXPECT_EQ(r.Update(), 1);
    ctx->sqlca.commit();
    EXPECT_TRUE(updated().empty());
}

TEST_F(MonthCopyTest, AStoreFailsWhenACopiedRowIsGone) {
    fill(3);
    dw::DataStore& layout = data_store();
    ASSERT_EQ(layout.Retrieve(plant_name, kScheme), 3);
    app::SchemeRows r(layout, ctx->sqlca, "tcomputed_price");
    const app::MonthCopy copy = month_copy(r, month_of(layout, [](long, std::vector<rt::Value>& v) {
        v[1] = rt::Value(4321.0);
    }));
    ASSERT_EQ(r.Retrieve(plant_name, kScheme, copy), 3);
    ctx->sqlca.commit();
    exec("DELETE FROM material_table WHERE material_code = 1");
    r.copy_month();
    EXPECT_EQ(r.Update(), -1);
    ctx->sqlca.rollback();
}

}  // namespace
}  // namespace runs_testing
