/*
 * Keeps the state of a ranking row: pointers to the nodes, texts and image it is built from, a
 * shared reference to its flag texture, and the tween objects for its animation. The part pointers
 * start null and the accessors hand them out unchecked, so a caller has to allow for null.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/scene/Node.h"
#include "engine/tween/TweenSequence.h"

namespace engine {
class Text;
class TextureAsset;
class UIImage;
}  // namespace engine

namespace game {

// One row of the results ranking: place, flag and name, with the crown for the winner and a
// breathing highlight on the player's own row.
class RankEntry final : public engine::Node::Attachment {
public:
    explicit RankEntry(engine::Node& owner) : owner(owner) {}
    ~RankEntry() override;

    engine::Node& GetNode() const { return owner; }
    void SetContent(int place, bool isLocalPlayer, const std::string& playerName, const std::string& region);
    void LoadRegionFlag(const std::string& region);

    float scaleUpFactor = 1.2f;
    std::vector<glm::vec4> placeTextColors;
    std::vector<int> placeTextFontSizes;

    engine::Node* ContentRoot() const { return contentRoot; }
    engine::Text* PlaceText() const { return placeText; }
    engine::Text* NameText() const { return nameText; }
    engine::Node* Crown() const { return crown; }
    engine::Node* NormalBg() const { return normalBg; }
    engine::Node* LocalPlayerBg() const { return localPlayerBg; }
    engine::UIImage* RegionFlagImage() const { return regionFlagImage; }
    // Answers from the texture reference alone; a non-null regionFlagImage says nothing about
    // whether a flag is held.
    bool HoldsFlag() const { return loadedRegionFlagSprite != nullptr; }

    static void Register();

private:
    void BindParts();
    void ReleaseFlag();

    engine::Node& owner;
    // Raw pointers do not keep the parts alive, so they dangle once the nodes they point to are
    // destroyed.
    engine::Node* contentRoot = nullptr;
    engine::Node* normalBg = nullptr;
    engine::Node* localPlayerBg = nullptr;
    engine::Node* crown = nullptr;
    engine::Text* placeText = nullptr;
    engine::Text* nameText = nullptr;
    engine::UIImage* regionFlagImage = nullptr;
    std::shared_ptr<engine::TextureAsset> loadedRegionFlagSprite;
    // -1 matches no load, since ResourceUtility counts its ids up from 0.
    int loadingRegionFlagResourceId = -1;
    engine::TweenSequence scaleSequence;
    engine::TweenHandle breathing;
};

}  // namespace game
