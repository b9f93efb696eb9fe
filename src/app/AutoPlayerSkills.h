#pragma once
// The autoplay bot's use of skills, as a player would: every skill goes on
// the battle bar as its hero unlocks it (damage skills first when the five
// places run short), upgrade steps are bought with bucks when they cover
// one, and the skills are fired when they pay: the damage skills during boss
// fights, the coin skills while opponents fall fast, the cooldown cut right
// after a long-cooling skill. It presses the bar's buttons and the skill
// tab's rules, nothing else.
class ZoneNode;

class AutoPlayerSkills {
public:
    // Acts at most once a simulated second.
    void step(double now, ZoneNode* battle);
    void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }
    long long skillsFired() const { return fired; }

private:
    void arrangeBar();
    void buyUpgrades();
    void fire(ZoneNode* battle, double now);
    // Kills a second over the last few seconds.
    void watchKills(ZoneNode* battle, double now);

    bool enabled = true;
    long long fired = 0;
    double nextLook = 0;
    int lastZone = 0, lastIndex = -1;
    double killTimes[8] = {};
    int killCount = 0;
};
