#include "RealWindowTest.h"

#include <cstdlib>
#include <iostream>

namespace realwindow {

namespace fs = std::filesystem;

namespace {

const fs::path kWorkFolder = REALWINDOW_WORK_DIR;
const fs::path kFailureFolder = REALWINDOW_FAILURE_DIR;

// The desktop of the case that runs now, while it is open.
Desktop* openDesktop = nullptr;

// Right below each failure that does not say it already, what the screen
// showed at that moment: a check written in a case (a size compared, a
// file read) knows nothing of the windows around it.
class ScreenAtEachFailure : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (!result.failed() || openDesktop == nullptr) return;
        if (std::string(result.message()).find(Desktop::kOnTheScreen) != std::string::npos) return;
        std::cout << openDesktop->DescribeScreen() << "\n" << std::flush;
    }
};

}  // namespace

void RealWindowTest::SetUpTestSuite() { StartSession({XSession::kScreenWidth, XSession::kScreenHeight}); }

void RealWindowTest::StartSession(QSize screen) {
    static const bool listening = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new ScreenAtEachFailure);
        return true;
    }();
    (void)listening;
    session_ = XSession::Start(kWorkFolder, whyNoSession_, screen);
}

void RealWindowTest::TearDownTestSuite() { session_.reset(); }

void RealWindowTest::SetUp() {
    if (!session_)
        GTEST_SKIP() << "No X server could be started, so the real-window cases do not run: " << whyNoSession_;
    // A screenshot of an earlier failure of this case would mislead now.
    std::error_code ignored;
    fs::remove(kFailureFolder / (CaseName().string() + ".png"), ignored);
    Open(*session_, kWorkFolder);
    openDesktop = &Desk();
}

fs::path RealWindowTest::CaseName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}

void RealWindowTest::TearDown() {
    openDesktop = nullptr;
    if (session_ && HasFailure()) {
        // What the screen showed, for whoever reads the failure.
        fs::create_directories(kFailureFolder);
        const fs::path shot = kFailureFolder / (CaseName().string() + ".png");
        if (session_->Shot().save(QString::fromStdString(shot.string())))
            std::cout << "Screen at the failure: " << shot.string() << "\n";
        ReportOutputs(std::cout);
    }
    Close();
}

void RealWindowTest::KeepStage(const std::string& stage) {
    const char* folder = std::getenv("REALWINDOW_SHOTS");
    if (folder == nullptr || *folder == '\0') return;
    ++stagesKept_;
    const std::string number = (stagesKept_ < 10 ? "0" : "") + std::to_string(stagesKept_);
    const fs::path shot = fs::path(folder) / (CaseName().string() + "-" + number + "-" + stage + ".png");
    fs::create_directories(shot.parent_path());
    X().Shot().save(QString::fromStdString(shot.string()));
}

}  // namespace realwindow
