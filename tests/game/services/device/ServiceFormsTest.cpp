/*
 * Opens the settings and rating windows from their real layout files and checks what taps do to
 * the saved options, the pictures and the store page. SetUp copies the layouts into the fixture's
 * own asset root and adds a GameDataSystem with a data folder there. A test then calls Open, which
 * waits for the window, and Tap, which clicks at a node's place on the screen, so the input path
 * is covered as well as the form's handlers.
 */
#include "../../runtime/ui/UIGameFixture.h"

#include <tuple>

#include "engine/audio/AudioModule.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/data/save/GameDataSystem.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/services/ServicesPrefabRegistry.h"
#include "game/services/device/AppEvaluationForm.h"
#include "game/services/device/SettingForm.h"

using namespace game;

namespace {

// The real settings and rating windows, tapped through pointer events.
class ServiceFormsTest : public uigame::UIGameFixture {
protected:
    void SetUp() override {
        UIGameFixture::SetUp();
        engine.AddModule<engine::TweenManager>(engine::FramePhase::Tweens,
                                               engine.GetTime());  // window pop-ins
        ServicesPrefabRegistry::RegisterAll();
        // Working on copies lets a test alter a layout, as the last one does, without touching the
        // real assets. copy_file does not create folders, so the target folder must already exist
        // under root.
        for (const char* name : {"SettingForm", "AppEvaluationForm"})
            std::filesystem::copy_file(std::filesystem::path(GEARYARD_ASSET_ROOT) / "Assets/Game/UI/Form" /
                                           (std::string(name) + ".json"),
                                       root / "Assets/Game/UI/Form" / (std::string(name) + ".json"),
                                       std::filesystem::copy_options::overwrite_existing);
        dataDir = root / "data";
        std::filesystem::create_directories(dataDir);
        data = SystemEntry::AddSystem(std::make_unique<GameDataSystem>(dataDir.string(), true));
    }
    // Runs half a second of frames before looking the form up, so that it is there and its pop-in
    // has had time to play. T must be the class registered for the type. A missing form throws
    // with the last log line, because a reference cannot stand for "none".
    template <class T>
    T& Open(int type) {
        UIUtility::OpenForm(type);
        Seconds(0.5f);
        T* form = ui->GetForm<T>(type);
        if (!form)
            throw std::runtime_error("form did not open: " + (logLines.empty() ? "" : logLines.back()));
        return *form;
    }
    // The path is relative to the form's root node. A failed ASSERT_NE leaves this helper only:
    // the test itself carries on after a wrong path.
    void Tap(const UIFormBase& form, const std::string& path) {
        engine::Node* node = form.CachedNode().Find(path);
        ASSERT_NE(node, nullptr) << path;
        engine.Get<engine::PointerInput>()->Click(engine::RectTransform::Of(*node)->ScreenRect().Center());
        Frames(1);
    }

    std::filesystem::path dataDir;
    GameDataSystem* data = nullptr;
};

}  // namespace

