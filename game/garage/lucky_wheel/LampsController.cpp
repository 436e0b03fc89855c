/*
 * Collects the lamps among the node's direct children, sets an alternating pattern on opening and
 * flips the whole ring at a fixed interval of real time.
 */
#include "game/garage/lucky_wheel/LampsController.h"

namespace game {

Lamp::Lamp(engine::Node& owner) : onObject(owner.Find("On")), offObject(owner.Find("Off")) { Switch(false); }

void Lamp::Switch(bool isEnable) {
    isOn = isEnable;
    if (onObject) onObject->SetActive(isEnable);
    if (offObject) offObject->SetActive(!isEnable);
}

void LampsController::OnInit() {
    lamps.clear();
    for (int i = 0; i < GetNode().ChildCount(); ++i)
        if (auto* lamp = GetNode().Child(i)->Get<Lamp>()) lamps.push_back(lamp);
}

void LampsController::OnOpen() {
    flickTimer = 0;
    for (size_t k = 0; k < lamps.size(); ++k) lamps[k]->Switch(k % 2 == 0);
}

void LampsController::OnUpdate(float /*elapseSeconds*/, float realElapseSeconds) {
    flickTimer += realElapseSeconds;
    if (flickTimer < lampFlickInterval) return;
    // Keeps the remainder so the rhythm does not drift: with 0.5, a timer of 0.62 goes on from
    // 0.12.
    flickTimer -= lampFlickInterval;
    for (Lamp* lamp : lamps) lamp->Switch();
}

}  // namespace game
