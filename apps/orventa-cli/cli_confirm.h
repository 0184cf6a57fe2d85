#pragma once
// Commands that change the controller first print what they are about to change, then go ahead
// only with --yes, or, when stdin is a terminal, after the user answers y.

#include <string>

namespace orventa::cli {

// Prints `plan` on stdout. True when `yes` is set or the user answers y/yes on the terminal. When
// stdin is no terminal and `yes` is not set, says that --yes is needed and returns false.
bool ConfirmChange(const std::string &plan, bool yes);

} // namespace orventa::cli
