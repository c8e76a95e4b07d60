// A fresh directory for each test of a fixture, named after the suite and the process, removed
// after the test with whatever it holds; and a fixture for runs of the tool in it, with a TMPDIR
// of its own and {D} in arguments standing for the directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class ScratchDir : public testing::Test {
  protected:
    void SetUp() override {
        const std::string suite = testing::UnitTest::GetInstance()->current_test_suite()->name();
        dir = std::filesystem::temp_directory_path() /
              ("tarvaxen-" + suite + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

class ToolScratch : public ScratchDir {
  protected:
    void SetUp() override {
        ScratchDir::SetUp();
        std::filesystem::create_directories(tmp());
    }
    std::filesystem::path tmp() const { return dir / "tmp"; }
    // The arguments with every {D} replaced by the test's directory.
    std::string in(std::string args) const { return within(dir, std::move(args)); }
    static std::string within(const std::filesystem::path& d, std::string args) {
        for (std::size_t at; (at = args.find("{D}")) != std::string::npos;)
            args.replace(at, 3, d.string());
        return args;
    }
};

namespace scratch {

// Every entry under dir, relative to it, sorted.
inline std::vector<std::string> entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        names.push_back(e.path().lexically_relative(dir).string()); // links not followed
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace scratch
