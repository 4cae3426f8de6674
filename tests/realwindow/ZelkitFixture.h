#pragma once

// The fixture of the cases that drive Zelkit alone.

#include "BookFiles.h"
#include "Poll.h"
#include "RealWindowTest.h"
#include "ScreenChecks.h"
#include "ZelkitDriver.h"

namespace realwindow {

namespace fs = std::filesystem;

class ZelkitTest : public RealWindowTest, protected ZelkitDriver {
protected:
    ZelkitTest() : ZelkitDriver(Desk()) {}
};

}  // namespace realwindow
