#include "game/GameApp.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "data/AchievementData.h"
#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/DBUserInfo.h"
#include "data/Database.h"
#include "data/HeroData.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "data/SkillData.h"
#include "data/Statement.h"
#include "data/StoredValues.h"
#include "data/TextParse.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/DataFolderLock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Node.h"
#include "engine/UserDefault.h"
#include "platform/Config.h"
#include "platform/DesktopHost.h"
#include "platform/PlatformHost.h"
#include "platform/VideoAdsManager.h"
#include "platform/VorxFirebase.h"
#include "platform/VorxFirebaseManager.h"
#include "ui/Widgets.h"

GameApp* GameApp::s_sharedApplication = nullptr;

namespace {

const char* const kDatabaseAsset = "database.sqlite";
const char* const kCatalogueFolder = "BinaryDatabase/";
const char* const kDatabaseFile = "database.sqlite";

// The catalogue and player loads of the game data. Each is one line that calls
// the class owning those rows.
void loadHeroes() {
    HeroData::reloadHeroData();
    HeroData::insertAllHero();
}
void loadSkills() {
    SkillData::reloadSkillData();
    SkillData::insertAllSkill();
}
void loadArtifacts() { ArtifactData::reloadArtifactData(); }
void loadAchievements() {
    AchievementData::reloadAchievementData();
    AchievementData::setAchievementStatus();
    AchievementData::insertAllAchievementData();
}
void loadWallet() { Resources::sharedManager()->loadData(); }

bool fileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// A journal left beside a database that is about to be replaced belongs to
// the old file; SQLite would roll it into the new one.
void removeLeftoverJournals(const std::string& path) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) ::unlink((path + suffix).c_str());
}

// A new player database starts a new game: a position left in the settings
// (by a save that was damaged or removed) would put a new wallet in a zone it
// cannot win.
void forgetPosition() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->deleteValueForKey(SettingsKeys::CurrentZoneId);
    settings->deleteValueForKey(SettingsKeys::CurrentOpponentIndex);
}

bool sameBytes(const std::string& path, const engine::Data& data) {
    engine::Data existing = engine::FileUtils::getInstance()->getDataFromFile(path);
    return !existing.isNull() && existing.bytes() == data.bytes();
}

// Leading decimal digits of a version component, saturated well below int's end.
long long componentValue(const std::string& component) {
    long long value = 0;
    for (char c : component) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > 999999999LL) return 999999999LL;
    }
    return value;
}

}  // namespace

GameApp::GameApp(FirstScene firstScene) : firstScene_(std::move(firstScene)) {
    screen_.data = &data_;
    screen_.wallet = Resources::sharedManager();
    screen_.clock = engine::Clock::getInstance();
    screen_.nav = &navigator_;
    screen_.battle = &battleActions_;
}

GameApp::~GameApp() {
    if (GameData::current() == &data_) GameData::setCurrent(nullptr);
    if (s_sharedApplication == this) {
        s_sharedApplication = nullptr;
    }
}

GameApp* GameApp::sharedApplication() { return s_sharedApplication; }

sqlite3* GameApp::getCatalogueDatabase() { return catalogueDatabase; }
sqlite3* GameApp::getPlayerDatabase() { return playerDatabase; }

// ---------------------------------------------------------------- lifecycle

const GLContextAttrs& GameApp::glContextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

void GameApp::initGLContextAttrs() {
    // Fixed for the run: 8 bits a channel, depth 24, stencil 8, no multisampling.
    (void)glContextAttrs();
}

bool GameApp::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (view == nullptr) {
        view = engine::GLView::create("tapbattle");
        director->setOpenGLView(view);
    }
    director->setAnimationInterval(1.0 / 60);
    // One design unit is one pixel; screens adapt through the UI scale factor.
    const engine::Size frame = view->getFrameSize();
    view->setDesignResolutionSize(frame.width, frame.height, engine::ResolutionPolicy::NO_BORDER);

    // Two copies on one save would each overwrite the other's progress: the
    // second one does not start.
    std::string lockError;
    if (!engine::DataFolderLock::acquire(engine::FileUtils::getInstance()->getWritablePath(), lockError)) {
        std::fprintf(stderr, "tapbattle: %s\n", lockError.c_str());
        return false;
    }
    s_sharedApplication = this;
    GameData::setCurrent(&data_);
    if (!PlatformHost::isInstalled())
        DesktopHost::installForGame(engine::FileUtils::getInstance()->getWritablePath(),
                                    AssetPaths::Fonts + "arial.ttf", [this] { return scale; });

    initVariable();
    loadAllData();
    // A catalogue that cannot work would play "zone 0" and save progress
    // computed from it: the game does not start (the reason is on stderr).
    if (!catalogueProblem.empty()) return false;
    if (firstScene_) director->runWithScene(firstScene_());
    return true;
}

