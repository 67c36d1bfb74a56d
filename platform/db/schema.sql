-- Schema of the feed-mill database. Created once when a database is new (db::open_database).
--
-- Types: codes and counters INTEGER (64-bit); amounts, prices and contents REAL, stored
-- unrounded; texts TEXT, with the character limit the forms enforce noted as char(n); dates
-- DATE holding ISO text 'YYYY-MM-DD' (read back as dates by the database layer).
-- Plant-level rows carry prj_name 'system'. material_month is the calendar month 1..12 of the
-- raw-material data (0 for the month-independent rows of the pseudo plant 'system').

-- Sheet schemes of the production formula sheet: one row per scheme of a plant (prj_name
-- 'system'). mcode_<n> holds the amount of the raw material in slot n (percent, or kg per batch
-- in batch-weight mode), ename_<n> the level of the nutrient in slot n.
CREATE TABLE vuto_m_table (
    prj_rep7 INTEGER DEFAULT 0,                  -- report selection; never written by the sheet
    prj_num INTEGER,                             -- scheme number; 0 only on the price row
    prj_name TEXT NOT NULL DEFAULT 'system',     -- char(30)
    plant_name TEXT NOT NULL,                    -- char(30)
    prj_hname TEXT NOT NULL,                     -- char(30), scheme name
    prj_unit REAL DEFAULT 100,                   -- batch weight, kg
    prj_cost REAL DEFAULT 0,                     -- formula cost per tonne
    prj_make REAL DEFAULT 0,                     -- production cost per tonne
    prj_qita REAL DEFAULT 0,                     -- other cost per tonne
    prj_sell REAL DEFAULT 0,                     -- selling price per tonne
    prj_rep1 REAL DEFAULT 0,                     -- mode: 0 proportion, 2 batch weight
    build_date DATE,
    mcode_1 REAL DEFAULT 0,
    mcode_2 REAL DEFAULT 0,
    mcode_3 REAL DEFAULT 0,
    mcode_4 REAL DEFAULT 0,
    mcode_5 REAL DEFAULT 0,
    mcode_6 REAL DEFAULT 0,
    mcode_7 REAL DEFAULT 0,
    mcode_8 REAL DEFAULT 0,
    mcode_9 REAL DEFAULT 0,
    mcode_10 REAL DEFAULT 0,
    mcode_11 REAL DEFAULT 0,
    mcode_12 REAL DEFAULT 0,
    mcode_13 REAL DEFAULT 0,
    mcode_14 REAL DEFAULT 0,
    mcode_15 REAL DEFAULT 0,
    mcode_16 REAL DEFAULT 0,
    mcode_17 REAL DEFAULT 0,
    mcode_18 REAL DEFAULT 0,
    mcode_19 REAL DEFAULT 0,
    mcode_20 REAL DEFAULT 0,
    mcode_21 REAL DEFAULT 0,
    mcode_22 REAL DEFAULT 0,
    mcode_23 REAL DEFAULT 0,
    mcode_24 REAL DEFAULT 0,
    mcode_25 REAL DEFAULT 0,
    mcode_26 REAL DEFAULT 0,
    mcode_27 REAL DEFAULT 0,
    mcode_28 REAL DEFAULT 0,
    mcode_29 REAL DEFAULT 0,
    mcode_30 REAL DEFAULT 0,
    mcode_31 REAL DEFAULT 0,
    mcode_32 REAL DEFAULT 0,
    mcode_33 REAL DEFAULT 0,
    mcode_34 REAL DEFAULT 0,
    mcode_35 REAL DEFAULT 0,
    mcode_36 REAL DEFAULT 0,
    mcode_37 REAL DEFAULT 0,
    mcode_38 REAL DEFAULT 0,
    mcode_39 REAL DEFAULT 0,
    mcode_40 REAL DEFAULT 0,
    mcode_41 REAL DEFAULT 0,
    mcode_42 REAL DEFAULT 0,
    mcode_43 REAL DEFAULT 0,
    mcode_44 REAL DEFAULT 0,
    mcode_45 REAL DEFAULT 0,
    mcode_46 REAL DEFAULT 0,
    mcode_47 REAL DEFAULT 0,
    mcode_48 REAL DEFAULT 0,
    mcode_49 REAL DEFAULT 0,
    mcode_50 REAL DEFAULT 0,
    mcode_51 REAL DEFAULT 0,
    mcode_52 REAL DEFAULT 0,
    mcode_53 REAL DEFAULT 0,
    mcode_54 REAL DEFAULT 0,
    mcode_55 REAL DEFAULT 0,
    mcode_56 REAL DEFAULT 0,
    mcode_57 REAL DEFAULT 0,
    mcode_58 REAL DEFAULT 0,
    mcode_59 REAL DEFAULT 0,
    mcode_60 REAL DEFAULT 0,
    mcode_61 REAL DEFAULT 0,
    mcode_62 REAL DEFAULT 0,
    mcode_63 REAL DEFAULT 0,
    mcode_64 REAL DEFAULT 0,
    mcode_65 REAL DEFAULT 0,
    mcode_66 REAL DEFAULT 0,
    mcode_67 REAL DEFAULT 0,
    mcode_68 REAL DEFAULT 0,
    mcode_69 REAL DEFAULT 0,
    mcode_70 REAL DEFAULT 0,
    mcode_71 REAL DEFAULT 0,
    mcode_72 REAL DEFAULT 0,
    mcode_73 REAL DEFAULT 0,
    mcode_74 REAL DEFAULT 0,
    mcode_75 REAL DEFAULT 0,
    mcode_76 REAL DEFAULT 0,
    mcode_77 REAL DEFAULT 0,
    mcode_78 REAL DEFAULT 0,
    mcode_79 REAL DEFAULT 0,
    mcode_80 REAL DEFAULT 0,
    ename_1 REAL DEFAULT 0,
    ename_2 REAL DEFAULT 0,
    ename_3 REAL DEFAULT 0,
    ename_4 REAL DEFAULT 0,
    ename_5 REAL DEFAULT 0,
    ename_6 REAL DEFAULT 0,
    ename_7 REAL DEFAULT 0,
    ename_8 REAL DEFAULT 0,
    ename_9 REAL DEFAULT 0,
    ename_10 REAL DEFAULT 0,
    ename_11 REAL DEFAULT 0,
    ename_12 REAL DEFAULT 0,
    ename_13 REAL DEFAULT 0,
    ename_14 REAL DEFAULT 0,
    ename_15 REAL DEFAULT 0,
    ename_16 REAL DEFAULT 0,
    ename_17 REAL DEFAULT 0,
    ename_18 REAL DEFAULT 0,
    ename_19 REAL DEFAULT 0,
    ename_20 REAL DEFAULT 0,
    ename_21 REAL DEFAULT 0,
    ename_22 REAL DEFAULT 0,
    ename_23 REAL DEFAULT 0,
    ename_24 REAL DEFAULT 0,
    ename_25 REAL DEFAULT 0,
    ename_26 REAL DEFAULT 0,
    ename_27 REAL DEFAULT 0,
    ename_28 REAL DEFAULT 0,
    ename_29 REAL DEFAULT 0,
    ename_30 REAL DEFAULT 0,
    ename_31 REAL DEFAULT 0,
    ename_32 REAL DEFAULT 0,
    ename_33 REAL DEFAULT 0,
    ename_34 REAL DEFAULT 0,
    ename_35 REAL DEFAULT 0,
    ename_36 REAL DEFAULT 0,
    ename_37 REAL DEFAULT 0,
    ename_38 REAL DEFAULT 0,
    ename_39 REAL DEFAULT 0,
    ename_40 REAL DEFAULT 0,
    ename_41 REAL DEFAULT 0,
    ename_42 REAL DEFAULT 0,
    ename_43 REAL DEFAULT 0,
    ename_44 REAL DEFAULT 0,
    ename_45 REAL DEFAULT 0,
    ename_46 REAL DEFAULT 0,
    ename_47 REAL DEFAULT 0,
    ename_48 REAL DEFAULT 0,
    ename_49 REAL DEFAULT 0,
    ename_50 REAL DEFAULT 0,
    ename_51 REAL DEFAULT 0,
    ename_52 REAL DEFAULT 0,
    ename_53 REAL DEFAULT 0,
    ename_54 REAL DEFAULT 0,
    ename_55 REAL DEFAULT 0,
    ename_56 REAL DEFAULT 0,
    ename_57 REAL DEFAULT 0,
    ename_58 REAL DEFAULT 0,
    ename_59 REAL DEFAULT 0,
    ename_60 REAL DEFAULT 0,
    ename_61 REAL DEFAULT 0,
    ename_62 REAL DEFAULT 0,
    ename_63 REAL DEFAULT 0,
    ename_64 REAL DEFAULT 0,
    ename_65 REAL DEFAULT 0,
    ename_66 REAL DEFAULT 0,
    ename_67 REAL DEFAULT 0,
    ename_68 REAL DEFAULT 0,
    ename_69 REAL DEFAULT 0,
    ename_70 REAL DEFAULT 0,
    ename_71 REAL DEFAULT 0,
    ename_72 REAL DEFAULT 0,
    ename_73 REAL DEFAULT 0,
    ename_74 REAL DEFAULT 0,
    ename_75 REAL DEFAULT 0,
    ename_76 REAL DEFAULT 0,
    ename_77 REAL DEFAULT 0,
    ename_78 REAL DEFAULT 0,
    ename_79 REAL DEFAULT 0,
    ename_80 REAL DEFAULT 0,
    PRIMARY KEY (prj_name, plant_name, prj_hname)
);

