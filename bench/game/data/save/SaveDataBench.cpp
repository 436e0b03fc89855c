#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/save/GameDataSystem.h"
#include "game/runtime/systems/SystemEntry.h"

namespace {

namespace fs = std::filesystem;

// A save of a player well into the game: a full garage, many purchases, a long coin balance.
struct SaveBench {
    SaveBench() {
        dir = fs::temp_directory_path() / ("gearyard_bench_save_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        engine::Log::SetLevel(engine::LogLevel::Error);
        data = game::SystemEntry::AddSystem(std::make_unique<game::GameDataSystem>(dir.string()));
        data->IncreaseCoin(game::BigInteger("987654321098765432109876543210987654321"));
        for (int slot = 0; slot < 12; ++slot) data->SetSlotCarLevel(slot, 20 + slot);
        for (int level = 1; level <= 40; ++level)
            for (int i = 0; i < level; ++i) data->RecordCarLevelPurchaseOnce(level);
        data->SaveNow();
    }
    ~SaveBench() {
        entry.reset();
        fs::remove_all(dir);
    }

    engine::Engine engine;
    std::unique_ptr<game::SystemEntry> entry = std::make_unique<game::SystemEntry>();
    fs::path dir;
    game::GameDataSystem* data = nullptr;
};

// What a frame pays for a save: the record turned into its bytes and handed to the writer.
void BM_SaveDataImmediate(benchmark::State& state) {
    SaveBench bench;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.data->SaveDataImmediate());
        state.PauseTiming();
        bench.data->FinishSaves();  // one save at a time, as play makes them
        state.ResumeTiming();
    }
}
// Each round waits for the disk's syncs untimed: a fixed count keeps the run short.
BENCHMARK(BM_SaveDataImmediate)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The whole save as the quit waits for it: written, synced, renamed, the folder synced.
void BM_SaveNow(benchmark::State& state) {
    SaveBench bench;
    for (auto _ : state) benchmark::DoNotOptimize(bench.data->SaveNow());
}
BENCHMARK(BM_SaveNow)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_LoadSave(benchmark::State& state) {
    SaveBench bench;
    for (auto _ : state) {
        game::GameDataSystem loader(bench.dir.string());
        // Called by hand, since no SystemEntry adds this loader.
        loader.OnAdd();
        benchmark::DoNotOptimize(loader.CoinCount());  // never added, so it writes nothing back
    }
}
BENCHMARK(BM_LoadSave)->Unit(benchmark::kMicrosecond);

}  // namespace
