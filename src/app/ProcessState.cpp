/*
 * Drops the process-wide objects one after another, panels and HUD first, then the director, the
 * settings store and the cached player data, then ads and configuration. The function takes no
 * arguments and reports no result.
 */
#include "app/ProcessState.h"

#include "battle/ZoneHud.h"
#include "data/DBUserInfo.h"
#include "data/Database.h"
#include "data/Resources.h"
#include "data/StoredValues.h"
#include "engine/DataFolderLock.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"
#include "panels/AdsAnimation.h"
#include "panels/ClickerMarket.h"
#include "panels/OfflineEarning.h"
#include "panels/VorxScoreBar.h"
#include "platform/Config.h"
#include "platform/VideoAdsManager.h"
#include "platform/VorxFirebaseManager.h"

void forgetProcessState() {
    AdsAnimation::destroyInstance();
    OfflineEarning::destroyInstance();
    ZoneHud::destroyInstance();
    ClickerMarket::destroyInstance();
    VorxScoreBar::destroyInstance();
    engine::Director::reset();
    engine::UserDefault::destroyInstance();
    DBUserInfo::resetSharedManager();
    Resources::sharedManager()->forgetReports();
    stored::forgetReports();
    database::forgetReports();
    VideoAdsManager::destroyInstance();
    VorxFirebaseManager::destroyInstance();
    Config::destroyInstance();
    // The lock goes last, so the data folder stays claimed until the calls above have returned.
    engine::DataFolderLock::release();
}
