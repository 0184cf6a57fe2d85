#include "shell/ui/help_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace orventa::shell::ui {

QString FindHelpFile() {
    const QStringList places = {QDir::currentPath(), QCoreApplication::applicationDirPath()};
    for (const QString &dir : places) {
        const QString path = QDir(dir).filePath(QStringLiteral("help.txt"));
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

} // namespace orventa::shell::ui
