#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace tooltest {

// Runs one of the asset tools the build uses, on files written into a fresh folder per test case.
class ToolTest : public ::testing::Test {
protected:
    explicit ToolTest(std::string tool) : tool(std::move(tool)) {}

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              (tool + "_test_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The tool's exit status; its error output goes to Stderr().
    int Run(const std::string& arguments) {
        const std::string command = std::string(GEARYARD_BIN_DIR) + "/" + tool + " " + arguments + " 2>" +
                                    (dir / "stderr.txt").string();
        return std::system(command.c_str());
    }
    std::string Stderr() {
        std::ifstream in(dir / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir;

private:
    std::string tool;
};

}  // namespace tooltest
