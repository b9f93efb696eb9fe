#include "panels/SkillButton.h"

#include "app/GameApp.h"

SkillButton* SkillButton::create(int index) {
    auto* button = new SkillButton();
    if (button->init(index)) {
        button->autorelease();
        return button;
    }
    button->release();
    return nullptr;
}

bool SkillButton::init(int skillIndex) {
    if (!Node::init()) return false;
    GameApp* app = GameApp::sharedApplication();
    if (!app || skillIndex < 0 || skillIndex >= int(app->skillList.size())) return false;
    index = skillIndex;
    skill = app->skillList[size_t(skillIndex)];
    setTag(skillIndex);
    return true;
}
