/*
 * Stands in for real ads by building nodes from JSON layouts under the form module's instance
 * root. Show puts up a page and keeps the caller's callback; Update, which needs calling each
 * frame, runs the countdown, and Close, reached from the button, a timed early close or a newer
 * Show, reports whether the countdown had run out. A closed page is hidden at once but lives until
 * a later Update. The banner is separate: it is made once and repositioned at each Update.
 */
#include "game/services/ads/StandInAdPresenter.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/scene/Node.h"
#include "engine/scene/PrefabInstantiator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFormModule.h"
#include "engine/ui/UIScreen.h"

namespace game {
namespace {

// Detaching from the parent is what lets go of the node, so a null or parentless node is left
// alone.
void DestroyNode(engine::Node* node) {
    if (node && node->Parent()) node->Parent()->DetachChild(node);
}

using json = nlohmann::json;

// Gives one RectTransform component as a JSON object: a brace list whose entries are all pairs
// starting with a string becomes an object, while plain number lists such as the anchor stay
// arrays.
json Rect(std::initializer_list<float> anchor, std::initializer_list<float> position,
          std::initializer_list<float> size) {
    return {
        {"type", "RectTransform"}, {"anchor", anchor}, {"anchoredPosition", position}, {"sizeDelta", size}};
}

// Above the black mask and its touch blocker (10000): the ad owns the screen while it plays.
json PageLayout() {
    // Show looks up "Close" and "Countdown" by name and Refresh fills the countdown's empty text,
    // so those names and their Text and Button components must stay.
    return {
        {"name", "StandInAd"},
        {"layer", 5},
        {"components",
         {{{"type", "RectTransform"}, {"stretch", true}},
          {{"type", "Canvas"}, {"overrideSorting", true}, {"sortingOrder", 20000}},
          {{"type", "CanvasScaler"}, {"referenceResolution", {1080, 1920}}, {"match", 0}},
          {{"type", "Image"}, {"color", "#101828"}}}},
        {"children",
         {{{"name", "Card"},
           {"components",
            {Rect({0.5f, 0.55f}, {0, 0}, {900, 900}),
             {{"type", "Image"}, {"color", "#FF8A3D"}, {"cornerRadius", 60}}}},
           {"children",
            {{{"name", "Icon"},
              {"components",
               {Rect({0.5f, 0.62f}, {0, 0}, {420, 420}),
                {{"type", "Image"},
                 {"sprite", "Assets/Game/UI/Sprites/video.png"},
                 {"preserveAspect", true}}}}},
             {{"name", "Title"},
              {"components",
               {Rect({0.5f, 0.2f}, {0, 0}, {860, 140}),
                {{"type", "Text"},
                 {"text", "YOUR AD HERE"},
                 {"font", "display"},
                 {"fontSize", 96},
                 {"color", "#FFFFFF"},
                 {"outlineColor", "#14213D"},
                 {"outlineWidth", 6}}}}}}}},
          {{"name", "Note"},
           {"components",
            {Rect({0.5f, 0.25f}, {0, 0}, {1000, 90}),
             {{"type", "Text"},
              {"text", "Advertisement (test stand-in)"},
              {"font", "body"},
              {"fontSize", 48},
              {"color", "#FFFFFFAA"}}}}},
          {{"name", "Countdown"},
           {"components",
            {Rect({0.5f, 0.17f}, {0, 0}, {1000, 110}),
             {{"type", "Text"}, {"text", ""}, {"font", "display"}, {"fontSize", 72}, {"color", "#FFC83D"}}}}},
          {{"name", "Close"},
           {"components",
            {Rect({1, 1}, {-110, -150}, {120, 120}),
             {{"type", "Image"}, {"color", "#FFFFFF33"}, {"cornerRadius", 60}},
             {{"type", "Button"}}}},
           {"children",
            {{{"name", "Icon"},
              {"components",
               {{{"type", "RectTransform"}, {"stretch", {30, 30, 30, 30}}},
                {{"type", "Image"},
                 {"sprite", "Assets/Game/UI/Sprites/close.png"},
                 {"preserveAspect", true},
                 {"raycastTarget", false}}}}}}}}}}};
}

// Sorting order 9500 keeps the banner below the touch blocker at 10000 and the ad page at 20000.
// The strip's image takes no raycasts, and PlaceBanner finds the strip by its name.
json BannerLayout() {
    return {{"name", "StandInBanner"},
            {"layer", 5},
            {"components",
             {{{"type", "RectTransform"}, {"stretch", true}},
              {{"type", "Canvas"}, {"overrideSorting", true}, {"sortingOrder", 9500}},
              {{"type", "CanvasScaler"}, {"referenceResolution", {1080, 1920}}, {"match", 0}}}},
            {"children",
             {{{"name", "Strip"},
               {"components",
                {{{"type", "RectTransform"},
                  {"anchor", {0.5f, 0}},
                  {"pivot", {0.5f, 0}},
                  {"sizeDelta", {1080, 96}}},
                 {{"type", "Image"}, {"color", "#14213DE6"}, {"raycastTarget", false}}}},
               {"children",
                {{{"name", "Label"},
                  {"components",
                   {{{"type", "RectTransform"}, {"stretch", true}},
                    {{"type", "Text"},
                     {"text", "Banner ad (test stand-in)"},
                     {"font", "body"},
                     {"fontSize", 40},
                     {"color", "#FFFFFFAA"}}}}}}}}}}};
}

}  // namespace

// Only nodes are cleaned up here; a page still up goes without a call to its callback.
StandInAdPresenter::~StandInAdPresenter() {
    // The form module owns the nodes and may already be gone at shutdown.
    auto* forms = engine::UIFormModule::Current();
    if (!forms) return;
    DestroyNode(page);
    DestroyNode(closedPage);
    DestroyNode(banner);
}

void StandInAdPresenter::Show(float seconds, bool early, std::function<void(bool)> onFinished) {
    auto* forms = engine::UIFormModule::Current();
    // Without a form module there is nowhere to draw, so the result comes at once, before Show
    // returns: true for a normal show, false for one meant to close early.
    if (!forms) {
        if (onFinished) onFinished(!early);
        return;
    }
    // A page still up is closed first, so its own callback gets an answer before the new one takes
    // its place.
    if (page) Close();
    finished = std::move(onFinished);
    remaining = seconds;
    shownFor = 0;
    closeEarly = early;
    page = &engine::PrefabInstantiator::Instantiate(PageLayout(), "StandInAd", forms->InstanceRoot());
    closeButton = page->Find("Close");
    countdownText = page->Find("Countdown")->Get<engine::Text>();
    // The listener holds a bare this, which is why the destructor takes the pages down while the
    // form module still exists.
    closeButton->Get<engine::Button>()->AddClickListener([this] { Close(); });
    // Fills in the text now, so the page doesn't wait for the next Update with an empty countdown.
    Refresh();
}

void StandInAdPresenter::ShowBanner() {
    auto* forms = engine::UIFormModule::Current();
    // Asking again while a banner exists changes nothing.
    if (!forms || banner) return;
    banner = &engine::PrefabInstantiator::Instantiate(BannerLayout(), "StandInBanner", forms->InstanceRoot());
}

void StandInAdPresenter::Update(float realDeltaTime) {
    PlaceBanner();
    // Goes before the timers: a page closed further down in this same Update is kept until the
    // next one.
    DestroyNode(closedPage);
    closedPage = nullptr;
    if (!page) return;
    shownFor += realDeltaTime;
    // Stops once at or below zero and stays there, which is the state Close reads as watched.
    if (remaining > 0) remaining -= realDeltaTime;
    Refresh();
    // With a 5 s show, this closes the page after about 1 s with some 4 s left, so the callback
    // gets false.
    if (closeEarly && shownFor >= kCloseEarlyAfter) Close();
}

void StandInAdPresenter::PlaceBanner() {
    // The strip stands on the safe area's bottom, above a phone's home bar, which may change
    // with a turn of the phone.
    if (!banner) return;
    engine::Node* strip = banner->Find("Strip");
    auto* rect = strip ? engine::RectTransform::Of(*strip) : nullptr;
    const float width = engine::UIScreen::Width();
    if (!rect || width <= 0) return;
    // Turns screen pixels into canvas units, as the canvas scales by width: a safe area starting
    // 60 pixels up on a 720 pixel wide screen gives 60 * 1080 / 720 = 90.
    rect->SetAnchoredPosition({0, engine::UIScreen::SafeArea().y * kBannerReferenceWidth / width});
}

void StandInAdPresenter::Refresh() {
    if (!countdownText) return;
    // Rounding up keeps the number from showing 0 while time is left: 4.2 reads as 5 s and 0.1 as
    // 1 s.
    if (remaining > 0)
        countdownText->SetText("Reward in " + std::to_string(static_cast<int>(std::ceil(remaining))) + " s");
    else
        countdownText->SetText("Reward earned! Close to collect");
}

// Does nothing when no page is up, so a second close can't report twice.
void StandInAdPresenter::Close() {
    if (!page) return;
    const bool watched = remaining <= 0;
    // Hidden now, destroyed at the next update: the close may come from its own button.
    page->SetActive(false);
    // An earlier page may still be waiting if two closes fall between updates; it goes now, since
    // closedPage holds only one.
    DestroyNode(closedPage);
    closedPage = page;
    page = nullptr;
    closeButton = nullptr;
    countdownText = nullptr;
    // The callback is moved out and the members cleared before the call, so it may start a new
    // Show without its state being wiped afterwards.
    auto done = std::move(finished);
    finished = nullptr;
    if (done) done(watched);
}

}  // namespace game
