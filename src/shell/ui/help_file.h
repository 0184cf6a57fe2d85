#pragma once
// Where the program's help text lives.

#include <QString>

namespace orventa::shell::ui {

// help.txt: the user's own copy, else the installed one, else the source tree's (run from the
// build); empty when none has it.
QString FindHelpFile();
// The help for language `number` (1 Polish .. 8 Croatian): help/<language file>.txt ("angielski.txt"),
// else the English help, else the Polish help.txt; empty when none is found.
QString FindHelpFile(int number);

} // namespace orventa::shell::ui
