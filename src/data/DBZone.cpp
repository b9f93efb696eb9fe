#include "data/DBZone.h"

#include <cmath>
#include <cstdio>

#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/DBOpponentSet.h"
#include "data/Record.h"
#include "data/SaveTransaction.h"
#include "engine/UserDefault.h"
#include "numbers/ClickerCalculation.h"

namespace {

record::Cache<DBZone> s_designs;
std::vector<std::unique_ptr<DBZone>> s_playableOwned;
std::vector<DBZone*> s_playable;

[[maybe_unused]] const bool s_forgetRegistered = [] {
    record::onForgetCaches([] {
        s_playable.clear();
        s_playableOwned.clear();
    });
    return true;
}();

using CC = ClickerCalculation;

// The digits before the decimal point of x printed in fixed notation with six
// decimals: the whole integer part, however large the double.
std::string integerPart(double x) {
    std::vector<char> buffer(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.6f", x)) + 1);
    std::snprintf(buffer.data(), buffer.size(), "%.6f", x);
    std::string text(buffer.data());
    const std::size_t point = text.find('.');
    return point == std::string::npos ? text : text.substr(0, point);
}

BigNumber value(const std::string& digits) { return CC::getNewVector(digits, "0"); }

// K1: the 2-to-140 rule's power term at zone 140; K2: the 141-to-500 rule's at zone 500.
const char* const kK1 = "28582883926875916885490139136";
const char* const kK2 = "147902393873969239293952";

BigNumber hitPoints(int z) {
    if (z <= 1) return value("5");
    BigNumber h;
    if (z <= 140) {
        const BigNumber power = value(integerPart(std::pow(1.55, z - 1) * 100));
        const BigNumber linear = CC::multiplication(std::to_string(z - 1), "100");
        h = CC::addition(power, linear);
    } else if (z <= 500) {
        const BigNumber power = CC::multiplication(std::string(kK1), integerPart(std::pow(1.145, z - 140) * 100));
        h = CC::addition(power, CC::multiplication("139", "100"));
    } else {
        long long s = 0;
        for (int k = 500; k <= z - 2; ++k) {
            const long long step = (static_cast<long long>(k) - 1) / 500 / 1000;
            const std::string term = integerPart((static_cast<double>(step) + 1.145) * 100);
            s += std::stoll(term) / 100;
        }
        if (s == 0) s = 1;
        const BigNumber k1k2 = CC::multiplication(std::string(kK1), std::string(kK2));
        h = CC::addition(CC::multiplication(k1k2, value(std::to_string(s))), value("139"));
        h = CC::multiplication(h, value("10"));
        return h.empty() ? value("100") : h;
    }
    h = CC::addition(CC::multiplication(h, value("10")), value("50"));
    h = CC::division(h, 100);
    return h.empty() ? value("100") : h;
}

}  // namespace

std::unique_ptr<DBZone> DBZone::create() {
    auto row = std::make_unique<DBZone>();
    row->init();
    return row;
}

std::unique_ptr<DBZone> DBZone::create(int id) {
    auto row = std::make_unique<DBZone>();
    row->init(id);
    return row;
}

bool DBZone::init() { return true; }

bool DBZone::init(int id) {
    zoneId = opponentSetId = 0;
    zoneName = zoneBackground = zoneStage = "0";
    record::setTexts(ext, "0");
    Statement st(record::catalogue(), "SELECT * FROM zone WHERE zone_id=?");
    st.bind(id);
    if (st.step()) st.read(zoneId).read(zoneName).read(zoneBackground).read(zoneStage).read(opponentSetId).readAll(ext);
    return true;
}

const std::vector<DBZone*>& DBZone::getAllZoneInfo() {
    if (s_designs.built()) return s_designs.all();
    return s_designs.build(statement::queryIds(record::catalogue(), "select zone_id from zone"),
                           [](int id) { return create(id); });
}

std::unique_ptr<DBZone> DBZone::getZoneInfo(int id) {
    getAllZoneInfo();
    DBZone* row = s_designs.find(id, [](const DBZone& z) { return z.zoneId; });
    return row ? std::make_unique<DBZone>(*row) : create();
}

std::shared_ptr<const DBZone::OpponentList> DBZone::getOpponentList(const DBZone& design) {
    auto list = std::make_shared<OpponentList>();
    const std::unique_ptr<DBOpponentSet> set = DBOpponentSet::getOpponentSetInfo(design.opponentSetId);
    for (int id : set->opponentList) list->push_back(DBOpponent::getOpponentInfo(id));
    return list;
}

std::unique_ptr<DBZone> DBZone::makePlayable(int id, const DBZone& design) {
    auto zone = create();
    zone->zoneId = id;
    zone->zoneName = design.zoneName;
    zone->zoneBackground = design.zoneBackground;
    zone->zoneStage = design.zoneStage;
    zone->opponentSetId = design.opponentSetId;
    zone->ext.fill("");
    zone->opponentList = getOpponentList(design);
    return zone;
}

void DBZone::loadAllData() {
    DBOpponent::getAllOpponentInfo();
    DBOpponentSet::getAllOpponentSetInfo();
    const std::vector<DBZone*>& designs = getAllZoneInfo();
    if (!s_playable.empty() || designs.empty()) return;
    for (int n = 1; n <= kPlayableZones; ++n) {
        s_playableOwned.push_back(makePlayable(n, *designs[static_cast<std::size_t>(n - 1) % designs.size()]));
        s_playable.push_back(s_playableOwned.back().get());
    }
}

const std::vector<DBZone*>& DBZone::getAllPlayableZones() { return s_playable; }

std::unique_ptr<DBZone> DBZone::getZoneDataInfo(int id) {
    for (const DBZone* zone : s_playable)
        if (zone->zoneId == id) return std::make_unique<DBZone>(*zone);
    // Past the last playable zone the designs keep cycling: the zone shares
    // the opponent list of the playable zone with the same design.
    if (id > kPlayableZones && !s_playable.empty()) {
        const std::size_t designs = getAllZoneInfo().size();
        const std::size_t cycleIndex = static_cast<std::size_t>(id - 1) % designs;
        auto zone = std::make_unique<DBZone>(*s_playable[cycleIndex]);
        zone->zoneId = id;
        return zone;
    }
    return create();
}

BigNumber DBZone::getZoneHp(int zone, int /*index*/, bool boss) {
    BigNumber h = hitPoints(zone);
    if (boss) h = CC::multiplication(h, value("10"));
    return h;
}

BigNumber DBZone::getZoneReward(int zone, int index, bool boss) {
    BigNumber r = zone <= 5 ? value(std::to_string(zone + 4)) : CC::division(getZoneHp(zone, index, boss), 15);
    if (boss) r = CC::multiplication(r, value("10"));
    if (CC::isNumberZero(r)) r = value("5");
    return r;
}

BigNumber DBZone::getPrestigeBasePoints(int zone) {
    if (zone <= 50) return value("0");
    const double power = std::pow(1.3, zone / 5) * 100;
    BigNumber p;
    if (std::isfinite(power)) {
        p = value(integerPart(power));
    } else {
        // Past zone 13,500 the power leaves the range of a double: its 15
        // leading digits and its power of ten, so a reset that far still pays.
        const double log10Power = (zone / 5) * std::log10(1.3) + 2;
        const double exponent = std::floor(log10Power) - 14;
        p = CC::getNewVector(integerPart(std::pow(10.0, log10Power - exponent)),
                             std::to_string(static_cast<long long>(exponent)));
    }
    p = CC::multiplication(p, value(std::to_string(zone - 35)));
    return CC::division(p, 100);
}

BigNumber DBZone::getPrestigePoints(int zone) {
    BigNumber p = getPrestigeBasePoints(zone);
    return ArtifactData::getArtifactEffect(315, &p);
}

int DBZone::getZoneId() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const int id = settings->getIntegerForKey(SettingsKeys::CurrentZoneId, 0);
    // Absent, 0, or a damaged negative value: the start of the game.
    if (id < 1) {
        settings->setIntegerForKey(SettingsKeys::CurrentZoneId, 1);
        return 1;
    }
    return id;
}

void DBZone::updateZoneData(int id) {
    engine::UserDefault::getInstance()->setIntegerForKey(SettingsKeys::CurrentZoneId, id);
}

int DBZone::getOpponentIndex() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const int index = settings->getIntegerForKey(SettingsKeys::CurrentOpponentIndex, 0);
    if (!settings->hasKey(SettingsKeys::CurrentOpponentIndex) || index < 0) {
        settings->setIntegerForKey(SettingsKeys::CurrentOpponentIndex, 0);
        return 0;
    }
    return index;
}

void DBZone::updateOpponentIndex(int index) {
    engine::UserDefault::getInstance()->setIntegerForKey(SettingsKeys::CurrentOpponentIndex, index);
}

void DBZone::updateZoneData(int id, SaveTransaction& change) { change.setInteger(SettingsKeys::CurrentZoneId, id); }

void DBZone::updateOpponentIndex(int index, SaveTransaction& change) {
    change.setInteger(SettingsKeys::CurrentOpponentIndex, index);
}
