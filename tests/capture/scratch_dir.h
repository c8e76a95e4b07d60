// A fresh directory for each test of a fixture, named after the suite and the process, removed
// after the test with whatever it holds.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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
