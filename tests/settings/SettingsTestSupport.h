// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ConsoleCapture.h"
#include "SettingStore.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

// What a read gave, or the error it raised; waitFor() cannot carry an exception out.
template <typename T>
struct Outcome
{
    // Empty both when nothing is stored and when the read raised an error; failed tells the two
    // apart.
    std::optional<T> value;
    bool failed = false;
    QString error;
};
using ReadOutcome = Outcome<QString>;

template <typename T>
QCoro::Task<Outcome<T>> attempt(QCoro::Task<std::optional<T>> task)
{
    Outcome<T> outcome;
    try {
        // Only a SettingsError thrown while awaiting becomes an outcome; an exception of another
        // type leaves this coroutine as it came.
        outcome.value = co_await task;
    } catch (const SettingsError &e) {
        outcome.failed = true;
        outcome.error = QString::fromStdString(e.what());
    }
    co_return outcome;
}

inline ReadOutcome readNow(QCoro::Task<std::optional<QString>> task)
{
    return QCoro::waitFor(attempt(std::move(task)));
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure too: write() gives the number of bytes taken, or -1 on an
    // error.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one, so callers cannot tell them
    // apart by the result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file parsed as JSON; anything unparsable compares unequal to every expected value.
inline nlohmann::ordered_json readJson(const QString &path)
{
    const QByteArray bytes = readFile(path);
    // The last argument turns parse exceptions off: bad input, including the empty bytes of an
    // unreadable file, gives a discarded value instead.
    return nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
}

inline QByteArray dumpJson(const nlohmann::ordered_json &json)
{
    return QByteArray::fromStdString(json.dump());
}
