/*
 * Looks up help.txt among the data files and gives its path as a QString.
 */
#include "shell/ui/help_file.h"

#include "platform/data_paths.h"

namespace orventa::shell::ui {

QString FindHelpFile() {
    if (const auto help = platform::FindDataFile("help.txt"))
        return QString::fromStdString(help->string());
    return {};
}

} // namespace orventa::shell::ui
