/*
 * Checks that a template builds separate node trees under a parent from one shared JSON document,
 * and that a template which cannot be built throws an error naming it and leaves the parent
 * without children.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Node.h"
#include "engine/scene/NodeTemplate.h"
#include "engine/scene/PrefabError.h"

using namespace engine;

TEST(NodeTemplateTest, EveryCopyIsAFreshTreeOfTheOneDocument) {
    const nlohmann::json row = nlohmann::json::parse(R"({"name": "Row", "position": [0, 2, 0],
        "children": [{"name": "Icon", "position": [1, 0, 0]}]})");
    const NodeTemplate original(row, "List/row");
    const NodeTemplate shared = original;  // copies share the document
    // Compares addresses, so an equal but separate document would fail.
    EXPECT_EQ(&shared.Document(), &original.Document());

    Node parent("List");
    Node& first = original.Instantiate(parent);
    Node& second = shared.Instantiate(parent);
    ASSERT_EQ(parent.ChildCount(), 2);
    EXPECT_NE(&first, &second);
    for (Node* copy : {&first, &second}) {
        EXPECT_EQ(copy->Name(), "Row");
        EXPECT_EQ(copy->LocalPosition().y, 2);
        ASSERT_NE(copy->Find("Icon"), nullptr);
        EXPECT_EQ(copy->Find("Icon")->LocalPosition().x, 1);
    }
    first.Find("Icon")->SetLocalPosition({5, 0, 0});
    EXPECT_EQ(second.Find("Icon")->LocalPosition().x, 1) << "a copy owns its nodes";
}

TEST(NodeTemplateTest, AnEmptyOrBrokenTemplateNamesItselfAndBuildsNothing) {
    struct Case {
        NodeTemplate templ;
        const char* named;
    };
    // The unnamed template can only be recognised by the word "template". The other is valid JSON
    // with text where a number belongs, so it is constructed here without trouble and fails only
    // in Instantiate.
    const Case cases[] = {
        {NodeTemplate(), "template"},
        {NodeTemplate(nlohmann::json::parse(R"({"name": "Row", "position": [0, "up", 0]})"), "List/row"),
         "List/row"},
    };
    for (const Case& c : cases) {
        Node parent("List");
        EXPECT_EQ(c.templ.Empty(), c.templ.Name().empty());
        try {
            c.templ.Instantiate(parent);
            // Reached only if nothing was thrown. An exception of another type is not caught below
            // and fails the test as well.
            ADD_FAILURE() << c.named << ": built";
        } catch (const PrefabError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
        EXPECT_EQ(parent.ChildCount(), 0) << c.named;
    }
}
