/*
 * Runs UIFormModule inside an Engine against prefab files written to a temporary folder, and
 * checks opening, sorting, reuse, expiry, failures and shutdown. OpenUIForm returns an id at once,
 * but the form or the failure arrives while frames run, so tests advance the engine before they
 * look. Outcomes are seen from two sides: the module's queries by id or path, and event handlers
 * that fill opened and failures. The probe logic, attached by name from the prefab JSON, counts
 * the callbacks it receives.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/events/EventBus.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/PrefabComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIForm.h"
#include "engine/ui/UIFormEvents.h"
#include "engine/ui/UIFormLogic.h"
#include "engine/ui/UIFormModule.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIScreen.h"

using namespace engine;

namespace {

// Records its steps; binds "Panel" when asked to.
class ProbeFormLogic final : public UIFormLogic {
public:
    explicit ProbeFormLogic(Node& owner, bool needsPanel) : UIFormLogic(owner), needsPanel(needsPanel) {}
    void OnInit(const std::any& userData) override {
        UIFormLogic::OnInit(userData);
        // For the NoPanel prefab this bind is the step that fails the open, with the missing
        // node's name in the reason.
        if (needsPanel) panel = &Bind<UIImage>("Panel");
        ++inits;
    }
    void OnOpen(const std::any& userData) override {
        UIFormLogic::OnOpen(userData);
        ++opens;
        // -1 stands for no user data. Anything but an int makes any_cast throw, so tests may pass
        // ints alone.
        lastUserData = userData.has_value() ? std::any_cast<int>(userData) : -1;
    }
    void OnClose(bool isShutdown, const std::any& userData) override {
        UIFormLogic::OnClose(isShutdown, userData);
        closedInShutdown = isShutdown;
    }
    void OnDepthChanged(int groupDepth, int depthInGroup) override {
        UIFormLogic::OnDepthChanged(groupDepth, depthInGroup);
        depths.push_back(depthInGroup);
    }
    bool needsPanel;
    UIImage* panel = nullptr;
    int inits = 0, opens = 0, lastUserData = 0;
    bool closedInShutdown = false;
    std::vector<int> depths;
};

class UIFormModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIScreen::Reset();
        // The process id and test name keep runs side by side out of each other's folder, and the
        // removal below clears what an earlier run may have left.
        root = std::filesystem::temp_directory_path() /
               ("gearyard_forms_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Assets/Game/UI/Form");
        // Lets a prefab name the probe as "ProbeForm". It has to be registered before a form is
        // loaded, and a prefab without needsPanel gets false.
        PrefabComponents::Register("ProbeForm", [](Node& n, const nlohmann::json& j) {
            n.Attach<ProbeFormLogic>(n, j.value("needsPanel", false));
        });
        const std::string panel =
            R"({"name": "Panel", "components": [{"type": "RectTransform", "stretch": true}, {"type": "Image"}]})";
        Write(
            "Probe",
            R"({"name": "Probe", "components": [{"type": "ProbeForm", "needsPanel": true}], "children": [)" +
                panel + "]}");
        Write("Other", R"({"name": "Other", "components": [{"type": "ProbeForm"}]})");
        Write("NoPanel", R"({"name": "NoPanel", "components": [{"type": "ProbeForm", "needsPanel": true}]})");
        Write("NoLogic", R"({"name": "NoLogic", "components": [{"type": "Image"}]})");
        // Cut off in the middle of the array, so that parsing fails.
        Write("Broken", R"({"name": "Broken", "components": [)");
        Write("BadType", R"({"name": "BadType", "components": [{"type": "Sparkles"}]})");
        resources = &engine.AddModule<ResourceManager>(FramePhase::Resources, root.string());
        forms = &engine.AddModule<UIFormModule>(FramePhase::Forms);
        // The second argument is the group's depth, which sets the thousands of its forms' sorting
        // orders.
        forms->AddUIGroup("4", 4);
        forms->AddUIGroup("9", 9);
        // The numbers 1 and 2 tell apart the two handlers that share this fixture as owner.
        engine.Events().Subscribe(UIFormEventID::OpenUIFormSuccess, HandlerKey::Of(this, 1),
                                  [this](const GameEventArgs& e) {
                                      // The cast is unchecked and relies on this event id being
                                      // sent with this argument type.
                                      auto& s = static_cast<const OpenUIFormSuccessEventArgs&>(e);
                                      opened.push_back(s.form);
                                  });
        engine.Events().Subscribe(
            UIFormEventID::OpenUIFormFailure, HandlerKey::Of(this, 2), [this](const GameEventArgs& e) {
                failures.push_back(static_cast<const OpenUIFormFailureEventArgs&>(e).errorMessage);
            });
        // Discards log output during the test; TearDown sets an empty sink again.
        Log::SetSink([](LogLevel, std::string_view) {});
    }
    void TearDown() override {
        Log::SetSink({});
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& name, const std::string& json) {
        std::ofstream(root / ("Assets/Game/UI/Form/" + name + ".json")) << json;
    }
    static std::string Path(const std::string& name) { return "Assets/Game/UI/Form/" + name + ".json"; }
    // Also an unchecked cast: valid just for forms whose prefab carries a ProbeForm.
    ProbeFormLogic& Logic(UIForm* f) { return static_cast<ProbeFormLogic&>(f->Logic()); }
    void Frames(int n) {
        // Sixty frames make one second of engine time, which the expiry test counts on.
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }

    std::filesystem::path root;
    Engine engine;
    ResourceManager* resources = nullptr;
    UIFormModule* forms = nullptr;
    std::vector<UIForm*> opened;
    std::vector<std::string> failures;
};

}  // namespace

TEST_F(UIFormModuleTest, OpensIntoItsGroupWithSortingOrderFromGroupAndPlace) {
    const int first = forms->OpenUIForm(Path("Probe"), "4", 0, std::any(7));
    const int second = forms->OpenUIForm(Path("Other"), "4");
    EXPECT_TRUE(forms->IsLoadingUIForm(first));
    Frames(1);  // loaded, opened, reported at the dispatch of the same frame
    ASSERT_EQ(opened.size(), 2u);
    UIForm* a = forms->GetUIForm(first);
    UIForm* b = forms->GetUIForm(second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Logic(a).lastUserData, 7);
    EXPECT_EQ(Logic(a).Name(), "Probe");
    // Group depth times 1000 plus place times 100: 4 x 1000 + 0 for the first form and 4 x 1000 +
    // 100 for the second.
    EXPECT_EQ(a->Logic().SortingOrder(), 4000);
    EXPECT_EQ(b->Logic().SortingOrder(), 4100);
    EXPECT_EQ(forms->GetUIGroup("4")->FormCount(), 2);
    EXPECT_EQ(forms->GetUIForm(Path("Other")), b);

    forms->CloseUIForm(first);
    EXPECT_FALSE(forms->HasUIForm(first));
    // Closing the first form moves the second down to place 0.
    EXPECT_EQ(b->Logic().SortingOrder(), 4000);
    // The closed form can still be read because its instance is kept for reuse with an inactive
    // root.
    EXPECT_FALSE(a->Root().ActiveSelf());
}

TEST_F(UIFormModuleTest, AClosedInstanceIsReusedWithoutAnotherInit) {
    const int id = forms->OpenUIForm(Path("Probe"), "9");
    Frames(1);
    // Kept across the close, so its address can prove that the second open got the same instance.
    ProbeFormLogic& logic = Logic(forms->GetUIForm(id));
    forms->CloseUIForm(id);
    EXPECT_EQ(forms->PooledInstanceCount(), 1);
    const int again = forms->OpenUIForm(Path("Probe"), "9", 0, std::any(3));
    Frames(1);
    UIForm* reopened = forms->GetUIForm(again);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(&reopened->Logic(), &logic);
    EXPECT_EQ(logic.inits, 1);
    EXPECT_EQ(logic.opens, 2);
    EXPECT_EQ(logic.lastUserData, 3);
    EXPECT_EQ(logic.SortingOrder(), 9000);
}

TEST_F(UIFormModuleTest, ExpiredInstancesAreDestroyed) {
    forms->SetInstanceExpireTime(1);
    const int id = forms->OpenUIForm(Path("Other"), "9");
    Frames(1);
    forms->CloseUIForm(id);
    // Half a second, short of the limit of one. The 40 frames after it bring the total to 70,
    // about 1.17 seconds.
    Frames(30);
    EXPECT_EQ(forms->PooledInstanceCount(), 1);
    Frames(40);
    EXPECT_EQ(forms->PooledInstanceCount(), 0);
}

TEST_F(UIFormModuleTest, FailuresAreReportedWithTheReason) {
    struct Case {
        const char* asset;
        const char* group;
        const char* reason;
    };
    // Each case breaks one thing: "Probe" is a valid prefab, so there the unknown group alone can
    // be the cause.
    for (auto c :
         {Case{"Missing", "4", "asset not found"}, Case{"Probe", "7", "form group \"7\" does not exist"},
          Case{"NoLogic", "4", "no form logic"},
          Case{"NoPanel", "4", "form \"NoPanel\": missing node \"Panel\""},
          Case{"Broken", "4", "broken JSON"}, Case{"BadType", "4", "unknown component type \"Sparkles\""}}) {
        failures.clear();
        opened.clear();
        const int id = forms->OpenUIForm(Path(c.asset), c.group);
        Frames(2);
        ASSERT_EQ(failures.size(), 1u) << c.asset;
        // Looks for the reason within the message, which may hold more text around it.
        EXPECT_NE(failures[0].find(c.reason), std::string::npos) << c.asset << ": " << failures[0];
        EXPECT_TRUE(opened.empty()) << c.asset;
        EXPECT_FALSE(forms->HasUIForm(id));
        EXPECT_FALSE(forms->IsLoadingUIForm(id));
    }
    // Instances that failed on the way, such as NoPanel, must not end up in the pool for a later
    // open.
    EXPECT_EQ(forms->PooledInstanceCount(), 0);
}

TEST_F(UIFormModuleTest, ClosingWhileLoadingDropsTheOpen) {
    const int id = forms->OpenUIForm(Path("Probe"), "4");
    // No frame has run yet, so the form is still loading. The cancelled open must then report
    // neither success nor failure.
    forms->CloseUIForm(id);
    Frames(2);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(forms->IsLoadingUIForm(id));
}

TEST_F(UIFormModuleTest, ShutdownClosesOpenFormsAsShutdown) {
    const int id = forms->OpenUIForm(Path("Other"), "4");
    Frames(1);
    ProbeFormLogic& logic = Logic(forms->GetUIForm(id));
    EXPECT_FALSE(forms->IsShutdown());
    engine.Shutdown();
    EXPECT_TRUE(forms->IsShutdown());
    // The flag passed to OnClose is how a form's logic tells a shutdown from an ordinary close.
    EXPECT_TRUE(logic.closedInShutdown);
    EXPECT_TRUE(forms->GetAllLoadedUIForms().empty());
}

TEST_F(UIFormModuleTest, OpenFormsAreDrawnEveryFrame) {
    forms->OpenUIForm(Path("Probe"), "4");
    Frames(1);
    // The single command is the stretched Panel image. It fills 1080 x 1920, the size in force
    // after the UIScreen reset in SetUp, as no test here sets another.
    ASSERT_EQ(forms->DrawList().commands.size(), 1u);
    EXPECT_EQ(forms->DrawList().commands[0].min, glm::vec2(0, 0));
    EXPECT_EQ(forms->DrawList().commands[0].max, glm::vec2(1080, 1920));
}
