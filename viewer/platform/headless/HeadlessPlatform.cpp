/*
 * Drives a screen's polling loop from scripted input on a virtual clock, and records what the
 * screen did. Presents count frames and, when paced, move the clock; ProcessMessages then compares
 * both with the script and passes whatever has come due through Deliver to the handler.
 * WaitForEvents jumps the clock to the next due moment and ends in ProcessMessages itself, so
 * input reaches the handler by the same path either way. Running out of script or of allowed
 * presents, like ending the process, leaves the loop by an exception.
 */
#include "viewer/platform/headless/HeadlessPlatform.h"

#include <QImage>
#include <cstring>
#include <utility>

namespace folivo {

// Inputs given for the same frame keep the order they were added in, as a multimap holds equal
// keys in insertion order.
void HeadlessPlatform::AtFrame(int frames, Input input) { byFrame_.emplace(frames, input); }

void HeadlessPlatform::AtTick(std::uint32_t tick, Input input) { byTick_.emplace(tick, input); }

void HeadlessPlatform::SetDisplay(const DisplayMode& mode) {
    display_ = mode;
    ++displayChanges_;
}

void HeadlessPlatform::ClientOrigin(int& x, int& y) const {
    // The window's place; the whole screen in full-screen.
    const bool full = display_ && display_->fullScreen;
    x = full ? 0 : window_.x;
    y = full ? 0 : window_.y;
}

std::optional<WindowPlace> HeadlessPlatform::WindowPlacement() const {
    // A hidden display has no place either, though window_ keeps its value for the next time the
    // window is shown.
    if (!display_ || display_->fullScreen) return std::nullopt;
    return window_;
}

void HeadlessPlatform::PlaceWindow(const WindowPlace& place) {
    placesGiven_.push_back(place);
    window_ = place;
}

void HeadlessPlatform::PresentWithPictures(const Surface& backBuffer, const TRect& source,
                                           const std::vector<PictureOnDisplay>& pictures) {
    // Copies of the pictures are kept along with the frames, for the tests
    // to read; a benchmark that keeps no frames does not pay for them.
    std::vector<LaidOver> copies;
    if (keepFrames_)
        for (const PictureOnDisplay& over : pictures)
            if (over.picture) copies.push_back({*over.picture, over.x, over.y});
    // Handed over through a member because Present takes no pictures; Present empties it again, so
    // a plain Present afterwards leaves no pictures in lastPictures_.
    picturesComing_ = std::move(copies);
    Present(backBuffer, source);
}

void HeadlessPlatform::Present(const Surface& backBuffer, const TRect&) {
    // The pictures of this present, if any, are there for its callback.
    lastPictures_ = std::exchange(picturesComing_, {});
    if (keepFrames_) {
        // The copy below needs both surfaces to be the same size; the kept one is made anew only
        // when the size changes.
        if (lastFrame_.Width() != backBuffer.Width() || lastFrame_.Height() != backBuffer.Height())
            lastFrame_ = Surface(backBuffer.Width(), backBuffer.Height());
        std::memcpy(lastFrame_.Data(), backBuffer.Data(), backBuffer.ByteSize());
    }
    // Counted before the callback runs: a callback that throws must not see
    // the same frame again.
    const int index = presents_++;
    if (paced_) clock_ += presentInterval_;
    // With a limit of 3 the fourth present throws: it is already counted and its frame kept, but
    // its callback does not run.
    if (presents_ > presentLimit_) throw ScriptExhausted{presents_};
    if (onPresent_) onPresent_(backBuffer, index);
}

void HeadlessPlatform::Deliver(const Input& input) {
    // Counted even when no handler is set, so a screen comparing EventsSeen still notices the
    // input.
    ++eventsSeen_;
    switch (input.kind) {
        case Input::KeyDown:
            // Recorded before the handler runs, so that IsKeyDown already answers true inside it.
            keysDown_.insert(input.key);
            if (handler_) handler_->KeyDown(input.key);
            break;
        case Input::KeyUp:
            keysDown_.erase(input.key);
            break;
        case Input::MouseDown:
            if (handler_) handler_->MouseDown(input.button, input.x, input.y);
            break;
        case Input::MouseUp:
            if (handler_) handler_->MouseUp(input.button, input.x, input.y);
            break;
        case Input::MouseMove:
            if (handler_) handler_->MouseMove(input.x, input.y);
            break;
        case Input::Close:
            if (handler_) handler_->CloseRequested();
            break;
        case Input::Wheel:
            if (handler_) handler_->WheelTurned(input.notches);
            break;
        case Input::Drop:
            if (handler_) handler_->FilesDropped(input.files);
            break;
    }
}

void HeadlessPlatform::ProcessMessages() {
    // Take what is due first: a handler may add to the script or end the
    // process.
    std::vector<Input> due;
    // Inputs due by frame go ahead of those due by tick, whichever was scripted first. What a
    // handler adds during delivery waits for the next call, even if it is already due.
    for (auto it = byFrame_.begin(); it != byFrame_.end() && it->first <= Frames();) {
        due.push_back(it->second);
        it = byFrame_.erase(it);
    }
    for (auto it = byTick_.begin(); it != byTick_.end() && it->first <= TickCount();) {
        due.push_back(it->second);
        it = byTick_.erase(it);
    }
    for (const Input& input : due) Deliver(input);
}

bool HeadlessPlatform::InputDue() const {
    return (!byFrame_.empty() && byFrame_.begin()->first <= Frames()) ||
           (!byTick_.empty() && byTick_.begin()->first <= TickCount());
}

void HeadlessPlatform::WaitForEvents(std::optional<std::uint32_t> untilTick) {
    // With waiting switched off the test stops at once and a pending wake-up stays pending;
    // otherwise the exchange uses it up, so one wake-up ends one wait. The signed difference keeps
    // untilTick right across the wrap: at tick 4294967290 an untilTick of 5 is 11 ms ahead, not
    // long past.
    const bool dueNow = !waitsForInput_ || wakeUpPending_.exchange(false) || InputDue() ||
                        (untilTick && static_cast<std::int32_t>(*untilTick - TickCount()) <= 0);
    if (!dueNow) {
        // The first of: the script's next input by frame, by tick, and the
        // time the screen gave. With none, nothing could ever end the wait.
        std::optional<double> until;
        bool byFrame = false;
        const auto consider = [&until, &byFrame](double at, bool frame) {
            // Strictly earlier, so on a tie the frame input, considered first, wins and its exact
            // frame count is used.
            if (!until || at < *until) {
                until = at;
                byFrame = frame;
            }
        };
        const int framesAhead = byFrame_.empty() ? 0 : byFrame_.begin()->first - Frames();
        if (!byFrame_.empty()) consider(clock_ + framesAhead * presentInterval_, true);
        // Adding a whole number of ticks keeps the clock's fraction: from 16.67 (tick 16) to tick
        // 56 adds 40, giving 56.67, which reads as 56.
        if (!byTick_.empty()) consider(clock_ + static_cast<std::uint32_t>(byTick_.begin()->first - TickCount()), false);
        if (untilTick) consider(clock_ + static_cast<std::uint32_t>(*untilTick - TickCount()), false);
        if (!until) throw ScriptExhausted{presents_};
        const double waited = *until - clock_;
        clock_ = *until;
        ++idleWaits_;
        // A wait for a frame input adds exactly the frames missing, so Frames() reaches its key
        // without rounding: at frame 10 with input at 13, 3 are added. A wait by time counts whole
        // refreshes: 40 ms at 60 a second gives 2. An interval of zero would divide by zero, so it
        // counts none.
        idleFrames_ += byFrame                  ? framesAhead
                       : presentInterval_ > 0.0 ? static_cast<int>(waited / presentInterval_)
                                                : 0;
    }
    ProcessMessages();
}

MessageAnswer HeadlessPlatform::MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                                           MessageButtons buttons) {
    dialogs_.push_back({Dialog::Message, text, caption, icon, buttons});
    ++eventsSeen_;
    if (!messageAnswers_.empty()) {
        MessageAnswer answer = messageAnswers_.front();
        messageAnswers_.pop_front();
        return answer;
    }
    switch (buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::YesNo:
            return MessageAnswer::No;
        default:
            return MessageAnswer::Cancel;
    }
}

