// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class TinyImageInfoController;

// How far the running batch is: its files that ended, of all in it, and the time the rest
// should take at the pace so far ("12 of 30 · 1:05 left"). A batch is what runs from the moment
// a task starts while none runs until the last ends. Told at most four times a second, as soon
// as a batch's first files are listed, and at once when it ends.
class BatchProgress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the controller")
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(int done READ done NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
public:
    explicit BatchProgress(TinyImageInfoController &controller, QObject *parent = nullptr);

    bool running() const { return m_running > 0; }
    int done() const { return m_done; }
    int total() const { return m_done + m_running; }
    // Of the whole, 0 to 1.
    double fraction() const { return total() > 0 ? double(m_done) / double(total()) : 0.0; }
    // "12 of 30", then "12 of 30 · 1:05 left" once the pace is known; empty between batches.
    QString text() const;

    // How often the figures are told at most.
    static constexpr int TellEveryMs = 250;

signals:
    void changed();

private:
    void runningChanged(int running);
    void tell();

    int m_running = 0;
    int m_done = 0;
    QElapsedTimer m_clock;
    QTimer m_pace;
};
