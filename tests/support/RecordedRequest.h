// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// One request as the test service received it, headers with their original names and order.
struct RecordedRequest
{
    QByteArray method;
    QByteArray target; // path and query as sent on the request line
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    qint64 bodySize = 0; // kept even when the service drops bodies

    // The path without the query.
    QString path() const
    {
        const qsizetype query = target.indexOf('?');
        return QString::fromUtf8(query < 0 ? target : target.left(query));
    }

    bool hasHeader(QByteArrayView name) const
    {
        for (const auto &[key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    // First value of a header, looked up case-insensitively; null when absent.
    QByteArray header(QByteArrayView name) const
    {
        for (const auto &[key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }

    // Names as the client wrote them, in order.
    QList<QByteArray> headerNames() const
    {
        QList<QByteArray> names;
        for (const auto &header : headers)
            names.append(header.first);
        return names;
    }
};
