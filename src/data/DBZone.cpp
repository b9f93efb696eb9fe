#include "data/DBZone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/DBOpponentSet.h"
#include "data/Record.h"
#include "data/SaveTransaction.h"
#include "data/StoredValues.h"
#include "engine/UserDefault.h"
#include "numbers/ClickerCalculation.h"
#include "numbers/PlatformPowers.h"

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

// The growth term of zone k depends on (k - 1) / 500 / 1000 alone, so it
// changes once every 500,000 zones. Each distinct term is computed once, as
// a single zone would compute it, and kept with the running sum of the terms
// before it.
constexpr long long kTermRun = 500LL * 1000;

long long growthTerm(long long step) {
    return std::stoll(integerPart((static_cast<double>(step) + 1.145) * 100)) / 100;
}

struct GrowthTerms {
    std::vector<long long> term;    // term[j]: the term of step j
    std::vector<long long> before;  // before[j]: term[0] + ... + term[j - 1]

    long long at(long long step) {
        while (static_cast<long long>(term.size()) <= step) {
            before.push_back(term.empty() ? 0 : before.back() + term.back());
            term.push_back(growthTerm(static_cast<long long>(term.size())));
        }
        return term[static_cast<std::size_t>(step)];
    }
};

// The sum over k = 500 .. z - 2 of the growth term of zone k, in runs of equal
// terms; an empty sum counts as 1.
long long growthSum(int z) {
    static GrowthTerms terms;
    const long long last = static_cast<long long>(z) - 2;
    if (last < 500) return 1;
    const long long lastStep = (last - 1) / kTermRun;
    if (lastStep == 0) return (last - 499) * terms.at(0);
    const long long lastTerm = terms.at(lastStep);  // fills term and before up to lastStep
    const long long fullRuns = terms.before[static_cast<std::size_t>(lastStep)] - terms.before[1];
    return (kTermRun - 499) * terms.at(0) + kTermRun * fullRuns + (last - lastStep * kTermRun) * lastTerm;
}

BigNumber hitPoints(int z) {
    if (z <= 1) return value("5");
    BigNumber h;
    if (z <= 140) {
        const BigNumber power = value(powers::integerDigits(powers::pow155(z - 1) * 100));
        const BigNumber linear = CC::multiplication(std::to_string(z - 1), "100");
        h = CC::addition(power, linear);
    } else if (z <= 500) {
        const BigNumber power =
            CC::multiplication(std::string(kK1), powers::integerDigits(powers::pow1145(z - 140) * 100));
        h = CC::addition(power, CC::multiplication("139", "100"));
    } else {
        const long long s = growthSum(z);
        const BigNumber k1k2 = CC::multiplication(std::string(kK1), std::string(kK2));
        h = CC::addition(CC::multiplication(k1k2, value(std::to_string(s))), value("139"));
        h = CC::multiplication(h, value("10"));
        return h.empty() ? value("100") : h;
    }
    h = CC::addition(CC::multiplication(h, value("10")), value("50"));
    h = CC::division(h, 100);
    return h.empty() ? value("100") : h;
}

// I(1.3^n x 100): the digits of the double while the double holds the power
// (from n = 2688, zone 13,440, it overflows). Beyond, 1.3^n x 100 is
// 13^n x 10^(2 - n), and 13^n comes as 17 leading digits beside a power of
// ten from arithmetic in twice the precision of a double, so every platform
// gets the same digits, right up to the last.
BigNumber prestigePower(int n) {
    if (n <= powers::kMaxPow13) return value(powers::integerDigits(powers::pow13(n) * 100));
    const powers::Leading lead = powers::power13Leading(n);
    return CC::getNewVector(std::to_string(lead.digits), std::to_string(lead.exponent + 2 - n));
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
    // The battle and its rewards ask for the same few zones many times a
    // second, and printing the power term costs more the higher the zone:
    // the last zones asked for are kept (a pure function of the zone).
    struct Kept {
        bool used = false;
        int zone = 0;
        BigNumber hp;
    };
    static std::array<Kept, 8> kept;
    Kept& slot = kept[static_cast<std::size_t>(static_cast<unsigned>(zone) % kept.size())];
    if (!slot.used || slot.zone != zone) slot = Kept{true, zone, hitPoints(zone)};
    BigNumber h = slot.hp;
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
    BigNumber p = prestigePower(zone / 5);
    p = CC::multiplication(p, value(std::to_string(zone - 35)));
    return CC::division(p, 100);
}

BigNumber DBZone::getPrestigePoints(int zone) {
    BigNumber p = getPrestigeBasePoints(zone);
    return ArtifactData::getArtifactEffect(315, &p);
}

int DBZone::getZoneId() {
    int64_t value = 0;
    const stored::Integer read = stored::settingsInteger(SettingsKeys::CurrentZoneId, value);
    // Absent or 0: the start of the game. A damaged value (a word, a negative
    // zone, one past the last zone the game can hold) is said and brought to
    // the nearest zone.
    const bool start = read == stored::Integer::Missing || (read == stored::Integer::Sound && value == 0);
    const int id = start ? 1 : stored::settingsInt(SettingsKeys::CurrentZoneId, 1, 1, stored::kMaxZoneId);
    if (read != stored::Integer::Sound || id != value)
        engine::UserDefault::getInstance()->setIntegerForKey(SettingsKeys::CurrentZoneId, id);
    return id;
}

// Inside an open change a position write joins it: applied at once, it would
// be overwritten by an earlier value of the change at its commit.
void DBZone::updateZoneData(int id) {
    id = stored::clampInt(id, 1, stored::kMaxZoneId);  // past the last zone the player stays in it
    if (SaveTransaction::inProgress()) {
        SaveTransaction joined;
        updateZoneData(id, joined);
        joined.commit();
        return;
    }
    engine::UserDefault::getInstance()->setIntegerForKey(SettingsKeys::CurrentZoneId, id);
}

int DBZone::getOpponentIndex() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const int index = stored::settingsInt(SettingsKeys::CurrentOpponentIndex, 0, -1, stored::kMaxCount);
    if (!settings->hasKey(SettingsKeys::CurrentOpponentIndex) || index < 0) {
        settings->setIntegerForKey(SettingsKeys::CurrentOpponentIndex, 0);
        return 0;
    }
    return index;
}

void DBZone::updateOpponentIndex(int index) {
    if (SaveTransaction::inProgress()) {
        SaveTransaction joined;
        updateOpponentIndex(index, joined);
        joined.commit();
        return;
    }
    engine::UserDefault::getInstance()->setIntegerForKey(SettingsKeys::CurrentOpponentIndex, index);
}

void DBZone::updateZoneData(int id, SaveTransaction& change) {
    change.setInteger(SettingsKeys::CurrentZoneId, stored::clampInt(id, 1, stored::kMaxZoneId));
}

void DBZone::updateOpponentIndex(int index, SaveTransaction& change) {
    change.setInteger(SettingsKeys::CurrentOpponentIndex, index);
}
