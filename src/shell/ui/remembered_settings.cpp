/*
 * Keeps small pieces of user state in one per-user settings store and checks them as they are
 * read, so a stale or damaged entry comes back as "none". No values are held in the object: each
 * call opens the store afresh, and reading the recent files may also rewrite them.
 */
#include "shell/ui/remembered_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace orventa::shell::ui {

namespace {

// Returned by value although QSettings cannot be copied: the object is built in place at the
// caller. Its destructor writes pending changes out.
QSettings store() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("orventa"),
                     QStringLiteral("orventa"));
}

QString folderKey(RememberedSettings::Folder folder) {
    return folder == RememberedSettings::Folder::ParameterFiles ? QStringLiteral("folders/parameterFiles")
                                                                : QStringLiteral("folders/datalogs");
}

const QString kRecentKey = QStringLiteral("recentFiles");

} // namespace

int RememberedSettings::LastPortIndex() const {
    bool ok = false;
    const int index = store().value(QStringLiteral("port/lastIndex")).toInt(&ok);
    // A missing or non-numeric entry fails `ok`, and a stored 9 fails the range, so both give -1.
    return ok && index >= 0 && index <= 7 ? index : -1;
}

void RememberedSettings::SetLastPortIndex(int index) {
    if (index >= 0 && index <= 7)
        store().setValue(QStringLiteral("port/lastIndex"), index);
}

QString RememberedSettings::PortAdapter(int index) const {
    if (index < 0 || index > 7)
        return {};
    // Keys carry the COM number, not the index: index 1 reads "port/adapterCOM2". SetPortAdapter
    // must build the same key.
    return store().value(QStringLiteral("port/adapterCOM%1").arg(index + 1)).toString();
}

void RememberedSettings::SetPortAdapter(int index, const QString &adapterKey) {
    if (index < 0 || index > 7)
        return;
    const QString key = QStringLiteral("port/adapterCOM%1").arg(index + 1);
    QSettings s = store();
    // An empty key forgets the adapter, and an unchanged one is not written again.
    if (adapterKey.isEmpty())
        s.remove(key);
    else if (s.value(key).toString() != adapterKey)
        s.setValue(key, adapterKey);
}

QByteArray RememberedSettings::WindowGeometry() const {
    return store().value(QStringLiteral("window/geometry")).toByteArray();
}

QByteArray RememberedSettings::WindowState() const {
    return store().value(QStringLiteral("window/state")).toByteArray();
}

void RememberedSettings::SetWindow(const QByteArray &geometry, const QByteArray &state) {
    QSettings s = store();
    s.setValue(QStringLiteral("window/geometry"), geometry);
    s.setValue(QStringLiteral("window/state"), state);
}

QString RememberedSettings::LastFolder(Folder folder) const {
    const QString path = store().value(folderKey(folder)).toString();
    // A folder that is gone is hidden but stays stored, so it is offered again once it is back.
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}

void RememberedSettings::SetLastFolder(Folder folder, const QString &path) {
    // An empty path is ignored because QDir would take it as the current directory.
    if (!path.isEmpty())
        store().setValue(folderKey(folder), QDir(path).absolutePath());
}

QStringList RememberedSettings::RecentFiles() const {
    QSettings s = store();
    const QStringList stored = s.value(kRecentKey).toStringList();
    QStringList present;
    for (const QString &f : stored)
        if (QFileInfo(f).isFile() && !present.contains(f) && present.size() < kRecentFileCount)
            present << f;
    // Reading also cleans the store, but writes only when an entry was dropped.
    if (present != stored)
        s.setValue(kRecentKey, present);
    return present;
}

void RememberedSettings::AddRecentFile(const QString &path) {
    const QString file = QFileInfo(path).absoluteFilePath();
    // The list arrives already filtered. With eight files stored, a new one makes nine and the
    // oldest goes; one already listed just moves to the front.
    QStringList files = RecentFiles();
    files.removeAll(file);
    files.prepend(file);
    while (files.size() > kRecentFileCount)
        files.removeLast();
    store().setValue(kRecentKey, files);
}

} // namespace orventa::shell::ui
