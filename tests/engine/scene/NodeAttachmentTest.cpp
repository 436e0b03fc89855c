/*
 * Checks that a node finds its attachments by type, base classes included, and that lookups stay
 * right as attachments come and go. The results are compared with dynamic_cast, which sets the
 * expected answer for each attachment.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {

// Derives straight from Attachment and declares nothing, so it stands for attachments outside the
// UI classes.
struct Plain final : Node::Attachment {};

}  // namespace

// Kinds found by their bits must answer exactly what a cast would: a subclass shares its base's
// bits, so a Text is a Graphic but never a UIImage.
TEST(NodeAttachmentTest, LookupsByKindAnswerAsACastWould) {
    Node n("widget");
    Text& text = n.Attach<Text>(n);
    UIImage& image = n.Attach<UIImage>(n);
    n.Attach<Plain>();
    Button& button = n.Attach<Button>(n);

    // Text and UIImage are both graphics; the one attached first is returned, so the order of the
    // Attach calls above matters.
    EXPECT_EQ(n.Get<Graphic>(), &text);
    EXPECT_EQ(n.Get<UIImage>(), &image);
    EXPECT_EQ(n.Get<Text>(), &text);
    EXPECT_EQ(n.Get<UIBehaviour>(), &text);
    EXPECT_EQ(n.Get<Selectable>(), &button);
    EXPECT_NE(n.Get<Plain>(), nullptr);
    EXPECT_EQ(n.Get<Canvas>(), nullptr);
    EXPECT_EQ(n.Get<RectTransform>(), nullptr);
    EXPECT_EQ(n.Get<LayoutGroup>(), nullptr);
    for (const auto& a : n.Attachments()) {
        EXPECT_EQ(Node::As<Graphic>(a.get()), dynamic_cast<Graphic*>(a.get()));
        EXPECT_EQ(Node::As<UIBehaviour>(a.get()), dynamic_cast<UIBehaviour*>(a.get()));
        EXPECT_EQ(Node::As<UIImage>(a.get()), dynamic_cast<UIImage*>(a.get()));
    }
}

TEST(NodeAttachmentTest, DetachingForgetsTheKindOnlyWhenItsLastAttachmentGoes) {
    Node n("widget");
    n.Attach<RectTransform>(n);
    Text& first = n.Attach<Text>(n);
    UIImage& second = n.Attach<UIImage>(n);
    // Text and UIImage both count as Graphic, so removing one must not make the node forget the
    // other.
    ASSERT_TRUE(n.Detach(&first));
    EXPECT_EQ(n.Get<Graphic>(), &second) << "another graphic still carries the bits";
    ASSERT_TRUE(n.Detach(&second));
    EXPECT_EQ(n.Get<Graphic>(), nullptr);
    EXPECT_NE(n.Get<RectTransform>(), nullptr);
    n.DetachAll();
    EXPECT_EQ(n.Get<RectTransform>(), nullptr);
    // A node stays usable after DetachAll, and the new attachment is found through its base class.
    n.Attach<VerticalLayoutGroup>(n);
    EXPECT_NE(n.Get<LayoutGroup>(), nullptr);
}
