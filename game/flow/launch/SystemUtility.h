#pragma once

#include "engine/core/Task.h"

namespace game {

// The steps of the launch routine, each a task that completes when its step is done.
class SystemUtility {
public:
    static engine::Task<> InitResourceAsync();
    static engine::Task<> InitFundamentalSystemsAsync();
    static engine::Task<> LoadTables();
    static engine::Task<> WarmUpShaders();
    static engine::Task<> LoadFundamentalUIResource();
    static engine::Task<> InitSdks();
};

}  // namespace game
