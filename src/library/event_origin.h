#pragma once
// Who recorded an event: the PC's name and an id for the event made where it was recorded, so that
// an event sent to the workshop's server twice (a retry after a lost connection) is kept once.

#include <string>

namespace orventa::library {

// $ORVENTA_PC_NAME when set, else the host name (else "pc").
std::string PcName();

// A new random version 4 UUID in its 36-character text form ("8-4-4-4-12" lower-case hex digits).
std::string NewClientId();

// True for such a text.
bool IsClientId(const std::string &text);

} // namespace orventa::library