std::optional<std::string> HeadlessPlatform::OpenFileDialog(const std::string& filter, const std::string& startFolder) {
    dialogs_.push_back({Dialog::OpenFile, filter, startFolder, MessageIcon::None, MessageButtons::Ok});
    ++eventsSeen_;
    // Runs after the dialog is recorded and before the answers are looked at, so the callback can
    // still queue the answer to this very dialog.
    if (browse_) browse_();
    if (fileAnswers_.empty()) return std::nullopt;
    // An answer may itself be empty: a scripted cancel, which uses up its place in the queue.
    std::optional<std::string> answer = fileAnswers_.front();
    fileAnswers_.pop_front();
    return answer;
}

std::optional<FontChoice> HeadlessPlatform::FontDialog(const FontChoice& initial) {
    dialogs_.push_back({Dialog::Font, initial.name, "", MessageIcon::None, MessageButtons::Ok});
    ++eventsSeen_;
    if (fontAnswers_.empty()) return std::nullopt;
    std::optional<FontChoice> answer = fontAnswers_.front();
    fontAnswers_.pop_front();
    return answer;
}

void HeadlessPlatform::EndProcess(int status) {
    // Stored before the throw, so EndStatus can be read once the screens have unwound.
    endStatus_ = status;
    throw ProcessEnded{status};
}

bool HeadlessPlatform::SaveLastFrame(const std::filesystem::path& png) const {
    // QImage only wraps the frame's memory here, so lastFrame_ must stay unchanged until the save
    // is done. Rows are four bytes a pixel over the stored width, and Format_RGB32 ignores the
    // fourth byte.
    QImage image(reinterpret_cast<const uchar*>(lastFrame_.Data()), lastFrame_.StoredWidth(), lastFrame_.StoredHeight(),
                 lastFrame_.StoredWidth() * 4, QImage::Format_RGB32);
    return image.save(QString::fromStdString(png.string()), "PNG");
}

}  // namespace folivo
