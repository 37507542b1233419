// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CompareDecoder.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The two files of the compare view, an original and its output: their sizes on disk, their
// pixel sizes and formats, read off the UI thread, and the image sources that decode them.
// Creating it adds the compare image provider to its engine.
class CompareImages : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString originalPath READ originalPath NOTIFY pathsChanged)
    Q_PROPERTY(QString outputPath READ outputPath NOTIFY pathsChanged)
    // True from load() until both files have been looked at.
    Q_PROPERTY(bool loading READ loading NOTIFY infoChanged)
    // -1 when the file cannot be read.
    Q_PROPERTY(qint64 originalBytes READ originalBytes NOTIFY infoChanged)
    Q_PROPERTY(qint64 outputBytes READ outputBytes NOTIFY infoChanged)
    // Pixels as shown; invalid when the file is not a picture we can read.
    Q_PROPERTY(QSize originalPixelSize READ originalPixelSize NOTIFY infoChanged)
    Q_PROPERTY(QSize outputPixelSize READ outputPixelSize NOTIFY infoChanged)
    // "PNG", "JPEG", "WEBP", "AVIF", ...; empty when not a picture we can read.
    Q_PROPERTY(QString originalFormat READ originalFormat NOTIFY infoChanged)
    Q_PROPERTY(QString outputFormat READ outputFormat NOTIFY infoChanged)
public:
    explicit CompareImages(QObject *parent = nullptr);

    // Looks at both files; infoChanged() tells when their details are known.
    Q_INVOKABLE void load(const QString &originalPath, const QString &outputPath);
    // Forgets both files, so the view's images let go of their pictures.
    Q_INVOKABLE void clear();

    // The image source for `path` shrunk to fit inside `bound` pixels, or whole when bound is
    // empty; empty for an empty path.
    Q_INVOKABLE QUrl source(const QString &path, const QSize &bound) const;
    // A checkerboard tile for what shows through transparent pixels.
    Q_INVOKABLE QUrl checkerSource() const;

    QString originalPath() const { return m_originalPath; }
    QString outputPath() const { return m_outputPath; }
    bool loading() const { return m_loading; }
    qint64 originalBytes() const { return m_original.bytes; }
    qint64 outputBytes() const { return m_output.bytes; }
    QSize originalPixelSize() const { return m_original.size; }
    QSize outputPixelSize() const { return m_output.size; }
    QString originalFormat() const { return QString::fromLatin1(m_original.format).toUpper(); }
    QString outputFormat() const { return QString::fromLatin1(m_output.format).toUpper(); }

    void classBegin() override;
    void componentComplete() override {}

signals:
    void pathsChanged();
    void infoChanged();

private:
    void probe(quint64 generation, const QString &originalPath, const QString &outputPath);

    QString m_originalPath;
    QString m_outputPath;
    CompareDecoder::Info m_original;
    CompareDecoder::Info m_output;
    bool m_loading = false;
    // Answers for an earlier load() are dropped.
    quint64 m_generation = 0;
};
