// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// Asks the asset manifest for the asset paths under a prefix, on behalf of one QML item.
// The answer comes as finished(), always on a later turn of the event loop, and never after
// the query is gone: an item destroyed while its manifest is read just never hears back.
class AssetManifestQuery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Empty means the bundled manifest.
    Q_PROPERTY(QString manifestPath MEMBER m_manifestPath NOTIFY manifestPathChanged)
    // A manifest text to use instead of reading one (null/undefined: read manifestPath).
    Q_PROPERTY(QVariant manifestText MEMBER m_manifestText NOTIFY manifestTextChanged)
    Q_PROPERTY(QString prefix MEMBER m_prefix NOTIFY prefixChanged)
public:
    explicit AssetManifestQuery(QObject *parent = nullptr);

    Q_INVOKABLE void start();

signals:
    void finished(const QStringList &paths);
    void manifestPathChanged();
    void manifestTextChanged();
    void prefixChanged();

private:
    QCoro::Task<> run();

    QString m_manifestPath;
    QVariant m_manifestText;
    QString m_prefix;
};
