#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {

// An on/off switch: a tap flips it; its check graphic (a child node) shows while it is on.
class Toggle final : public Selectable {
public:
    using Listener = std::function<void(bool isOn)>;

    explicit Toggle(Node& owner) : Selectable(owner) {}

    bool IsOn() const { return isOn; }
    // Changes the state; listeners run only when it changes.
    void SetIsOn(bool value);
    // Changes the state without telling the listeners (showing a saved value).
    void SetIsOnWithoutNotify(bool value);
    void AddValueChangedListener(Listener listener) { listeners.push_back(std::move(listener)); }

    Node* CheckNode() const { return checkNode; }
    void SetCheckNode(Node* node);
    void SetCheckPath(std::string path) { checkPath = std::move(path); }

    void Awake() override;

protected:
    void OnClicked(PointerEventData& data) override;

private:
    void ShowState();

    bool isOn = false;
    Node* checkNode = nullptr;
    std::string checkPath;
    std::vector<Listener> listeners;
};

}  // namespace engine
