#pragma once
// The program-wide objects of a test run: an application object without core
// objects of its own (the test program made them) and a temporary folder in
// which sample documents are written from a description.

#include "app/Pr2App.h"
#include "services/CmdExecute_param.h"
#include "core/Utf8.h"
#include "tools/SampleDescription.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class AppTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "orv-app-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        const char* argv[] = {"orvane"};
        app_ = std::make_unique<Pr2App>(1, argv, false);
        ASSERT_TRUE(app_->InitInstance());
    }
    void TearDown() override {
        app_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The documents of the description written into the folder.
    void WriteSamples(const std::string& description) {
        SampleDescription samples;
        ASSERT_TRUE(samples.Parse(description)) << samples.GetError();
        ASSERT_TRUE(samples.WriteAll(folder_.string())) << samples.GetError();
    }
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    // A request as a command string: blanks separate, quotes keep them.
    static CmdExecute_param Request(const std::string& text) {
        CmdExecute_param request;
        request.ReadCommandString(Utf8ToText(text));
        return request;
    }
    // Runs the command string with the application's executor; the request is kept.
    CmdExecute_param& Run(const std::string& text) {
        last_ = Request(text);
        app_->GetExecutor().Execute(last_);
        return last_;
    }
    static std::string Answer(const CmdExecute_param& request) { return TextToUtf8(request.answer); }

    std::filesystem::path folder_;
    std::unique_ptr<Pr2App> app_;
    CmdExecute_param last_;
};
