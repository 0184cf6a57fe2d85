#pragma once
// Where the program's help text lives.

#include <QString>

namespace orventa::shell::ui {

// help.txt: the user's own copy, else the installed one, else the source tree's (run from the
// build); empty when none has it.
QString FindHelpFile();

} // namespace orventa::shell::ui
