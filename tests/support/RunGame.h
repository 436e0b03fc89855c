#pragma once

#include <cstdio>
#include <string>

namespace test_support {

struct RunResult {
    int status = -1;     // as pclose gives it
    std::string output;  // stdout and stderr together
};

// Runs the built game with `args` (shell words) and collects what it printed.
inline RunResult RunGame(const std::string& args) {
    RunResult r;
    const std::string command = std::string(GEARYARD_BIN_DIR) + "/gearyard " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
    r.status = pclose(pipe);
    return r;
}

}  // namespace test_support
