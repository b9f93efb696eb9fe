#include "battle/BattleStage.h"

#include "data/AssetPaths.h"
#include "data/DBZone.h"
#include "engine/Actions.h"
#include "engine/Assert.h"

void BattleStage::loadBackGround(const DBZone& zone) {
    engine::Node* host = view_.host;
    if (background_ && background_->getParent() == host) background_->removeFromParentAndCleanup(true);
    background_ = engine::Sprite::create(AssetPaths::Background + zone.zoneBackground);
    const engine::Size size = background_->getContentSize();
    if (size.width > 0 && size.height > 0) {
        background_->setScaleX(host->getContentSize().width / size.width);
        background_->setScaleY(host->getContentSize().height / size.height);
    }
    background_->setPosition(view_.W / 2, view_.H / 2);
    background_->setName("background");
    host->addChild(background_, 0);
}

void BattleStage::loadStage(const DBZone& zone) {
    for (engine::Sprite* tile : tiles_) tile->removeFromParentAndCleanup(true);
    tiles_.clear();
    if (container_) container_->removeFromParentAndCleanup(true);
    moving_ = false;
    movesPending_ = 0;

    const float W = view_.W, H = view_.H;
    image_ = zone.zoneStage;
    container_ = engine::Node::create();
    view_.host->addChild(container_, 2);

    for (int i = 0; i < kTiles; ++i) {
        auto* tile = engine::Sprite::create(AssetPaths::Stage + image_);
        const float width = tile->getContentSize().width;
        // The tiles span the window's width whatever the UI scale.
        const float tileScale = width > 0 ? W / width : 1.0f;
        tile->setScale(tileScale);
        stepY_ = 370 * tileScale;
        stepX_ = W;
        tile->setPosition(W / 2 + i * width * tileScale, H / 2 + i * stepY_);
        container_->addChild(tile);
        tiles_.push_back(tile);
    }
}

void BattleStage::updateStageLocation() {
    if (moving_) return;
    movesPending_ = int(tiles_.size());
    moving_ = true;
    for (engine::Sprite* tile : tiles_) {
        engine::Vec2 step(-stepX_, -stepY_);
        // The tile that comes on screen drops to its ground first and slides
        // in level: coming down the diagonal it crossed the sky, where the
        // raised market leaves only sky in sight. It ends where the step ends.
        const float destination = tile->getPositionX() - stepX_;
        if (destination >= 0 && destination <= view_.W) {
            tile->setPositionY(tile->getPositionY() - stepY_);
            step.y = 0;
        }
        tile->runAction(engine::Sequence::create(engine::MoveBy::create(moveTime_, step),
                                                 engine::CallFunc::create([this] { resetStageLocation(); }), nullptr));
    }
}

void BattleStage::resetStageLocation() {
    movesPending_ -= 1;
    if (movesPending_ > 0) return;
    // A tile that left on the left goes to the far right, past the others.
    TB_ASSERT(tiles_.size() == size_t(kTiles), "the staircase has its three tiles");
    for (engine::Sprite* tile : tiles_) {
        const float halfWidth = tile->getScale() * tile->getContentSize().width / 2;
        if (tile->getPositionX() < -halfWidth) {
            tile->setPosition(tile->getPositionX() + kTiles * stepX_, tile->getPositionY() + kTiles * stepY_);
        }
    }
    moving_ = false;
}
