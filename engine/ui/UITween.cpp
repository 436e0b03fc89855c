/*
 * Builds tweens that animate widget properties. Each builder gives TweenManager a getter, a
 * setter, an end value and a duration, then passes the handle through Targeted, which tags the
 * tween with the widget's node. The lambdas hold a raw pointer to the animated object, so a tween
 * must not outlive it. The RectTransform destructor ends tweens by that same node, which ties the
 * builders to the teardown.
 */
#include "engine/ui/UITween.h"

#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

namespace engine {
namespace {

TweenHandle Targeted(TweenHandle h, Node& node) {
    // The tag has to be the node's address, because that is the key the RectTransform destructor
    // searches by.
    h.SetTarget(&node);
    return h;
}

}  // namespace

RectTransform::~RectTransform() {
    // Find can give null, and then there is nothing to kill. Matching is by node, so this also
    // ends colour, fade, fill and scale tweens built here for the same node, not just position and
    // size.
    if (auto* tweens = TweenManager::Find()) tweens->KillByTarget(&owner);
}

TweenHandle UITween::AnchorPos(RectTransform& rect, glm::vec2 end, float duration) {
    RectTransform* r = &rect;
    return Targeted(
        TweenManager::Current().To([r] { return r->AnchoredPosition(); },
                                   [r](glm::vec2 v) { r->SetAnchoredPosition(v); }, end, duration),
        rect.GetNode());
}

TweenHandle UITween::AnchorPosX(RectTransform& rect, float end, float duration) {
    RectTransform* r = &rect;
    return Targeted(TweenManager::Current().To([r] { return r->AnchoredPosition().x; },
                                               [r](float x) {
                                                   // Reads y afresh on each step, so an AnchorPosY
                                                   // tween can run alongside. At (10, 40), a step to x
                                                   // = 25 writes (25, 40).
                                                   r->SetAnchoredPosition({x, r->AnchoredPosition().y});
                                               },
                                               end, duration),
                    rect.GetNode());
}

TweenHandle UITween::AnchorPosY(RectTransform& rect, float end, float duration) {
    RectTransform* r = &rect;
    return Targeted(TweenManager::Current().To([r] { return r->AnchoredPosition().y; },
                                               [r](float y) {
                                                   // Mirror of AnchorPosX: x is read afresh and written
                                                   // back unchanged.
                                                   r->SetAnchoredPosition({r->AnchoredPosition().x, y});
                                               },
                                               end, duration),
                    rect.GetNode());
}

TweenHandle UITween::SizeDelta(RectTransform& rect, glm::vec2 end, float duration) {
    RectTransform* r = &rect;
    return Targeted(TweenManager::Current().To([r] { return r->SizeDelta(); },
                                               [r](glm::vec2 v) { r->SetSizeDelta(v); }, end, duration),
                    rect.GetNode());
}

TweenHandle UITween::Color(Graphic& graphic, glm::vec4 end, float duration) {
    Graphic* g = &graphic;
    // Drives all four channels, so it and a Fade on the same graphic would both write alpha.
    return Targeted(TweenManager::Current().To([g] { return g->Color(); },
                                               [g](glm::vec4 c) { g->SetColor(c); }, end, duration),
                    graphic.GetNode());
}

TweenHandle UITween::Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Targeted(TweenManager::Current().To([g] { return g->Color().a; }, [g](float a) { g->SetAlpha(a); },
                                               alpha, duration),
                    graphic.GetNode());
}

TweenHandle UITween::Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return Targeted(TweenManager::Current().To([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); },
                                               alpha, duration),
                    group.GetNode());
}

TweenHandle UITween::FillAmount(UIImage& image, float end, float duration) {
    UIImage* i = &image;
    return Targeted(TweenManager::Current().To([i] { return i->FillAmount(); },
                                               [i](float f) { i->SetFillAmount(f); }, end, duration),
                    image.GetNode());
}

TweenHandle UITween::PopIn(Node& root, float duration) {
    // Comes before the tween is built, so the getter starts from 0 and not from the node's earlier
    // scale.
    root.SetLocalScale(glm::vec3(0.0f));
    Node* n = &root;
    TweenHandle h =
        TweenManager::Current().To([n] { return n->LocalScale(); }, [n](glm::vec3 s) { n->SetLocalScale(s); },
                                   glm::vec3(1.0f), duration);
    // Out-back overshoots: the scale rises a little above 1 before it settles there.
    h.SetEase(EasingFunction::Ease::EaseOutBack);
    return Targeted(h, root);
}

}  // namespace engine
