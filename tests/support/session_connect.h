#pragma once
// Connecting a session as the port menu does, followed by the full read the step asks for.

#include "session/controller_session.h"

namespace orventa::testing {

inline session::ConnectStep ConnectAndRead(session::ControllerSession &session, int portIndex = 0) {
    const session::ConnectStep step = session.ChoosePort(portIndex);
    if (step.ReadRequested)
        session.ReadAllParameters();
    return step;
}

} // namespace orventa::testing
