#!/usr/bin/env python3
"""The catalogue content of the shipped game database.

Prints the catalogue INSERTs that assets/database.sql carries after its
schema (python3 assets/catalogue.py --sql), or the hero economy as JSON for
balance experiments (--json). database.sql is the source the build reads; this
script is how its catalogue part was written, so that a designer can retune a
curve and paste the result back between the two catalogue markers.

The economy. A level costs 1.07 times the one before and brings 1.07 times
the contribution, so levelling keeps a hero's damage per coin; a hero's first
level is the best buy there is (about sixteen times a later level per coin).

The tapping hero carries the first minutes. Its first level costs 80 coins,
which the first zone pays, so the tutorial's level-up comes at once, and its
first three upgrades (levels 2, 4 and 6, +100 % each) cost a fifth, a half
and a half of its price: a player who never watches a video beats the zone-2
boss (260 hit points in 30 s) within a minute or two of reaching it, hires
the first DPS hero inside two minutes and, tapping twice a second, is not
held for minutes by the bosses of zones 5 and 6. Its DPS base cannot fall with the price: up to
level 10 the tapping hero brings exactly its level, and level 11 brings the
base times 1.07^10, so a base under 6 would take tap damage away at level 11.
Its later upgrades cost one and a half times its price, so taps stay on a
par, per coin, with DPS levels at a brisk five taps a second and greedy
buying keeps hiring and levelling the DPS heroes.

DPS hero k brings 1.75^(k-1) DPS for 72 coins a DPS, the same damage per coin
for every hero, so hiring the next hero keeps DPS in step with the zones (hit
points 1.55 a zone). A DPS hero's upgrades (levels 5, 10, 20, 35, 60, 100)
raise the whole DPS row (103) by 25, 25, 35, 65, 65 and 65 % for the first
hero, 0.845 times that for each hero after it, never under 5 %, at thirteen
times the level's price times their place: a player who levels every hero
to its upgrades multiplies the row many times over, so the percentages are
modest and the prices high. The small early upgrades keep a player who
watches every video from zone 51 for the first half hour; the large ones
from level 35 on make the regular opponents of zones 31 to 50 fall at the
first DPS tick about half the time; the first run meets its wall in the 60s
near the first hour, with or without videos (the video offers' doubled
coins and 6,000-coin sums count most in the first minutes). With the same
percentage at every level, either zone 51 came before half an hour (50 %)
or the opponents of zones 31 to 50 never fell at the first tick (40 %).

Past level 501 a level adds less damage per coin than the one before, and
nothing from level 50,001 on (HeroData): the heroes' damage tops out within a
run, and the long game climbs on the lifetime prestige points and the
artifacts. A reset pays 1.3 times as much every five zones while hit points
grow 1.145 times a zone from zone 141, so the points alone would hold every
run near the one before; the damage and gold bonuses of the artifacts grow
by ARTIFACT_BONUS_GROWTH a level (their other bonuses by a fixed step), up to
level 60 and by a fixed step beyond, over 120 levels whose prices grow 1.6
times a level. A bonus thus grows as the 0.47th power of the points spent
on it (1.25 against 1.6 a level), and the damage of a run as the product of
the lifetime points, the prestige-point bonus and the damage bonuses: close
to the 1.145-a-zone growth of hit points, so each reset's points buy enough
bonus for the next run to climb some 10 % past the wall of the last. At 1.3
a level, runs ran away past zone 501, where hit points grow by a sum
instead of a power; at 1.2 they gained 4-12 % a reset.

Measured with the autoplay bot by bench/sweep.py (`scripts/sweep`): see its
header for the targets and docs/sweep/index.html for the last report.
"""
import json
import sys