-- Raw-material records: a plant's catalogue per month (prj_name 'system'), the month-independent
-- catalogue of the pseudo plant 'system' (month 0), and a formula scheme's raw materials
-- (prj_name = the scheme). ele_1 .. ele_200 hold the contents of the nutrients whose
-- element_table.material_column_name names them.
CREATE TABLE material_table (
    material_code INTEGER NOT NULL,
    material_name TEXT,                          -- char(30)
    plant_name TEXT NOT NULL DEFAULT 'system',   -- char(30)
    prj_name TEXT NOT NULL DEFAULT 'system',     -- char(30)
    fmaker_name TEXT,                            -- char(20)
    material_type TEXT DEFAULT '能量',             -- char(10)
    material_unit TEXT DEFAULT '吨',              -- char(10), unit of the price
    material_price REAL DEFAULT 0,
    material_dec INTEGER DEFAULT 2,              -- display decimals
    material_month INTEGER NOT NULL DEFAULT 0,
    material_per REAL DEFAULT 0,                 -- proportion in the scheme, percent
    material_hper REAL DEFAULT 0,                -- actual proportion (calculator), percent
    material_rper REAL DEFAULT 0,                -- result proportion of the scheme, percent
    material_sort INTEGER DEFAULT 0,
    material_ecode TEXT,                         -- char(10), text code
    material_lper REAL,                          -- lower limit of the proportion in a scheme
    material_uper REAL,                          -- upper limit of the proportion in a scheme
    material_sprice REAL,                        -- shadow price at the lower limit
    material_usprice REAL,                       -- shadow price at the upper limit
    material_funit TEXT DEFAULT '吨',             -- char(10), unit of the stock
    material_fprice REAL DEFAULT 0,              -- stock price
    material_fval REAL DEFAULT 0,                -- stock quantity
    ele_1 REAL DEFAULT 0,
    ele_2 REAL DEFAULT 0,
    ele_3 REAL DEFAULT 0,
    ele_4 REAL DEFAULT 0,
    ele_5 REAL DEFAULT 0,
    ele_6 REAL DEFAULT 0,
    ele_7 REAL DEFAULT 0,
    ele_8 REAL DEFAULT 0,
    ele_9 REAL DEFAULT 0,
    ele_10 REAL DEFAULT 0,
    ele_11 REAL DEFAULT 0,
    ele_12 REAL DEFAULT 0,
    ele_13 REAL DEFAULT 0,
    ele_14 REAL DEFAULT 0,
    ele_15 REAL DEFAULT 0,
    ele_16 REAL DEFAULT 0,
    ele_17 REAL DEFAULT 0,
    ele_18 REAL DEFAULT 0,
    ele_19 REAL DEFAULT 0,
    ele_20 REAL DEFAULT 0,
    ele_21 REAL DEFAULT 0,
    ele_22 REAL DEFAULT 0,
    ele_23 REAL DEFAULT 0,
    ele_24 REAL DEFAULT 0,
    ele_25 REAL DEFAULT 0,
    ele_26 REAL DEFAULT 0,
    ele_27 REAL DEFAULT 0,
    ele_28 REAL DEFAULT 0,
    ele_29 REAL DEFAULT 0,
    ele_30 REAL DEFAULT 0,
    ele_31 REAL DEFAULT 0,
    ele_32 REAL DEFAULT 0,
    ele_33 REAL DEFAULT 0,
    ele_34 REAL DEFAULT 0,
    ele_35 REAL DEFAULT 0,
    ele_36 REAL DEFAULT 0,
    ele_37 REAL DEFAULT 0,
    ele_38 REAL DEFAULT 0,
    ele_39 REAL DEFAULT 0,
    ele_40 REAL DEFAULT 0,
    ele_41 REAL DEFAULT 0,
    ele_42 REAL DEFAULT 0,
    ele_43 REAL DEFAULT 0,
    ele_44 REAL DEFAULT 0,
    ele_45 REAL DEFAULT 0,
    ele_46 REAL DEFAULT 0,
    ele_47 REAL DEFAULT 0,
    ele_48 REAL DEFAULT 0,
    ele_49 REAL DEFAULT 0,
    ele_50 REAL DEFAULT 0,
    ele_51 REAL DEFAULT 0,
    ele_52 REAL DEFAULT 0,
    ele_53 REAL DEFAULT 0,
    ele_54 REAL DEFAULT 0,
    ele_55 REAL DEFAULT 0,
    ele_56 REAL DEFAULT 0,
    ele_57 REAL DEFAULT 0,
    ele_58 REAL DEFAULT 0,
    ele_59 REAL DEFAULT 0,
    ele_60 REAL DEFAULT 0,
    ele_61 REAL DEFAULT 0,
    ele_62 REAL DEFAULT 0,
    ele_63 REAL DEFAULT 0,
    ele_64 REAL DEFAULT 0,
    ele_65 REAL DEFAULT 0,
    ele_66 REAL DEFAULT 0,
    ele_67 REAL DEFAULT 0,
    ele_68 REAL DEFAULT 0,
    ele_69 REAL DEFAULT 0,
    ele_70 REAL DEFAULT 0,
    ele_71 REAL DEFAULT 0,
    ele_72 REAL DEFAULT 0,
    ele_73 REAL DEFAULT 0,
    ele_74 REAL DEFAULT 0,
    ele_75 REAL DEFAULT 0,
    ele_76 REAL DEFAULT 0,
    ele_77 REAL DEFAULT 0,
    ele_78 REAL DEFAULT 0,
    ele_79 REAL DEFAULT 0,
    ele_80 REAL DEFAULT 0,
    ele_81 REAL DEFAULT 0,
    ele_82 REAL DEFAULT 0,
    ele_83 REAL DEFAULT 0,
    ele_84 REAL DEFAULT 0,
    ele_85 REAL DEFAULT 0,
    ele_86 REAL DEFAULT 0,
    ele_87 REAL DEFAULT 0,
    ele_88 REAL DEFAULT 0,
    ele_89 REAL DEFAULT 0,
    ele_90 REAL DEFAULT 0,
    ele_91 REAL DEFAULT 0,
    ele_92 REAL DEFAULT 0,
    ele_93 REAL DEFAULT 0,
    ele_94 REAL DEFAULT 0,
    ele_95 REAL DEFAULT 0,
    ele_96 REAL DEFAULT 0,
    ele_97 REAL DEFAULT 0,
    ele_98 REAL DEFAULT 0,
    ele_99 REAL DEFAULT 0,
    ele_100 REAL DEFAULT 0,
    ele_101 REAL DEFAULT 0,
    ele_102 REAL DEFAULT 0,
    ele_103 REAL DEFAULT 0,
    ele_104 REAL DEFAULT 0,
    ele_105 REAL DEFAULT 0,
    ele_106 REAL DEFAULT 0,
    ele_107 REAL DEFAULT 0,
    ele_108 REAL DEFAULT 0,
    ele_109 REAL DEFAULT 0,
    ele_110 REAL DEFAULT 0,
    ele_111 REAL DEFAULT 0,
    ele_112 REAL DEFAULT 0,
    ele_113 REAL DEFAULT 0,
    ele_114 REAL DEFAULT 0,
    ele_115 REAL DEFAULT 0,
    ele_116 REAL DEFAULT 0,
    ele_117 REAL DEFAULT 0,
    ele_118 REAL DEFAULT 0,
    ele_119 REAL DEFAULT 0,
    ele_120 REAL DEFAULT 0,
    ele_121 REAL DEFAULT 0,
    ele_122 REAL DEFAULT 0,
    ele_123 REAL DEFAULT 0,
    ele_124 REAL DEFAULT 0,
    ele_125 REAL DEFAULT 0,
    ele_126 REAL DEFAULT 0,
    ele_127 REAL DEFAULT 0,
    ele_128 REAL DEFAULT 0,
    ele_129 REAL DEFAULT 0,
    ele_130 REAL DEFAULT 0,
    ele_131 REAL DEFAULT 0,
    ele_132 REAL DEFAULT 0,
    ele_133 REAL DEFAULT 0,
    ele_134 REAL DEFAULT 0,
    ele_135 REAL DEFAULT 0,
    ele_136 REAL DEFAULT 0,
    ele_137 REAL DEFAULT 0,
    ele_138 REAL DEFAULT 0,
    ele_139 REAL DEFAULT 0,
    ele_140 REAL DEFAULT 0,
    ele_141 REAL DEFAULT 0,
    ele_142 REAL DEFAULT 0,
    ele_143 REAL DEFAULT 0,
    ele_144 REAL DEFAULT 0,
    ele_145 REAL DEFAULT 0,
    ele_146 REAL DEFAULT 0,
    ele_147 REAL DEFAULT 0,
    ele_148 REAL DEFAULT 0,
    ele_149 REAL DEFAULT 0,
    ele_150 REAL DEFAULT 0,
    ele_151 REAL DEFAULT 0,
    ele_152 REAL DEFAULT 0,
    ele_153 REAL DEFAULT 0,
    ele_154 REAL DEFAULT 0,
    ele_155 REAL DEFAULT 0,
    ele_156 REAL DEFAULT 0,
    ele_157 REAL DEFAULT 0,
    ele_158 REAL DEFAULT 0,
    ele_159 REAL DEFAULT 0,
    ele_160 REAL DEFAULT 0,
    ele_161 REAL DEFAULT 0,
    ele_162 REAL DEFAULT 0,
    ele_163 REAL DEFAULT 0,
    ele_164 REAL DEFAULT 0,
    ele_165 REAL DEFAULT 0,
    ele_166 REAL DEFAULT 0,
    ele_167 REAL DEFAULT 0,
    ele_168 REAL DEFAULT 0,
    ele_169 REAL DEFAULT 0,
    ele_170 REAL DEFAULT 0,
    ele_171 REAL DEFAULT 0,
    ele_172 REAL DEFAULT 0,
    ele_173 REAL DEFAULT 0,
    ele_174 REAL DEFAULT 0,
    ele_175 REAL DEFAULT 0,
    ele_176 REAL DEFAULT 0,
    ele_177 REAL DEFAULT 0,
    ele_178 REAL DEFAULT 0,
    ele_179 REAL DEFAULT 0,
    ele_180 REAL DEFAULT 0,
    ele_181 REAL DEFAULT 0,
    ele_182 REAL DEFAULT 0,
    ele_183 REAL DEFAULT 0,
    ele_184 REAL DEFAULT 0,
    ele_185 REAL DEFAULT 0,
    ele_186 REAL DEFAULT 0,
    ele_187 REAL DEFAULT 0,
    ele_188 REAL DEFAULT 0,
    ele_189 REAL DEFAULT 0,
    ele_190 REAL DEFAULT 0,
    ele_191 REAL DEFAULT 0,
    ele_192 REAL DEFAULT 0,
    ele_193 REAL DEFAULT 0,
    ele_194 REAL DEFAULT 0,
    ele_195 REAL DEFAULT 0,
    ele_196 REAL DEFAULT 0,
    ele_197 REAL DEFAULT 0,
    ele_198 REAL DEFAULT 0,
    ele_199 REAL DEFAULT 0,
    ele_200 REAL DEFAULT 0,
    PRIMARY KEY (plant_name, prj_name, material_month, material_code)
);

