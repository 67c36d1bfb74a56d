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
-- A raw material's months by its code: the inventory report finds each one's latest month.
CREATE INDEX material_by_code ON material_table (plant_name, prj_name, material_code, material_month);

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

-- ---------------------------------------------------------------------------------------
-- Formula archive and effect tracking: how tracking entries, their snapshots and the
-- archive record stay together, and the nutrient limits the archive report shows.
-- ---------------------------------------------------------------------------------------

-- A stored entry that is renumbered (or moved to another scheme) takes its snapshots along,
-- so they stay under the entry's key.
CREATE TRIGGER prj_doc_sub_renumber AFTER UPDATE OF plant_name, prj_name, prj_no ON prj_doc_sub
WHEN new.plant_name IS NOT old.plant_name OR new.prj_name IS NOT old.prj_name
     OR new.prj_no IS NOT old.prj_no
BEGIN
    UPDATE prj_doc_mat
       SET plant_name = new.plant_name, prj_name = new.prj_name, prj_no = new.prj_no
     WHERE plant_name = old.plant_name AND prj_name = old.prj_name AND prj_no = old.prj_no;
    UPDATE prj_doc_ele
       SET plant_name = new.plant_name, prj_name = new.prj_name, prj_no = new.prj_no
     WHERE plant_name = old.plant_name AND prj_name = old.prj_name AND prj_no = old.prj_no;
END;

-- An archive record that is deleted takes its tracking entries along, and through
-- prj_doc_sub_delete their snapshots.
CREATE TRIGGER prj_document_delete AFTER DELETE ON prj_document
BEGIN
    DELETE FROM prj_doc_sub WHERE plant_name = old.plant_name AND prj_name = old.prj_name;
END;

