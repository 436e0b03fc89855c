/*
 * Flips its state on each accepted click and keeps the check node active exactly while on.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    SetIsOnWithoutNotify(value);
    // Loops over a copy, since a listener that adds another could reallocate the vector; the new
    // one first hears the next change.
    std::vector<Listener> current = listeners;
    for (auto& l : current)
        if (l) l(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowState();
}

void Toggle::SetCheckNode(Node* node) {
    checkNode = node;
    ShowState();
}

void Toggle::Awake() {
    if (!checkPath.empty() && !checkNode) checkNode = GetNode().Find(checkPath);
    ShowState();
    Selectable::Awake();
}

void Toggle::OnClicked(PointerEventData&) { SetIsOn(!isOn); }

void Toggle::ShowState() {
    if (checkNode) checkNode->SetActive(isOn);
}

}  // namespace engine
