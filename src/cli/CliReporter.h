// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TaskOutcome.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdio>
#include <optional>

// Everything quillby-cli writes while a batch runs. On a terminal (stderr) a progress bar,
// redrawn at most 10 times a second, with each finished file's line printed above it; on
// anything else one plain line per finished file. With json, one object per file on stdout,
// where nothing else is ever written. Quiet leaves only the failures and errors.
class CliReporter : public QObject
{
    Q_OBJECT
public:
    struct Style
    {
        bool json = false;
        bool quiet = false;
        bool terminal = false; // stderr is a terminal that can redraw a line
        // A run with no end (--watch): no bar and no count of the whole; files already
        // compressed are counted but not told, as they are no news.
        bool watching = false;
    };

    CliReporter(Style style, FILE *out, FILE *err, QObject *parent = nullptr);
    ~CliReporter() override;

    // The reporter of the running batch, if any (console lines go through it).
    static CliReporter *active() { return s_active; }
    // Whether the stream is a terminal that can redraw a line.
    static bool isTerminal(FILE *stream);
    // Whether what goes to the stream ends in a file (or nowhere), never on a screen: a
    // terminal, or a pipe that may lead to one, shows whatever else is written there too.
    static bool endsInFile(FILE *stream);

    void begin(int total);
    // More files joined the run.
    void more(int count) { m_total += count; }
    void fileDone(const TaskOutcome &outcome);
    // A line for the user on stderr, whatever the style ("quillby-cli: " goes first).
    void error(const QString &text);
    // A line for the user on stderr, unless quiet ("quillby-cli: " goes first).
    void note(const QString &text);
    // A developer console line on stderr, kept clear of the bar.
    void console(const QString &text);
    // Automatic moved the rest of the batch to this computer: said on stderr now and in the summary.
    void switchedToLocal(const QString &why);
    // Stops the bar and writes the summary (not when quiet).
    void finish(const std::optional<QString> &stoppedReason, bool interrupted);

    int done() const { return m_done; }
    // Files that failed or were cancelled.
    int unsuccessful() const { return m_failed + m_cancelled; }

    // The line for one finished file.
    static QString describe(const TaskOutcome &outcome);
    // The outcome as one JSON object, no line break.
    static QByteArray toJsonLine(const TaskOutcome &outcome);

private:
    void writeErr(const QString &line);
    void clearBar();
    void drawBar();
    QString barText(int width) const;

    static inline CliReporter *s_active = nullptr;

    Style m_style;
    FILE *m_out;
    FILE *m_err;
    QTimer m_ticker;
    QElapsedTimer m_clock;
    bool m_barShown = false;
    int m_total = 0;
    int m_done = 0;
    int m_succeeded = 0;
    int m_skipped = 0;
    int m_failed = 0;
    int m_cancelled = 0;
    QString m_switchedWhy; // empty unless the batch moved to this computer
    qint64 m_inputBytes = 0; // of the files that succeeded
    qint64 m_savedBytes = 0;
};
