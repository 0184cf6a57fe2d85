// orventa: the desktop service program.

#include "shell/ui/application_start.h"

int main(int argc, char **argv) {
    return orventa::shell::ui::RunDesktopProgram(argc, argv);
}
