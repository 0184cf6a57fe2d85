#pragma once
// The controller state the main window owns for the life of the program, kept together so that it
// can move into a session library as a whole: the link with its connection state, the autodetection
// state, the live words, the parameter image and the correction maps as the transfers see them.

#include "link/connection.h"
#include "link/exchanges.h"
#include "link/serial_link.h"
#include "params/parameter_image.h"
#include "params/transfer_steps.h"
#include "shell/message_table.h"

#include <cstdint>

namespace orventa::shell::ui {

class ControllerSession {
public:
    ControllerSession(platform::SerialPort &port, platform::Sleeper &sleeper) : link(port, sleeper) {}

    link::TSerialLink link;
    link::TAutoconnect autoconnect;
    link::LiveWords liveWords{};
    std::uint8_t badReplyCount = 0;
    params::TParameterImage image;
    params::TPayloadMapSteps maps;

    const TMessageTable &messages() const { return ProgramMessages(); }
};

} // namespace orventa::shell::ui
