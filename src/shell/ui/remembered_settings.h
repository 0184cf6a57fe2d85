#pragma once
// What the desktop program remembers between runs in the user's configuration folder
// ($XDG_CONFIG_HOME/orventa/orventa.conf): the last port chosen, the adapter each COM name belongs to, the
// window's geometry and state, the last folders of parameter files and datalogs, and the recently used files.
// The language and window-size choices keep their own files beside the program.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orventa::shell::ui {

class RememberedSettings {
public:
    static constexpr int kRecentFileCount = 8;

    enum class Folder { ParameterFiles, Datalogs };

    // 0 = COM1 .. 7 = COM8; -1 when none was chosen yet.
    int LastPortIndex() const;
    void SetLastPortIndex(int index);
    // The adapter that owns COMn (index 0..7), by its serial number or by-id name; empty for none.
    QString PortAdapter(int index) const;
    void SetPortAdapter(int index, const QString &adapterKey);

    QByteArray WindowGeometry() const;
    QByteArray WindowState() const;
    void SetWindow(const QByteArray &geometry, const QByteArray &state);

    // Empty when none is remembered or the folder is gone.
    QString LastFolder(Folder folder) const;
    void SetLastFolder(Folder folder, const QString &path);

    // Newest first, at most kRecentFileCount; files that no longer exist are left out (and forgotten).
    QStringList RecentFiles() const;
    void AddRecentFile(const QString &path);
};

} // namespace orventa::shell::ui