HEROES = [
    # (name, title)
    ("Captain Pip", "The Plucky Tapper"),
    ("Moss the Squire", "Carries Everything"),
    ("Brenna Quickbow", "Never Misses Twice"),
    ("Old Tomas", "Alchemist of Questionable Brews"),
    ("Sister Valka", "Hammer of the Dawn"),
    ("Grub the Ogre Cook", "Stew Slinger"),
    ("Kestrel Nightwing", "Sky Scout"),
    ("Baron Cogsworth", "Inventor at Large"),
    ("Fenna Frostweaver", "Ice Mage"),
    ("Rook Ironjaw", "Pit Fighter"),
    ("Lady Saffron", "Duelist of the Spice Coast"),
    ("Zeph the Storm Monk", "Calls the Thunder"),
    ("Dorrin Deepdelve", "Dwarven Miner"),
    ("Mirelle of the Mists", "Illusionist"),
    ("Horace Hammerfall", "Siege Engineer"),
    ("Tilly Two-Blades", "Halfling Rogue"),
    ("Orun the Starwatcher", "Astromancer"),
    ("Nyx Shadowstep", "Assassin"),
    ("Gideon Goldmane", "Lion Knight"),
    ("Umbra", "The Lantern Witch"),
    ("Brakka Bonecrusher", "Troll Chieftain"),
    ("Ysolde Sunspear", "Paladin of the Sun"),
    ("Professor Quill", "Battle Scholar"),
    ("Thorne Wildheart", "Druid of the Deep Wood"),
    ("Marrow", "The Grave Knight"),
    ("Celestine Dawnsinger", "Bard of Legends"),
    ("Vex", "The Clockwork Dragon"),
    ("Ragna Stormborn", "Sea Queen"),
    ("Ignatius Pyre", "Fire Lord"),
    ("Seraphine", "The Winged Blade"),
    ("Grimwald the Gray", "Archmage"),
    ("Kaida Moonfang", "Werewolf Huntress"),
    ("Aurelio", "The Last King"),
    ("Old Man Mountain", "A Walking Peak"),
    ("Astra Voidcaller", "Breaker of Stars"),
    ("Titanus", "Giant of the First Age"),
    ("Lumen", "Spirit of the World Tree"),
    ("Chronos Jr.", "Keeper of Borrowed Time"),
    ("The Nameless Hero", "Whose Story Is Yours"),
]

# The tapping hero: its price, the DPS base its levels above 10 grow from,
# and its upgrades as (unlock level, tap damage percentage).
TAP_PRICE = 80
TAP_DPS = 6
TAP_UPGRADES = [(2, 100), (4, 100), (6, 100), (10, 50), (25, 25), (50, 25)]

# DPS hero k (from 1) brings DPS_GROWTH^(k-1) DPS at its first level, to
# three digits, for PRICE_PER_DPS coins a DPS.
DPS_GROWTH = 1.75
PRICE_PER_DPS = 72

# The upgrades of a DPS hero: unlock level, the percentage the first DPS hero
# gets, and the resource it raises (103 DPS, 102 tap damage). Later heroes get
# the percentage times UPGRADE_FALL^(k-1), never under UPGRADE_FLOOR.
UPGRADES = [(5, 25, 103), (10, 25, 103), (20, 35, 103), (35, 65, 103), (60, 65, 103), (100, 65, 103)]
UPGRADE_FALL = 0.845
UPGRADE_FLOOR = 5
# An upgrade costs this many times the level that unlocks it, times (1 + its
# place); the tapping hero's by TAP_UPGRADE_PRICE instead.
UPGRADE_PRICE = 13
TAP_UPGRADE_PRICE = 1.5
# The first upgrades of the tapping hero may cost less than TAP_UPGRADE_PRICE
# (one factor per upgrade, in order; the rest at TAP_UPGRADE_PRICE).
TAP_UPGRADE_PRICES = [0.2, 0.5, 0.5]
UPGRADE_NAMES = ["Sharpened Steel", "Lucky Charm", "Veteran Training", "Heroic Resolve", "Ancient Relic",
                 "Legendary Might"]


def three_digits(x):
    """x rounded to three significant digits, as an integer."""
    x = int(round(x))
    cut = 10 ** max(len(str(x)) - 3, 0)
    return int(round(x / cut)) * cut


