#pragma once

// What a long drop tells as it goes, and how it hears that the user wants
// it stopped. The drop intake calls it as each file is read; the window
// shows a progress dialog with a cancel button, tests count and cancel.

namespace zelkit {

class TDropProgress {
public:
    virtual ~TDropProgress() = default;
    // done of total files are read. False once the user has asked to stop:
    // the intake then reads no more, and the list goes back to what it was
    // before the drop.
    virtual bool Advance(int done, int total) = 0;
};

}  // namespace zelkit
