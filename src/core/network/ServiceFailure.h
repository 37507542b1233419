// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// Why a request to the service did not give what the pipeline needs, kept as data so that a
// row, a toast or a terminal line can say it in plain words.
struct ServiceFailure
{
    Q_GADGET
public:
    enum class Kind {
        None,
        KeyRefused,   // 401
        MonthlyLimit, // 429
        Rejected,     // another 4xx: the service will not take this file
        ServiceError, // 5xx, after the retries
        Network,      // no answer: connection, TLS, timeout, a broken-off transfer
        BadAnswer,    // an answer we cannot read
        WriteFailed,  // the output file could not be written
        CutOff,       // the download's body broke off
        Cancelled,
        Unusable,     // nothing to send: no key, or a record without an output to fetch
        NoImage,      // the download answered, but not with the image announced (see image)
    };
    Q_ENUM(Kind)

    // What a download that was not the announced image brought instead.
    enum class ImageFault {
        None,
        NotWhole,       // a 2xx other than 200 (status)
        Empty,          // no bytes at all
        WrongType,      // another Content-Type (detail; empty when none came)
        Short,          // fewer bytes than announced (bytes of expectedBytes)
        Long,           // more bytes than announced (bytes of expectedBytes)
        WrongSignature, // the right Content-Type, other bytes (detail: the type announced)
    };
    Q_ENUM(ImageFault)

    Kind kind = Kind::None;
    int status = 0;   // the HTTP status, when an answer came
    int attempts = 1; // tries made, retries included
    QString detail;   // the service's own message, or what went wrong below HTTP
    ImageFault image = ImageFault::None; // with NoImage
    qint64 bytes = 0;         // with NoImage: how many came (after decoding)
    qint64 expectedBytes = 0; // with NoImage: how many were announced

    bool failed() const { return kind != Kind::None; }
    // Every later upload would fail the same way: stop the batch.
    bool isAccountError() const { return kind == Kind::KeyRefused || kind == Kind::MonthlyLimit; }
    // Plain words for the user.
    QString reason() const;

private:
    QString noImageReason() const;
    // "a PNG" for image/png, and so on.
    static QString formatName(const QString &type);
};