def hero_economy():
    heroes = []
    for k, (name, title) in enumerate(HEROES):
        if k == 0:
            hero = {"id": 1001, "name": name, "title": title, "kind": 1, "price": TAP_PRICE, "dps": TAP_DPS}
            plan = [(level, pct, 102) for level, pct in TAP_UPGRADES]
        else:
            dps = three_digits(DPS_GROWTH ** (k - 1))
            hero = {"id": 1001 + k, "name": name, "title": title, "kind": 2, "price": PRICE_PER_DPS * dps,
                    "dps": dps}
            fall = UPGRADE_FALL ** (k - 1)
            plan = [(level, max(UPGRADE_FLOOR, int(round(pct * fall))), res) for level, pct, res in UPGRADES]
        ups = []
        for j, (level, pct, res) in enumerate(plan):
            factor = (TAP_UPGRADE_PRICES[j] if j < len(TAP_UPGRADE_PRICES) else TAP_UPGRADE_PRICE) if k == 0 \
                else UPGRADE_PRICE
            raw = hero["price"] * 1.07 ** level * factor * (1 + j)
            cut = 10 ** max(len(str(int(raw))) - 4, 0)
            ups.append({"id": 5000 + k * 10 + j, "name": UPGRADE_NAMES[j], "level": level, "res": res,
                        "pct": pct, "price": int(round(raw / cut)) * cut})
        hero["upgrades"] = ups
        heroes.append(hero)
    return heroes


def q(text):
    return "'" + str(text).replace("'", "''") + "'"


def zeros(n):
    return ",".join(["'0'"] * n)


ZONES = [
    ("Mossy Meadow", "bg-meadow.png", "stage-meadow.png"),
    ("Whispering Woods", "bg-woods.png", "stage-woods.png"),
    ("Sunken Crypt", "bg-crypt.png", "stage-crypt.png"),
    ("Ember Canyon", "bg-canyon.png", "stage-canyon.png"),
    ("Frostfang Peaks", "bg-peaks.png", "stage-peaks.png"),
    ("Clockwork Foundry", "bg-foundry.png", "stage-foundry.png"),
    ("Starfall Ruins", "bg-ruins.png", "stage-ruins.png"),
    ("Shadow Citadel", "bg-citadel.png", "stage-citadel.png"),
]

OPPONENTS = [
    (2001, "Goldbelly", "Treasure Monster"),
    (2002, "Blibble", "Meadow Slime"), (2003, "Snagtooth", "Goblin Scout"), (2004, "Pokey", "Angry Hedgehog"),
    (2005, "Bramblebear", "Thorn Bear"), (2006, "Queen Buzzara", "Hive Mother"),
    (2007, "Wisp", "Lost Lantern"), (2008, "Gnarlbark", "Walking Stump"), (2009, "Fangrel", "Shadow Wolf"),
    (2010, "Old Hollowroot", "Elder Treant"),
    (2011, "Rattlebones", "Skeleton Guard"), (2012, "Moaning Mabel", "Crypt Ghost"), (2013, "Dustwrap", "Mummy"),
    (2014, "Lord Vesper", "Vampire Count"),
    (2015, "Cinderpup", "Fire Imp"), (2016, "Magmaw", "Lava Toad"), (2017, "Scorchwing", "Flame Bat"),
    (2018, "Pyroclast", "Volcano Golem"),
    (2019, "Snowpuff", "Yeti Cub"), (2020, "Icicle Jack", "Frost Sprite"), (2021, "Glacius", "Ice Troll"),
    (2022, "Frostfang", "White Dragon"),
    (2023, "Sprocket", "Rusty Automaton"), (2024, "Steamjaw", "Boiler Beast"), (2025, "Gearling", "Clockwork Spider"),
    (2026, "Foreman Klank", "Iron Colossus"),
    (2027, "Starmite", "Cosmic Beetle"), (2028, "Echo", "Ruin Phantom"), (2029, "Obelith", "Living Monolith"),
    (2030, "Nova", "Fallen Star"),
    (2031, "Dread", "Shadow Knight"), (2032, "Murk", "Void Eel"), (2033, "Veilwraith", "Dusk Specter"),
    (2034, "Malgrim", "The Shadow King"),
    (2035, "Patches", "Scarecrow Bandit"), (2036, "Gloop", "Bog Blob"),
]

