#pragma once

// The fixture of every real-window case: one X session (Xvfb and openbox)
// per suite, a desktop with a private user per case, and on failure a
// screenshot and the programs' output kept for the reader.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <QSize>

#include "Desktop.h"

namespace realwindow {

class RealWindowTest : public ::testing::Test, protected Desktop {
protected:
    static void SetUpTestSuite();
    // Starts the suite's X session with a screen of this size.
    static void StartSession(QSize screen);
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The desktop, for the helpers that drive one program each.
    Desktop& Desk() { return *this; }

    // Keeps the screen as it is now under the name of the stage, when the
    // environment variable REALWINDOW_SHOTS names a folder: a reader can
    // then follow a long case picture by picture.
    void KeepStage(const std::string& stage);

private:
    static std::filesystem::path CaseName();

    static inline std::unique_ptr<XSession> session_;
    static inline std::string whyNoSession_;
    int stagesKept_ = 0;
};

}  // namespace realwindow