TEST_F(ServiceFormsTest, TheSettingSwitchesFlipTheSavedOptions) {
    auto& form = Open<SettingForm>(FormType::SettingForm);
    // What a switch shows: its picture, its colour and its word.
    auto shown = [&form](const char* row) {
        // The row must exist, since the result of Find is dereferenced unchecked.
        const engine::Node& root = *form.CachedNode().Find(std::string("Window/") + row);
        const auto* image = root.Find("Toggle")->Get<engine::UIImage>();
        return std::make_tuple(image->Sprite(), image->Color(),
                               root.Find("State")->Get<engine::Text>()->GetText());
    };
    const auto soundOn = shown("SoundRow");
    EXPECT_EQ(std::get<2>(soundOn), "ON");
    Tap(form, "Window/SoundRow/Toggle");
    EXPECT_FALSE(data->SoundEnable());
    EXPECT_TRUE(data->VibrationEnable());
    const auto soundOff = shown("SoundRow");
    EXPECT_NE(std::get<0>(soundOff), std::get<0>(soundOn)) << "another picture";
    EXPECT_NE(std::get<1>(soundOff), std::get<1>(soundOn)) << "another colour";
    EXPECT_EQ(std::get<2>(soundOff), "OFF");
    // The vibration row must look untouched after the tap on the sound row.
    EXPECT_EQ(shown("VibrationRow"), std::make_tuple(std::string("Assets/Game/UI/Sprites/vibration.png"),
                                                     SettingForm::kOnColor, std::string("ON")));
    Tap(form, "Window/VibrationRow/Toggle");
    EXPECT_FALSE(data->VibrationEnable());
    Tap(form, "Window/SoundRow/Toggle");
    EXPECT_TRUE(data->SoundEnable());
    EXPECT_TRUE(data->GhostEnable());
    Tap(form, "Window/GhostRow/Toggle");
    EXPECT_FALSE(data->GhostEnable());
    EXPECT_TRUE(data->SoundEnable()) << "each switch flips its own option";
    EXPECT_FALSE(data->VibrationEnable());
    Tap(form, "Window/CloseButton");
    Seconds(0.5f);
    EXPECT_FALSE(ui->IsFormOpened(FormType::SettingForm));
}

TEST_F(ServiceFormsTest, OnlyFourOrFiveStarsOpenTheStorePage) {
    struct Case {
        int stars;
        int storeOpens;
    };
    for (const Case& c : {Case{3, 0}, {4, 1}, {5, 1}}) {
        auto& form = Open<AppEvaluationForm>(FormType::AppEvaluationForm);
        // Each opening must start with no stars, whatever the case before had chosen.
        EXPECT_EQ(form.CurrentActiveStarCount(), 0);
        // The count may include openings from earlier cases, so the check below uses the
        // difference.
        const int before = form.StorePageOpenCount();
        Tap(form, "Window/Stars/Star" + std::to_string(c.stars));
        EXPECT_EQ(form.CurrentActiveStarCount(), c.stars);
        // Star1 is lit in all three cases and Star5 only in the last, so the pair shows that the
        // colouring stops at the tapped star.
        const auto* lit = form.CachedNode().Find("Window/Stars/Star1")->Get<engine::UIImage>();
        const auto* dark = form.CachedNode().Find("Window/Stars/Star5")->Get<engine::UIImage>();
        EXPECT_EQ(lit->Color(), form.activeStarColor);
        EXPECT_EQ(dark->Color(), c.stars == 5 ? form.activeStarColor : form.deActiveStarColor);
        Tap(form, "Window/Submit");
        Seconds(0.5f);
        // The form is read after its window has closed, so this relies on the form object
        // outliving the close.
        EXPECT_EQ(form.StorePageOpenCount() - before, c.storeOpens) << c.stars;
        EXPECT_FALSE(ui->IsFormOpened(FormType::AppEvaluationForm)) << c.stars;
    }
}

TEST_F(ServiceFormsTest, ARatingWindowWithoutFiveStarsFailsToInitialise) {
    auto path = root / "Assets/Game/UI/Form/AppEvaluationForm.json";
    std::ifstream in(path);
    auto j = nlohmann::json::parse(in);
    in.close();
    auto& window = j["children"][1];
    // The window is found by position, so its name is checked before the edit; a reordered layout
    // fails here instead of losing the wrong node.
    ASSERT_EQ(window["name"], "Window");
    for (auto& child : window["children"])
        if (child["name"] == "Stars") child["children"].erase(child["children"].begin());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the form is opened.
    std::ofstream(path) << j.dump();
    // Called directly because Open would throw when the form does not appear.
    UIUtility::OpenForm(FormType::AppEvaluationForm);
    Seconds(0.5f);
    bool logged = false;
    // The 4 at the end of the message is the number of stars left after one of the five was
    // erased.
    for (const auto& line : logLines)
        logged |= line.find("评价窗口的星星数量不正确： 4") != std::string::npos;
    EXPECT_TRUE(logged);
}