# Ten per set: nine regulars (the treasure monster 2001 among them now and
# then) and the boss last.
SETS = [
    [2002, 2003, 2004, 2035, 2002, 2003, 2036, 2004, 2035, 2006],
    [2007, 2008, 2009, 2001, 2007, 2008, 2009, 2036, 2005, 2010],
    [2011, 2012, 2013, 2011, 2012, 2001, 2013, 2011, 2012, 2014],
    [2015, 2016, 2017, 2015, 2016, 2017, 2001, 2015, 2016, 2018],
    [2019, 2020, 2021, 2019, 2020, 2001, 2021, 2019, 2020, 2022],
    [2023, 2024, 2025, 2023, 2024, 2025, 2023, 2001, 2024, 2026],
    [2027, 2028, 2029, 2027, 2028, 2029, 2001, 2027, 2028, 2030],
    [2031, 2032, 2033, 2031, 2032, 2033, 2031, 2001, 2032, 2034],
]

# (id, name, description, cooldown, duration, unlocking hero index, mana, [(cost, effect)...])
SKILLS = [
    (4001, "Thunder Fist", "Every tap adds%dtimes your base tap damage.", "5m", "30s", 2, 30,
     [(5, 2), (10, 3), (20, 4), (40, 5), (80, 6), (160, 8)]),
    (4002, "Berserker Rage", "Your taps strike for%dtimes your base tap damage.", "10m", "20s", 4, 60,
     [(10, 5), (20, 8), (40, 12), (80, 16), (160, 20), (320, 25)]),
    (4003, "Sharpened Blade", "Tap damage rises by%dper cent.", "3m", "45s", 6, 20,
     [(5, 50), (10, 75), (20, 100), (40, 150), (80, 200), (160, 300)]),
    (4004, "Guardian Spirit", "A guardian spirit watches over your hero (rank%d).", "8m", "1m", 8, 15,
     [(5, 1), (10, 2), (20, 3), (40, 4), (80, 5)]),
    (4005, "War Drums", "Your heroes deal%dper cent more damage per second.", "5m", "30s", 10, 40,
     [(5, 50), (10, 100), (20, 150), (40, 200), (80, 300), (160, 400)]),
    (4006, "Twin Moons", "Doubles the power of every other running skill.", "15m", "30s", 12, 80,
     [(20, 2), (40, 2), (80, 2), (160, 2), (320, 2)]),
    (4007, "Battle Hymn", "Your heroes deal%dper cent more damage per second.", "8m", "1m", 14, 50,
     [(10, 25), (20, 50), (40, 75), (80, 100), (160, 150), (320, 200)]),
    (4008, "Rallying Cry", "Every tap adds%dper cent of your heroes' damage per second.", "6m", "30s", 16, 40,
     [(10, 10), (20, 20), (40, 30), (80, 50), (160, 75), (320, 100)]),
    (4009, "Golden Touch", "While Thunder Fist runs, foes drop%dper cent more coins.", "10m", "1m", 18, 30,
     [(10, 50), (20, 75), (40, 100), (80, 150), (160, 200)]),
    (4010, "Midas Hour", "Defeated foes drop%dper cent more coins.", "20m", "1m", 20, 50,
     [(10, 25), (20, 50), (40, 75), (80, 100), (160, 150), (320, 200)]),
    (4011, "Time Warp", "Cuts the cooldown of the last skill used by%dseconds.", "3s", "0s", 22, 20,
     [(10, 30), (20, 60), (40, 90), (80, 120), (160, 180)]),
    (4012, "Bounty Hunter", "Bosses drop%dper cent more coins.", "10m", "1m", 24, 40,
     [(10, 50), (20, 100), (40, 150), (80, 200), (160, 300)]),
]

