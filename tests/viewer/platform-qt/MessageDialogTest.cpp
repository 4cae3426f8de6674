/*
 * Tests the translation between the viewer's message box terms and those of QMessageBox, in both
 * directions. The set of buttons asked for decides which Qt buttons are offered and which one
 * Escape stands for; afterwards AnswerFor turns the clicked button back into an answer, and needs
 * the same set again for the case that nothing was clicked.
 */
#include "viewer/platform/qt/MessageDialog.h"

#include <gtest/gtest.h>

namespace folivo {
namespace {

TEST(StandardButtonsFor, OffersTheAskedButtons) {
    // The explicit StandardButtons gives both sides the flags type, which the | operator yields in
    // the other lines.
    EXPECT_EQ(StandardButtonsFor(MessageButtons::Ok), QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(StandardButtonsFor(MessageButtons::OkCancel), QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(StandardButtonsFor(MessageButtons::YesNo), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(StandardButtonsFor(MessageButtons::YesNoCancel),
              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

// Escape has to stand for a button that is on offer, so YesNo falls back to No and a lone Ok takes
// it itself.
TEST(EscapeButtonFor, CancelsWhenItCanElseSaysNo) {
    EXPECT_EQ(EscapeButtonFor(MessageButtons::Ok), QMessageBox::Ok);
    EXPECT_EQ(EscapeButtonFor(MessageButtons::OkCancel), QMessageBox::Cancel);
    EXPECT_EQ(EscapeButtonFor(MessageButtons::YesNo), QMessageBox::No);
    EXPECT_EQ(EscapeButtonFor(MessageButtons::YesNoCancel), QMessageBox::Cancel);
}

TEST(QtIconFor, MapsEachIcon) {
    EXPECT_EQ(QtIconFor(MessageIcon::None), QMessageBox::NoIcon);
    EXPECT_EQ(QtIconFor(MessageIcon::Information), QMessageBox::Information);
    EXPECT_EQ(QtIconFor(MessageIcon::Warning), QMessageBox::Warning);
    // Qt's name for the error icon is Critical.
    EXPECT_EQ(QtIconFor(MessageIcon::Error), QMessageBox::Critical);
    EXPECT_EQ(QtIconFor(MessageIcon::Question), QMessageBox::Question);
}

TEST(AnswerFor, MapsTheClickedButton) {
    EXPECT_EQ(AnswerFor(QMessageBox::Ok, MessageButtons::OkCancel), MessageAnswer::Ok);
    EXPECT_EQ(AnswerFor(QMessageBox::Cancel, MessageButtons::OkCancel), MessageAnswer::Cancel);
    EXPECT_EQ(AnswerFor(QMessageBox::Yes, MessageButtons::YesNo), MessageAnswer::Yes);
    EXPECT_EQ(AnswerFor(QMessageBox::No, MessageButtons::YesNoCancel), MessageAnswer::No);
}

// With NoButton the result follows EscapeButtonFor: Ok for a lone Ok, No for YesNo, Cancel for
// YesNoCancel.
TEST(AnswerFor, NoButtonCountsAsEscape) {
    EXPECT_EQ(AnswerFor(QMessageBox::NoButton, MessageButtons::Ok), MessageAnswer::Ok);
    EXPECT_EQ(AnswerFor(QMessageBox::NoButton, MessageButtons::YesNo), MessageAnswer::No);
    EXPECT_EQ(AnswerFor(QMessageBox::NoButton, MessageButtons::YesNoCancel), MessageAnswer::Cancel);
}

}  // namespace
}  // namespace folivo