-- Raw materials selected for a plant and month, each in a column slot m_Number 1..80.
-- material_name and material_ecode repeat the raw material's record for the selection grids.
CREATE TABLE mc_table (
    plant_name TEXT NOT NULL,                    -- char(30)
    prj_name TEXT NOT NULL DEFAULT 'system',     -- char(30)
    material_month INTEGER NOT NULL,
    material_code INTEGER NOT NULL,
    material_name TEXT,                          -- char(30)
    material_ecode TEXT,                         -- char(10)
    material_stype INTEGER DEFAULT 1,            -- 1 bulk, 2 minor ingredient
    material_sort INTEGER DEFAULT 0,
    material_dec INTEGER DEFAULT 2,
    m_Number INTEGER NOT NULL,                   -- slot 1..80
    material_price REAL DEFAULT 0,
    material_unit TEXT DEFAULT '吨',              -- char(10): 吨, 千克, 克 or 毫克
    PRIMARY KEY (plant_name, prj_name, material_month, material_code)
);
-- Two raw materials in one slot would write the same mcode_ column.
CREATE UNIQUE INDEX mc_table_slot ON mc_table (plant_name, prj_name, material_month, m_Number);

-- Nutrient records: a plant's catalogue (prj_name 'system') and a formula scheme's nutrients
-- with their levels (prj_name = the scheme). element_type 'L' is stored in the raw material's
-- column material_column_name; other types are computed from compute_string, which names
-- component nutrients by code in braces: "{E9}+{E10}".
CREATE TABLE element_table (
    plant_name TEXT NOT NULL,                    -- char(30)
    prj_name TEXT NOT NULL DEFAULT 'system',     -- char(30)
    element_code INTEGER NOT NULL,
    element_name TEXT,                           -- char(30)
    material_column_name TEXT,                   -- char(30), column of material_table
    feed_column_name TEXT,                       -- char(30), column of feed_table
    element_type TEXT DEFAULT 'L',               -- char(1)
    compute_string TEXT,                         -- char(80)
    element_unit TEXT,                           -- char(10)
    element_dec INTEGER DEFAULT 2,
    element_sel TEXT DEFAULT 'Y',                -- char(1)
    element_sort INTEGER DEFAULT 0,
    element_price REAL DEFAULT 0,
    element_sprice REAL,                         -- shadow price at the lower limit
    element_usprice REAL,                        -- shadow price at the upper limit
    element_rper REAL,                           -- the scheme's level of the nutrient
    PRIMARY KEY (plant_name, prj_name, element_code)
);

