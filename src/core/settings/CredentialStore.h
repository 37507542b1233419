// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AsyncMutex.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

// The operating system's credential store (keychain, Secret Service, Credential Manager)
// through QtKeychain. Entries live under one service name; nothing is ever kept in the clear.
// Tests put their own in its place (SettingStore::setCredentialStore).
class CredentialStore
{
public:
    static constexpr const char *DefaultService = "quillby";
    static constexpr const char *ApiKeyEntry = "KApiKey";

    enum class Outcome {
        done,        // read: the entry was found; write and remove: it took effect
        notFound,    // read and remove: there is no such entry
        unavailable, // the store could not be reached or refused the request
    };

    struct ReadResult
    {
        Outcome outcome = Outcome::unavailable;
        QString text;  // the entry's text when found
        QString error; // why, when unavailable
    };

    struct WriteResult
    {
        Outcome outcome = Outcome::unavailable;
        QString error;
    };

    explicit CredentialStore(QString service = QString::fromLatin1(DefaultService));
    CredentialStore(const CredentialStore &) = default;
    CredentialStore &operator=(const CredentialStore &) = default;
    virtual ~CredentialStore() = default;

    QString service() const { return m_service; }

    virtual QCoro::Task<ReadResult> read(QString entry) const;
    virtual QCoro::Task<WriteResult> write(QString entry, QString text) const;
    virtual QCoro::Task<WriteResult> remove(QString entry) const;
    // Completes once every request made so far has been answered.
    QCoro::Task<> waitForPending() const;

private:
    QString m_service;
    std::shared_ptr<AsyncMutex> m_queue = std::make_shared<AsyncMutex>();
};
