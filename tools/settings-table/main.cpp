// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the README's table of settings, or with a README's path, puts it in that file.
#include "SettingsTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

// Without an argument, writes the table to stdout; with one, reads the whole README, checks its
// markers and only then writes the new text back. Failures are reported on stderr with exit code
// 1.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        QTextStream(stdout) << SettingsTable::markdown();
        return 0;
    }
    QFile readme(arguments.at(1));
    if (!readme.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << readme.fileName() << ": " << readme.errorString() << '\n';
        return 1;
    }
    const QString before = QString::fromUtf8(readme.readAll());
    readme.close();
    // Tests for null, not empty, so markers with nothing between them still get a table.
    if (SettingsTable::fromReadme(before).isNull()) {
        QTextStream(stderr) << readme.fileName() << ": no settings table markers\n";
        return 1;
    }
    // QSaveFile replaces the README only on commit(), so a failed write leaves the old text whole.
    QSaveFile out(arguments.at(1));
    if (!out.open(QIODevice::WriteOnly) || out.write(SettingsTable::updatedReadme(before).toUtf8()) < 0 || !out.commit()) {
        QTextStream(stderr) << out.fileName() << ": " << out.errorString() << '\n';
        return 1;
    }
    return 0;
}
