/*
 * Checks switching injectors off and on through a bit mask, where a set bit means off. Toggling
 * changes the held mask and sends the whole of it in an 'O' frame. The button and the exit warning
 * are derived from the resulting states.
 */
#include "service/injector_mask.h"

#include "controller_stub.h"

#include <gtest/gtest.h>

using namespace orventa;
using namespace orventa::service;

TEST(InjectorMask, PressingTwiceSendsBothMasksAndEndsOn) {
    stub::ControllerStub c;
    std::uint32_t mask = 0;
    // The result is the new bit, so true means now off. Injector 3 is bit 2, which gives 0x04 in
    // the frame and adds 4 to the checksum.
    EXPECT_EQ(ToggleInjector(c.link, mask, 3), true);
    EXPECT_EQ(ToggleInjector(c.link, mask, 3), false);
    ASSERT_EQ(c.frames.size(), 2u);
    EXPECT_EQ(c.frames[0], (std::array<std::uint8_t, 6>{'O', 0, 0x00, 0x04, 'O' + 4, ';'}));
    EXPECT_EQ(c.frames[1], (std::array<std::uint8_t, 6>{'O', 0, 0x00, 0x00, 'O', ';'}));
    EXPECT_EQ(mask, 0u);
    EXPECT_EQ(InjectorButtonState(false, c.messages), (TInjectorButton{"Włączony", true}));
}

TEST(InjectorMask, BitsOutsideTheInjectorsPassThrough) {
    stub::ControllerStub c;
    // Bit 8 belongs to no injector, yet it must be kept and sent, here as the high byte 0x01.
    std::uint32_t mask = 0x0100;
    ToggleInjector(c.link, mask, 1);
    EXPECT_EQ(mask, 0x0101u);
    EXPECT_EQ(c.frames.at(0)[2], 0x01);
    EXPECT_EQ(c.frames.at(0)[3], 0x01);
    // Injector 8 is bit 7; numbers outside 1..8 do nothing.
    std::uint32_t m = 0;
    EXPECT_EQ(ToggleInjectorBit(m, 8), true);
    EXPECT_EQ(m, 0x80u);
    // A number out of range returns std::nullopt, leaves the mask as it was and sends no frame, so
    // the count below stays at 1.
    EXPECT_EQ(ToggleInjector(c.link, m, 0), std::nullopt);
    EXPECT_EQ(ToggleInjector(c.link, m, 9), std::nullopt);
    EXPECT_EQ(m, 0x80u);
    EXPECT_EQ(c.frames.size(), 1u);
}

TEST(InjectorMask, ButtonStates) {
    const text::TMessageTable messages;
    EXPECT_EQ(InjectorButtonState(true, messages), (TInjectorButton{"Wyłączony", false}));
    EXPECT_EQ(InjectorButtonState(false, messages), (TInjectorButton{"Włączony", true}));
}

TEST(InjectorMask, ExitWarning) {
    const text::TMessageTable messages;
    std::array<bool, 8> off{};
    EXPECT_EQ(InjectorsOffWarningText(off, messages), std::nullopt);
    // Array positions start at 0 but the text counts from 1: positions 1 and 4 appear as 2 and 5.
    // The double blank after the last number is part of the text.
    off[1] = off[4] = true;
    EXPECT_EQ(InjectorsOffWarningText(off, messages),
              "Uwaga wtryskiwacz(e) 2 5  zostały wyłączone, kontynuować");
    off = {};
    off[0] = off[7] = true;
    EXPECT_EQ(InjectorsOffWarningText(off, messages),
              "Uwaga wtryskiwacz(e) 1 8  zostały wyłączone, kontynuować");
}

// The overload for live data must change the held word itself, so that a second press starts from
// the new mask without waiting for fresh data.
TEST(InjectorMask, TogglesTheHeldLiveWord) {
    stub::ControllerStub c;
    live::TLiveData live;
    live.Words[live::kWordInjectorMask] = 0x0100;
    EXPECT_EQ(ToggleInjector(c.link, live, 1), true);
    EXPECT_EQ(live.InjectorMask(), 0x0101u);
    EXPECT_EQ(c.frames.at(0), (std::array<std::uint8_t, 6>{'O', 0, 0x01, 0x01, 'O' + 2, ';'}));
}
