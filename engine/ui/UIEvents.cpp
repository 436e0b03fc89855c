/*
 * Delivers interface events to the handlers attached to a node. GetEventHandler climbs from a node
 * to the nearest one able to take the event, Execute runs the usable handlers on a single node,
 * and ExecuteHierarchy joins the two. Both the search and the delivery apply the same Usable test,
 * so a disabled widget is passed over and the climb goes on to its parents.
 */
#include "engine/ui/UIEvents.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
namespace {

// Widgets on inactive nodes hear nothing: a press taken before its form closed must not go on
// dragging or releasing into the hidden form.
bool Usable(const Node& node, const Node::Attachment& a, const UIEventHandler& h, UIEventKind kind) {
    if (!node.ActiveInHierarchy()) return false;
    // A handler need not be a UIBehaviour; one that isn't has no enabled flag, so only its node
    // and Handles decide.
    const auto* behaviour = dynamic_cast<const UIBehaviour*>(&a);
    if (behaviour && !behaviour->Enabled()) return false;
    return h.Handles(kind);
}

}  // namespace

const char* UIEventKindName(UIEventKind kind) {
    // Indexed by the enum's value, so the names must stay in the order of UIEventKind.
    static const char* const names[kUiEventKindCount] = {"PointerEnter",
                                                         "PointerExit",
                                                         "PointerDown",
                                                         "PointerUp",
                                                         "PointerClick",
                                                         "Drag",
                                                         "Drop",
                                                         "Scroll",
                                                         "UpdateSelected",
                                                         "Select",
                                                         "Deselect",
                                                         "Move",
                                                         "InitializePotentialDrag",
                                                         "BeginDrag",
                                                         "EndDrag",
                                                         "Submit",
                                                         "Cancel"};
    const int i = static_cast<int>(kind);
    return i >= 0 && i < kUiEventKindCount ? names[i] : "Unknown";
}

bool UIEvents::CanHandle(const Node& node, UIEventKind kind) {
    for (const auto& a : node.Attachments())
        if (const auto* h = dynamic_cast<const UIEventHandler*>(a.get()); h && Usable(node, *a, *h, kind))
            return true;
    return false;
}

bool UIEvents::Execute(Node* node, UIEventKind kind, PointerEventData& data) {
    if (!node) return false;
    // Collect first: a handler may add listeners to the same node.
    std::vector<UIEventHandler*> handlers;
    for (const auto& a : node->Attachments())
        if (auto* h = dynamic_cast<UIEventHandler*>(a.get()); h && Usable(*node, *a, *h, kind))
            handlers.push_back(h);
    // The list was filtered before the first call, so a handler that disables another does not
    // stop it from running. The handlers share one data object, and each sees what earlier ones
    // changed in it.
    for (UIEventHandler* h : handlers)
        Log::Guard(std::string("interface event ") + UIEventKindName(kind),
                   [&] { h->OnUiEvent(kind, data); });
    // True means a usable handler was found, whatever it did with the event.
    return !handlers.empty();
}

Node* UIEvents::GetEventHandler(Node* node, UIEventKind kind) {
    // Starts at the node itself, so a label without a handler inside a button yields the button,
    // and a null node yields null.
    for (Node* n = node; n; n = n->Parent())
        if (CanHandle(*n, kind)) return n;
    return nullptr;
}

Node* UIEvents::ExecuteHierarchy(Node* node, UIEventKind kind, PointerEventData& data) {
    Node* target = GetEventHandler(node, kind);
    if (target) Execute(target, kind, data);
    // Returns the node that took the event, so the caller can send later events of the same
    // gesture there.
    return target;
}

}  // namespace engine