void GameApp::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void GameApp::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }

// ---------------------------------------------------------------- start-up steps

float GameApp::scaleForWindowSize(float width, float height) {
    static const struct {
        float minHeight, minWidth, scale;
    } rows[] = {
        {2048, 1280, 2.0f}, {1792, 1120, 1.75f}, {1536, 960, 1.5f}, {1280, 800, 1.25f}, {1152, 720, 1.125f},
        {960, 640, 1.0f},   {840, 560, 0.875f},  {720, 480, 0.75f}, {480, 320, 0.5f},
    };
    for (const auto& row : rows)
        if (height >= row.minHeight && width >= row.minWidth) return row.scale;
    return 0.4f;
}

void GameApp::initVariable() {
    VorxFirebase::initFireAnalytics();
    VorxFirebase::initGoogleAnalytics();
    VorxFirebase::initRemoteConfig();
    VorxFirebaseManager::sharedManager()->sendAnalyticsEvent("GameApp", "0", "0", 1);

    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    scale = scaleForWindowSize(visible.width, visible.height);
    windowSize = visible;
    safeArea = director->getSafeAreaRect();
    screen_.frame = ui::Frame{windowSize, safeArea, scale};

    data_.resetShared(stored::settingsInt(SettingsKeys::TotalHeroList, 0, 0, stored::kMaxCount));
}

void GameApp::loadAllData() {
    VideoAdsManager::sharedManager();
    createEditableCopyOfDatabaseBinaryIfNeeded();
    createEditableCopyOfDatabaseIfNeeded();
    if (!catalogueProblem.empty()) return;
    // The rows a first start inserts (the users row, a row per hero, skill and
    // achievement) land as one commit instead of one each.
    SaveTransaction firstRows;
    initUserDefaults();
    Config::sharedManager();
    DBUserInfo::sharedManager();
    updateDBSchema();
    loadHeroes();
    skillDoubling = false;
    loadSkills();
    loadArtifacts();
    loadAchievements();
    firstRows.commit();
    loadWallet();
}

std::string GameApp::versionText() { return TB_VERSION_TEXT; }

void GameApp::initUserDefaults() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (!versionRead_) {
        versionFoundAtStart_ = settings->getStringForKey(SettingsKeys::LastDBUpdateVersion, "0.1");
        versionRead_ = true;
    }
    lastDBUpdateVersion = getAppVersion(versionFoundAtStart_);
    const std::string current = versionText();
    appVersion = getAppVersion(current);
    settings->setStringForKey(SettingsKeys::LastDBUpdateVersion, current);
}

void GameApp::addNewUser() { data_.addNewUser(); }

void GameApp::addDefaultObject() { data_.addDefaultObject(); }

// ---------------------------------------------------------------- database files

void GameApp::createEditableCopyOfDatabaseBinaryIfNeeded() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + kCatalogueFolder;
    const std::string copy = folder + kDatabaseFile;
    files->createDirectory(folder);

    // The copy is replaced below; no connection may stay open on the old file.
    data_.closeCatalogue();

    engine::Data asset = files->getDataFromFile(kDatabaseAsset);
    shippedProblem_.clear();
    if (asset.isNull() || asset.getSize() == 0)
        shippedProblem_ = std::string("the shipped ") + kDatabaseAsset + " cannot be read";
    else if (sameBytes(copy, asset)) return;
    // A damaged shipped file must not replace the last good copy.
    else shippedProblem_ = database::catalogueProblem(asset.getBytes(), asset.getSize());
    if (!shippedProblem_.empty()) {
        if (fileExists(copy) && !shippedProblemReported_)
            std::fprintf(stderr,
                         "tapbattle: the shipped game data %s cannot be played: %s; playing with the copy of an "
                         "earlier start\n",
                         kDatabaseAsset, shippedProblem_.c_str());
        shippedProblemReported_ = true;
        return;
    }
    removeLeftoverJournals(copy);
    if (!database::writeCatalogueCopy(copy, asset.getBytes(), asset.getSize()))
        std::fprintf(stderr, "tapbattle: cannot write %s: %s\n", copy.c_str(), std::strerror(errno));
}

