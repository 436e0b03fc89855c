#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

Button& MakeButton(Node& node) {
    node.Attach<RectTransform>(node);
    return node.Attach<Button>(node);
}

// Listeners that change the list during a click: the click works on what was there when it
// began, minus whatever was removed since.
TEST(ButtonTest, AListenerRemovedDuringTheClickIsNotCalled) {
    Node root;
    Button& button = MakeButton(root.CreateChild("Button"));
    std::vector<std::string> calls;
    int second = 0;
    button.AddClickListener([&] {
        calls.push_back("first");
        button.RemoveClickListener(second);
        button.AddClickListener([&] { calls.push_back("added"); });
    });
    second = button.AddClickListener([&] { calls.push_back("second"); });
    button.Click();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    calls.clear();
    button.Click();  // the one added last time now runs
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));

    calls.clear();
    button.RemoveAllClickListeners();
    button.AddClickListener([&] {
        calls.push_back("clearing");
        button.RemoveAllClickListeners();
    });
    button.AddClickListener([&] { calls.push_back("after"); });
    button.Click();
    EXPECT_EQ(calls, std::vector<std::string>{"clearing"});
}

// A listener that closes the button's form destroys the button mid-click; the rest of the click
// must neither run the dead button's listeners nor touch it.
TEST(ButtonTest, AButtonDestroyedByItsListenerEndsTheClick) {
    Node root;
    Node& form = root.CreateChild("Form");
    Button& button = MakeButton(form);
    std::unique_ptr<Node> closed;
    bool later = false;
    button.AddClickListener([&] { closed = root.DetachChild(&form); });
    button.AddClickListener([&] { closed.reset(); });
    button.AddClickListener([&] { later = true; });
    button.Click();
    EXPECT_FALSE(later);
    EXPECT_EQ(root.ChildCount(), 0);
}

}  // namespace
