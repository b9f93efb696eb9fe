#include "data/Record.h"

#include "app/GameApp.h"

namespace record {

sqlite3* catalogue() {
    GameApp* app = GameApp::sharedApplication();
    return app ? app->getCatalogueDatabase() : nullptr;
}

sqlite3* player() {
    GameApp* app = GameApp::sharedApplication();
    return app ? app->getPlayerDatabase() : nullptr;
}

}  // namespace record
