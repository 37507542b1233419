// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Butteraugli.h"
#include "CancelToken.h"
#include "ImageHeader.h"
#include "LocalFailure.h"
#include "OutputOptions.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct LocalRequest
{
    QString inputPath;
    OutputOptions options;
    // Pictures with more pixels are refused from their header, before anything is decoded.
    qint64 pixelLimit = 100'000'000;
};

struct LocalResult
{
    enum class Outcome {
        Compressed,
        KeptOriginal, // nothing we can make is smaller: the original's bytes are the output
        LeftAsIs,     // an animation: left as it is
        Failed,
    };
    Outcome outcome = Outcome::Failed;
    LocalFailure failure = LocalFailure::None;
    QString detail; // plain words on a failure or a picture left as it is
    QByteArray bytes;
    QString mediaType;
    int width = 0;
    int height = 0;
    // How far the output looks from the original, as the quality search measured it on its
    // sample; none when every pixel is kept (a lossless output, the original's bytes).
    std::optional<PerceptualDistance> distance;
};

// Compresses one picture on this computer with the codec libraries: PNG, JPEG and WebP in,
// the options' type out. Blocking and thread-safe: the pipeline runs it on a worker pool, one
// picture per call. Stop reaches it through the token, which the codecs below read from
// CancelScope: between steps, inside the quality search and in the codecs' own loops.
class LocalCompressor
{
public:
    static LocalResult compress(const LocalRequest &request, const CancelToken &cancel);
    // The same on bytes already read.
    static LocalResult compressBytes(const QByteArray &bytes, const LocalRequest &request,
                                     const CancelToken &cancel);
    // What compressing a picture of this size to these options takes at its peak, for the
    // memory budget: its pixels and files, and the largest of what each step adds while it
    // runs (the measure, each encoder; the AVIF encoder's own process too).
    static qint64 memoryNeed(const ImageHeader &header, qint64 fileBytes, const OutputOptions &options);
};
