-- The shipped game database: schema and catalogue.
-- Rows are read with SELECT * and taken apart by column position, so the
-- column order of every table below is part of the file format.

-- ---------------------------------------------------------------- player --

CREATE TABLE users (
  uid INTEGER PRIMARY KEY,
  experience INTEGER, levelid INTEGER, visitat INTEGER, visitat_neighbour INTEGER,
  landid INTEGER, max_population INTEGER,
  uext2 TEXT, uext3 TEXT, uext4 TEXT, uext5 TEXT, uext6 TEXT);

CREATE TABLE resources (
  resourceid INTEGER PRIMARY KEY,
  resource_name TEXT, amount TEXT, amount_exp TEXT, capacity TEXT, bucks_value TEXT,
  ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);

CREATE TABLE my_hero (
  my_hero_id INTEGER PRIMARY KEY,
  hero_id INTEGER, my_hero_name TEXT, my_hero_level INTEGER,
  my_hero_dps TEXT, my_hero_dps_exp TEXT, upgrade_list TEXT,
  ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);

CREATE TABLE my_skill (
  my_skill_id INTEGER PRIMARY KEY,
  skill_id INTEGER, my_level INTEGER, time_stamp INTEGER, cooldown_time_stamp INTEGER,
  is_active INTEGER, is_enable INTEGER,
  ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);

CREATE TABLE my_artifact (
  my_artifact_id INTEGER PRIMARY KEY,
  artifact_id INTEGER, my_artifact_level INTEGER,
  ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);

CREATE TABLE my_achieve (
  my_achieveid INTEGER PRIMARY KEY,
  achieveid INTEGER, achieve_current_step TEXT, achieve_status TEXT,
  ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);

-- The wallet: the game never inserts or deletes these rows.
INSERT INTO resources VALUES (1,   'Coins',                   '0',   '0', '0', '0', '0','0','0','0','0','0','0','0','0');
INSERT INTO resources VALUES (2,   'Bucks',                   '0',   '0', '0', '0', '0','0','0','0','0','0','0','0','0');
INSERT INTO resources VALUES (101, 'Prestige Points',         '0',   '0', '0', '0', '0','0','0','0','0','0','0','0','0');
INSERT INTO resources VALUES (102, 'Tap Damage',              '1',   '0', '0', '0', '0','0','0','0','0','0','0','0','0');
INSERT INTO resources VALUES (103, 'Damage per Second',       '0',   '0', '0', '0', '0','0','0','0','0','0','0','0','0');
INSERT INTO resources VALUES (105, 'Lifetime Prestige Points','0',   '0', '0', '0', '0','0','0','0','0','0','0','0','0');
INSERT INTO resources VALUES (106, 'Mana',                    '150', '0', '150', '0', '0','0','0','0','0','0','0','0','0');

-- ------------------------------------------------------------- catalogue --

-- Zone designs; the game cycles over them in table order.
CREATE TABLE zone (
  zone_id INTEGER PRIMARY KEY,
  zone_name TEXT, zone_background TEXT, zone_stage TEXT, opponent_set_id INTEGER,
  ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);

-- Ten opponents in fight order; the tenth is the boss.
CREATE TABLE opponent_set (
  opponent_set_id INTEGER PRIMARY KEY,
  opponent1 INTEGER, opponent2 INTEGER, opponent3 INTEGER, opponent4 INTEGER, opponent5 INTEGER,
  opponent6 INTEGER, opponent7 INTEGER, opponent8 INTEGER, opponent9 INTEGER, opponent10 INTEGER,
  ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);

-- The id names the skeleton files; 2001 is the treasure monster.
CREATE TABLE opponent (
  opponent_id INTEGER PRIMARY KEY,
  opponent_name TEXT, opponent_title TEXT,
  ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT);

-- hero_kind 1 is the tapping hero; hero_price is a text such as 50 or 1e3.
CREATE TABLE hero (
  hero_id INTEGER PRIMARY KEY,
  hero_name TEXT, hero_kind INTEGER, hero_price TEXT, hero_title TEXT,
  hero_dps TEXT, hero_dps_exp TEXT,
  hero_order INTEGER, hero_description TEXT,
  ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);

-- upgrade_effect is a resource id and a percentage: 102,50 or 103,100.
CREATE TABLE upgrade (
  upgrade_id INTEGER PRIMARY KEY,
  hero_id INTEGER, upgrade_name TEXT, upgrade_icon TEXT,
  unlock_level INTEGER, sort_key INTEGER, upgrade_price TEXT, upgrade_effect TEXT,
  upgrade_description TEXT,
  ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);

-- Durations are texts such as '1m 30s'; skill_order sits in the carried integer column.
CREATE TABLE skill_info (
  skill_id INTEGER PRIMARY KEY,
  skill_name TEXT, skill_description TEXT, cooldown TEXT, duration TEXT,
  unlock_hero_id INTEGER, skill_order INTEGER, mana_cost TEXT,
  ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);

-- One row per level, in table order: the first row of a skill is level 1.
CREATE TABLE skill_level (
  skill_level_id INTEGER PRIMARY KEY,
  skill_id INTEGER, cost TEXT, cost_exp TEXT, effect_value TEXT,
  ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);

CREATE TABLE artifact (
  artifact_id INTEGER PRIMARY KEY,
  artifact_name TEXT, artifact_order INTEGER, artifact_tier INTEGER,
  ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);

-- price: 'kind,points'; effects: 'id,number;id,number'.
CREATE TABLE artifact_single (
  artifact_single_id INTEGER PRIMARY KEY,
  artifact_id INTEGER, level INTEGER, price TEXT, effects TEXT,
  ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);

-- achieve_steps and achieve_rewards are ';'-separated lists.
CREATE TABLE achievement_info (
  achieve_id INTEGER PRIMARY KEY,
  achieve_title TEXT, achieve_text TEXT, achieve_type INTEGER, achieve_key TEXT,
  achieve_steps TEXT, achieve_rewards TEXT,
  achieve_order INTEGER, achieve_icon INTEGER,
  ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);
