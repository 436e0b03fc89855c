/*
 * Plays a close-up into the race camera's opening sweep at different moments and checks that the
 * camera ends in the normal chase. Each case builds its own race, loads the camera, attaches the
 * opening movement and then adds the close-up. A watcher counts the movement components while the
 * race runs, so an overlap that has gone again by the end is still caught.
 */
#include "engine/render/RenderPrefabComponents.h"
#include "game/race/RaceFixture.h"
#include "game/race_flow/RaceFlowRegistry.h"
#include "game/race_flow/camera/CameraMovementInCarCollide.h"
#include "game/race_flow/camera/CameraMovementInRaceBegin.h"
#include "game/race_flow/camera/RaceCameraEntity.h"
#include "game/race_flow/camera/RaceCameraLoadSystem.h"

namespace game::test {
namespace {

// The race camera on a real race: its movements hand over to one another however a crash's
// close-up falls into the opening sweep.
class CameraHandOverTest : public RaceFixture {
protected:
    // Returns null when the camera has not loaded within two seconds; the caller must check before
    // using it. The sweep starts on return, so the times in the cases count from here.
    RaceCameraEntity* StartWithCamera() {
        RaceFlowRegistry::RegisterAll();
        engine::RegisterRenderPrefabComponents();
        StartRace();
        auto* loader = SystemEntry::AddSystem(std::make_unique<RaceCameraLoadSystem>());
        auto task = loader->LoadRaceCameraAsync();
        RunUntil([&] { return task.IsDone(); }, 2);
        RaceCameraEntity* camera = task.IsDone() ? task.Result() : nullptr;
        if (!camera) return nullptr;
        camera->AddComponent<CameraMovementInRaceBegin>(player);
        camera->AddComponent<RoadDetector>(camera->CachedTransform());
        return camera;
    }
    static int Movements(const RaceCameraEntity& camera) {
        int n = 0;
        for (int id :
             {EntityComponentID::CameraMovementInRaceBegin, EntityComponentID::CameraMovementInRace,
              EntityComponentID::CameraMovementInCarCollide, EntityComponentID::CameraBackToNormalMovement})
            n += camera.ContainComponent(id);
        return n;
    }
};

// One race of its own per case: the close-up starts `closeUpAt` seconds into the 2.5 s sweep, and
// a second one may follow while the camera returns from the first.
class HandOverRun final : public CameraHandOverTest {
public:
    // The empty body makes the class concrete, so a plain TEST can create it as an object. The
    // framework does not run that object, so it calls neither SetUp nor TearDown on it.
    void TestBody() override {}

    void Run(float closeUpAt, float secondCloseUpAfter) {
        RaceCameraEntity* camera = StartWithCamera();
        ASSERT_NE(camera, nullptr);
        CarEntity* hit = match->AllAiList().front();
        int most = 0;
        watchers.push_back([&] { most = std::max(most, Movements(*camera)); });
        RunFor(closeUpAt);
        camera->AddComponent<CameraMovementInCarCollide>(player, hit);
        if (secondCloseUpAfter > 0) {
            RunFor(secondCloseUpAfter);
            // The first close-up may still be running or may have ended by now. A running one is
            // given its target again, since adding another would put two on the camera.
            if (auto* closeUp = camera->GetComponent<CameraMovementInCarCollide>(
                    EntityComponentID::CameraMovementInCarCollide))
                closeUp->RefreshTarget(player, hit);
            else
                camera->AddComponent<CameraMovementInCarCollide>(player, hit);
        }
        RunFor(5);
        EXPECT_TRUE(camera->ContainComponent(EntityComponentID::CameraMovementInRace)) << closeUpAt;
        EXPECT_EQ(Movements(*camera), 1) << closeUpAt;
        EXPECT_LE(most, 1) << closeUpAt << ": two movements held the camera at once";
        for (const std::string& line : logged) ADD_FAILURE() << closeUpAt << ": " << line;
        // The watcher refers to locals of this call, so it has to go before they do.
        watchers.clear();
    }
};

TEST(CameraHandOver, ACloseUpDuringTheOpeningSweepEndsInOneChase) {
    struct Case {
        float closeUpAt, secondCloseUpAfter;  // 0: no second close-up
    };
    // 2.4 and 2.45 fall just before the sweep ends at 2.5 s, and 3.0 falls after it, into the
    // chase.
    for (auto [closeUpAt, second] :
         {Case{0.3f, 0}, Case{1.2f, 0}, Case{2.4f, 0}, Case{2.45f, 0.2f}, Case{0.5f, 0.9f}, Case{3.0f, 0}})
        HandOverRun().Run(closeUpAt, second);
}

}  // namespace
}  // namespace game::test
