// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "InputFile.h"

#include <QImage>
#include <QQuickImageResponse>
#include <QThreadPool>

#include <functional>

// An image provider's answer made in a pool of ours, the file-work pool by default (a stuck read
// never holds up Qt's own pool or quitting): `work` decodes, and a null image it returns is
// reported as `failure`.
class PooledImageResponse : public QQuickImageResponse
{
public:
    PooledImageResponse(std::function<QImage()> work, QString failure, QThreadPool &pool = InputFile::pool())
    {
        // The engine keeps this response until finished() has been emitted, cancelled or not.
        // finished() is posted to the response's own thread, so it cannot fire before the
        // engine, on that thread, has connected to it (a cache hit answers at once).
        pool.start([this, work = std::move(work), failure = std::move(failure)] {
            m_image = work();
            if (m_image.isNull())
                m_error = failure;
            QMetaObject::invokeMethod(this, [this] { emit finished(); }, Qt::QueuedConnection);
        });
    }

    QQuickTextureFactory *textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }

    QString errorString() const override { return m_error; }

private:
    QImage m_image;
    QString m_error;
};