void GameApp::createEditableCopyOfDatabaseIfNeeded() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    const std::string catalogue = writable + kCatalogueFolder + kDatabaseFile;
    const std::string player = writable + kDatabaseFile;

    if (fileExists(catalogue)) data_.openCatalogue(catalogue);
    else data_.closeCatalogue();
    // Without a copy, what kept the shipped file from being copied is the problem.
    catalogueProblem =
        catalogueDatabase || shippedProblem_.empty() ? database::catalogueProblem(catalogueDatabase) : shippedProblem_;
    if (!catalogueProblem.empty()) {
        std::fprintf(stderr,
                     "tapbattle: the game cannot start: its game data %s cannot be played: %s. Reinstall the "
                     "game; the saved game is kept as it is\n",
                     catalogue.c_str(), catalogueProblem.c_str());
        data_.closeCatalogue();
        data_.closePlayer();
        return;
    }

    data_.closePlayer();
    database::setAsideIfDamaged(player);
    if (!fileExists(player)) {
        engine::Data bytes = files->getDataFromFile(catalogue);
        if (!bytes.isNull() && bytes.getSize() > 0) {
            removeLeftoverJournals(player);
            forgetPosition();
            if (!database::writePlayerCopy(player, bytes.getBytes(), bytes.getSize()))
                std::fprintf(stderr, "tapbattle: cannot write %s: %s\n", player.c_str(), std::strerror(errno));
        }
    }

    data_.openPlayer(player);
}

void GameApp::updateDBSchema() {
    // Changes to the player tables between releases go here, comparing
    // lastDBUpdateVersion with appVersion. This release changes nothing.
    Statement users(playerDatabase, "select uid from users");
    while (users.step()) {}
}

int GameApp::getAppVersion(const std::string& text) {
    const std::vector<std::string> parts = componentSeparatedByString(text, ".");
    std::string digits;
    for (size_t i = 0; i < 3; ++i) {
        if (i >= parts.size()) {
            digits += "00";
            continue;
        }
        const long long value = componentValue(parts[i]);
        digits += value <= 9 ? "0" + std::to_string(value) : std::to_string(value);
    }
    long long number = 0;
    for (char c : digits) {
        number = number * 10 + (c - '0');
        if (number > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(number);
}

// ---------------------------------------------------------------- helpers

int64_t GameApp::getTime() { return engine::Clock::getInstance()->seconds(); }

std::tm GameApp::getCurrentDateAndTime() {
    // The calendar is computed here from the 64-bit clock; only the offset
    // comes from the C library, whose time_t may end in 2038.
    const int64_t now = getTime();
    const int64_t offset = stored::localOffset(now);
    const int64_t local = now + offset;
    const int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    const int64_t second = local - days * 86400;
    int64_t year = 0;
    int month = 0, day = 0;
    stored::civilFromDays(days, year, month, day);
    std::tm out{};
    out.tm_year = int(std::clamp<int64_t>(year, INT_MIN, INT_MAX));
    out.tm_mon = month;
    out.tm_mday = day;
    out.tm_hour = int(second / 3600);
    out.tm_min = int(second / 60 % 60);
    out.tm_sec = int(second % 60);
    out.tm_wday = int(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    out.tm_yday = int(days - stored::daysFromCivil(year, 1, 1));
    out.tm_gmtoff = long(offset);
    return out;
}

std::string GameApp::formatDate(const std::tm& local) {
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02d-%02d", local.tm_year, local.tm_mon, local.tm_mday);
    return text;
}

std::string GameApp::getCurrentDate() { return formatDate(getCurrentDateAndTime()); }

std::vector<std::string> GameApp::componentSeparatedByString(const std::string& text, const std::string& separator) {
    return textParse::componentSeparatedByString(text, separator);
}

std::vector<std::string> GameApp::componentSeparatedByWord(const std::string& text, const std::string& separator) {
    return componentSeparatedByString(text, separator);
}

std::string GameApp::convertCharPointerToString(const char* chars) {
    return chars ? std::string(chars) : std::string();
}

std::string GameApp::convertCharPointerToString(const unsigned char* chars) {
    return convertCharPointerToString(reinterpret_cast<const char*>(chars));
}

bool GameApp::isContainObject(engine::Node* parent, engine::Node* node) {
    if (parent == nullptr || node == nullptr) return false;
    for (engine::Node* child : parent->getChildren())
        if (child == node) return true;
    return false;
}

void GameApp::playBackgroundMusic() {
    engine::AudioEngine::getInstance()->playBackgroundMusic(AssetPaths::Sound + "background-music.mp3", true);
}

void GameApp::stopBackgroundMusic() { engine::AudioEngine::getInstance()->stopBackgroundMusic(false); }

bool GameApp::isTestMode() { return false; }
