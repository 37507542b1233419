// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>

class QSocketNotifier;

// Brings POSIX signals (Ctrl-C's SIGINT, SIGTERM) into the event loop: the handler only
// writes the signal's number to a pipe, whose reading end a QSocketNotifier watches. One at
// a time; each signal is handled once, then has its default action again, so a second
// Ctrl-C ends a run that is stuck stopping.
class SignalPipe : public QObject
{
    Q_OBJECT
public:
    explicit SignalPipe(const QList<int> &signalNumbers, QObject *parent = nullptr);
    ~SignalPipe() override;

    bool isValid() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    static void handle(int signalNumber);
    void readPending();

    QList<int> m_signals;
    QSocketNotifier *m_notifier = nullptr;
    int m_readEnd = -1;
};
