#pragma once
// Receives the answer of an AlertView: the alert's tag and the index of the
// tapped button (0, 1, ... in the order the buttons were added).
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewCallBack(int tag, int buttonIndex) {
        (void)tag;
        (void)buttonIndex;
    }
};
