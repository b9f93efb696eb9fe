-- The shipped game database: schema and catalogue.
-- Rows are read with SELECT * and taken apart by column position, so the
-- column order of every table below is part of the file format; it is stated
-- in column-order.txt beside this file, and a test holds the two together.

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
-- >>> catalogue (written by assets/catalogue.py)
INSERT INTO hero VALUES (1001,'Captain Pip',1,'150','The Plucky Tapper','6','0',1,'Captain Pip, The Plucky Tapper','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5000,1001,'Sharpened Steel','upgrade-5000.png',2,2,'86','102,100','+100% tap damage','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5001,1001,'Lucky Charm','upgrade-5001.png',4,4,'197','102,100','+100% tap damage','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5002,1001,'Veteran Training','upgrade-5002.png',6,6,'338','102,100','+100% tap damage','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5003,1001,'Heroic Resolve','upgrade-5003.png',10,10,'590','102,100','+100% tap damage','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5004,1001,'Ancient Relic','upgrade-5004.png',25,25,'2035','102,50','+50% tap damage','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5005,1001,'Legendary Might','upgrade-5005.png',50,50,'13260','102,50','+50% tap damage','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1002,'Moss the Squire',2,'30','Carries Everything','1','0',2,'Moss the Squire, Carries Everything','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5010,1002,'Sharpened Steel','upgrade-5010.png',5,5,'126','103,100','+100% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5011,1002,'Lucky Charm','upgrade-5011.png',10,10,'354','103,100','+100% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5012,1002,'Veteran Training','upgrade-5012.png',20,20,'1045','103,100','+100% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5013,1002,'Heroic Resolve','upgrade-5013.png',35,35,'3844','103,100','+100% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5014,1002,'Ancient Relic','upgrade-5014.png',60,60,'26080','103,50','+50% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5015,1002,'Legendary Might','upgrade-5015.png',100,100,'468600','103,50','+50% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1003,'Brenna Quickbow',2,'60','Never Misses Twice','2','0',3,'Brenna Quickbow, Never Misses Twice','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5020,1003,'Sharpened Steel','upgrade-5020.png',5,5,'252','103,83','+83% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5021,1003,'Lucky Charm','upgrade-5021.png',10,10,'708','103,83','+83% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5022,1003,'Veteran Training','upgrade-5022.png',20,20,'2090','103,83','+83% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5023,1003,'Heroic Resolve','upgrade-5023.png',35,35,'7687','103,83','+83% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5024,1003,'Ancient Relic','upgrade-5024.png',60,60,'52150','103,42','+42% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5025,1003,'Legendary Might','upgrade-5025.png',100,100,'937100','103,42','+42% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1004,'Old Tomas',2,'90','Alchemist of Questionable Brews','3','0',4,'Old Tomas, Alchemist of Questionable Brews','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5030,1004,'Sharpened Steel','upgrade-5030.png',5,5,'379','103,69','+69% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5031,1004,'Lucky Charm','upgrade-5031.png',10,10,'1062','103,69','+69% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5032,1004,'Veteran Training','upgrade-5032.png',20,20,'3134','103,69','+69% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5033,1004,'Heroic Resolve','upgrade-5033.png',35,35,'11530','103,69','+69% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5034,1004,'Ancient Relic','upgrade-5034.png',60,60,'78230','103,34','+34% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5035,1004,'Legendary Might','upgrade-5035.png',100,100,'1406000','103,34','+34% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1005,'Sister Valka',2,'120','Hammer of the Dawn','4','0',5,'Sister Valka, Hammer of the Dawn','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5040,1005,'Sharpened Steel','upgrade-5040.png',5,5,'505','103,57','+57% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5041,1005,'Lucky Charm','upgrade-5041.png',10,10,'1416','103,57','+57% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5042,1005,'Veteran Training','upgrade-5042.png',20,20,'4179','103,57','+57% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5043,1005,'Heroic Resolve','upgrade-5043.png',35,35,'15370','103,57','+57% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5044,1005,'Ancient Relic','upgrade-5044.png',60,60,'104300','103,29','+29% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5045,1005,'Legendary Might','upgrade-5045.png',100,100,'1874000','103,29','+29% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1006,'Grub the Ogre Cook',2,'210','Stew Slinger','7','0',6,'Grub the Ogre Cook, Stew Slinger','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5050,1006,'Sharpened Steel','upgrade-5050.png',5,5,'884','103,47','+47% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5051,1006,'Lucky Charm','upgrade-5051.png',10,10,'2479','103,47','+47% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5052,1006,'Veteran Training','upgrade-5052.png',20,20,'7314','103,47','+47% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5053,1006,'Heroic Resolve','upgrade-5053.png',35,35,'26900','103,47','+47% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5054,1006,'Ancient Relic','upgrade-5054.png',60,60,'182500','103,24','+24% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5055,1006,'Legendary Might','upgrade-5055.png',100,100,'3280000','103,24','+24% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1007,'Kestrel Nightwing',2,'360','Sky Scout','12','0',7,'Kestrel Nightwing, Sky Scout','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5060,1007,'Sharpened Steel','upgrade-5060.png',5,5,'1515','103,39','+39% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5061,1007,'Lucky Charm','upgrade-5061.png',10,10,'4249','103,39','+39% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5062,1007,'Veteran Training','upgrade-5062.png',20,20,'12540','103,39','+39% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5063,1007,'Heroic Resolve','upgrade-5063.png',35,35,'46120','103,39','+39% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5064,1007,'Ancient Relic','upgrade-5064.png',60,60,'312900','103,20','+20% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5065,1007,'Legendary Might','upgrade-5065.png',100,100,'5623000','103,20','+20% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1008,'Baron Cogsworth',2,'600','Inventor at Large','20','0',8,'Baron Cogsworth, Inventor at Large','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5070,1008,'Sharpened Steel','upgrade-5070.png',5,5,'2525','103,33','+33% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5071,1008,'Lucky Charm','upgrade-5071.png',10,10,'7082','103,33','+33% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5072,1008,'Veteran Training','upgrade-5072.png',20,20,'20900','103,33','+33% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5073,1008,'Heroic Resolve','upgrade-5073.png',35,35,'76870','103,33','+33% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5074,1008,'Ancient Relic','upgrade-5074.png',60,60,'521500','103,16','+16% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5075,1008,'Legendary Might','upgrade-5075.png',100,100,'9371000','103,16','+16% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1009,'Fenna Frostweaver',2,'990','Ice Mage','33','0',9,'Fenna Frostweaver, Ice Mage','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5080,1009,'Sharpened Steel','upgrade-5080.png',5,5,'4166','103,27','+27% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5081,1009,'Lucky Charm','upgrade-5081.png',10,10,'11680','103,27','+27% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5082,1009,'Veteran Training','upgrade-5082.png',20,20,'34480','103,27','+27% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5083,1009,'Heroic Resolve','upgrade-5083.png',35,35,'126800','103,27','+27% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5084,1009,'Ancient Relic','upgrade-5084.png',60,60,'860500','103,14','+14% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5085,1009,'Legendary Might','upgrade-5085.png',100,100,'15460000','103,14','+14% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1010,'Rook Ironjaw',2,'1650','Pit Fighter','55','0',10,'Rook Ironjaw, Pit Fighter','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5090,1010,'Sharpened Steel','upgrade-5090.png',5,5,'6943','103,23','+23% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5091,1010,'Lucky Charm','upgrade-5091.png',10,10,'19470','103,23','+23% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5092,1010,'Veteran Training','upgrade-5092.png',20,20,'57460','103,23','+23% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5093,1010,'Heroic Resolve','upgrade-5093.png',35,35,'211400','103,23','+23% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5094,1010,'Ancient Relic','upgrade-5094.png',60,60,'1434000','103,11','+11% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5095,1010,'Legendary Might','upgrade-5095.png',100,100,'25770000','103,11','+11% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1011,'Lady Saffron',2,'2730','Duelist of the Spice Coast','91','0',11,'Lady Saffron, Duelist of the Spice Coast','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5100,1011,'Sharpened Steel','upgrade-5100.png',5,5,'11490','103,19','+19% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5101,1011,'Lucky Charm','upgrade-5101.png',10,10,'32220','103,19','+19% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5102,1011,'Veteran Training','upgrade-5102.png',20,20,'95080','103,19','+19% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5103,1011,'Heroic Resolve','upgrade-5103.png',35,35,'349800','103,19','+19% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5104,1011,'Ancient Relic','upgrade-5104.png',60,60,'2373000','103,9','+9% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5105,1011,'Legendary Might','upgrade-5105.png',100,100,'42640000','103,9','+9% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1012,'Zeph the Storm Monk',2,'4500','Calls the Thunder','150','0',12,'Zeph the Storm Monk, Calls the Thunder','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5110,1012,'Sharpened Steel','upgrade-5110.png',5,5,'18930','103,16','+16% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5111,1012,'Lucky Charm','upgrade-5111.png',10,10,'53110','103,16','+16% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5112,1012,'Veteran Training','upgrade-5112.png',20,20,'156700','103,16','+16% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5113,1012,'Heroic Resolve','upgrade-5113.png',35,35,'576500','103,16','+16% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5114,1012,'Ancient Relic','upgrade-5114.png',60,60,'3911000','103,8','+8% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5115,1012,'Legendary Might','upgrade-5115.png',100,100,'70290000','103,8','+8% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1013,'Dorrin Deepdelve',2,'7410','Dwarven Miner','247','0',13,'Dorrin Deepdelve, Dwarven Miner','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5120,1013,'Sharpened Steel','upgrade-5120.png',5,5,'31180','103,13','+13% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5121,1013,'Lucky Charm','upgrade-5121.png',10,10,'87460','103,13','+13% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5122,1013,'Veteran Training','upgrade-5122.png',20,20,'258100','103,13','+13% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5123,1013,'Heroic Resolve','upgrade-5123.png',35,35,'949400','103,13','+13% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5124,1013,'Ancient Relic','upgrade-5124.png',60,60,'6441000','103,6','+6% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5125,1013,'Legendary Might','upgrade-5125.png',100,100,'115700000','103,6','+6% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1014,'Mirelle of the Mists',2,'12210','Illusionist','407','0',14,'Mirelle of the Mists, Illusionist','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5130,1014,'Sharpened Steel','upgrade-5130.png',5,5,'51380','103,11','+11% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5131,1014,'Lucky Charm','upgrade-5131.png',10,10,'144100','103,11','+11% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5132,1014,'Veteran Training','upgrade-5132.png',20,20,'425200','103,11','+11% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5133,1014,'Heroic Resolve','upgrade-5133.png',35,35,'1564000','103,11','+11% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5134,1014,'Ancient Relic','upgrade-5134.png',60,60,'10610000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5135,1014,'Legendary Might','upgrade-5135.png',100,100,'190700000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1015,'Horace Hammerfall',2,'20160','Siege Engineer','672','0',15,'Horace Hammerfall, Siege Engineer','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5140,1015,'Sharpened Steel','upgrade-5140.png',5,5,'84830','103,9','+9% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5141,1015,'Lucky Charm','upgrade-5141.png',10,10,'237900','103,9','+9% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5142,1015,'Veteran Training','upgrade-5142.png',20,20,'702100','103,9','+9% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5143,1015,'Heroic Resolve','upgrade-5143.png',35,35,'2583000','103,9','+9% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5144,1015,'Ancient Relic','upgrade-5144.png',60,60,'17520000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5145,1015,'Legendary Might','upgrade-5145.png',100,100,'314900000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1016,'Tilly Two-Blades',2,'33300','Halfling Rogue','1110','0',16,'Tilly Two-Blades, Halfling Rogue','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5150,1016,'Sharpened Steel','upgrade-5150.png',5,5,'140100','103,7','+7% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5151,1016,'Lucky Charm','upgrade-5151.png',10,10,'393000','103,7','+7% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5152,1016,'Veteran Training','upgrade-5152.png',20,20,'1160000','103,7','+7% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5153,1016,'Heroic Resolve','upgrade-5153.png',35,35,'4266000','103,7','+7% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5154,1016,'Ancient Relic','upgrade-5154.png',60,60,'28940000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5155,1016,'Legendary Might','upgrade-5155.png',100,100,'520100000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1017,'Orun the Starwatcher',2,'54900','Astromancer','1830','0',17,'Orun the Starwatcher, Astromancer','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5160,1017,'Sharpened Steel','upgrade-5160.png',5,5,'231000','103,6','+6% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5161,1017,'Lucky Charm','upgrade-5161.png',10,10,'648000','103,6','+6% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5162,1017,'Veteran Training','upgrade-5162.png',20,20,'1912000','103,6','+6% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5163,1017,'Heroic Resolve','upgrade-5163.png',35,35,'7034000','103,6','+6% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5164,1017,'Ancient Relic','upgrade-5164.png',60,60,'47720000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5165,1017,'Legendary Might','upgrade-5165.png',100,100,'857500000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1018,'Nyx Shadowstep',2,'90600','Assassin','3020','0',18,'Nyx Shadowstep, Assassin','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5170,1018,'Sharpened Steel','upgrade-5170.png',5,5,'381200','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5171,1018,'Lucky Charm','upgrade-5171.png',10,10,'1069000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5172,1018,'Veteran Training','upgrade-5172.png',20,20,'3155000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5173,1018,'Heroic Resolve','upgrade-5173.png',35,35,'11610000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5174,1018,'Ancient Relic','upgrade-5174.png',60,60,'78750000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5175,1018,'Legendary Might','upgrade-5175.png',100,100,'1415000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1019,'Gideon Goldmane',2,'149400','Lion Knight','4980','0',19,'Gideon Goldmane, Lion Knight','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5180,1019,'Sharpened Steel','upgrade-5180.png',5,5,'628600','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5181,1019,'Lucky Charm','upgrade-5181.png',10,10,'1763000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5182,1019,'Veteran Training','upgrade-5182.png',20,20,'5203000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5183,1019,'Heroic Resolve','upgrade-5183.png',35,35,'19140000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5184,1019,'Ancient Relic','upgrade-5184.png',60,60,'129900000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5185,1019,'Legendary Might','upgrade-5185.png',100,100,'2333000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1020,'Umbra',2,'246600','The Lantern Witch','8220','0',20,'Umbra, The Lantern Witch','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5190,1020,'Sharpened Steel','upgrade-5190.png',5,5,'1038000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5191,1020,'Lucky Charm','upgrade-5191.png',10,10,'2911000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5192,1020,'Veteran Training','upgrade-5192.png',20,20,'8588000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5193,1020,'Heroic Resolve','upgrade-5193.png',35,35,'31590000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5194,1020,'Ancient Relic','upgrade-5194.png',60,60,'214300000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5195,1020,'Legendary Might','upgrade-5195.png',100,100,'3852000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1021,'Brakka Bonecrusher',2,'408000','Troll Chieftain','13600','0',21,'Brakka Bonecrusher, Troll Chieftain','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5200,1021,'Sharpened Steel','upgrade-5200.png',5,5,'1717000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5201,1021,'Lucky Charm','upgrade-5201.png',10,10,'4816000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5202,1021,'Veteran Training','upgrade-5202.png',20,20,'14210000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5203,1021,'Heroic Resolve','upgrade-5203.png',35,35,'52270000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5204,1021,'Ancient Relic','upgrade-5204.png',60,60,'354600000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5205,1021,'Legendary Might','upgrade-5205.png',100,100,'6373000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1022,'Ysolde Sunspear',2,'672000','Paladin of the Sun','22400','0',22,'Ysolde Sunspear, Paladin of the Sun','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5210,1022,'Sharpened Steel','upgrade-5210.png',5,5,'2828000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5211,1022,'Lucky Charm','upgrade-5211.png',10,10,'7932000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5212,1022,'Veteran Training','upgrade-5212.png',20,20,'23400000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5213,1022,'Heroic Resolve','upgrade-5213.png',35,35,'86100000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5214,1022,'Ancient Relic','upgrade-5214.png',60,60,'584100000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5215,1022,'Legendary Might','upgrade-5215.png',100,100,'10500000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1023,'Professor Quill',2,'1107000','Battle Scholar','36900','0',23,'Professor Quill, Battle Scholar','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5220,1023,'Sharpened Steel','upgrade-5220.png',5,5,'4658000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5221,1023,'Lucky Charm','upgrade-5221.png',10,10,'13070000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5222,1023,'Veteran Training','upgrade-5222.png',20,20,'38550000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5223,1023,'Heroic Resolve','upgrade-5223.png',35,35,'141800000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5224,1023,'Ancient Relic','upgrade-5224.png',60,60,'962200000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5225,1023,'Legendary Might','upgrade-5225.png',100,100,'17290000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1024,'Thorne Wildheart',2,'1827000','Druid of the Deep Wood','60900','0',24,'Thorne Wildheart, Druid of the Deep Wood','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5230,1024,'Sharpened Steel','upgrade-5230.png',5,5,'7687000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5231,1024,'Lucky Charm','upgrade-5231.png',10,10,'21560000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5232,1024,'Veteran Training','upgrade-5232.png',20,20,'63630000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5233,1024,'Heroic Resolve','upgrade-5233.png',35,35,'234100000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5234,1024,'Ancient Relic','upgrade-5234.png',60,60,'1588000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5235,1024,'Legendary Might','upgrade-5235.png',100,100,'28540000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1025,'Marrow',2,'3000000','The Grave Knight','100000','0',25,'Marrow, The Grave Knight','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5240,1025,'Sharpened Steel','upgrade-5240.png',5,5,'12620000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5241,1025,'Lucky Charm','upgrade-5241.png',10,10,'35410000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5242,1025,'Veteran Training','upgrade-5242.png',20,20,'104500000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5243,1025,'Heroic Resolve','upgrade-5243.png',35,35,'384400000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5244,1025,'Ancient Relic','upgrade-5244.png',60,60,'2608000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5245,1025,'Legendary Might','upgrade-5245.png',100,100,'46860000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1026,'Celestine Dawnsinger',2,'4980000','Bard of Legends','166000','0',26,'Celestine Dawnsinger, Bard of Legends','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5250,1026,'Sharpened Steel','upgrade-5250.png',5,5,'20950000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5251,1026,'Lucky Charm','upgrade-5251.png',10,10,'58780000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5252,1026,'Veteran Training','upgrade-5252.png',20,20,'173400000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5253,1026,'Heroic Resolve','upgrade-5253.png',35,35,'638000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5254,1026,'Ancient Relic','upgrade-5254.png',60,60,'4329000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5255,1026,'Legendary Might','upgrade-5255.png',100,100,'77780000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1027,'Vex',2,'8220000','The Clockwork Dragon','274000','0',27,'Vex, The Clockwork Dragon','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5260,1027,'Sharpened Steel','upgrade-5260.png',5,5,'34590000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5261,1027,'Lucky Charm','upgrade-5261.png',10,10,'97020000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5262,1027,'Veteran Training','upgrade-5262.png',20,20,'286300000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5263,1027,'Heroic Resolve','upgrade-5263.png',35,35,'1053000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5264,1027,'Ancient Relic','upgrade-5264.png',60,60,'7145000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5265,1027,'Legendary Might','upgrade-5265.png',100,100,'128400000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1028,'Ragna Stormborn',2,'13530000','Sea Queen','451000','0',28,'Ragna Stormborn, Sea Queen','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5270,1028,'Sharpened Steel','upgrade-5270.png',5,5,'56930000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5271,1028,'Lucky Charm','upgrade-5271.png',10,10,'159700000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5272,1028,'Veteran Training','upgrade-5272.png',20,20,'471200000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5273,1028,'Heroic Resolve','upgrade-5273.png',35,35,'1733000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5274,1028,'Ancient Relic','upgrade-5274.png',60,60,'11760000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5275,1028,'Legendary Might','upgrade-5275.png',100,100,'211300000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1029,'Ignatius Pyre',2,'22350000','Fire Lord','745000','0',29,'Ignatius Pyre, Fire Lord','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5280,1029,'Sharpened Steel','upgrade-5280.png',5,5,'94040000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5281,1029,'Lucky Charm','upgrade-5281.png',10,10,'263800000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5282,1029,'Veteran Training','upgrade-5282.png',20,20,'778400000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5283,1029,'Heroic Resolve','upgrade-5283.png',35,35,'2863000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5284,1029,'Ancient Relic','upgrade-5284.png',60,60,'19430000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5285,1029,'Legendary Might','upgrade-5285.png',100,100,'349100000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1030,'Seraphine',2,'36900000','The Winged Blade','1230000','0',30,'Seraphine, The Winged Blade','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5290,1030,'Sharpened Steel','upgrade-5290.png',5,5,'155300000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5291,1030,'Lucky Charm','upgrade-5291.png',10,10,'435500000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5292,1030,'Veteran Training','upgrade-5292.png',20,20,'1285000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5293,1030,'Heroic Resolve','upgrade-5293.png',35,35,'4728000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5294,1030,'Ancient Relic','upgrade-5294.png',60,60,'32070000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5295,1030,'Legendary Might','upgrade-5295.png',100,100,'576300000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1031,'Grimwald the Gray',2,'60900000','Archmage','2030000','0',31,'Grimwald the Gray, Archmage','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5300,1031,'Sharpened Steel','upgrade-5300.png',5,5,'256200000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5301,1031,'Lucky Charm','upgrade-5301.png',10,10,'718800000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5302,1031,'Veteran Training','upgrade-5302.png',20,20,'2121000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5303,1031,'Heroic Resolve','upgrade-5303.png',35,35,'7802000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5304,1031,'Ancient Relic','upgrade-5304.png',60,60,'52930000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5305,1031,'Legendary Might','upgrade-5305.png',100,100,'951200000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1032,'Kaida Moonfang',2,'100500000','Werewolf Huntress','3350000','0',32,'Kaida Moonfang, Werewolf Huntress','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5310,1032,'Sharpened Steel','upgrade-5310.png',5,5,'422900000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5311,1032,'Lucky Charm','upgrade-5311.png',10,10,'1186000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5312,1032,'Veteran Training','upgrade-5312.png',20,20,'3500000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5313,1032,'Heroic Resolve','upgrade-5313.png',35,35,'12880000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5314,1032,'Ancient Relic','upgrade-5314.png',60,60,'87350000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5315,1032,'Legendary Might','upgrade-5315.png',100,100,'1570000000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1033,'Aurelio',2,'165600000','The Last King','5520000','0',33,'Aurelio, The Last King','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5320,1033,'Sharpened Steel','upgrade-5320.png',5,5,'696800000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5321,1033,'Lucky Charm','upgrade-5321.png',10,10,'1955000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5322,1033,'Veteran Training','upgrade-5322.png',20,20,'5767000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5323,1033,'Heroic Resolve','upgrade-5323.png',35,35,'21220000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5324,1033,'Ancient Relic','upgrade-5324.png',60,60,'143900000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5325,1033,'Legendary Might','upgrade-5325.png',100,100,'2586000000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1034,'Old Man Mountain',2,'273300000','A Walking Peak','9110000','0',34,'Old Man Mountain, A Walking Peak','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5330,1034,'Sharpened Steel','upgrade-5330.png',5,5,'1150000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5331,1034,'Lucky Charm','upgrade-5331.png',10,10,'3226000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5332,1034,'Veteran Training','upgrade-5332.png',20,20,'9518000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5333,1034,'Heroic Resolve','upgrade-5333.png',35,35,'35010000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5334,1034,'Ancient Relic','upgrade-5334.png',60,60,'237600000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5335,1034,'Legendary Might','upgrade-5335.png',100,100,'4269000000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1035,'Astra Voidcaller',2,'450000000','Breaker of Stars','15000000','0',35,'Astra Voidcaller, Breaker of Stars','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5340,1035,'Sharpened Steel','upgrade-5340.png',5,5,'1893000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5341,1035,'Lucky Charm','upgrade-5341.png',10,10,'5311000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5342,1035,'Veteran Training','upgrade-5342.png',20,20,'15670000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5343,1035,'Heroic Resolve','upgrade-5343.png',35,35,'57650000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5344,1035,'Ancient Relic','upgrade-5344.png',60,60,'391100000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5345,1035,'Legendary Might','upgrade-5345.png',100,100,'7029000000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1036,'Titanus',2,'744000000','Giant of the First Age','24800000','0',36,'Titanus, Giant of the First Age','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5350,1036,'Sharpened Steel','upgrade-5350.png',5,5,'3130000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5351,1036,'Lucky Charm','upgrade-5351.png',10,10,'8781000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5352,1036,'Veteran Training','upgrade-5352.png',20,20,'25910000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5353,1036,'Heroic Resolve','upgrade-5353.png',35,35,'95320000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5354,1036,'Ancient Relic','upgrade-5354.png',60,60,'646700000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5355,1036,'Legendary Might','upgrade-5355.png',100,100,'11620000000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1037,'Lumen',2,'1227000000','Spirit of the World Tree','40900000','0',37,'Lumen, Spirit of the World Tree','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5360,1037,'Sharpened Steel','upgrade-5360.png',5,5,'5163000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5361,1037,'Lucky Charm','upgrade-5361.png',10,10,'14480000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5362,1037,'Veteran Training','upgrade-5362.png',20,20,'42730000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5363,1037,'Heroic Resolve','upgrade-5363.png',35,35,'157200000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5364,1037,'Ancient Relic','upgrade-5364.png',60,60,'1067000000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5365,1037,'Legendary Might','upgrade-5365.png',100,100,'19160000000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1038,'Chronos Jr.',2,'2025000000','Keeper of Borrowed Time','67500000','0',38,'Chronos Jr., Keeper of Borrowed Time','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5370,1038,'Sharpened Steel','upgrade-5370.png',5,5,'8521000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5371,1038,'Lucky Charm','upgrade-5371.png',10,10,'23900000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5372,1038,'Veteran Training','upgrade-5372.png',20,20,'70520000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5373,1038,'Heroic Resolve','upgrade-5373.png',35,35,'259400000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5374,1038,'Ancient Relic','upgrade-5374.png',60,60,'1760000000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5375,1038,'Legendary Might','upgrade-5375.png',100,100,'31630000000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO hero VALUES (1039,'The Nameless Hero',2,'3330000000','Whose Story Is Yours','111000000','0',39,'The Nameless Hero, Whose Story Is Yours','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5380,1039,'Sharpened Steel','upgrade-5380.png',5,5,'14010000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5381,1039,'Lucky Charm','upgrade-5381.png',10,10,'39300000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5382,1039,'Veteran Training','upgrade-5382.png',20,20,'116000000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5383,1039,'Heroic Resolve','upgrade-5383.png',35,35,'426600000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5384,1039,'Ancient Relic','upgrade-5384.png',60,60,'2894000000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO upgrade VALUES (5385,1039,'Legendary Might','upgrade-5385.png',100,100,'52010000000000','103,5','+5% damage per second','0','0','0','0','0','0','0','0','0');
INSERT INTO zone VALUES (1,'Mossy Meadow','bg-meadow.png','stage-meadow.png',1,'0','0','0','0','0','0','0','0','0');
INSERT INTO zone VALUES (2,'Whispering Woods','bg-woods.png','stage-woods.png',2,'0','0','0','0','0','0','0','0','0');
INSERT INTO zone VALUES (3,'Sunken Crypt','bg-crypt.png','stage-crypt.png',3,'0','0','0','0','0','0','0','0','0');
INSERT INTO zone VALUES (4,'Ember Canyon','bg-canyon.png','stage-canyon.png',4,'0','0','0','0','0','0','0','0','0');
INSERT INTO zone VALUES (5,'Frostfang Peaks','bg-peaks.png','stage-peaks.png',5,'0','0','0','0','0','0','0','0','0');
INSERT INTO zone VALUES (6,'Clockwork Foundry','bg-foundry.png','stage-foundry.png',6,'0','0','0','0','0','0','0','0','0');
INSERT INTO zone VALUES (7,'Starfall Ruins','bg-ruins.png','stage-ruins.png',7,'0','0','0','0','0','0','0','0','0');
INSERT INTO zone VALUES (8,'Shadow Citadel','bg-citadel.png','stage-citadel.png',8,'0','0','0','0','0','0','0','0','0');
INSERT INTO opponent_set VALUES (1,2002,2003,2004,2035,2002,2003,2036,2004,2035,2006,'0','0','0','0','0','0','0','0','0');
INSERT INTO opponent_set VALUES (2,2007,2008,2009,2001,2007,2008,2009,2036,2005,2010,'0','0','0','0','0','0','0','0','0');
INSERT INTO opponent_set VALUES (3,2011,2012,2013,2011,2012,2001,2013,2011,2012,2014,'0','0','0','0','0','0','0','0','0');
INSERT INTO opponent_set VALUES (4,2015,2016,2017,2015,2016,2017,2001,2015,2016,2018,'0','0','0','0','0','0','0','0','0');
INSERT INTO opponent_set VALUES (5,2019,2020,2021,2019,2020,2001,2021,2019,2020,2022,'0','0','0','0','0','0','0','0','0');
INSERT INTO opponent_set VALUES (6,2023,2024,2025,2023,2024,2025,2023,2001,2024,2026,'0','0','0','0','0','0','0','0','0');
INSERT INTO opponent_set VALUES (7,2027,2028,2029,2027,2028,2029,2001,2027,2028,2030,'0','0','0','0','0','0','0','0','0');
INSERT INTO opponent_set VALUES (8,2031,2032,2033,2031,2032,2033,2031,2001,2032,2034,'0','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2001,'Goldbelly','Treasure Monster','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2002,'Blibble','Meadow Slime','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2003,'Snagtooth','Goblin Scout','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2004,'Pokey','Angry Hedgehog','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2005,'Bramblebear','Thorn Bear','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2006,'Queen Buzzara','Hive Mother','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2007,'Wisp','Lost Lantern','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2008,'Gnarlbark','Walking Stump','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2009,'Fangrel','Shadow Wolf','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2010,'Old Hollowroot','Elder Treant','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2011,'Rattlebones','Skeleton Guard','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2012,'Moaning Mabel','Crypt Ghost','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2013,'Dustwrap','Mummy','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2014,'Lord Vesper','Vampire Count','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2015,'Cinderpup','Fire Imp','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2016,'Magmaw','Lava Toad','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2017,'Scorchwing','Flame Bat','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2018,'Pyroclast','Volcano Golem','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2019,'Snowpuff','Yeti Cub','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2020,'Icicle Jack','Frost Sprite','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2021,'Glacius','Ice Troll','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2022,'Frostfang','White Dragon','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2023,'Sprocket','Rusty Automaton','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2024,'Steamjaw','Boiler Beast','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2025,'Gearling','Clockwork Spider','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2026,'Foreman Klank','Iron Colossus','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2027,'Starmite','Cosmic Beetle','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2028,'Echo','Ruin Phantom','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2029,'Obelith','Living Monolith','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2030,'Nova','Fallen Star','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2031,'Dread','Shadow Knight','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2032,'Murk','Void Eel','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2033,'Veilwraith','Dusk Specter','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2034,'Malgrim','The Shadow King','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2035,'Patches','Scarecrow Bandit','0','0','0','0','0','0','0','0');
INSERT INTO opponent VALUES (2036,'Gloop','Bog Blob','0','0','0','0','0','0','0','0');
INSERT INTO skill_info VALUES (4001,'Thunder Fist','Every tap adds%dtimes your base tap damage.','5m','30s',1003,1,'30','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (1,4001,'5','0','2','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (2,4001,'10','0','3','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (3,4001,'20','0','4','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (4,4001,'40','0','5','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (5,4001,'80','0','6','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (6,4001,'160','0','8','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_info VALUES (4002,'Berserker Rage','Your taps strike for%dtimes your base tap damage.','10m','20s',1005,2,'60','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (7,4002,'10','0','5','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (8,4002,'20','0','8','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (9,4002,'40','0','12','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (10,4002,'80','0','16','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (11,4002,'160','0','20','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (12,4002,'320','0','25','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_info VALUES (4003,'Sharpened Blade','Tap damage rises by%dper cent.','3m','45s',1007,3,'20','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (13,4003,'5','0','50','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (14,4003,'10','0','75','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (15,4003,'20','0','100','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (16,4003,'40','0','150','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (17,4003,'80','0','200','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (18,4003,'160','0','300','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_info VALUES (4004,'Guardian Spirit','A guardian spirit watches over your hero (rank%d).','8m','1m',1009,4,'15','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (19,4004,'5','0','1','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (20,4004,'10','0','2','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (21,4004,'20','0','3','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (22,4004,'40','0','4','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (23,4004,'80','0','5','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_info VALUES (4005,'War Drums','Your heroes deal%dper cent more damage per second.','5m','30s',1011,5,'40','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (24,4005,'5','0','50','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (25,4005,'10','0','100','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (26,4005,'20','0','150','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (27,4005,'40','0','200','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (28,4005,'80','0','300','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (29,4005,'160','0','400','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_info VALUES (4006,'Twin Moons','Doubles the power of every other running skill.','15m','30s',1013,6,'80','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (30,4006,'20','0','2','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (31,4006,'40','0','2','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (32,4006,'80','0','2','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (33,4006,'160','0','2','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (34,4006,'320','0','2','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_info VALUES (4007,'Battle Hymn','Your heroes deal%dper cent more damage per second.','8m','1m',1015,7,'50','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (35,4007,'10','0','25','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (36,4007,'20','0','50','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (37,4007,'40','0','75','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (38,4007,'80','0','100','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (39,4007,'160','0','150','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (40,4007,'320','0','200','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_info VALUES (4008,'Rallying Cry','Every tap adds%dper cent of your heroes'' damage per second.','6m','30s',1017,8,'40','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (41,4008,'10','0','10','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (42,4008,'20','0','20','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (43,4008,'40','0','30','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (44,4008,'80','0','50','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (45,4008,'160','0','75','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (46,4008,'320','0','100','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_info VALUES (4009,'Golden Touch','While Thunder Fist runs, foes drop%dper cent more coins.','10m','1m',1019,9,'30','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (47,4009,'10','0','50','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (48,4009,'20','0','75','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (49,4009,'40','0','100','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (50,4009,'80','0','150','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (51,4009,'160','0','200','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_info VALUES (4010,'Midas Hour','Defeated foes drop%dper cent more coins.','20m','1m',1021,10,'50','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (52,4010,'10','0','25','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (53,4010,'20','0','50','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (54,4010,'40','0','75','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (55,4010,'80','0','100','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (56,4010,'160','0','150','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (57,4010,'320','0','200','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_info VALUES (4011,'Time Warp','Cuts the cooldown of the last skill used by%dseconds.','3s','0s',1023,11,'20','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (58,4011,'10','0','30','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (59,4011,'20','0','60','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (60,4011,'40','0','90','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (61,4011,'80','0','120','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (62,4011,'160','0','180','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_info VALUES (4012,'Bounty Hunter','Bosses drop%dper cent more coins.','10m','1m',1025,12,'40','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (63,4012,'10','0','50','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (64,4012,'20','0','100','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (65,4012,'40','0','150','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (66,4012,'80','0','200','0','0','0','0','0','0','0','0','0');
INSERT INTO skill_level VALUES (67,4012,'160','0','300','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6001,'Gauntlet of Giants',1,2,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (1,6001,0,'1,50','301,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (2,6001,1,'1,100','301,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (3,6001,2,'1,150','301,20','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (4,6001,3,'1,200','301,30','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (5,6001,4,'1,250','301,40','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (6,6001,5,'1,300','301,50','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (7,6001,6,'1,350','301,60','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (8,6001,7,'1,400','301,70','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (9,6001,8,'1,450','301,80','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (10,6001,9,'1,500','301,90','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (11,6001,10,'1,550','301,100','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (12,6001,11,'1,600','301,110','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6002,'Eagle Eye Monocle',2,3,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (13,6002,0,'1,50','302,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (14,6002,1,'1,100','302,5','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (15,6002,2,'1,150','302,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (16,6002,3,'1,200','302,15','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (17,6002,4,'1,250','302,20','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (18,6002,5,'1,300','302,25','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (19,6002,6,'1,350','302,30','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (20,6002,7,'1,400','302,35','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (21,6002,8,'1,450','302,40','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (22,6002,9,'1,500','302,45','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (23,6002,10,'1,550','302,50','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (24,6002,11,'1,600','302,55','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6003,'Dragonslayer Medal',3,1,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (25,6003,0,'1,50','303,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (26,6003,1,'1,100','303,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (27,6003,2,'1,150','303,20','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (28,6003,3,'1,200','303,30','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (29,6003,4,'1,250','303,40','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (30,6003,5,'1,300','303,50','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (31,6003,6,'1,350','303,60','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (32,6003,7,'1,400','303,70','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (33,6003,8,'1,450','303,80','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (34,6003,9,'1,500','303,90','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (35,6003,10,'1,550','303,100','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (36,6003,11,'1,600','303,110','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6004,'Runed Grimoire',4,2,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (37,6004,0,'1,50','304,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (38,6004,1,'1,100','304,1','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (39,6004,2,'1,150','304,2','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (40,6004,3,'1,200','304,3','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (41,6004,4,'1,250','304,4','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (42,6004,5,'1,300','304,5','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (43,6004,6,'1,350','304,6','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (44,6004,7,'1,400','304,7','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (45,6004,8,'1,450','304,8','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (46,6004,9,'1,500','304,9','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (47,6004,10,'1,550','304,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (48,6004,11,'1,600','304,11','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6005,'Blade of the Tide',5,3,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (49,6005,0,'1,50','305,0;301,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (50,6005,1,'1,100','305,10;301,5','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (51,6005,2,'1,150','305,20;301,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (52,6005,3,'1,200','305,30;301,15','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (53,6005,4,'1,250','305,40;301,20','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (54,6005,5,'1,300','305,50;301,25','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (55,6005,6,'1,350','305,60;301,30','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (56,6005,7,'1,400','305,70;301,35','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (57,6005,8,'1,450','305,80;301,40','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (58,6005,9,'1,500','305,90;301,45','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (59,6005,10,'1,550','305,100;301,50','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (60,6005,11,'1,600','305,110;301,55','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6006,'Merchant''s Ledger',6,1,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (61,6006,0,'1,50','306,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (62,6006,1,'1,100','306,2','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (63,6006,2,'1,150','306,4','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (64,6006,3,'1,200','306,6','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (65,6006,4,'1,250','306,8','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (66,6006,5,'1,300','306,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (67,6006,6,'1,350','306,12','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (68,6006,7,'1,400','306,14','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (69,6006,8,'1,450','306,16','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (70,6006,9,'1,500','306,18','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (71,6006,10,'1,550','306,20','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (72,6006,11,'1,600','306,22','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6007,'Scholar''s Quill',7,2,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (73,6007,0,'1,50','307,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (74,6007,1,'1,100','307,3','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (75,6007,2,'1,150','307,6','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (76,6007,3,'1,200','307,9','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (77,6007,4,'1,250','307,12','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (78,6007,5,'1,300','307,15','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (79,6007,6,'1,350','307,18','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (80,6007,7,'1,400','307,21','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (81,6007,8,'1,450','307,24','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (82,6007,9,'1,500','307,27','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (83,6007,10,'1,550','307,30','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (84,6007,11,'1,600','307,33','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6008,'Alchemist''s Stone',8,3,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (85,6008,0,'1,50','308,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (86,6008,1,'1,100','308,2','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (87,6008,2,'1,150','308,4','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (88,6008,3,'1,200','308,6','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (89,6008,4,'1,250','308,8','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (90,6008,5,'1,300','308,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (91,6008,6,'1,350','308,12','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (92,6008,7,'1,400','308,14','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (93,6008,8,'1,450','308,16','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (94,6008,9,'1,500','308,18','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (95,6008,10,'1,550','308,20','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (96,6008,11,'1,600','308,22','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6009,'Crown of Valor',9,1,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (97,6009,0,'1,50','309,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (98,6009,1,'1,100','309,5','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (99,6009,2,'1,150','309,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (100,6009,3,'1,200','309,15','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (101,6009,4,'1,250','309,20','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (102,6009,5,'1,300','309,25','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (103,6009,6,'1,350','309,30','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (104,6009,7,'1,400','309,35','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (105,6009,8,'1,450','309,40','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (106,6009,9,'1,500','309,45','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (107,6009,10,'1,550','309,50','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (108,6009,11,'1,600','309,55','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6010,'Sigil of Mastery',10,2,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (109,6010,0,'1,50','310,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (110,6010,1,'1,100','310,1','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (111,6010,2,'1,150','310,2','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (112,6010,3,'1,200','310,3','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (113,6010,4,'1,250','310,4','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (114,6010,5,'1,300','310,5','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (115,6010,6,'1,350','310,6','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (116,6010,7,'1,400','310,7','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (117,6010,8,'1,450','310,8','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (118,6010,9,'1,500','310,9','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (119,6010,10,'1,550','310,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (120,6010,11,'1,600','310,11','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6011,'Golden Goblet',11,3,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (121,6011,0,'1,50','311,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (122,6011,1,'1,100','311,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (123,6011,2,'1,150','311,20','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (124,6011,3,'1,200','311,30','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (125,6011,4,'1,250','311,40','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (126,6011,5,'1,300','311,50','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (127,6011,6,'1,350','311,60','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (128,6011,7,'1,400','311,70','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (129,6011,8,'1,450','311,80','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (130,6011,9,'1,500','311,90','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (131,6011,10,'1,550','311,100','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (132,6011,11,'1,600','311,110','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6012,'Treasure Map',12,1,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (133,6012,0,'1,50','312,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (134,6012,1,'1,100','312,25','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (135,6012,2,'1,150','312,50','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (136,6012,3,'1,200','312,75','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (137,6012,4,'1,250','312,100','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (138,6012,5,'1,300','312,125','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (139,6012,6,'1,350','312,150','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (140,6012,7,'1,400','312,175','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (141,6012,8,'1,450','312,200','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (142,6012,9,'1,500','312,225','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (143,6012,10,'1,550','312,250','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (144,6012,11,'1,600','312,275','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6013,'Dreamcatcher',13,2,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (145,6013,0,'1,50','313,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (146,6013,1,'1,100','313,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (147,6013,2,'1,150','313,20','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (148,6013,3,'1,200','313,30','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (149,6013,4,'1,250','313,40','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (150,6013,5,'1,300','313,50','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (151,6013,6,'1,350','313,60','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (152,6013,7,'1,400','313,70','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (153,6013,8,'1,450','313,80','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (154,6013,9,'1,500','313,90','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (155,6013,10,'1,550','313,100','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (156,6013,11,'1,600','313,110','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6014,'Loaded Dice',14,3,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (157,6014,0,'1,50','314,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (158,6014,1,'1,100','314,2','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (159,6014,2,'1,150','314,4','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (160,6014,3,'1,200','314,6','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (161,6014,4,'1,250','314,8','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (162,6014,5,'1,300','314,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (163,6014,6,'1,350','314,12','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (164,6014,7,'1,400','314,14','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (165,6014,8,'1,450','314,16','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (166,6014,9,'1,500','314,18','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (167,6014,10,'1,550','314,20','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (168,6014,11,'1,600','314,22','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6015,'Phoenix Feather',15,1,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (169,6015,0,'1,50','315,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (170,6015,1,'1,100','315,5','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (171,6015,2,'1,150','315,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (172,6015,3,'1,200','315,15','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (173,6015,4,'1,250','315,20','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (174,6015,5,'1,300','315,25','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (175,6015,6,'1,350','315,30','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (176,6015,7,'1,400','315,35','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (177,6015,8,'1,450','315,40','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (178,6015,9,'1,500','315,45','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (179,6015,10,'1,550','315,50','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (180,6015,11,'1,600','315,55','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6016,'Hourglass of Haste',16,2,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (181,6016,0,'1,50','316,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (182,6016,1,'1,100','316,5','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (183,6016,2,'1,150','316,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (184,6016,3,'1,200','316,15','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (185,6016,4,'1,250','316,20','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (186,6016,5,'1,300','316,25','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (187,6016,6,'1,350','316,30','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (188,6016,7,'1,400','316,35','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (189,6016,8,'1,450','316,40','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (190,6016,9,'1,500','316,45','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (191,6016,10,'1,550','316,50','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (192,6016,11,'1,600','316,55','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6017,'Everburning Candle',17,3,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (193,6017,0,'1,50','317,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (194,6017,1,'1,100','317,2','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (195,6017,2,'1,150','317,4','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (196,6017,3,'1,200','317,6','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (197,6017,4,'1,250','317,8','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (198,6017,5,'1,300','317,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (199,6017,6,'1,350','317,12','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (200,6017,7,'1,400','317,14','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (201,6017,8,'1,450','317,16','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (202,6017,9,'1,500','317,18','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (203,6017,10,'1,550','317,20','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (204,6017,11,'1,600','317,22','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6018,'Clockwork Hand',18,1,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (205,6018,0,'1,50','318,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (206,6018,1,'1,100','318,3','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (207,6018,2,'1,150','318,6','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (208,6018,3,'1,200','318,9','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (209,6018,4,'1,250','318,12','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (210,6018,5,'1,300','318,15','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (211,6018,6,'1,350','318,18','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (212,6018,7,'1,400','318,21','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (213,6018,8,'1,450','318,24','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (214,6018,9,'1,500','318,27','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (215,6018,10,'1,550','318,30','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (216,6018,11,'1,600','318,33','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6019,'Sundial of Patience',19,2,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (217,6019,0,'1,50','319,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (218,6019,1,'1,100','319,1','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (219,6019,2,'1,150','319,2','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (220,6019,3,'1,200','319,3','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (221,6019,4,'1,250','319,4','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (222,6019,5,'1,300','319,5','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (223,6019,6,'1,350','319,6','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (224,6019,7,'1,400','319,7','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (225,6019,8,'1,450','319,8','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (226,6019,9,'1,500','319,9','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (227,6019,10,'1,550','319,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (228,6019,11,'1,600','319,11','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6020,'Tempest Bracers',20,3,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (229,6020,0,'1,50','320,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (230,6020,1,'1,100','320,15','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (231,6020,2,'1,150','320,30','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (232,6020,3,'1,200','320,45','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (233,6020,4,'1,250','320,60','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (234,6020,5,'1,300','320,75','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (235,6020,6,'1,350','320,90','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (236,6020,7,'1,400','320,105','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (237,6020,8,'1,450','320,120','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (238,6020,9,'1,500','320,135','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (239,6020,10,'1,550','320,150','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (240,6020,11,'1,600','320,165','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6021,'Banner of Legions',21,1,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (241,6021,0,'1,50','321,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (242,6021,1,'1,100','321,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (243,6021,2,'1,150','321,20','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (244,6021,3,'1,200','321,30','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (245,6021,4,'1,250','321,40','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (246,6021,5,'1,300','321,50','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (247,6021,6,'1,350','321,60','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (248,6021,7,'1,400','321,70','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (249,6021,8,'1,450','321,80','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (250,6021,9,'1,500','321,90','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (251,6021,10,'1,550','321,100','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (252,6021,11,'1,600','321,110','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6022,'Drum of the Horde',22,2,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (253,6022,0,'1,50','322,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (254,6022,1,'1,100','322,15','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (255,6022,2,'1,150','322,30','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (256,6022,3,'1,200','322,45','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (257,6022,4,'1,250','322,60','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (258,6022,5,'1,300','322,75','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (259,6022,6,'1,350','322,90','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (260,6022,7,'1,400','322,105','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (261,6022,8,'1,450','322,120','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (262,6022,9,'1,500','322,135','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (263,6022,10,'1,550','322,150','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (264,6022,11,'1,600','322,165','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6023,'Bane Horn',23,3,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (265,6023,0,'1,50','323,0;303,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (266,6023,1,'1,100','323,15;303,5','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (267,6023,2,'1,150','323,30;303,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (268,6023,3,'1,200','323,45;303,15','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (269,6023,4,'1,250','323,60;303,20','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (270,6023,5,'1,300','323,75;303,25','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (271,6023,6,'1,350','323,90;303,30','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (272,6023,7,'1,400','323,105;303,35','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (273,6023,8,'1,450','323,120;303,40','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (274,6023,9,'1,500','323,135;303,45','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (275,6023,10,'1,550','323,150;303,50','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (276,6023,11,'1,600','323,165;303,55','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6024,'Lightning Rod',24,1,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (277,6024,0,'1,50','324,0;302,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (278,6024,1,'1,100','324,10;302,2','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (279,6024,2,'1,150','324,20;302,4','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (280,6024,3,'1,200','324,30;302,6','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (281,6024,4,'1,250','324,40;302,8','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (282,6024,5,'1,300','324,50;302,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (283,6024,6,'1,350','324,60;302,12','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (284,6024,7,'1,400','324,70;302,14','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (285,6024,8,'1,450','324,80;302,16','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (286,6024,9,'1,500','324,90;302,18','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (287,6024,10,'1,550','324,100;302,20','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (288,6024,11,'1,600','324,110;302,22','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6025,'Star Compass',25,2,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (289,6025,0,'1,50','325,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (290,6025,1,'1,100','325,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (291,6025,2,'1,150','325,20','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (292,6025,3,'1,200','325,30','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (293,6025,4,'1,250','325,40','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (294,6025,5,'1,300','325,50','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (295,6025,6,'1,350','325,60','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (296,6025,7,'1,400','325,70','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (297,6025,8,'1,450','325,80','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (298,6025,9,'1,500','325,90','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (299,6025,10,'1,550','325,100','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (300,6025,11,'1,600','325,110','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact VALUES (6026,'Heart of the Mountain',26,3,'0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (301,6026,0,'1,50','321,0;305,0;311,0','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (302,6026,1,'1,100','321,5;305,5;311,5','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (303,6026,2,'1,150','321,10;305,10;311,10','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (304,6026,3,'1,200','321,15;305,15;311,15','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (305,6026,4,'1,250','321,20;305,20;311,20','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (306,6026,5,'1,300','321,25;305,25;311,25','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (307,6026,6,'1,350','321,30;305,30;311,30','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (308,6026,7,'1,400','321,35;305,35;311,35','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (309,6026,8,'1,450','321,40;305,40;311,40','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (310,6026,9,'1,500','321,45;305,45;311,45','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (311,6026,10,'1,550','321,50;305,50;311,50','0','0','0','0','0','0','0','0','0');
INSERT INTO artifact_single VALUES (312,6026,11,'1,600','321,55;305,55;311,55','0','0','0','0','0','0','0','0','0');
INSERT INTO achievement_info VALUES (7001,'Pocket Money','Own coins',1,'0','1000;1e6;1e9;1e12;1e15','5;10;20;40;80',1,1,'0','0','0','0','0','0','0','0','0');
INSERT INTO achievement_info VALUES (7002,'Captain''s Training','Level up Captain Pip',2,'1001','10;50;100;200','5;10;20;40',2,2,'0','0','0','0','0','0','0','0','0');
INSERT INTO achievement_info VALUES (7003,'Squire''s Oath','Level up Moss the Squire',2,'1002','10;25;50;100','5;10;20;40',3,3,'0','0','0','0','0','0','0','0','0');
INSERT INTO achievement_info VALUES (7004,'Army of One','Reach a damage per second',3,'0','100;1e4;1e6;1e9;1e12','5;10;20;40;80',4,4,'0','0','0','0','0','0','0','0','0');
INSERT INTO achievement_info VALUES (7005,'Explorer','Complete zones',4,'0','10;25;50;100;200','5;10;25;50;100',5,5,'0','0','0','0','0','0','0','0','0');
INSERT INTO achievement_info VALUES (7006,'Tap Happy','Tap the opponents',5,'0','100;1000;10000;100000','5;10;20;50',6,6,'0','0','0','0','0','0','0','0','0');
INSERT INTO achievement_info VALUES (7007,'Born Again','Reset for prestige',6,'0','1;5;10;25','20;40;80;160',7,7,'0','0','0','0','0','0','0','0','0');
INSERT INTO achievement_info VALUES (7008,'Collector','Buy artifacts',7,'0','1;3;5;10','10;20;40;80',8,8,'0','0','0','0','0','0','0','0','0');
INSERT INTO achievement_info VALUES (7009,'Monster Hunter','Defeat opponents',8,'0','100;1000;10000;100000;1000000','5;10;20;40;80',9,9,'0','0','0','0','0','0','0','0','0');
INSERT INTO achievement_info VALUES (7010,'Tinkerer','Upgrade artifacts',9,'0','5;25;100','10;30;90',10,10,'0','0','0','0','0','0','0','0','0');
INSERT INTO achievement_info VALUES (7011,'Boss Slayer','Reach boss fights',10,'0','10;50;200;1000','5;15;40;100',11,11,'0','0','0','0','0','0','0','0','0');
-- <<< catalogue
