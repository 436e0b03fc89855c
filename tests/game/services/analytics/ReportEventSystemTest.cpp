/*
 * Checks the analytics reports by reading back the JSON lines they leave in the data folder. One
 * event becomes two lines, attribution first and app-events second, which is why the tests count
 * and index lines in pairs. The record grows during a test, so a check made after earlier reports
 * starts from the line count taken before. The last test leaves the fixture out and drives
 * AnalyticsClient with an AnalyticsFile directly.
 */
#include "../ServicesFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/runtime/systems/GameLogicException.h"
#include "game/services/analytics/AnalyticsFile.h"
#include "game/services/analytics/AnalyticsServices.h"
#include "game/services/analytics/ReportEventSystem.h"

using namespace game;

namespace {

class ReportEventSystemTest : public services::ServicesFixture {
protected:
    // The base fixture goes first, as the services are created in its dataDir. TearDown runs the
    // other way round and drops the services before the fixture.
    void SetUp() override {
        ServicesFixture::SetUp();
        AnalyticsServices::Create(dataDir.string());
        report = SystemEntry::AddSystem(std::make_unique<ReportEventSystem>());
    }
    void TearDown() override {
        AnalyticsServices::Reset();
        ServicesFixture::TearDown();
    }
    // Reads the whole record afresh on each call. A file that does not exist gives an empty list,
    // and a line that is not valid JSON throws. ordered_json keeps the keys as written, which the
    // check on parameter order needs; plain json would sort them.
    std::vector<nlohmann::ordered_json> Lines() const {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(dataDir / AnalyticsServices::kFileName);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
    ReportEventSystem* report = nullptr;
};

}  // namespace

TEST_F(ReportEventSystemTest, EveryReportGoesToBothServicesWithTheCommonParametersFirst) {
    report->ReportRaceComplete(12, "1.5K", 7);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["service"], "attribution");
    EXPECT_EQ(lines[1]["service"], "app-events");
    for (const auto& line : lines) {
        EXPECT_EQ(line["event"], "Victory");
        EXPECT_TRUE(line["time"].get<std::string>().ends_with("Z"));
        std::vector<std::string> keys;
        for (auto it = line["parameters"].begin(); it != line["parameters"].end(); ++it)
            keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"TotalGameTime", "DeviceID", "Version", "TotalGoldCoins",
                                                  "Level", "Reward", "HitTimes"}));
        EXPECT_EQ(line["parameters"]["Level"], "12");
        EXPECT_EQ(line["parameters"]["HitTimes"], "7");
        EXPECT_EQ(line["parameters"]["Reward"], "1.5K");
    }
}

TEST_F(ReportEventSystemTest, TheFirstLaunchSignsInBeforeLoggingIn) {
    ASSERT_EQ(data->GameLaunchTimes(), 1u);
    report->ReportGameLaunch();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "Res");
    EXPECT_EQ(lines[2]["event"], "Login");
}

TEST_F(ReportEventSystemTest, GuideReportsNameTheirStepAndRefuseOthers) {
    struct Case {
        int index;
        const char* start;
        const char* complete;
    };
    for (const Case& c : {Case{1, "StartGuide", "CompleteFirstGuide"},
                          {2, "StartSecondGuide", "CompleteSecondGuide"},
                          {3, "StartThirdGuide", "CompleteGuide"}}) {
        const size_t before = Lines().size();
        report->ReportGuideEventStart(c.index);
        report->ReportGuideEventComplete(c.index);
        const auto lines = Lines();
        // In the second case before is 4, so the start event sits at 4 and 5 and the completion at
        // 6 and 7.
        ASSERT_EQ(lines.size(), before + 4);
        EXPECT_EQ(lines[before]["event"], c.start);
        EXPECT_EQ(lines[before + 2]["event"], c.complete);
    }
    // 0 and 4 lie just outside the accepted steps 1 to 3. ADD_FAILURE is reached only if nothing
    // was thrown, and the message must end with the refused index.
    for (int bad : {0, 4}) {
        try {
            report->ReportGuideEventStart(bad);
            ADD_FAILURE() << bad;
        } catch (const GameLogicException& e) {
            EXPECT_EQ(std::string(e.what()),
                      "新手引导打点 只支持报告步骤1/2/3. guideReportIndex: " + std::to_string(bad));
        }
    }
}

TEST_F(ReportEventSystemTest, WithoutTheSaveDataEveryReportFails) {
    SystemEntry::RemoveSystem(SystemID::GameDataSystem);
    Frames(1);
    try {
        report->ReportRewardAdShow("Shop");
        ADD_FAILURE();
    } catch (const GameLogicException& e) {
        EXPECT_EQ(std::string(e.what()), "ReportEventSystem 需要 GameDataSystem");
    }
    // The exception has to come before anything is written, so that neither service is left with a
    // report the other lacks.
    EXPECT_TRUE(Lines().empty());
}

TEST(AnalyticsClientTest, AKeyIsNeverWrittenAndAnUnwritableFileIsNotFatal) {
    const auto file =
        std::filesystem::temp_directory_path() / ("gearyard_analytics_" + std::to_string(::getpid()));
    std::filesystem::remove(file);
    {
        // Declared before the client, whose callback refers to it, so it outlives the client; the
        // block ends both before the file is read.
        AnalyticsFile record(file.string());
        engine::AnalyticsClient client("attribution", [&](const std::string& line) { record.Append(line); });
        EXPECT_TRUE(client.Start("secret-dev-key-123", "com.zelk.gearyard"));
        client.Track("Login", {{"Level", "3"}});
    }
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("secret-dev-key-123"), std::string::npos);
    // Backs up the check above, which an empty file would also pass.
    EXPECT_NE(text.find(R"("Level":"3")"), std::string::npos);
    std::filesystem::remove(file);

    // The folder does not exist, so the line cannot be written; the callback ignores the result of
    // Append and the client still counts the event.
    AnalyticsFile missing("/nonexistent-folder/analytics.jsonl");
    engine::AnalyticsClient nowhere("app-events", [&](const std::string& line) { missing.Append(line); });
    nowhere.Track("Login", {});
    EXPECT_EQ(nowhere.TrackedCount(), 1);
}
