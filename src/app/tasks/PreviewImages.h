// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// QML's way to previews of picked files. Creating it adds the preview image provider to the
// engine that asked, so no entry point has to register the provider by hand.
class PreviewImages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static PreviewImages *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // The source for an Image showing `path` `height` units high on a screen with
    // `devicePixelRatio`; empty for an empty path.
    Q_INVOKABLE QUrl source(const QString &path, qreal height, qreal devicePixelRatio) const;

private:
    explicit PreviewImages(QObject *parent = nullptr);
};