-- Nutrients selected for a plant, each in a column slot e_Number 1..80. element_sel 'Y' shown,
-- 'N' kept as a component of a computed nutrient.
CREATE TABLE ec_table (
    plant_name TEXT NOT NULL,                    -- char(30)
    prj_name TEXT NOT NULL DEFAULT 'system',     -- char(30)
    element_code INTEGER NOT NULL,
    element_sel TEXT DEFAULT 'Y',                -- char(1)
    element_atype INTEGER DEFAULT 1,             -- group: 1 main, 2 minerals
    element_sort INTEGER DEFAULT 0,
    element_dec INTEGER DEFAULT 2,
    e_Number INTEGER NOT NULL,                   -- slot 1..80
    element_name TEXT,                           -- char(30)
    element_unit TEXT,                           -- char(10)
    PRIMARY KEY (plant_name, prj_name, element_code)
);
CREATE UNIQUE INDEX ec_table_slot ON ec_table (plant_name, prj_name, e_Number);

-- Report work table, raw-material part: the rows of the last report run, for every plant.
CREATE TABLE me_tmp_table (
    labelname TEXT,                              -- 2-digit sort number, then the row name
    val REAL,
    material_price REAL,                         -- -1 on total rows
    prj_name TEXT,                               -- scheme label
    labelno INTEGER                              -- 1 bulk, 2 minor, 3 totals, 4 minor total
);

