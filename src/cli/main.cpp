// SPDX-License-Identifier: GPL-3.0-or-later
// quillby-cli: shrinks images through the TinyPNG web API from a terminal, with the app's
// own pipeline, settings and key.
#include "CliBatch.h"
#include "CliOptions.h"
#include "CliReporter.h"
#include "SignalPipe.h"
#include "Translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {

bool verboseConsole = false;

// The core's console lines and Qt's own messages never reach stdout: with --verbose they go
// to stderr (clear of the progress bar), otherwise only critical ones do.
void routeMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    const bool serious = type == QtCriticalMsg || type == QtFatalMsg;
    if (verboseConsole || serious) {
        // Only the event loop's thread may clear the bar; other threads write the line as it is.
        CliReporter *reporter = CliReporter::active();
        if (reporter && QThread::currentThread() == reporter->thread())
            reporter->console(text);
        else
            fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
    if (type == QtFatalMsg)
        abort();
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(&routeMessage);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillby-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLBY_VERSION));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Translations::install();

    const CliOptions::Parsed parsed = CliOptions::parse(QCoreApplication::arguments());
    switch (parsed.action) {
    case CliOptions::Action::Help:
        fputs(parsed.helpText.toUtf8().constData(), stdout);
        return 0;
    case CliOptions::Action::Version:
        printf("quillby-cli %s\n", QUILLBY_VERSION);
        return 0;
    case CliOptions::Action::UsageError:
        fprintf(stderr, "quillby-cli: %s\n%s\n", parsed.error.toUtf8().constData(),
                QCoreApplication::translate("main", "Try 'quillby-cli --help'.").toUtf8().constData());
        return CliBatch::UsageError;
    case CliOptions::Action::Run:
        break;
    }
    verboseConsole = parsed.options.verbose;
    // A JSON run is read by programs: its every word stays as written, reasons included.
    if (parsed.options.json) {
        Translations::remove();
        QLocale::setDefault(QLocale::c());
    }

    CliReporter::Style style;
    style.json = parsed.options.json;
    style.quiet = parsed.options.quiet;
    // JSON lines on a screen (a terminal, or a pipe on its way to one) would meet the bar's
    // redraws there: such a run writes plain, counted lines on stderr instead.
    style.terminal = CliReporter::isTerminal(stderr) && (!style.json || CliReporter::endsInFile(stdout));
    style.watching = parsed.options.watch;
    CliBatch batch(parsed.options, style);

    SignalPipe signalPipe({SIGINT, SIGTERM, SIGHUP});
    QObject::connect(&signalPipe, &SignalPipe::received, &batch, &CliBatch::interrupt);

    // Queued: exit() must find the event loop running, even when the run ends at once.
    QObject::connect(&batch, &CliBatch::finished, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&batch, &CliBatch::start, Qt::QueuedConnection);
    return app.exec();
}
