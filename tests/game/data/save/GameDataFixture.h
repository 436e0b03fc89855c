/*
 * Gives save-data tests a small running game: an engine, a system registry that the engine ticks,
 * generated tables and a private save folder. A test calls Add to create the save system, changes
 * data through it, and calls Frame so that queued events are dispatched and end up as text in the
 * events list. Relaunch ends one run and starts another on the same file, and the byte helpers let
 * a test read or plant that file. The tables and the log sink are global, so TearDown has to undo
 * them.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/events/EventBus.h"
#include "engine/platform/FocusEvents.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/save/PersistenceDataCodec.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/tables/LevelTable.h"
#include "game/data/tables/TableSchema.h"
#include "game/data/tables/TableWriter.h"
#include "game/data/tables/VehicleGoldPriceTable.h"
#include "game/data/tables/VehicleTable.h"
#include "game/runtime/events/GameEvents.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemFrameModule.h"

namespace game::testing {

// A table file from rows of cells, through the same sheet writer the asset build uses.
inline std::vector<uint8_t> TableBytes(const char* name, const std::vector<std::vector<std::string>>& rows) {
    const TableSchema* schema = TableSchema::Find(name);
    std::string sheet;
    // Cells are joined without quoting, so a cell must not contain a comma; list values such as
    // "1;1" use semicolons.
    auto line = [&sheet](const std::vector<std::string>& cells) {
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i) sheet += ',';
            sheet += cells[i];
        }
        sheet += '\n';
    };
    std::vector<std::string> header;
    // The header comes from the schema, so rows must supply their cells in the schema's column
    // order.
    for (const auto& column : schema->columns) header.push_back(TableSchema::HeaderCell(column));
    line(header);
    for (const auto& row : rows) line(row);
    return TableWriter::WriteSheet(*schema, sheet, name);
}

// Player levels 1..levels needing 100 × level experience; car levels 1..cars with speed and
// acceleration 10 × level, merge experience 10 × level and quick-buy one below the owned level.
inline void LoadTables(int levels = 10, int cars = 10) {
    std::vector<std::vector<std::string>> levelRows, carRows, priceRows;
    for (int l = 1; l <= levels; ++l)
        levelRows.push_back({std::to_string(l), std::to_string(100 * l), "0", "0", "4"});
    for (int c = 1; c <= cars; ++c) {
        const std::string s = std::to_string(c);
        // Level 1 has no level below it, so its quick-buy cell stays at 1; level 5, for example,
        // gets 4.
        carRows.push_back({s, std::to_string(10 * c), std::to_string(20 * c), std::to_string(10 * c),
                           std::to_string(c), "Car" + s, "Car" + s, "1", "1", "3600", "1;1", "1;1",
                           std::to_string(c > 1 ? c - 1 : 1), std::to_string(5 * c)});
        priceRows.push_back({s, "100;200;400", "300"});
    }
    // Parsing replaces the rows already loaded, which lets a test call this again with other
    // sizes, even after the save system exists.
    LevelTable::Parse(TableBytes("Level", levelRows));
    VehicleTable::Parse(TableBytes("Vehicle", carRows));
    VehicleGoldPriceTable::Parse(TableBytes("VehicleGoldPrice", priceRows));
}

// The tables outlive the fixture, so without this the next test in the process would start with
// these rows.
inline void ClearTables() {
    const std::vector<uint8_t> empty{0, 0, 0, 0};
    LevelTable::Parse(empty);
    VehicleTable::Parse(empty);
    VehicleGoldPriceTable::Parse(empty);
}

// A file that is missing or cannot be opened gives an empty vector, not an error.
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on file when the
    // function returns. Old content is replaced, and binary mode keeps scrambled bytes unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
}

// An engine, a system registry ticked by it, the tables above and a fresh data folder; the game
// events that the save data fires are recorded as short lines.
class GameDataFixture : public ::testing::Test {
protected:
    // A fixed start time lets tests compare stored timestamps exactly.
    static constexpr double kNow = 1'700'000'000;

    void SetUp() override {
        // The process id and test name keep test processes that run side by side out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("gearyard_save_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine.AddModule<engine::FocusEvents>(engine::FramePhase::Input);
        // The module is given the registry by reference, so the registry must stay alive until the
        // engine has shut down.
        engine.AddModule<SystemFrameModule>(engine::FramePhase::Game, *entry);
        // The sink captures this fixture and keeps only warnings and worse; TearDown must detach
        // it before the fixture is destroyed.
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Warning) log.emplace_back(line);
        });
        Record();
        LoadTables();
    }
    void TearDown() override {
        engine.Shutdown();  // the registry's last pass, while the registry still exists
        entry.reset();
        engine::Log::SetSink({});
        ClearTables();
        // The folder goes last, after the systems that could still write a save into it are gone.
        std::filesystem::remove_all(dir);
    }

    GameDataSystem* Add(bool developerSave = false) {
        auto system = std::make_unique<GameDataSystem>(dir.string(), developerSave);
        // The clock has to be set before the system is handed over, because adding it already
        // stamps a new player with the current time.
        system->SetClock([this] { return now; });
        // The registry takes ownership; the returned pointer is valid only until the system is
        // removed.
        return SystemEntry::AddSystem(std::move(system));
    }
    // The run ends (the system saves) and a new run loads the file again.
    GameDataSystem* Relaunch(bool developerSave = false) {
        SystemEntry::RemoveSystem(SystemID::GameDataSystem);
        // The frame lets the registry finish the removal before a second system with the same id
        // is added. Pointers from the earlier Add must not be used afterwards.
        Frame();
        return Add(developerSave);
    }
    void Frame(float dt = 1.0f / 60) { engine.Frame(dt); }
    void RunFor(float seconds, float dt = 0.25f) {
        // The small slack stops rounding in the summed time from adding a frame: 1 second at 0.25
        // runs four. A remainder costs a full frame, so 0.6 seconds runs three.
        for (float t = 0; t < seconds - 1e-4f; t += dt) Frame(dt);
    }

    std::filesystem::path SavePath() const { return dir / "save.config"; }
    static std::string Unscramble(std::vector<uint8_t> bytes) {
        // The same call with the same key both scrambles and restores, so this and Scrambled are
        // inverses.
        PersistenceDataCodec::Scramble(bytes, PersistenceDataCodec::kScrambleKey);
        return {bytes.begin(), bytes.end()};
    }
    static std::string Scrambled(const std::string& json) {
        std::vector<uint8_t> bytes(json.begin(), json.end());
        PersistenceDataCodec::Scramble(bytes, PersistenceDataCodec::kScrambleKey);
        return {bytes.begin(), bytes.end()};
    }
    // Saves are written off the main thread: this waits for those already started.
    void Settle() {
        // With no save system registered there is nothing to wait for.
        if (auto* data = GameDataSystem::Get()) data->FinishSaves();
    }
    std::string SavedJson() {
        // Reading before pending writes finish could return the previous save.
        Settle();
        return Unscramble(ReadBytes(SavePath()));
    }

    engine::Engine engine;
    // Members are destroyed in reverse order, so the registry would go before the engine that
    // ticks it; TearDown therefore shuts the engine down explicitly first.
    std::unique_ptr<SystemEntry> entry = std::make_unique<SystemEntry>();
    std::filesystem::path dir;
    // The clock reads this member at each call, so assigning to it moves the game's time at once.
    double now = kNow;
    std::vector<std::string> events;
    std::vector<std::string> log;

private:
    template <class T, class F>
    void On(F format) {
        // The key joins this fixture with the event id, giving each event type its own handler.
        // Lines are added when an event is delivered, not when it is raised.
        engine.Events().Subscribe(T::EventId, engine::HandlerKey::Of(this, T::EventId),
                                  [this, format](const engine::GameEventArgs& e) {
                                      if (const T* args = EventArgsAs<T>(e)) events.push_back(format(*args));
                                  });
    }
    void Record() {
        // Tests compare these lines word for word, so changing a format here means changing the
        // expectations too. Enum values are printed as numbers.
        On<OnCoinCountChangedEventArgs>([](auto& e) { return "coins " + e.count.str(); });
        On<OnDiamondCountChangedEventArgs>([](auto& e) { return "diamonds " + std::to_string(e.count); });
        On<OnPlayerLevelUpEventArgs>(
            [](auto& e) { return "level " + std::to_string(e.newLevel) + " exp " + e.expInLevel.str(); });
        On<OnPlayerExpChangeEventArgs>([](auto& e) { return "exp " + e.exp.str(); });
        On<OnMaxUnlockVehicleLevelIncreasedEventArgs>(
            [](auto& e) { return "unlocked " + std::to_string(e.newMaxLevel); });
        On<OnGiftBoxOpenedEventArgs>([](auto& e) { return "box opened " + std::to_string(e.giftSlotIndex); });
        On<OnCarMergedEventArgs>([](auto& e) {
            return "merged " + std::to_string(e.carLevel) + " on " + std::to_string(e.slotIndex);
        });
        On<OnNewCarGetOnSlotEventArgs>([](auto& e) {
            return "new car " + std::to_string(e.carLevel) + " on " + std::to_string(e.slotIndex) +
                   " source " + std::to_string(static_cast<int>(e.source));
        });
        On<OnSoundStatusChangedEventArgs>(
            [](auto& e) { return std::string("sound ") + (e.isEnable ? "on" : "off"); });
        On<OnVibrationStatusChangedEventArgs>(
            [](auto& e) { return std::string("vibration ") + (e.isEnable ? "on" : "off"); });
        On<OnGraphicQualityChangedEventArgs>(
            [](auto& e) { return "quality " + std::to_string(static_cast<int>(e.graphicQuality)); });
    }
};

}  // namespace game::testing