-- Report work table, cost and nutrient part.
CREATE TABLE tmp_table (
    labelname TEXT,
    val REAL,
    element_price TEXT,                          -- the row's unit text
    prj_name TEXT,                               -- scheme label
    labelno INTEGER                              -- 0 cost rows, 1 or 2 nutrient rows
);

-- Formula schemes of a plant, as the formula optimiser keeps them.
CREATE TABLE prj_table (
    plant_name TEXT NOT NULL,                    -- char(30)
    prj_name TEXT NOT NULL,                      -- char(30)
    feed_code INTEGER,                           -- the feed standard of feed_table
    prj_calculatedin INTEGER DEFAULT 0,          -- 1: calculated in
    prj_persum REAL DEFAULT 100,                 -- proportion sum, 0..100
    prj_cost REAL DEFAULT 0,                     -- formula cost per tonne
    fmaker_name TEXT,                            -- char(20)
    material_month INTEGER DEFAULT 0,
    build_date DATE,
    PRIMARY KEY (plant_name, prj_name)
);

-- Feed standards of a scheme: nutrient limits, limit_type 'D' lower (its row names the feed),
-- 'U' upper. feed_1 .. feed_200 are named by element_table.feed_column_name.
CREATE TABLE feed_table (
    plant_name TEXT NOT NULL,                    -- char(30)
    prj_name TEXT NOT NULL,                      -- char(30)
    feed_code INTEGER NOT NULL,
    limit_type TEXT NOT NULL,                    -- char(1)
    feed_name TEXT,                              -- char(30)
    feed_1 REAL,
    feed_2 REAL,
    feed_3 REAL,
    feed_4 REAL,
    feed_5 REAL,
    feed_6 REAL,
    feed_7 REAL,
    feed_8 REAL,
    feed_9 REAL,
    feed_10 REAL,
    feed_11 REAL,
    feed_12 REAL,
    feed_13 REAL,
    feed_14 REAL,
    feed_15 REAL,
    feed_16 REAL,
    feed_17 REAL,
    feed_18 REAL,
    feed_19 REAL,
    feed_20 REAL,
    feed_21 REAL,
    feed_22 REAL,
    feed_23 REAL,
    feed_24 REAL,
    feed_25 REAL,
    feed_26 REAL,
    feed_27 REAL,
    feed_28 REAL,
    feed_29 REAL,
    feed_30 REAL,
    feed_31 REAL,
    feed_32 REAL,
    feed_33 REAL,
    feed_34 REAL,
    feed_35 REAL,
    feed_36 REAL,
    feed_37 REAL,
    feed_38 REAL,
    feed_39 REAL,
    feed_40 REAL,
    feed_41 REAL,
    feed_42 REAL,
    feed_43 REAL,
    feed_44 REAL,
    feed_45 REAL,
    feed_46 REAL,
    feed_47 REAL,
    feed_48 REAL,
    feed_49 REAL,
    feed_50 REAL,
    feed_51 REAL,
    feed_52 REAL,
    feed_53 REAL,
    feed_54 REAL,
    feed_55 REAL,
    feed_56 REAL,
    feed_57 REAL,
    feed_58 REAL,
    feed_59 REAL,
    feed_60 REAL,
    feed_61 REAL,
    feed_62 REAL,
    feed_63 REAL,
    feed_64 REAL,
    feed_65 REAL,
    feed_66 REAL,
    feed_67 REAL,
    feed_68 REAL,
    feed_69 REAL,
    feed_70 REAL,
    feed_71 REAL,
    feed_72 REAL,
    feed_73 REAL,
    feed_74 REAL,
    feed_75 REAL,
    feed_76 REAL,
    feed_77 REAL,
    feed_78 REAL,
    feed_79 REAL,
    feed_80 REAL,
    feed_81 REAL,
    feed_82 REAL,
    feed_83 REAL,
    feed_84 REAL,
    feed_85 REAL,
    feed_86 REAL,
    feed_87 REAL,
    feed_88 REAL,
    feed_89 REAL,
    feed_90 REAL,
    feed_91 REAL,
    feed_92 REAL,
    feed_93 REAL,
    feed_94 REAL,
    feed_95 REAL,
    feed_96 REAL,
    feed_97 REAL,
    feed_98 REAL,
    feed_99 REAL,
    feed_100 REAL,
    feed_101 REAL,
    feed_102 REAL,
    feed_103 REAL,
    feed_104 REAL,
    feed_105 REAL,
    feed_106 REAL,
    feed_107 REAL,
    feed_108 REAL,
    feed_109 REAL,
    feed_110 REAL,
    feed_111 REAL,
    feed_112 REAL,
    feed_113 REAL,
    feed_114 REAL,
    feed_115 REAL,
    feed_116 REAL,
    feed_117 REAL,
    feed_118 REAL,
    feed_119 REAL,
    feed_120 REAL,
    feed_121 REAL,
    feed_122 REAL,
    feed_123 REAL,
    feed_124 REAL,
    feed_125 REAL,
    feed_126 REAL,
    feed_127 REAL,
    feed_128 REAL,
    feed_129 REAL,
    feed_130 REAL,
    feed_131 REAL,
    feed_132 REAL,
    feed_133 REAL,
    feed_134 REAL,
    feed_135 REAL,
    feed_136 REAL,
    feed_137 REAL,
    feed_138 REAL,
    feed_139 REAL,
    feed_140 REAL,
    feed_141 REAL,
    feed_142 REAL,
    feed_143 REAL,
    feed_144 REAL,
    feed_145 REAL,
    feed_146 REAL,
    feed_147 REAL,
    feed_148 REAL,
    feed_149 REAL,
    feed_150 REAL,
    feed_151 REAL,
    feed_152 REAL,
    feed_153 REAL,
    feed_154 REAL,
    feed_155 REAL,
    feed_156 REAL,
    feed_157 REAL,
    feed_158 REAL,
    feed_159 REAL,
    feed_160 REAL,
    feed_161 REAL,
    feed_162 REAL,
    feed_163 REAL,
    feed_164 REAL,
    feed_165 REAL,
    feed_166 REAL,
    feed_167 REAL,
    feed_168 REAL,
    feed_169 REAL,
    feed_170 REAL,
    feed_171 REAL,
    feed_172 REAL,
    feed_173 REAL,
    feed_174 REAL,
    feed_175 REAL,
    feed_176 REAL,
    feed_177 REAL,
    feed_178 REAL,
    feed_179 REAL,
    feed_180 REAL,
    feed_181 REAL,
    feed_182 REAL,
    feed_183 REAL,
    feed_184 REAL,
    feed_185 REAL,
    feed_186 REAL,
    feed_187 REAL,
    feed_188 REAL,
    feed_189 REAL,
    feed_190 REAL,
    feed_191 REAL,
    feed_192 REAL,
    feed_193 REAL,
    feed_194 REAL,
    feed_195 REAL,
    feed_196 REAL,
    feed_197 REAL,
    feed_198 REAL,
    feed_199 REAL,
    feed_200 REAL,
    PRIMARY KEY (plant_name, prj_name, feed_code, limit_type)
);

