/*
 * Tests the record of held keys, which is fed Qt key codes and asked in terms of Key. BeginBatch
 * divides the events into rounds: a release in the same round as its press takes effect only when
 * the next round begins, so that code polling between rounds still sees a short tap.
 */
#include "viewer/platform/qt/KeyState.h"

#include <Qt>
#include <gtest/gtest.h>

namespace folivo {
namespace {

TEST(KeyState, NothingIsHeldAtFirst) {
    const KeyState keys;
    EXPECT_FALSE(keys.IsDown(Key::Left));
    EXPECT_FALSE(keys.IsDown(Key::Other));
}

TEST(KeyState, HeldFromPressToRelease) {
    KeyState keys;
    keys.Pressed(Qt::Key_Left);
    EXPECT_TRUE(keys.IsDown(Key::Left));
    EXPECT_FALSE(keys.IsDown(Key::Right));
    // Puts the press in an earlier batch; otherwise the release below would be held over.
    keys.BeginBatch();
    keys.Released(Qt::Key_Left);
    EXPECT_FALSE(keys.IsDown(Key::Left));
}

TEST(KeyState, ATapWithinOneBatchIsHeldUntilTheNextBatch) {
    KeyState keys;
    keys.Pressed(Qt::Key_Space);
    keys.Released(Qt::Key_Space);
    EXPECT_TRUE(keys.IsDown(Key::Space));
    keys.BeginBatch();
    EXPECT_FALSE(keys.IsDown(Key::Space));

    // Pressed again before the next batch: held on.
    keys.Pressed(Qt::Key_Space);
    keys.Released(Qt::Key_Space);
    // This press has to cancel the release still pending, or BeginBatch would let go of a key that
    // is down.
    keys.Pressed(Qt::Key_Space);
    keys.BeginBatch();
    EXPECT_TRUE(keys.IsDown(Key::Space));
    keys.Released(Qt::Key_Space);
    EXPECT_FALSE(keys.IsDown(Key::Space));
}

// Two Qt keys map to Key::Enter, so releasing one mustn't clear it while the other is down.
TEST(KeyState, EnterIsHeldWhileEitherReturnOrEnterIs) {
    KeyState keys;
    keys.Pressed(Qt::Key_Return);
    keys.Pressed(Qt::Key_Enter);
    keys.BeginBatch();
    keys.Released(Qt::Key_Return);
    EXPECT_TRUE(keys.IsDown(Key::Enter));
    keys.Released(Qt::Key_Enter);
    EXPECT_FALSE(keys.IsDown(Key::Enter));
}

TEST(KeyState, OtherKeysCountAsOther) {
    KeyState keys;
    keys.Pressed(Qt::Key_A);
    EXPECT_TRUE(keys.IsDown(Key::Other));
    EXPECT_FALSE(keys.IsDown(Key::Space));
}

TEST(KeyState, ReleaseAllForgetsEveryKey) {
    KeyState keys;
    keys.Pressed(Qt::Key_Up);
    keys.Pressed(Qt::Key_Space);
    // Acts at once, even on keys pressed in the current batch.
    keys.ReleaseAll();
    EXPECT_FALSE(keys.IsDown(Key::Up));
    EXPECT_FALSE(keys.IsDown(Key::Space));
}

}  // namespace
}  // namespace folivo
