// The service transfers against the virtual controller.
#include "service/car_data.h"
#include "service/identity.h"
#include "service/working_time.h"
#include "support/sim_port.h"

#include <gtest/gtest.h>

using namespace orventa;
using namespace orventa::service;

namespace {

struct SimService : ::testing::Test {
    explicit SimService(sim::ControllerOptions options = {}) : rig(options) { link.OpenPort(); }
    sim::SimRig rig;
    // The port and clock it is built from belong to rig, and members are constructed in
    // declaration order, so rig has to stay above this line.
    link::TSerialLink link{rig.port, rig.clock};
    text::TMessageTable messages;
};

struct UnsavedSimService : SimService {
    UnsavedSimService() : SimService(options()) {}
    // Static because the result is needed to construct the base class, before this object exists.
    static sim::ControllerOptions options() {
        sim::ControllerOptions o;
        o.memory.carUnsaved = true;
        return o;
    }
};

} // namespace

TEST_F(UnsavedSimService, UnsavedRecordThenFullEntryRoundTrip) {
    TCarData data;
    CarDataRead(link, data);
    ASSERT_TRUE(CarDataNotSaved(data));
    TCarDataFields fields;
    ShowCarEngineData(data, fields);
    // The unsaved record leaves this choice empty, so the 5 expected after the save shows that the
    // record changed.
    EXPECT_EQ(fields.ComboBox3, std::nullopt);

    fields.NrRejEdit = "GD 4567";
    fields.MarkaEdit = "Śmigło";
    // 29 February exists only in leap years, so the round trip also covers the leap day.
    fields.DataRokEdit = "2024";
    fields.DataMiesEdit = "02";
    fields.DataDzienEdit = "29";
    fields.ComboBox2 = 1;
    fields.ComboBox3 = 5;
    fields.ComboBox1 = 30;
    fields.ComboBox4 = 12;
    SaveCarDataFull(link, data, fields);
    EXPECT_EQ(rig.ctl.protocolErrors, 0);

    TCarData back;
    CarDataRead(link, back);
    EXPECT_FALSE(CarDataNotSaved(back));
    EXPECT_EQ(back.CarTextArea, data.CarTextArea);
    TCarDataFields shown;
    ShowCarTexts(back, shown);
    ShowCarEngineData(back, shown);
    // Texts come back padded with spaces to their field width: 12 characters here and 15 for the
    // next one, where each Polish letter counts as one character.
    EXPECT_EQ(shown.NrRejEdit, "GD 4567     ");
    EXPECT_EQ(shown.MarkaEdit, "Śmigło         ");
    EXPECT_EQ(shown.DataDzienEdit, "29");
    EXPECT_EQ(shown.ComboBox3, 5);
    EXPECT_EQ(shown.ComboBox1, 30);
}

TEST_F(SimService, WorkingTimeAndIdentity) {
    params::TParameterImage image;
    const auto t = ReadWorkingTime(link, image);
    EXPECT_EQ(t.PetrolSeconds, 183245u);
    EXPECT_EQ(t.GasSeconds, 1024371u);
    // The high word comes first: 2 * 65536 + 52173 = 183245.
    EXPECT_EQ(image[35] * 65536 + image[36], 183245);

    link.RecordIdentity({rig.ctl.hardwareVersion, rig.ctl.softwareVersion});
    std::uint16_t serial = kInitialSerialNumber;
    const auto texts = ControllerDataRead(link, serial, image);
    EXPECT_EQ(serial, rig.ctl.memory.records[61]);
    EXPECT_EQ(texts.EditUrzadzenie, "d.4");
    EXPECT_EQ(texts.EditLiczbaCyl, "3-4cyl.");
    EXPECT_EQ(rig.ctl.protocolErrors, 0);
}