-- Formula archive records: one per plant and scheme, with the tracking count and newest date.
CREATE TABLE prj_document (
    plant_name TEXT NOT NULL,                    -- char(30)
    prj_name TEXT NOT NULL,                      -- char(30)
    fmaker_name TEXT,                            -- char(20)
    prj_param1 TEXT,                             -- char(10)
    prj_design TEXT,                             -- design notes, char(1000)
    prj_runallnum INTEGER DEFAULT 0,             -- number of tracking entries
    prj_newnestdate DATE,                        -- run date of the newest entry
    PRIMARY KEY (plant_name, prj_name)
);

-- Tracking entries of an archived scheme.
CREATE TABLE prj_doc_sub (
    plant_name TEXT NOT NULL,                    -- char(30)
    prj_name TEXT NOT NULL,                      -- char(30)
    prj_no INTEGER NOT NULL,                     -- entry number
    prj_rundate DATE,
    prj_adoptdate DATE,
    prj_note TEXT,                               -- char(200)
    PRIMARY KEY (plant_name, prj_name, prj_no)
);

-- Material snapshot of a tracking entry.
CREATE TABLE prj_doc_mat (
    plant_name TEXT NOT NULL,                    -- char(30)
    prj_name TEXT NOT NULL,                      -- char(30)
    prj_no INTEGER NOT NULL,
    material_code INTEGER NOT NULL,
    material_name TEXT,                          -- char(30)
    material_price REAL,
    material_per REAL,                           -- result proportion
    low_limit REAL,
    up_limit REAL,
    low_sprice REAL,
    up_sprice REAL,
    material_dec INTEGER,
    PRIMARY KEY (plant_name, prj_name, prj_no, material_code)
);