-- Lower and upper limit of each nutrient of a scheme, from the 'D' and 'U' rows of the
-- scheme's feed standard (prj_table.feed_code): the feed_table column that the nutrient's
-- feed_column_name names. Null where the standard has no such row or column.
CREATE VIEW scheme_element_limits AS
SELECT e.plant_name, e.prj_name, e.element_code,
       CASE lower(e.feed_column_name)
           WHEN 'feed_1' THEN d.feed_1 WHEN 'feed_2' THEN d.feed_2 WHEN 'feed_3' THEN d.feed_3
           WHEN 'feed_4' THEN d.feed_4 WHEN 'feed_5' THEN d.feed_5 WHEN 'feed_6' THEN d.feed_6
           WHEN 'feed_7' THEN d.feed_7 WHEN 'feed_8' THEN d.feed_8 WHEN 'feed_9' THEN d.feed_9
           WHEN 'feed_10' THEN d.feed_10 WHEN 'feed_11' THEN d.feed_11 WHEN 'feed_12' THEN d.feed_12
           WHEN 'feed_13' THEN d.feed_13 WHEN 'feed_14' THEN d.feed_14 WHEN 'feed_15' THEN d.feed_15
           WHEN 'feed_16' THEN d.feed_16 WHEN 'feed_17' THEN d.feed_17 WHEN 'feed_18' THEN d.feed_18
           WHEN 'feed_19' THEN d.feed_19 WHEN 'feed_20' THEN d.feed_20 WHEN 'feed_21' THEN d.feed_21
           WHEN 'feed_22' THEN d.feed_22 WHEN 'feed_23' THEN d.feed_23 WHEN 'feed_24' THEN d.feed_24
           WHEN 'feed_25' THEN d.feed_25 WHEN 'feed_26' THEN d.feed_26 WHEN 'feed_27' THEN d.feed_27
           WHEN 'feed_28' THEN d.feed_28 WHEN 'feed_29' THEN d.feed_29 WHEN 'feed_30' THEN d.feed_30
           WHEN 'feed_31' THEN d.feed_31 WHEN 'feed_32' THEN d.feed_32 WHEN 'feed_33' THEN d.feed_33
           WHEN 'feed_34' THEN d.feed_34 WHEN 'feed_35' THEN d.feed_35 WHEN 'feed_36' THEN d.feed_36
           WHEN 'feed_37' THEN d.feed_37 WHEN 'feed_38' THEN d.feed_38 WHEN 'feed_39' THEN d.feed_39
           WHEN 'feed_40' THEN d.feed_40 WHEN 'feed_41' THEN d.feed_41 WHEN 'feed_42' THEN d.feed_42
           WHEN 'feed_43' THEN d.feed_43 WHEN 'feed_44' THEN d.feed_44 WHEN 'feed_45' THEN d.feed_45
           WHEN 'feed_46' THEN d.feed_46 WHEN 'feed_47' THEN d.feed_47 WHEN 'feed_48' THEN d.feed_48
           WHEN 'feed_49' THEN d.feed_49 WHEN 'feed_50' THEN d.feed_50 WHEN 'feed_51' THEN d.feed_51
           WHEN 'feed_52' THEN d.feed_52 WHEN 'feed_53' THEN d.feed_53 WHEN 'feed_54' THEN d.feed_54
           WHEN 'feed_55' THEN d.feed_55 WHEN 'feed_56' THEN d.feed_56 WHEN 'feed_57' THEN d.feed_57
           WHEN 'feed_58' THEN d.feed_58 WHEN 'feed_59' THEN d.feed_59 WHEN 'feed_60' THEN d.feed_60
           WHEN 'feed_61' THEN d.feed_61 WHEN 'feed_62' THEN d.feed_62 WHEN 'feed_63' THEN d.feed_63
           WHEN 'feed_64' THEN d.feed_64 WHEN 'feed_65' THEN d.feed_65 WHEN 'feed_66' THEN d.feed_66
           WHEN 'feed_67' THEN d.feed_67 WHEN 'feed_68' THEN d.feed_68 WHEN 'feed_69' THEN d.feed_69
           WHEN 'feed_70' THEN d.feed_70 WHEN 'feed_71' THEN d.feed_71 WHEN 'feed_72' THEN d.feed_72
           WHEN 'feed_73' THEN d.feed_73 WHEN 'feed_74' THEN d.feed_74 WHEN 'feed_75' THEN d.feed_75
           WHEN 'feed_76' THEN d.feed_76 WHEN 'feed_77' THEN d.feed_77 WHEN 'feed_78' THEN d.feed_78
           WHEN 'feed_79' THEN d.feed_79 WHEN 'feed_80' THEN d.feed_80 WHEN 'feed_81' THEN d.feed_81
           WHEN 'feed_82' THEN d.feed_82 WHEN 'feed_83' THEN d.feed_83 WHEN 'feed_84' THEN d.feed_84
           WHEN 'feed_85' THEN d.feed_85 WHEN 'feed_86' THEN d.feed_86 WHEN 'feed_87' THEN d.feed_87
           WHEN 'feed_88' THEN d.feed_88 WHEN 'feed_89' THEN d.feed_89 WHEN 'feed_90' THEN d.feed_90
           WHEN 'feed_91' THEN d.feed_91 WHEN 'feed_92' THEN d.feed_92 WHEN 'feed_93' THEN d.feed_93
           WHEN 'feed_94' THEN d.feed_94 WHEN 'feed_95' THEN d.feed_95 WHEN 'feed_96' THEN d.feed_96
           WHEN 'feed_97' THEN d.feed_97 WHEN 'feed_98' THEN d.feed_98 WHEN 'feed_99' THEN d.feed_99
           WHEN 'feed_100' THEN d.feed_100 WHEN 'feed_101' THEN d.feed_101 WHEN 'feed_102' THEN d.feed_102
           WHEN 'feed_103' THEN d.feed_103 WHEN 'feed_104' THEN d.feed_104 WHEN 'feed_105' THEN d.feed_105
           WHEN 'feed_106' THEN d.feed_106 WHEN 'feed_107' THEN d.feed_107 WHEN 'feed_108' THEN d.feed_108
           WHEN 'feed_109' THEN d.feed_109 WHEN 'feed_110' THEN d.feed_110 WHEN 'feed_111' THEN d.feed_111
           WHEN 'feed_112' THEN d.feed_112 WHEN 'feed_113' THEN d.feed_113 WHEN 'feed_114' THEN d.feed_114
           WHEN 'feed_115' THEN d.feed_115 WHEN 'feed_116' THEN d.feed_116 WHEN 'feed_117' THEN d.feed_117
           WHEN 'feed_118' THEN d.feed_118 WHEN 'feed_119' THEN d.feed_119 WHEN 'feed_120' THEN d.feed_120
           WHEN 'feed_121' THEN d.feed_121 WHEN 'feed_122' THEN d.feed_122 WHEN 'feed_123' THEN d.feed_123
           WHEN 'feed_124' THEN d.feed_124 WHEN 'feed_125' THEN d.feed_125 WHEN 'feed_126' THEN d.feed_126
           WHEN 'feed_127' THEN d.feed_127 WHEN 'feed_128' THEN d.feed_128 WHEN 'feed_129' THEN d.feed_129
           WHEN 'feed_130' THEN d.feed_130 WHEN 'feed_131' THEN d.feed_131 WHEN 'feed_132' THEN d.feed_132
           WHEN 'feed_133' THEN d.feed_133 WHEN 'feed_134' THEN d.feed_134 WHEN 'feed_135' THEN d.feed_135
           WHEN 'feed_136' THEN d.feed_136 WHEN 'feed_137' THEN d.feed_137 WHEN 'feed_138' THEN d.feed_138
           WHEN 'feed_139' THEN d.feed_139 WHEN 'feed_140' THEN d.feed_140 WHEN 'feed_141' THEN d.feed_141
           WHEN 'feed_142' THEN d.feed_142 WHEN 'feed_143' THEN d.feed_143 WHEN 'feed_144' THEN d.feed_144
           WHEN 'feed_145' THEN d.feed_145 WHEN 'feed_146' THEN d.feed_146 WHEN 'feed_147' THEN d.feed_147
           WHEN 'feed_148' THEN d.feed_148 WHEN 'feed_149' THEN d.feed_149 WHEN 'feed_150' THEN d.feed_150
           WHEN 'feed_151' THEN d.feed_151 WHEN 'feed_152' THEN d.feed_152 WHEN 'feed_153' THEN d.feed_153
           WHEN 'feed_154' THEN d.feed_154 WHEN 'feed_155' THEN d.feed_155 WHEN 'feed_156' THEN d.feed_156
           WHEN 'feed_157' THEN d.feed_157 WHEN 'feed_158' THEN d.feed_158 WHEN 'feed_159' THEN d.feed_159
           WHEN 'feed_160' THEN d.feed_160 WHEN 'feed_161' THEN d.feed_161 WHEN 'feed_162' THEN d.feed_162
           WHEN 'feed_163' THEN d.feed_163 WHEN 'feed_164' THEN d.feed_164 WHEN 'feed_165' THEN d.feed_165
           WHEN 'feed_166' THEN d.feed_166 WHEN 'feed_167' THEN d.feed_167 WHEN 'feed_168' THEN d.feed_168
           WHEN 'feed_169' THEN d.feed_169 WHEN 'feed_170' THEN d.feed_170 WHEN 'feed_171' THEN d.feed_171
           WHEN 'feed_172' THEN d.feed_172 WHEN 'feed_173' THEN d.feed_173 WHEN 'feed_174' THEN d.feed_174
           WHEN 'feed_175' THEN d.feed_175 WHEN 'feed_176' THEN d.feed_176 WHEN 'feed_177' THEN d.feed_177
           WHEN 'feed_178' THEN d.feed_178 WHEN 'feed_179' THEN d.feed_179 WHEN 'feed_180' THEN d.feed_180
           WHEN 'feed_181' THEN d.feed_181 WHEN 'feed_182' THEN d.feed_182 WHEN 'feed_183' THEN d.feed_183
           WHEN 'feed_184' THEN d.feed_184 WHEN 'feed_185' THEN d.feed_185 WHEN 'feed_186' THEN d.feed_186
           WHEN 'feed_187' THEN d.feed_187 WHEN 'feed_188' THEN d.feed_188 WHEN 'feed_189' THEN d.feed_189
           WHEN 'feed_190' THEN d.feed_190 WHEN 'feed_191' THEN d.feed_191 WHEN 'feed_192' THEN d.feed_192
           WHEN 'feed_193' THEN d.feed_193 WHEN 'feed_194' THEN d.feed_194 WHEN 'feed_195' THEN d.feed_195
           WHEN 'feed_196' THEN d.feed_196 WHEN 'feed_197' THEN d.feed_197 WHEN 'feed_198' THEN d.feed_198
           WHEN 'feed_199' THEN d.feed_199 WHEN 'feed_200' THEN d.feed_200
       END AS low_limit,
       CASE lower(e.feed_column_name)
           WHEN 'feed_1' THEN u.feed_1 WHEN 'feed_2' THEN u.feed_2 WHEN 'feed_3' THEN u.feed_3
           WHEN 'feed_4' THEN u.feed_4 WHEN 'feed_5' THEN u.feed_5 WHEN 'feed_6' THEN u.feed_6
           WHEN 'feed_7' THEN u.feed_7 WHEN 'feed_8' THEN u.feed_8 WHEN 'feed_9' THEN u.feed_9
           WHEN 'feed_10' THEN u.feed_10 WHEN 'feed_11' THEN u.feed_11 WHEN 'feed_12' THEN u.feed_12
           WHEN 'feed_13' THEN u.feed_13 WHEN 'feed_14' THEN u.feed_14 WHEN 'feed_15' THEN u.feed_15
           WHEN 'feed_16' THEN u.feed_16 WHEN 'feed_17' THEN u.feed_17 WHEN 'feed_18' THEN u.feed_18
           WHEN 'feed_19' THEN u.feed_19 WHEN 'feed_20' THEN u.feed_20 WHEN 'feed_21' THEN u.feed_21
           WHEN 'feed_22' THEN u.feed_22 WHEN 'feed_23' THEN u.feed_23 WHEN 'feed_24' THEN u.feed_24
           WHEN 'feed_25' THEN u.feed_25 WHEN 'feed_26' THEN u.feed_26 WHEN 'feed_27' THEN u.feed_27
           WHEN 'feed_28' THEN u.feed_28 WHEN 'feed_29' THEN u.feed_29 WHEN 'feed_30' THEN u.feed_30
           WHEN 'feed_31' THEN u.feed_31 WHEN 'feed_32' THEN u.feed_32 WHEN 'feed_33' THEN u.feed_33
           WHEN 'feed_34' THEN u.feed_34 WHEN 'feed_35' THEN u.feed_35 WHEN 'feed_36' THEN u.feed_36
           WHEN 'feed_37' THEN u.feed_37 WHEN 'feed_38' THEN u.feed_38 WHEN 'feed_39' THEN u.feed_39
           WHEN 'feed_40' THEN u.feed_40 WHEN 'feed_41' THEN u.feed_41 WHEN 'feed_42' THEN u.feed_42
           WHEN 'feed_43' THEN u.feed_43 WHEN 'feed_44' THEN u.feed_44 WHEN 'feed_45' THEN u.feed_45
           WHEN 'feed_46' THEN u.feed_46 WHEN 'feed_47' THEN u.feed_47 WHEN 'feed_48' THEN u.feed_48
           WHEN 'feed_49' THEN u.feed_49 WHEN 'feed_50' THEN u.feed_50 WHEN 'feed_51' THEN u.feed_51
           WHEN 'feed_52' THEN u.feed_52 WHEN 'feed_53' THEN u.feed_53 WHEN 'feed_54' THEN u.feed_54
           WHEN 'feed_55' THEN u.feed_55 WHEN 'feed_56' THEN u.feed_56 WHEN 'feed_57' THEN u.feed_57
           WHEN 'feed_58' THEN u.feed_58 WHEN 'feed_59' THEN u.feed_59 WHEN 'feed_60' THEN u.feed_60
           WHEN 'feed_61' THEN u.feed_61 WHEN 'feed_62' THEN u.feed_62 WHEN 'feed_63' THEN u.feed_63
           WHEN 'feed_64' THEN u.feed_64 WHEN 'feed_65' THEN u.feed_65 WHEN 'feed_66' THEN u.feed_66
           WHEN 'feed_67' THEN u.feed_67 WHEN 'feed_68' THEN u.feed_68 WHEN 'feed_69' THEN u.feed_69
           WHEN 'feed_70' THEN u.feed_70 WHEN 'feed_71' THEN u.feed_71 WHEN 'feed_72' THEN u.feed_72
           WHEN 'feed_73' THEN u.feed_73 WHEN 'feed_74' THEN u.feed_74 WHEN 'feed_75' THEN u.feed_75
           WHEN 'feed_76' THEN u.feed_76 WHEN 'feed_77' THEN u.feed_77 WHEN 'feed_78' THEN u.feed_78
           WHEN 'feed_79' THEN u.feed_79 WHEN 'feed_80' THEN u.feed_80 WHEN 'feed_81' THEN u.feed_81
           WHEN 'feed_82' THEN u.feed_82 WHEN 'feed_83' THEN u.feed_83 WHEN 'feed_84' THEN u.feed_84
           WHEN 'feed_85' THEN u.feed_85 WHEN 'feed_86' THEN u.feed_86 WHEN 'feed_87' THEN u.feed_87
           WHEN 'feed_88' THEN u.feed_88 WHEN 'feed_89' THEN u.feed_89 WHEN 'feed_90' THEN u.feed_90
           WHEN 'feed_91' THEN u.feed_91 WHEN 'feed_92' THEN u.feed_92 WHEN 'feed_93' THEN u.feed_93
           WHEN 'feed_94' THEN u.feed_94 WHEN 'feed_95' THEN u.feed_95 WHEN 'feed_96' THEN u.feed_96
           WHEN 'feed_97' THEN u.feed_97 WHEN 'feed_98' THEN u.feed_98 WHEN 'feed_99' THEN u.feed_99
           WHEN 'feed_100' THEN u.feed_100 WHEN 'feed_101' THEN u.feed_101 WHEN 'feed_102' THEN u.feed_102
           WHEN 'feed_103' THEN u.feed_103 WHEN 'feed_104' THEN u.feed_104 WHEN 'feed_105' THEN u.feed_105
           WHEN 'feed_106' THEN u.feed_106 WHEN 'feed_107' THEN u.feed_107 WHEN 'feed_108' THEN u.feed_108
           WHEN 'feed_109' THEN u.feed_109 WHEN 'feed_110' THEN u.feed_110 WHEN 'feed_111' THEN u.feed_111
           WHEN 'feed_112' THEN u.feed_112 WHEN 'feed_113' THEN u.feed_113 WHEN 'feed_114' THEN u.feed_114
           WHEN 'feed_115' THEN u.feed_115 WHEN 'feed_116' THEN u.feed_116 WHEN 'feed_117' THEN u.feed_117
           WHEN 'feed_118' THEN u.feed_118 WHEN 'feed_119' THEN u.feed_119 WHEN 'feed_120' THEN u.feed_120
           WHEN 'feed_121' THEN u.feed_121 WHEN 'feed_122' THEN u.feed_122 WHEN 'feed_123' THEN u.feed_123
           WHEN 'feed_124' THEN u.feed_124 WHEN 'feed_125' THEN u.feed_125 WHEN 'feed_126' THEN u.feed_126
           WHEN 'feed_127' THEN u.feed_127 WHEN 'feed_128' THEN u.feed_128 WHEN 'feed_129' THEN u.feed_129
           WHEN 'feed_130' THEN u.feed_130 WHEN 'feed_131' THEN u.feed_131 WHEN 'feed_132' THEN u.feed_132
           WHEN 'feed_133' THEN u.feed_133 WHEN 'feed_134' THEN u.feed_134 WHEN 'feed_135' THEN u.feed_135
           WHEN 'feed_136' THEN u.feed_136 WHEN 'feed_137' THEN u.feed_137 WHEN 'feed_138' THEN u.feed_138
           WHEN 'feed_139' THEN u.feed_139 WHEN 'feed_140' THEN u.feed_140 WHEN 'feed_141' THEN u.feed_141
           WHEN 'feed_142' THEN u.feed_142 WHEN 'feed_143' THEN u.feed_143 WHEN 'feed_144' THEN u.feed_144
           WHEN 'feed_145' THEN u.feed_145 WHEN 'feed_146' THEN u.feed_146 WHEN 'feed_147' THEN u.feed_147
           WHEN 'feed_148' THEN u.feed_148 WHEN 'feed_149' THEN u.feed_149 WHEN 'feed_150' THEN u.feed_150
           WHEN 'feed_151' THEN u.feed_151 WHEN 'feed_152' THEN u.feed_152 WHEN 'feed_153' THEN u.feed_153
           WHEN 'feed_154' THEN u.feed_154 WHEN 'feed_155' THEN u.feed_155 WHEN 'feed_156' THEN u.feed_156
           WHEN 'feed_157' THEN u.feed_157 WHEN 'feed_158' THEN u.feed_158 WHEN 'feed_159' THEN u.feed_159
           WHEN 'feed_160' THEN u.feed_160 WHEN 'feed_161' THEN u.feed_161 WHEN 'feed_162' THEN u.feed_162
           WHEN 'feed_163' THEN u.feed_163 WHEN 'feed_164' THEN u.feed_164 WHEN 'feed_165' THEN u.feed_165
           WHEN 'feed_166' THEN u.feed_166 WHEN 'feed_167' THEN u.feed_167 WHEN 'feed_168' THEN u.feed_168
           WHEN 'feed_169' THEN u.feed_169 WHEN 'feed_170' THEN u.feed_170 WHEN 'feed_171' THEN u.feed_171
           WHEN 'feed_172' THEN u.feed_172 WHEN 'feed_173' THEN u.feed_173 WHEN 'feed_174' THEN u.feed_174
           WHEN 'feed_175' THEN u.feed_175 WHEN 'feed_176' THEN u.feed_176 WHEN 'feed_177' THEN u.feed_177
           WHEN 'feed_178' THEN u.feed_178 WHEN 'feed_179' THEN u.feed_179 WHEN 'feed_180' THEN u.feed_180
           WHEN 'feed_181' THEN u.feed_181 WHEN 'feed_182' THEN u.feed_182 WHEN 'feed_183' THEN u.feed_183
           WHEN 'feed_184' THEN u.feed_184 WHEN 'feed_185' THEN u.feed_185 WHEN 'feed_186' THEN u.feed_186
           WHEN 'feed_187' THEN u.feed_187 WHEN 'feed_188' THEN u.feed_188 WHEN 'feed_189' THEN u.feed_189
           WHEN 'feed_190' THEN u.feed_190 WHEN 'feed_191' THEN u.feed_191 WHEN 'feed_192' THEN u.feed_192
           WHEN 'feed_193' THEN u.feed_193 WHEN 'feed_194' THEN u.feed_194 WHEN 'feed_195' THEN u.feed_195
           WHEN 'feed_196' THEN u.feed_196 WHEN 'feed_197' THEN u.feed_197 WHEN 'feed_198' THEN u.feed_198
           WHEN 'feed_199' THEN u.feed_199 WHEN 'feed_200' THEN u.feed_200
       END AS up_limit
  FROM element_table e
  LEFT JOIN prj_table p ON p.plant_name = e.plant_name AND p.prj_name = e.prj_name
  LEFT JOIN feed_table d ON d.plant_name = e.plant_name AND d.prj_name = e.prj_name
        AND d.feed_code = p.feed_code AND d.limit_type = 'D'
  LEFT JOIN feed_table u ON u.plant_name = e.plant_name AND u.prj_name = e.prj_name
        AND u.feed_code = p.feed_code AND u.limit_type = 'U';
