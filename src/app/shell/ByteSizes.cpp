// SPDX-License-Identifier: GPL-3.0-or-later
#include "ByteSizes.h"

#include "ByteSize.h"

// Passes QML's byte counts on to ByteSize::text and holds no state.
ByteSizes::ByteSizes(QObject *parent)
    : QObject(parent)
{
}

QString ByteSizes::text(qint64 bytes) const
{
    return ByteSize::text(bytes);
}