-- Nutrient snapshot of a tracking entry.
CREATE TABLE prj_doc_ele (
    plant_name TEXT NOT NULL,                    -- char(30)
    prj_name TEXT NOT NULL,                      -- char(30)
    prj_no INTEGER NOT NULL,
    element_name TEXT NOT NULL,                  -- char(30)
    element_per REAL,                            -- the scheme's level
    low_limit REAL,
    up_limit REAL,
    low_sprice REAL,
    up_sprice REAL,
    element_dec INTEGER,
    PRIMARY KEY (plant_name, prj_name, prj_no, element_name)
);

-- A stored entry takes its snapshots with it, so a later entry that reuses its number does not
-- inherit them.
CREATE TRIGGER prj_doc_sub_delete AFTER DELETE ON prj_doc_sub
BEGIN
    DELETE FROM prj_doc_mat
     WHERE plant_name = old.plant_name AND prj_name = old.prj_name AND prj_no = old.prj_no;
    DELETE FROM prj_doc_ele
     WHERE plant_name = old.plant_name AND prj_name = old.prj_name AND prj_no = old.prj_no;
END;

-- Stored versions of a formula scheme, offered by the version picker of the tracking sheet.
CREATE TABLE prj_version_table (
    plant_name TEXT NOT NULL,                    -- char(30)
    prj_name TEXT NOT NULL,                      -- char(30)
    prj_ver INTEGER NOT NULL,                    -- version number
    ver_date DATE,
    prj_cost REAL,
    prj_no INTEGER,                              -- tracking entry the version belongs to
    PRIMARY KEY (plant_name, prj_name, prj_ver)
);

