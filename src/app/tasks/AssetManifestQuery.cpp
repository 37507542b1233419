// SPDX-License-Identifier: GPL-3.0-or-later
#include "AssetManifestQuery.h"

#include "AssetManifest.h"

#include <QPointer>
#include <QTimer>

// Passes the prefix and manifest choice set from QML to AssetManifest::imageList() and emits the
// paths it returns.
AssetManifestQuery::AssetManifestQuery(QObject *parent)
    : QObject(parent)
{
}

void AssetManifestQuery::start()
{
    // Never answer inside start(): the caller is still setting itself up.
    QTimer::singleShot(0, this, [this] { run(); });
}

QCoro::Task<> AssetManifestQuery::run()
{
    // The query may be destroyed during the wait below; the guarded pointer then turns null and
    // nothing is emitted.
    QPointer<AssetManifestQuery> self(this);
    std::optional<QString> text;
    if (m_manifestText.typeId() == QMetaType::QString)
        text = m_manifestText.toString();
    const QString path = m_manifestPath.isEmpty() ? AssetManifest::bundledPath() : m_manifestPath;
    const QStringList paths = co_await AssetManifest::instance().imageList(m_prefix, path, text);
    if (self)
        emit self->finished(paths);
}
