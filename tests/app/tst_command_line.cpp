// SPDX-License-Identifier: GPL-3.0-or-later
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// The real executable asked for its help and version where there is no display at all: both
// must answer before any window system is needed, and name the program as quillby.
class TestCommandLine : public QObject
{
    Q_OBJECT

    struct Run
    {
        // These defaults read as a failure, so a run that never finishes cannot pass the checks
        // for a normal exit with code 0.
        int exitCode = -1;
        QProcess::ExitStatus exitStatus = QProcess::CrashExit;
        QString out;
        QString err;
    };

    // Blocks until the program ends, then returns its exit state and both output streams, decoded
    // as UTF-8.
    static Run run(const QString &program, const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child would otherwise inherit the desktop session of whoever runs the tests. The
        // platform override goes too, so that a setting like "offscreen" cannot stand in for a
        // display.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        Run result;
        // False when the program could not start or did not end within Qt's default 30 seconds;
        // the caller then gets the untouched defaults.
        if (!process.waitForFinished())
            return result;
        result.exitCode = process.exitCode();
        result.exitStatus = process.exitStatus();
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // "quillby-cli 1.2.3" -> "1.2.3"
    static QString cliVersion()
    {
        const Run cli = run(QStringLiteral(QUILLBY_CLI_PATH), {QStringLiteral("--version")});
        // Anchored at both ends, so extra output before or after the version gives an empty
        // string, which versionWithoutDisplay() reports.
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^quillby-cli (\\d+\\.\\d+\\.\\d+)\\n$")).match(cli.out);
        return match.hasMatch() ? match.captured(1) : QString();
    }

private slots:
    void helpWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")};
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")};
        // The option must be found even behind a positional argument.
        QTest::newRow("after a path") << QStringList{QStringLiteral("photo.png"), QStringLiteral("--help")};
    }

    void helpWithoutDisplay()
    {
        QFETCH(QStringList, arguments);
        const Run app = run(QStringLiteral(QUILLBY_APP_PATH), arguments);
        QCOMPARE(app.exitStatus, QProcess::NormalExit);
        QCOMPARE(app.exitCode, 0);
        QCOMPARE(app.err, QString());
        const QStringList lines = app.out.split(QLatin1Char('\n'));
        // value() gives an empty string past the end, so output that is too short fails the
        // comparison instead of stopping the test with an assertion.
        QCOMPARE(lines.value(0), QStringLiteral("Usage: quillby [options] [FILE|FOLDER...]"));
        QCOMPARE(lines.value(1), QStringLiteral("Shrinks PNG, JPEG and WebP files through the TinyPNG web API."));
        for (const QString &expected : {QStringLiteral("-h, --help"), QStringLiteral("--help-all"),
                                        QStringLiteral("--version"), QStringLiteral("paths"),
                                        QStringLiteral("When quillby already runs, they go to its window.")})
            QVERIFY2(app.out.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + app.out));
    }

    void versionWithoutDisplay()
    {
        // Taking the expected number from the command line program keeps it out of this test and
        // makes both programs agree.
        const QString version = cliVersion();
        QVERIFY2(!version.isEmpty(), "quillby-cli --version gave no version");
        const Run app = run(QStringLiteral(QUILLBY_APP_PATH), {QStringLiteral("--version")});
        QCOMPARE(app.exitStatus, QProcess::NormalExit);
        QCOMPARE(app.exitCode, 0);
        QCOMPARE(app.err, QString());
        QCOMPARE(app.out, QStringLiteral("quillby %1\n").arg(version));
    }
};

// Guiless, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
