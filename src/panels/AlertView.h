#pragma once
// A modal message box: a title, a message and one or more buttons. It
// swallows every touch while it is up; a tapped button reports
// (tag, button index) to the delegate and closes the alert.
//
//   AlertView* alert = AlertView::create(ctx, "Reset?", "Do you want ...", this);
//   alert->addButtonWithTitle("NO");   // index 0
//   alert->addButtonWithTitle("YES");  // index 1
//   alert->setTag(1);
//   alert->show();
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "panels/AlertViewDelegate.h"
#include "ui/ScreenContext.h"

namespace engine {
class Menu;
class MenuItem;
class Label;
class Ref;
}  // namespace engine

class AlertView : public engine::Node {
public:
    static AlertView* create(const ui::ScreenContext& ctx, const std::string& title, const std::string& message,
                             AlertViewDelegate* delegate);
    using engine::Node::init;
    bool init(const ui::ScreenContext& ctx, const std::string& title, const std::string& message,
              AlertViewDelegate* delegate);

    // Appends a button; its index is the number of buttons added before it.
    void addButtonWithTitle(const std::string& title);
    // Adds "OK" when no button was added, lines the buttons up and puts the
    // alert on screen above everything else.
    void show();
    // A button was tapped (sender: the button, whose tag is its index).
    void buttonCallBack(engine::Ref* sender);

    const std::string& getTitle() const { return title_; }
    const std::string& getMessage() const { return message_; }
    const std::vector<std::string>& getButtonTitles() const { return buttonTitles_; }
    AlertViewDelegate* getDelegate() const { return delegate_; }
    engine::Menu* getMenu() const { return menu_; }
    // Simulates a tap on button `index` (the script driver and tests).
    bool pressButton(int index);

    // The node alerts are shown on: GameApp's HUD layer once the game scene
    // is up (set by the HUD). Without it the running scene is used.
    static std::function<engine::Node*()> hostProvider;
    // The alerts on screen now, oldest first.
    static const std::vector<AlertView*>& visibleAlerts();

    const char* getKind() const override { return "AlertView"; }

protected:
    AlertView() = default;
    ~AlertView() override;

private:
    AlertViewDelegate* delegate_ = nullptr;
    std::vector<std::string> buttonTitles_;
    engine::Menu* menu_ = nullptr;
    std::string title_;
    std::string message_;
    std::vector<engine::MenuItem*> buttons_;
    ui::Frame frame_;
    bool closed_ = false;
};
