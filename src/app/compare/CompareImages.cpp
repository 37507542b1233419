// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompareImages.h"

#include "CompareImageProvider.h"
#include "InputFile.h"

#include <QFutureWatcher>
#include <QQmlEngine>
#include <QtConcurrent>

#include <tuple>
#include <utility>

CompareImages::CompareImages(QObject *parent)
    : QObject(parent)
{
}

void CompareImages::classBegin()
{
    // Before any image of the view can ask for a picture.
    QQmlEngine *engine = qmlEngine(this);
    if (engine && !engine->imageProvider(CompareImageProvider::name()))
        engine->addImageProvider(CompareImageProvider::name(), new CompareImageProvider);
}

void CompareImages::load(const QString &originalPath, const QString &outputPath)
{
    const quint64 generation = ++m_generation;
    m_originalPath = originalPath;
    m_outputPath = outputPath;
    m_original = {};
    m_output = {};
    m_loading = true;
    emit pathsChanged();
    emit infoChanged();
    probe(generation, originalPath, outputPath);
}

void CompareImages::clear()
{
    ++m_generation;
    m_originalPath.clear();
    m_outputPath.clear();
    m_original = {};
    m_output = {};
    m_loading = false;
    emit pathsChanged();
    emit infoChanged();
}

void CompareImages::probe(quint64 generation, const QString &originalPath, const QString &outputPath)
{
    // A header read can still block on a slow disk: the file-work pool, not the UI thread.
    // The watcher belongs to this object, so no answer reaches it once it is gone.
    auto *watcher = new QFutureWatcher<std::pair<CompareDecoder::Info, CompareDecoder::Info>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        std::tie(m_original, m_output) = watcher->result();
        m_loading = false;
        emit infoChanged();
    });
    watcher->setFuture(QtConcurrent::run(&InputFile::pool(), [originalPath, outputPath] {
        return std::pair{CompareDecoder::probe(originalPath), CompareDecoder::probe(outputPath)};
    }));
}

QUrl CompareImages::source(const QString &path, const QSize &bound) const
{
    return CompareImageProvider::url(path, bound);
}

QUrl CompareImages::checkerSource() const
{
    return CompareImageProvider::checkerUrl();
}
