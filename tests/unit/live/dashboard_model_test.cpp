/*
 * Checks how one set of live words becomes the texts, colours and flags of the dashboard, and how
 * fuel mode commands are sent. The dashboard tests fill the words and settings, call build and
 * compare the view, which lives on between builds so that fields left untouched can be seen. The
 * fuel mode test writes through a serial link into an in-memory port and inspects the recorded
 * frames.
 */
#include "live/dashboard_model.h"

#include "live/fuel_mode.h"
#include "platform/memory_port.h"

#include <gtest/gtest.h>

using namespace orventa;
using namespace orventa::live;

namespace {

// The view is reused by every build within a test, so a field that BuildDashboard skips still
// holds its earlier value.
struct Dashboard : ::testing::Test {
    TLiveData data;
    LiveSettings settings;
    text::TMessageTable messages;
    DashboardView view;

    void build(char separator = ',') { BuildDashboard(data, settings, messages, separator, view); }
    // Sets the fuel state to 1, which means running on gas, and loads cylinder 1 alone; the other
    // words stay as they were.
    void gas(std::uint32_t petrol1, std::uint32_t gas1) {
        data.Words[kWordFuelState] = 1;
        data.Words[kWordPetrolInj1] = petrol1;
        data.Words[kWordGasInj1] = gas1;
    }
};

// The correction is (gas - petrol) / petrol, so 1100 against 1000 gives +10,0%. With no petrol
// ticks or while on petrol, a fixed unsigned text appears instead. Those two texts differ in their
// separator, and the comparison is exact.
TEST_F(Dashboard, CorrectionTexts) {
    struct Case {
        std::uint32_t fuel, petrol, gas;
        const char *text;
    } cases[] = {
        {1, 1000, 1100, "+10,0%"}, {1, 1000, 900, "-10,0%"}, {1, 1000, 1000, "+0,0%"},
        {1, 0, 500, "00.0%"},      {0, 1000, 1100, "00,0%"}, {1, 1000, 0, "-100,0%"},
    };
    for (const auto &c : cases) {
        data.Words[kWordFuelState] = c.fuel;
        data.Words[kWordPetrolInj1] = c.petrol;
        data.Words[kWordGasInj1] = c.gas;
        build();
        EXPECT_EQ(view.EditKorekta, c.text) << c.petrol << " " << c.gas;
    }
    // The loop ended with a gas time of 0, so both times are loaded again before trying the other
    // separator.
    gas(1000, 1100);
    build('.');
    EXPECT_EQ(view.EditKorekta, "+10.0%");
}

TEST_F(Dashboard, PetrolFrame) {
    settings.IgnitionType = 1;
    data.Words[kWordRpmPeriod] = 4608;
    data.Words[kWordPressure] = 936;
    data.Words[kWordPetrolInj1] = 2304;
    data.Words[kWordPetrolInj7 + 1] = 1152; // cylinder 8
    // Loaded although the fuel state is petrol, to show that the gas fields read zero then
    // whatever the word holds.
    data.Words[kWordGasInj1] = 2304;
    // A signed 16-bit value: 65526 - 65536 = -10.
    data.Words[kWordReducerTemp] = 0xFFF6;
    data.Words[kWordGasTemp] = 35;
    data.Words[kWordTankLevel] = 3;
    build();
    EXPECT_EQ(view.EditStatus, "BENZYNA");
    EXPECT_EQ(view.Faces, (FuelButtonFaces{FaceColour::Red, FaceColour::Menu, FaceColour::Menu}));
    EXPECT_EQ(view.Rpm, 3000);
    EXPECT_EQ(view.EditRPM, "3000rpm");
    // The meter is scaled in thousands of rpm, while its panel text shows the full number.
    EXPECT_FLOAT_EQ(view.RpmMeterValue, 3.0f);
    EXPECT_EQ(view.RpmMeterPanel, "3000");
    EXPECT_EQ(view.EditCisnienie, "1,00Bar");
    EXPECT_EQ(view.EditManometrPsys, "1,00");
    EXPECT_EQ(view.EditInjBenz, "10,00ms");
    EXPECT_EQ(view.EditB[0], "10,00ms");
    EXPECT_EQ(view.EditB[7], "5,00ms");
    EXPECT_EQ(view.EditB[3], "0,00ms");
    EXPECT_EQ(view.EditInjLpg, "0,00ms");
    for (const auto &g : view.EditG)
        EXPECT_EQ(g, "0,00ms");
    EXPECT_EQ(view.EditTR, "-10°C");
    EXPECT_EQ(view.ReducerTempC, -10);
    EXPECT_EQ(view.EditTG, "35°C");
    EXPECT_EQ(view.EditPoziomLPG, "3");
    EXPECT_FALSE(view.ErrorLedOn);
    EXPECT_EQ(view.ErrorLedCaption, "Sprawny");
}

TEST_F(Dashboard, GasFrameShowsGasTimesInCylinderOrder) {
    gas(2304, 2304);
    // Cylinders 7 and 8 sit in words 25 and 26, apart from the first six. The loop also overwrites
    // the 2304 that gas() stored for cylinder 1.
    const int gasWords[] = {6, 7, 8, 9, 10, 11, 25, 26};
    for (int c = 0; c < 8; ++c)
        data.Words[gasWords[c]] = 230u * static_cast<std::uint32_t>(c + 1);
    build('.');
    EXPECT_EQ(view.EditStatus, "LPG");
    EXPECT_EQ(view.Faces, (FuelButtonFaces{FaceColour::Menu, FaceColour::Menu, FaceColour::Green}));
    EXPECT_EQ(view.EditInjLpg, "1.00ms"); // 230 ticks = 0.998 ms
    EXPECT_EQ(view.EditG[0], "1.00ms");
    EXPECT_EQ(view.EditG[6], "6.99ms");
    EXPECT_EQ(view.EditG[7], "7.99ms");
    // The words stay the same; 2304 ticks now read as 1.25 ms instead of 10 ms.
    settings.FastTimeBase = true;
    build('.');
    EXPECT_EQ(view.EditInjBenz, "1.25ms");
}

TEST_F(Dashboard, LambdaHiddenProbeKeepsItsValues) {
    // A raw word spans 0 to 4095 for 0 to 5 V, so 819 is exactly 1 V.
    data.Words[kWordLambda1] = 819;
    data.Words[kWordLambda2] = 4095;
    settings.Lambda1Type = 1;
    build();
    EXPECT_TRUE(view.Lambda1Visible);
    EXPECT_FALSE(view.Lambda2Visible);
    EXPECT_EQ(view.EditSonda1, "1,00V");
    EXPECT_EQ(view.Lambda1Volts, 1.0f);
    EXPECT_EQ(view.EditSonda2, "");
    EXPECT_EQ(view.Lambda2Volts, 0.0f);

    // Type 0 hides the probe. The raw word drops to 0 as well, so a text that was still being
    // refreshed would change and fail the check below.
    settings.Lambda1Type = 0;
    data.Words[kWordLambda1] = 0;
    build();
    EXPECT_FALSE(view.Lambda1Visible);
    EXPECT_EQ(view.EditSonda1, "1,00V"); // not updated while hidden
}

TEST_F(Dashboard, ErrorLedFollowsBothWordsAndTheTable) {
    // The top bit alone must light the LED, so the word has to be tested as a whole.
    data.Words[kWordCurrentErrors] = 0x8000;
    build();
    EXPECT_TRUE(view.ErrorLedOn);
    EXPECT_TRUE(view.ErrorLedFlashing);
    EXPECT_EQ(view.ErrorLedCaption, "Błąd");
    // Replaced messages show up at the next build, because the texts are looked up each time and
    // not kept from the first one.
    messages.ReplaceMessage(text::MessageKey::MsgErrorShort, "Error");
    messages.ReplaceMessage(text::MessageKey::MsgFuelPetrol, "PETROL");
    build();
    EXPECT_EQ(view.ErrorLedCaption, "Error");
    EXPECT_EQ(view.EditStatus, "PETROL");
}

TEST(FuelMode, CommandsAndFaces) {
    platform::VirtualClock clock;
    platform::MemoryPort port{clock};
    port.addDevice("COM1");
    link::TSerialLink link{port, clock};
    link.OpenPort();
    TLiveData petrol;
    TLiveData onGas;
    onGas.Words[kWordFuelState] = 1;

    // Faces come back at once just for the automatic and gas buttons while already on gas. In the
    // other combinations tried here the result is empty, yet the command still goes out, as the
    // six recorded frames prove.
    EXPECT_FALSE(SendFuelMode(link, FuelMode::Petrol, FuelTrigger::Button, petrol));
    EXPECT_FALSE(SendFuelMode(link, FuelMode::Automatic, FuelTrigger::Menu, petrol));
    EXPECT_EQ(SendFuelMode(link, FuelMode::Automatic, FuelTrigger::Button, onGas),
              (FuelButtonFaces{FaceColour::Menu, FaceColour::Orange, FaceColour::Menu}));
    EXPECT_FALSE(SendFuelMode(link, FuelMode::Gas, FuelTrigger::Button, petrol));
    EXPECT_FALSE(SendFuelMode(link, FuelMode::Gas, FuelTrigger::Menu, onGas));
    EXPECT_EQ(SendFuelMode(link, FuelMode::Gas, FuelTrigger::Button, onGas), FacesForFuelState(true));

    const char letters[] = {'B', 'A', 'A', 'G', 'G', 'G'};
    // Must stop the test on a mismatch, since the loop indexes six frames. The count also shows
    // that opening the port wrote nothing.
    ASSERT_EQ(port.written.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const auto &f = port.written[i];
        // A command is six bytes: the letter, three zeros, the letter again and a closing
        // semicolon.
        EXPECT_EQ(f, (std::vector<std::uint8_t>{static_cast<std::uint8_t>(letters[i]), 0, 0, 0,
                                                static_cast<std::uint8_t>(letters[i]), ';'}));
    }
}

} // namespace
