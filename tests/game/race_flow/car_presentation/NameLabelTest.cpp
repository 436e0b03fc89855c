#include "engine/render/RenderPrefabComponents.h"
#include "game/flow/procedures/RaceProcedureSteps.h"
#include "game/race/RaceFixture.h"
#include "game/race_flow/RaceFlowRegistry.h"
#include "game/race_flow/camera/RaceCameraEntity.h"
#include "game/race_flow/camera/RaceCameraLoadSystem.h"
#include "game/race_flow/car_presentation/CarFirstPlaceBillboardLoader.h"
#include "game/race_flow/car_presentation/NameBillboardEntity.h"

namespace game::test {
namespace {

// A race that ends by its load systems going, as when the game closes in the middle of a race:
// the cars go back to their pool with nothing of another group left inside them.
class NameLabelRun final : public RaceFixture {
public:
    void TestBody() override {}

    void Run(float secondsIntoTheRace, bool firstPlaceMarker) {
        RaceFlowRegistry::RegisterAll();
        StartRace();
        RaceProcedureSteps::PresentAis();
        if (firstPlaceMarker) match->AllAiList().back()->AddComponent<CarFirstPlaceBillboardLoader>();
        RunFor(secondsIntoTheRace);
        for (int id : {SystemID::MatchPlaceSystem, SystemID::CarCollideSystem,
                       SystemID::NormalMatchLoadSystem, SystemID::LocalPlayerCarLoadSystem})
            SystemEntry::RemoveSystem(id);
        RunFor(0.1f);
        for (const std::string& line : logged) ADD_FAILURE() << secondsIntoTheRace << " s: " << line;
        EXPECT_EQ(ShownCount([](engine::Entity* e) {
                      return e->EntityAssetName().find("PlayerNameBillBoard") != std::string::npos;
                  }),
                  0);
    }
};

TEST(NameLabelRelease, LabelsGoBackBeforeTheirCarsWhenARaceIsCleared) {
    // Before the labels arrive, with every car still driving, and after some cars were broken.
    for (float seconds : {0.0f, 1.0f, 20.0f})
        for (bool marker : {false, true}) NameLabelRun().Run(seconds, marker);
}

// Two tags in front of the race camera: the farther one gives way while the nearer one covers it
// on the screen, and comes back once they are apart.
class TagLayoutRun final : public RaceFixture {
public:
    void TestBody() override {}

    void Run() {
        RaceFlowRegistry::RegisterAll();
        engine::RegisterRenderPrefabComponents();
        StartRace();
        auto* loader = SystemEntry::AddSystem(std::make_unique<RaceCameraLoadSystem>());
        auto task = loader->LoadRaceCameraAsync();
        RunUntil([&] { return task.IsDone(); }, 2);
        ASSERT_TRUE(task.IsDone() && task.Result());
        RaceCameraEntity* camera = task.Result();
        const glm::vec3 eye(0, 50, 0);
        camera->CachedTransform()->SetPosition(eye);
        camera->CameraRoot()->SetRotation(glm::quat(1, 0, 0, 0));
        auto* near = Show<NameBillboardEntity>("PlayerNameBillBoard", EntityGroupName::NameBillboard);
        auto* far = Show<NameBillboardEntity>("PlayerNameBillBoard", EntityGroupName::NameBillboard);
        ASSERT_TRUE(near && far);
        near->SetNameAndRegion("NEAR", "us");
        far->SetNameAndRegion("FAR", "us");
        struct Case {
            const char* what;
            glm::vec3 farAt;
            bool farShows;
        };
        near->CachedTransform()->SetPosition(eye + glm::vec3(0, 0, 12));
        for (auto [what, farAt, farShows] :
             {Case{"behind the near tag", {0.3f, 0.4f, 22}, false}, Case{"beside it", {9, 0, 22}, true},
              Case{"behind it again", {0, -0.3f, 24}, false}}) {
            far->CachedTransform()->SetPosition(eye + farAt);
            RunFor(1);
            EXPECT_GT(near->Visibility(), 0.9f) << what;
            if (farShows)
                EXPECT_GT(far->Visibility(), 0.9f) << what;
            else
                EXPECT_LT(far->Visibility(), 0.05f) << what;
        }
    }
};

TEST(NameLabelLayout, AFartherTagGivesWayToANearerOneItWouldCover) { TagLayoutRun().Run(); }

}  // namespace
}  // namespace game::test
