#pragma once
// Where the program's help text lives.

#include <QString>

namespace orventa::shell::ui {

// help.txt in the working directory, else beside the program; empty when neither has it.
QString FindHelpFile();

} // namespace orventa::shell::ui
