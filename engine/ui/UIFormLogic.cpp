/*
 * Supplies the default steps of a form's life. Initialisation gives the root node a canvas with
 * its own sorting and records the nested canvases, opening and closing switch the node on and off,
 * and each depth change recomputes the sorting orders from that record. An override that skips the
 * base OnInit leaves the canvas null, and depth changes then do nothing.
 */
#include "engine/ui/UIFormLogic.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>

#include <cxxabi.h>

#include "engine/ui/Canvas.h"

namespace engine {
namespace {

std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    std::string text = status == 0 && out ? out.get() : name;
    // Keeps the last part of a qualified name: "N6engine6CanvasE" becomes "engine::Canvas", then
    // "Canvas".
    if (auto at = text.rfind("::"); at != std::string::npos) text = text.substr(at + 2);
    return text;
}

void CollectNestedCanvases(Node& n, Canvas* formCanvas, std::vector<std::pair<Canvas*, int>>& out) {
    for (const auto& child : n.Children()) {
        if (Canvas* c = child->Get<Canvas>(); c && c != formCanvas && c->OverrideSorting())
            out.emplace_back(c, c->SortingOrder());
        CollectNestedCanvases(*child, formCanvas, out);
    }
}

}  // namespace

void UIFormLogic::SetVisible(bool value) {
    visible = value;
    owner.SetActive(value);
}

int UIFormLogic::SortingOrder() const { return canvas ? canvas->SortingOrder() : 0; }

void UIFormLogic::OnInit(const std::any&) {
    originalLayer = owner.Layer();
    canvas = owner.Get<Canvas>();
    if (!canvas) canvas = &owner.Attach<Canvas>(owner);
    canvas->SetOverrideSorting(true);
    nestedCanvases.clear();
    CollectNestedCanvases(owner, canvas, nestedCanvases);
}

void UIFormLogic::OnOpen(const std::any&) {
    available = true;
    SetVisible(true);
}

void UIFormLogic::OnClose(bool, const std::any&) {
    // OnInit runs once per instance, so a layer changed while open must be put back here for the
    // next opening.
    owner.SetLayerRecursively(originalLayer);
    SetVisible(false);
    available = false;
}

void UIFormLogic::OnUpdate(float, float) {}

void UIFormLogic::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    if (!canvas) return;
    const int order = uiGroupDepth * 1000 + depthInUIGroup * 100;
    canvas->SetSortingOrder(order);
    // The offsets are the orders read at initialisation, so repeated calls do not add up. Group
    // depth 3 and position 2 give 3200, and a nested canvas recorded with 5 gets 3205.
    for (auto& [nested, offset] : nestedCanvases) nested->SetSortingOrder(order + offset);
}

Node& UIFormLogic::BindNode(const std::string& path) const {
    Node* n = owner.Find(path);
    if (!n) throw std::runtime_error("form \"" + name + "\": missing node \"" + path + "\"");
    return *n;
}

void UIFormLogic::ThrowMissingComponent(const std::string& path, const char* typeName) const {
    throw std::runtime_error("form \"" + name + "\": node \"" + (path.empty() ? owner.Name() : path) +
                             "\" has no " + Demangle(typeName));
}

}  // namespace engine
