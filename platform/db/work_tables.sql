-- The report work tables: scratch tables of one connection (db::open_database makes them on
-- every connection it opens), so that each workstation's report command fills, and its report
-- and exports read, only its own rows, whatever other workstations on the same database file
-- do. Being temporary, they are found before any table of the same name in the database file.

-- Raw-material part: the rows of the connection's last report run.
CREATE TEMP TABLE IF NOT EXISTS me_tmp_table (
    labelname TEXT,                              -- 2-digit sort number, then the row name
    val REAL,
    material_price REAL,                         -- -1 on total rows
    prj_name TEXT,                               -- scheme label
    labelno INTEGER                              -- 1 bulk, 2 minor, 3 totals, 4 minor total
);

-- Cost and nutrient part.
CREATE TEMP TABLE IF NOT EXISTS tmp_table (
    labelname TEXT,
    val REAL,
    element_price TEXT,                          -- the row's unit text
    prj_name TEXT,                               -- scheme label
    labelno INTEGER                              -- 0 cost rows, 1 or 2 nutrient rows
);
