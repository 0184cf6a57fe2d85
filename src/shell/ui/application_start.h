#pragma once
// The start of the desktop program: the application object, the splash picture, the windows, the
// pause, the message loop.

namespace orventa::shell::ui {

int RunDesktopProgram(int argc, char **argv);

} // namespace orventa::shell::ui
