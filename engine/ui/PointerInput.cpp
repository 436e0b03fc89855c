/*
 * Turns raw pointer positions into widget events, keeping one record per pressed pointer id.
 * PointerDown picks the press and drag targets, Move decides when travel becomes a drag, and
 * PointerUp or PointerCancel closes the gesture and erases the record. Handlers may destroy
 * widgets at any step, so the UIBehaviour destructor clears their nodes from the records of each
 * PointerInput, and targets are tested again between events. Typed text goes to the focused
 * InputField instead.
 */
#include "engine/ui/PointerInput.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UITree.h"

namespace engine {
namespace {

std::vector<PointerInput*>& Instances() {
    static std::vector<PointerInput*> all;
    return all;
}

}  // namespace

UIBehaviour::~UIBehaviour() {
    // Matched by node, so destroying one widget also ends the press or drag held by its node.
    PointerInput::ForgetNode(&owner);
    // Tweens of this widget write through it.
    if (auto* tweens = TweenManager::Find()) tweens->KillByTarget(&owner);
}

PointerInput::PointerInput() { Instances().push_back(this); }

PointerInput::~PointerInput() {
    auto& all = Instances();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

PointerInput* PointerInput::Current() {
    return Engine::Exists() ? Engine::Current().Get<PointerInput>() : nullptr;
}

void PointerInput::ForgetNode(const Node* node) {
    for (PointerInput* p : Instances()) p->Forget(node);
}

void PointerInput::Forget(const Node* node) {
    // Checks all records, since several pointers may hold the same node.
    for (auto& [id, data] : pointers) {
        if (data.pointerPress == node) data.pointerPress = nullptr;
        if (data.pointerDrag == node) {
            data.pointerDrag = nullptr;
            // Cleared along with the target, so the release sends neither Drop nor EndDrag.
            data.dragging = false;
        }
        if (data.hit == node) data.hit = nullptr;
    }
}

void PointerInput::PointerDown(int pointerId, const glm::vec2& position) {
    // A second press without a release first closes the old gesture, so its target still gets
    // PointerUp.
    if (IsPointerDown(pointerId)) PointerCancel(pointerId);
    PointerEventData& data = pointers[pointerId];
    data.pointerId = pointerId;
    data.position = data.pressPosition = position;
    data.hit = UITree::Raycast(position);
    // A press anywhere but on the focused field ends its edit.
    if (InputField* focused = InputField::Focused();
        focused && (!data.hit || &focused->GetNode() != data.hit))
        focused->EndEdit();
    Node* press = UIEvents::ExecuteHierarchy(data.hit, UIEventKind::PointerDown, data);
    // A widget that handles clicks but not PointerDown can still become the press target.
    if (!press) press = UIEvents::GetEventHandler(data.hit, UIEventKind::PointerClick);
    data.pointerPress = press;
    data.eligibleForClick = true;
    data.pointerDrag = UIEvents::GetEventHandler(data.hit, UIEventKind::Drag);
    if (data.pointerDrag) UIEvents::Execute(data.pointerDrag, UIEventKind::InitializePotentialDrag, data);
}

void PointerInput::Move(PointerEventData& data, const glm::vec2& position) {
    data.delta = position - data.position;
    data.position = position;
    data.hit = UITree::Raycast(position);
    if (!data.pointerDrag) return;
    if (!data.dragging) {
        const glm::vec2 travelled = position - data.pressPosition;
        // Travel counts from the press point, so slow moves add up. Squares avoid a root: with
        // threshold 10, a move of (6, 8) gives 100, which is not below 100, and the drag begins.
        if (travelled.x * travelled.x + travelled.y * travelled.y < dragThreshold * dragThreshold) return;
        data.dragging = true;
        UIEvents::Execute(data.pointerDrag, UIEventKind::BeginDrag, data);
        // The BeginDrag handler may have destroyed the target, and Forget then nulled it.
        if (!data.pointerDrag) return;
    }
    // Once a drag starts on another widget than the press, the press is over and will not click.
    if (data.pointerPress && data.pointerPress != data.pointerDrag) {
        Node* press = data.pointerPress;
        // Cleared before the call, so PointerUp is not sent to this press again on release.
        data.pointerPress = nullptr;
        data.eligibleForClick = false;
        UIEvents::Execute(press, UIEventKind::PointerUp, data);
    }
    if (data.pointerDrag) UIEvents::Execute(data.pointerDrag, UIEventKind::Drag, data);
}

void PointerInput::PointerMove(int pointerId, const glm::vec2& position) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) return;
    // Work on the stored record: nodes destroyed by a handler are cleared from it.
    Move(it->second, position);
}

void PointerInput::PointerUp(int pointerId, const glm::vec2& position) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) return;
    PointerEventData& data = it->second;
    // A release at a new position counts as a last move, which may start a drag and drop the
    // click.
    if (position != data.position) Move(data, position);
    data.delta = {0, 0};
    if (data.pointerPress) UIEvents::Execute(data.pointerPress, UIEventKind::PointerUp, data);
    // Looked up after PointerUp, whose handler may have cleared the hit. The click needs the
    // release to resolve to the node that was pressed.
    Node* clickHandler = UIEvents::GetEventHandler(data.hit, UIEventKind::PointerClick);
    if (data.pointerPress && data.eligibleForClick && data.pointerPress == clickHandler)
        UIEvents::Execute(data.pointerPress, UIEventKind::PointerClick, data);
    // Drop reaches the node under the pointer before EndDrag reaches the dragged one.
    if (data.dragging) UIEvents::ExecuteHierarchy(data.hit, UIEventKind::Drop, data);
    if (data.dragging && data.pointerDrag) UIEvents::Execute(data.pointerDrag, UIEventKind::EndDrag, data);
    // Erased last, because the handlers above work on this record.
    pointers.erase(pointerId);
}

void PointerInput::PointerCancel(int pointerId) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) return;
    PointerEventData& data = it->second;
    data.delta = {0, 0};
    // Press and drag targets still get their closing events, but no click or Drop follows.
    data.eligibleForClick = false;
    if (data.pointerPress) UIEvents::Execute(data.pointerPress, UIEventKind::PointerUp, data);
    if (data.dragging && data.pointerDrag) UIEvents::Execute(data.pointerDrag, UIEventKind::EndDrag, data);
    pointers.erase(pointerId);
}

void PointerInput::Scroll(const glm::vec2& position, float steps) {
    PointerEventData data;
    // A temporary record outside the pointers map, so presses in progress keep theirs.
    data.pointerId = -1;
    data.position = position;
    data.scrollDelta = steps;
    data.hit = UITree::Raycast(position);
    UIEvents::ExecuteHierarchy(data.hit, UIEventKind::Scroll, data);
}

void PointerInput::Click(const glm::vec2& position, int pointerId) {
    PointerDown(pointerId, position);
    PointerUp(pointerId, position);
}

void PointerInput::Drag(const glm::vec2& from, const glm::vec2& to, int steps, int pointerId) {
    PointerDown(pointerId, from);
    // At least one move: 0 to 100 in 4 steps visits 25, 50, 75 and 100.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i)
        PointerMove(pointerId, from + (to - from) * (static_cast<float>(i) / steps));
    PointerUp(pointerId, to);
}

void PointerInput::TypeText(const std::string& text) {
    // With no field focused, the text is dropped.
    if (InputField* f = InputField::Focused()) f->Insert(text);
}

void PointerInput::Backspace() {
    if (InputField* f = InputField::Focused()) f->Backspace();
}

void PointerInput::Submit() {
    if (InputField* f = InputField::Focused()) f->EndEdit();
}

}  // namespace engine