-- Estimation entries: a raw material and a target nutrient of a plant and month with up to three
-- prediction formulas (the 6th, 7th and 8th columns).
CREATE TABLE element_kc (
    plant_name TEXT NOT NULL,                    -- char(30)
    prj_name TEXT NOT NULL DEFAULT 'system',     -- char(30)
    material_month INTEGER NOT NULL,
    material_code INTEGER NOT NULL,
    element_name TEXT NOT NULL,                  -- char(30), target nutrient
    element_formula1 TEXT,                       -- char(79)
    element_formula2 TEXT,                       -- char(79)
    element_formula3 TEXT,                       -- char(79)
    PRIMARY KEY (plant_name, prj_name, material_month, material_code, element_name)
);

-- Estimation inputs: the value of an input nutrient for an estimation entry. One input nutrient
-- appears once per entry.
CREATE TABLE element_kc_sub (
    plant_name TEXT NOT NULL,                    -- char(30)
    prj_name TEXT NOT NULL DEFAULT 'system',     -- char(30)
    material_month INTEGER NOT NULL,
    material_code INTEGER NOT NULL,
    element_name TEXT NOT NULL,                  -- char(30), target nutrient
    element_sname TEXT NOT NULL,                 -- char(30), input nutrient
    element_sval REAL,
    PRIMARY KEY (plant_name, prj_name, material_month, material_code, element_name, element_sname)
);

-- Purchase records of a plant.
CREATE TABLE plant_material_table (
    purchase_no INTEGER PRIMARY KEY,             -- record number, given by the database
    plant_name TEXT NOT NULL,                    -- char(30)
    material_code INTEGER NOT NULL,
    material_name TEXT,                          -- char(30)
    material_unit TEXT DEFAULT '吨',              -- char(10)
    material_price REAL DEFAULT 0,               -- price per unit
    material_val REAL DEFAULT 0,                 -- quantity
    material_date DATE
);
CREATE INDEX plant_material_date ON plant_material_table (plant_name, material_date);

-- Raw-material usage records of a plant.
CREATE TABLE material_use_table (
    use_no INTEGER PRIMARY KEY,                  -- record number, given by the database
    plant_name TEXT NOT NULL,                    -- char(30)
    material_code INTEGER NOT NULL,
    material_name TEXT,                          -- char(30)
    material_unit TEXT DEFAULT '吨',              -- char(10)
    material_price REAL DEFAULT 0,
    material_val REAL DEFAULT 0,                 -- quantity used
    material_date DATE
);
CREATE INDEX material_use_date ON material_use_table (plant_name, material_date);

-- Production records of a plant: batches of a formula produced on a date.
CREATE TABLE prj_make_table (
    make_no INTEGER PRIMARY KEY,                 -- record number, given by the database
    plant_name TEXT NOT NULL,                    -- char(30)
    prj_name TEXT NOT NULL,                      -- char(30), scheme name
    prj_unit TEXT DEFAULT '千克',                  -- char(10), unit of the batch weight
    prj_val REAL DEFAULT 0,                      -- batch weight
    prj_sumval REAL DEFAULT 0,                   -- batch price
    prj_pnum REAL DEFAULT 0,                     -- number of batches
    prj_zscsl REAL DEFAULT 0,                    -- quantity produced, tonnes
    prj_date DATE
);
CREATE INDEX prj_make_date ON prj_make_table (plant_name, prj_date);

-- Raw-material sort values of a plant and month (prj_name 'system').
CREATE TABLE material_sort_table (
    plant_name TEXT NOT NULL,                    -- char(30)
    prj_name TEXT NOT NULL DEFAULT 'system',     -- char(30)
    material_month INTEGER NOT NULL,
    material_code INTEGER NOT NULL,
    material_name TEXT,                          -- char(30)
    material_sortval REAL DEFAULT 0,             -- sort value
    PRIMARY KEY (plant_name, prj_name, material_month, material_code)
);