# (name, [(effect id, number at level 1, growth per level)...])
ARTIFACTS = [
    ("Gauntlet of Giants", [(301, 10, 10)]),
    ("Eagle Eye Monocle", [(302, 5, 5)]),
    ("Dragonslayer Medal", [(303, 10, 10)]),
    ("Runed Grimoire", [(304, 1, 1)]),
    ("Blade of the Tide", [(305, 10, 10), (301, 5, 5)]),
    ("Merchant's Ledger", [(306, 2, 2)]),
    ("Scholar's Quill", [(307, 3, 3)]),
    ("Alchemist's Stone", [(308, 2, 2)]),
    ("Crown of Valor", [(309, 5, 5)]),
    ("Sigil of Mastery", [(310, 1, 1)]),
    ("Golden Goblet", [(311, 10, 10)]),
    ("Treasure Map", [(312, 25, 25)]),
    ("Dreamcatcher", [(313, 10, 10)]),
    ("Loaded Dice", [(314, 2, 2)]),
    ("Phoenix Feather", [(315, 5, 5)]),
    ("Hourglass of Haste", [(316, 5, 5)]),
    ("Everburning Candle", [(317, 2, 2)]),
    ("Clockwork Hand", [(318, 3, 3)]),
    ("Sundial of Patience", [(319, 1, 1)]),
    ("Tempest Bracers", [(320, 15, 15)]),
    ("Banner of Legions", [(321, 10, 10)]),
    ("Drum of the Horde", [(322, 15, 15)]),
    ("Bane Horn", [(323, 15, 15), (303, 5, 5)]),
    ("Lightning Rod", [(324, 10, 10), (302, 2, 2)]),
    ("Star Compass", [(325, 10, 10)]),
    ("Heart of the Mountain", [(321, 5, 5), (305, 5, 5), (311, 5, 5)]),
]
ARTIFACT_LEVELS = 121  # rows 0..120: level L reads row L (icon stages change at 5, 10, 15, 20); 120 is the top
# The upgrade from level L costs ARTIFACT_LEVEL_PRICE x ARTIFACT_LEVEL_GROWTH^(L-1)
# prestige points (three digits). A reset pays 1.3 times as much every five
# zones, so a run that reaches a few zones further buys about one more level of
# each artifact: the first levels come with the first reset, the top ones
# (10^14 points) take the points of runs near zone 500.
ARTIFACT_LEVEL_PRICE = 100
ARTIFACT_LEVEL_GROWTH = 1.6
# The damage, gold and prestige-point bonuses (a percentage of the value they
# raise) grow by ARTIFACT_BONUS_GROWTH a level from ARTIFACT_BONUS_FROM on
# instead of by a fixed step; timers, durations and discounts keep their step.
ARTIFACT_BONUS_EFFECTS = {301, 302, 303, 305, 309, 311, 312, 315, 321, 322, 323, 324}
# Past ARTIFACT_BONUS_TO they grow by the last level's step, so the levels up
# there keep a use for the points of the longest games without running away.
ARTIFACT_BONUS_GROWTH = 1.25
ARTIFACT_BONUS_FROM = 1
ARTIFACT_BONUS_TO = 60


def artifact_number(eid, first, growth, level):
    """The effect's number at an artifact level (1 on)."""
    if eid in ARTIFACT_BONUS_EFFECTS and ARTIFACT_BONUS_GROWTH > 1 and level > ARTIFACT_BONUS_FROM:
        base = first + growth * (ARTIFACT_BONUS_FROM - 1)
        top = min(level, ARTIFACT_BONUS_TO)
        value = base * ARTIFACT_BONUS_GROWTH ** (top - ARTIFACT_BONUS_FROM)
        step = value - value / ARTIFACT_BONUS_GROWTH
        return int(round(value + step * (level - top)))
    return first + growth * (level - 1)

# (title, text, kind, key, steps, rewards)
ACHIEVEMENTS = [
    ("Pocket Money", "Own coins", 1, "0", "1000;1e6;1e9;1e12;1e15", "5;10;20;40;80"),
    ("Captain's Training", "Level up Captain Pip", 2, "1001", "10;50;100;200", "5;10;20;40"),
    ("Squire's Oath", "Level up Moss the Squire", 2, "1002", "10;25;50;100", "5;10;20;40"),
    ("Army of One", "Reach a damage per second", 3, "0", "100;1e4;1e6;1e9;1e12", "5;10;20;40;80"),
    ("Explorer", "Complete zones", 4, "0", "10;25;50;100;200", "5;10;25;50;100"),
    ("Tap Happy", "Tap the opponents", 5, "0", "100;1000;10000;100000", "5;10;20;50"),
    ("Born Again", "Reset for prestige", 6, "0", "1;5;10;25", "20;40;80;160"),
    ("Collector", "Buy artifacts", 7, "0", "1;3;5;10", "10;20;40;80"),
    ("Monster Hunter", "Defeat opponents", 8, "0", "100;1000;10000;100000;1000000", "5;10;20;40;80"),
    ("Tinkerer", "Upgrade artifacts", 9, "0", "5;25;100", "10;30;90"),
    ("Boss Slayer", "Reach boss fights", 10, "0", "10;50;200;1000", "5;15;40;100"),
]


