// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>

// Collects the console lines (the app writes them as info messages) while it lives; other
// messages still reach stderr. Captures nest: the innermost one collects.
class ConsoleCapture
{
public:
    ConsoleCapture()
        : m_outer(s_current)
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&ConsoleCapture::handle);
    }
    ~ConsoleCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = m_outer;
    }
    ConsoleCapture(const ConsoleCapture &) = delete;
    ConsoleCapture &operator=(const ConsoleCapture &) = delete;

    const QStringList &lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtInfoMsg && s_current)
            s_current->m_lines << text;
        else
            fprintf(stderr, "%s\n", qPrintable(text));
    }

    static inline ConsoleCapture *s_current = nullptr;
    ConsoleCapture *m_outer;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};