def sql():
    out = ["-- >>> catalogue (written by assets/catalogue.py)"]
    heroes = hero_economy()
    for order, h in enumerate(heroes, 1):
        out.append("INSERT INTO hero VALUES (%d,%s,%d,%s,%s,%s,'0',%d,%s,%s);" % (
            h["id"], q(h["name"]), h["kind"], q(h["price"]), q(h["title"]), q(h["dps"]), order,
            q(h["name"] + ", " + h["title"]), zeros(9)))
        for u in h["upgrades"]:
            what = "tap damage" if u["res"] == 102 else "damage per second"
            out.append("INSERT INTO upgrade VALUES (%d,%d,%s,%s,%d,%d,%s,%s,%s,%s);" % (
                u["id"], h["id"], q(u["name"]), q("upgrade-%d.png" % u["id"]), u["level"], u["level"],
                q(u["price"]), q("%d,%d" % (u["res"], u["pct"])),
                q("+%d%% %s" % (u["pct"], what)), zeros(9)))
    for k, (name, bg, stage) in enumerate(ZONES, 1):
        out.append("INSERT INTO zone VALUES (%d,%s,%s,%s,%d,%s);" % (k, q(name), q(bg), q(stage), k, zeros(9)))
    for k, ids in enumerate(SETS, 1):
        out.append("INSERT INTO opponent_set VALUES (%d,%s,%s);" % (k, ",".join(map(str, ids)), zeros(9)))
    for oid, name, title in OPPONENTS:
        out.append("INSERT INTO opponent VALUES (%d,%s,%s,%s);" % (oid, q(name), q(title), zeros(8)))
    level_id = 1
    for order, (sid, name, desc, cooldown, duration, hero_index, mana, levels) in enumerate(SKILLS, 1):
        out.append("INSERT INTO skill_info VALUES (%d,%s,%s,%s,%s,%d,%d,%s,%s);" % (
            sid, q(name), q(desc), q(cooldown), q(duration), heroes[hero_index]["id"], order, q(mana), zeros(9)))
        for cost, effect in levels:
            out.append("INSERT INTO skill_level VALUES (%d,%d,%s,'0',%s,%s);" % (
                level_id, sid, q(cost), q(effect), zeros(9)))
            level_id += 1
    # Level rows are numbered from 10001, clear of the ids tests give rows of their own.
    single_id = 10001
    for order, (name, effects) in enumerate(ARTIFACTS, 1):
        aid = 6000 + order
        out.append("INSERT INTO artifact VALUES (%d,%s,%d,%d,%s);" % (aid, q(name), order, 1 + order % 3, zeros(9)))
        for level in range(ARTIFACT_LEVELS):
            text = ";".join("%d,%d" % (eid, artifact_number(eid, first, growth, level)) for eid, first, growth in effects) \
                if level > 0 else ";".join("%d,0" % eid for eid, _, _ in effects)
            # The top level has no upgrade: its row carries no price.
            price = "1,%d" % three_digits(ARTIFACT_LEVEL_PRICE * ARTIFACT_LEVEL_GROWTH ** (level - 1)) \
                if level < ARTIFACT_LEVELS - 1 else "0"
            out.append("INSERT INTO artifact_single VALUES (%d,%d,%d,%s,%s,%s);" % (
                single_id, aid, level, q(price), q(text), zeros(9)))
            single_id += 1
    for order, (title, text, kind, key, steps, rewards) in enumerate(ACHIEVEMENTS, 1):
        out.append("INSERT INTO achievement_info VALUES (%d,%s,%s,%d,%s,%s,%s,%d,%d,%s);" % (
            7000 + order, q(title), q(text), kind, q(key), q(steps), q(rewards), order, order, zeros(9)))
    out.append("-- <<< catalogue")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    if "--json" in sys.argv:
        print(json.dumps({"heroes": hero_economy()}))
    else:
        sys.stdout.write(sql())
