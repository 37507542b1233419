// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliReporter.h"

#include <QCoreApplication>

#include "ByteSize.h"
#include "NumberText.h"
#include "TimeLeft.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns the outcomes of a batch into terminal output: a progress bar and text lines on the error
// stream, JSON lines on the output stream. begin() starts the clock and, where the style allows,
// the ticker that redraws the bar; fileDone() then counts each outcome and prints it, and finish()
// stops the ticker and sums up. Text lines go through writeErr(), which wipes the bar first; the
// next tick brings it back. The counters feed both the bar and the summary.
constexpr int TickMs = 100; // at most 10 redraws a second
const QString prefix = QStringLiteral("quillby-cli: ");

// Asked again at each redraw, so a resized window is followed at the next tick. A stream that is
// no terminal, or one reporting zero columns, counts as 80 wide.
int terminalWidth(FILE *stream)
{
    winsize size = {};
    if (::ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

enum class Kind { Succeeded, Skipped, Failed, Cancelled };

// Whatever is not a success, a skip or a cancel counts as failed, so an outcome always lands in
// one of the four counters.
Kind kindOf(const TaskOutcome &outcome)
{
    if (outcome.succeeded())
        return Kind::Succeeded;
    if (outcome.skipped())
        return Kind::Skipped;
    if (outcome.cancelled())
        return Kind::Cancelled;
    return Kind::Failed;
}

} // namespace

CliReporter::CliReporter(Style style, FILE *out, FILE *err, QObject *parent)
    : QObject(parent)
    , m_style(style)
    , m_out(out)
    , m_err(err)
{
    // The newest reporter becomes the active one; the destructor clears the pointer only if it
    // still names this object, so an older reporter going away does not unhook a newer one.
    s_active = this;
    m_ticker.setInterval(TickMs);
    connect(&m_ticker, &QTimer::timeout, this, &CliReporter::drawBar);
}

CliReporter::~CliReporter()
{
    clearBar();
    if (s_active == this)
        s_active = nullptr;
}

bool CliReporter::isTerminal(FILE *stream)
{
    // A "dumb" terminal is refused because the bar depends on the escape sequence that erases a
    // line.
    return ::isatty(fileno(stream)) == 1 && qgetenv("TERM") != "dumb";
}

bool CliReporter::endsInFile(FILE *stream)
{
    struct stat info = {};
    // A stream that cannot be examined is taken as one that may reach a screen. For a JSON run,
    // main() then leaves the bar off.
    if (::fstat(fileno(stream), &info) != 0)
        return false;
    // /dev/null is a character device like a terminal, but shows nothing.
    return S_ISREG(info.st_mode) || (S_ISCHR(info.st_mode) && ::isatty(fileno(stream)) != 1);
}

void CliReporter::begin(int total)
{
    m_total = total;
    // Must run before the first drawBar(), since barText() reads the elapsed time.
    m_clock.start();
    if (m_style.terminal && !m_style.quiet && !m_style.watching) {
        drawBar();
        m_ticker.start();
    }
}

void CliReporter::fileDone(const TaskOutcome &outcome)
{
    // Counting comes before the early returns below, so the bar and the summary include files that
    // get no line of their own.
    ++m_done;
    switch (kindOf(outcome)) {
    case Kind::Succeeded:
        ++m_succeeded;
        // Both sizes or neither: a file with one size unknown would skew the saved share. An
        // output larger than its input lowers the total, so it can go negative.
        if (outcome.inputSize && outcome.outputSize) {
            m_inputBytes += *outcome.inputSize;
            m_savedBytes += *outcome.inputSize - *outcome.outputSize;
        }
        break;
    case Kind::Skipped:
        ++m_skipped;
        break;
    case Kind::Failed:
        ++m_failed;
        break;
    case Kind::Cancelled:
        ++m_cancelled;
        break;
    }

    // This return also keeps skipped files out of the JSON lines of a watching run.
    if (m_style.watching && kindOf(outcome) == Kind::Skipped)
        return;
    // JSON is written even when quiet, which silences only the text below. The flush lets a
    // program reading a pipe see each file as it finishes.
    if (m_style.json) {
        fputs(toJsonLine(outcome).constData(), m_out);
        fputc('\n', m_out);
        fflush(m_out);
    }
    const bool failed = kindOf(outcome) == Kind::Failed;
    if (m_style.quiet && !failed)
        return;
    QString line = describe(outcome);
    // The counter is filled in before the line is joined on, so a file name containing "%1" is
    // left as it is.
    if (!m_style.terminal && !m_style.watching)
        line = QStringLiteral("[%1/%2] ").arg(m_done).arg(m_total) + line;
    writeErr(line);
}

void CliReporter::error(const QString &text)
{
    writeErr(prefix + text);
}

void CliReporter::note(const QString &text)
{
    if (!m_style.quiet)
        writeErr(prefix + text);
}

void CliReporter::console(const QString &text)
{
    writeErr(text);
}

void CliReporter::switchedToLocal(const QString &why)
{
    m_switchedWhy = why;
    note(tr("%1: the rest is compressed on this computer").arg(why));
}

void CliReporter::finish(const std::optional<QString> &stoppedReason, bool interrupted)
{
    // Stopped before the bar is wiped, so no later tick can draw a bar below the summary.
    m_ticker.stop();
    clearBar();
    if (m_style.quiet)
        return;
    QStringList parts;
    if (m_succeeded)
        parts << tr("%1 compressed", "", m_succeeded).arg(m_succeeded);
    if (m_skipped)
        parts << tr("%1 skipped", "", m_skipped).arg(m_skipped);
    if (m_failed)
        parts << tr("%1 failed", "", m_failed).arg(m_failed);
    if (m_cancelled)
        parts << tr("%1 cancelled", "", m_cancelled).arg(m_cancelled);
    QString summary = (m_total == 1 ? tr("%1 file", "", m_total) : tr("%1 files", "", m_total)).arg(m_total);
    if (!parts.isEmpty())
        summary += tr(": %1", "the counts after the files").arg(parts.join(QStringLiteral(", ")));
    if (m_succeeded) {
        // Only successes with both sizes known are in these totals. If there are none, the guard
        // gives 0.0% instead of a division by zero.
        const double percent = m_inputBytes > 0 ? double(m_savedBytes) * 100.0 / double(m_inputBytes) : 0.0;
        summary += tr("; saved %1 of %2 (%3%)")
                       .arg(ByteSize::text(m_savedBytes), ByteSize::text(m_inputBytes))
                       .arg(NumberText::fixed(percent, 1));
    }
    // The clock is invalid if begin() never ran; the time then reads 0.0 s.
    summary += tr(" in %1 s").arg(double(m_clock.isValid() ? m_clock.elapsed() : 0) / 1000.0, 0, 'f', 1);
    if (!m_switchedWhy.isEmpty())
        summary += tr("; moved to this computer: %1").arg(m_switchedWhy);
    // An interruption hides the reason uploads stopped; only one of the two is told.
    if (interrupted)
        summary += tr("; interrupted");
    else if (stoppedReason)
        summary += tr("; uploads stopped: %1").arg(*stoppedReason);
    writeErr(summary);
}

QString CliReporter::describe(const TaskOutcome &outcome)
{
    switch (kindOf(outcome)) {
    case Kind::Succeeded: {
        QString line = outcome.input;
        if (outcome.inputSize && outcome.outputSize) {
            // Negative when the output grew: 1000 bytes in and 1200 out give -200 and -20.0%.
            const qint64 saved = *outcome.inputSize - *outcome.outputSize;
            const double percent = *outcome.inputSize > 0 ? double(saved) * 100.0 / double(*outcome.inputSize) : 0.0;
            line += tr(": %1 -> %2, saved %3 (%4%)")
                        .arg(ByteSize::text(*outcome.inputSize), ByteSize::text(*outcome.outputSize), ByteSize::text(saved))
                        .arg(NumberText::fixed(percent, 1));
        }
        if (!outcome.output.isEmpty())
            line += QStringLiteral(" -> ") + outcome.output;
        if (!outcome.copiedFrom.isEmpty())
            line += tr(" (copied from an earlier output)");
        // An outcome without an engine equals no name and fails the next test too, so it gets
        // neither label.
        if (outcome.engine == QLatin1String("local"))
            line += tr(" (this computer)");
        else if (outcome.engine)
            line += tr(" (TinyPNG)");
        // A note takes the place of the kept-original remark, so the two never appear together.
        if (!outcome.note.isEmpty())
            line += QStringLiteral(" (") + outcome.note + QLatin1Char(')');
        else if (outcome.keptOriginal)
            line += tr(" (already as small as it gets)");
        return line;
    }
    case Kind::Skipped:
        return outcome.input + tr(": already compressed")
            + (outcome.output.isEmpty() ? QString() : QStringLiteral(" -> ") + outcome.output);
    case Kind::Cancelled:
        return outcome.input + tr(": cancelled");
    case Kind::Failed:
        break;
    }
    // Every failed status other than the two named here reads as a failed upload.
    const QString stage = outcome.status == TinyImageInfoStatus::compressFail ? tr("failed on this computer")
        : outcome.status == TinyImageInfoStatus::downloadFail                  ? tr("download failed")
                                                                               : tr("upload failed");
    return outcome.input + QStringLiteral(": ") + stage
        + (outcome.reason.isEmpty() ? QString() : QStringLiteral(": ") + outcome.reason);
}

QByteArray CliReporter::toJsonLine(const TaskOutcome &outcome)
{
    // These five keys are present in every object, with null for an empty output or an unknown
    // size; the keys added below appear only when they apply. The ordered type keeps them in the
    // order written here.
    nlohmann::ordered_json line = {
        {"file", utf8(outcome.input)},
        {"output", outcome.output.isEmpty() ? nlohmann::ordered_json() : nlohmann::ordered_json(utf8(outcome.output))},
        {"status", utf8(statusName(outcome.status))},
        {"inputSize", outcome.inputSize ? nlohmann::ordered_json(*outcome.inputSize) : nlohmann::ordered_json()},
        {"outputSize", outcome.outputSize ? nlohmann::ordered_json(*outcome.outputSize) : nlohmann::ordered_json()},
    };
    // Written for skipped and cancelled files as well as failed ones, even when the text is empty.
    if (kindOf(outcome) != Kind::Succeeded)
        line["reason"] = utf8(outcome.reason);
    if (!outcome.copiedFrom.isEmpty())
        line["copiedFrom"] = utf8(outcome.copiedFrom);
    if (outcome.engine)
        line["engine"] = utf8(*outcome.engine);
    if (outcome.keptOriginal)
        line["keptOriginal"] = true;
    // The quality asked of an output made here, and how close it came.
    if (outcome.engine == QLatin1String("local")) {
        // The distance is rounded to three decimals: 0.12345 is written as 0.123.
        line["quality"] = utf8(outcome.options.quality.name());
        if (outcome.distance)
            line["distance"] = std::round(*outcome.distance * 1000) / 1000;
    }
    // A name that is not valid UTF-8 must not end the run: its bad bytes become U+FFFD.
    return QByteArray::fromStdString(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void CliReporter::writeErr(const QString &line)
{
    // Without this the text would start at the end of the bar instead of on a clean line.
    clearBar();
    fputs(line.toUtf8().constData(), m_err);
    fputc('\n', m_err);
    fflush(m_err);
}

void CliReporter::clearBar()
{
    // The flag is set only by drawBar(), so a stream that never had a bar gets no escape
    // sequences.
    if (!m_barShown)
        return;
    // Back to the first column, then erase to the end of the line; the cursor stays there for the
    // next text.
    fputs("\r\033[K", m_err);
    fflush(m_err);
    m_barShown = false;
}

void CliReporter::drawBar()
{
    const int width = terminalWidth(m_err);
    // One column short of the width: writing the last column would wrap on some terminals.
    const QByteArray text = barText(width - 1).toUtf8();
    // The new text overwrites the old one and only the leftover tail is erased, so the line is
    // never blank between redraws.
    fputs("\r", m_err);
    fputs(text.constData(), m_err);
    fputs("\033[K", m_err);
    fflush(m_err);
    m_barShown = true;
}

QString CliReporter::barText(int width) const
{
    const double seconds = double(m_clock.elapsed()) / 1000.0;
    QString rate = tr("-- files/s");
    QString left = tr("--:-- left");
    // No rate or time left can be worked out before the first file is done, so the placeholders
    // stay until then.
    if (m_done > 0 && seconds > 0.0) {
        rate = tr("%1 files/s").arg(NumberText::fixed(double(m_done) / seconds, 1));
        if (const std::optional<qint64> rest = TimeLeft::seconds(m_done, m_total, m_clock.elapsed()))
            left = tr("%1 left").arg(TimeLeft::clock(*rest));
    }
    const QString counts = tr(" %1/%2 files  saved %3  %4  %5")
                               .arg(m_done)
                               .arg(m_total)
                               .arg(ByteSize::text(m_savedBytes), rate, left);
    // The bar takes what the counts leave, less its two brackets, up to 30 cells. With a width of
    // 79 and counts of 50 characters it gets 27; below 10 cells it is dropped and the counts stand
    // alone.
    const int barWidth = qBound(0, width - int(counts.size()) - 2, 30);
    QString line;
    if (barWidth >= 10) {
        // With 27 cells and 3 of 10 files done, 81 / 10 fills 8. The 64-bit product keeps a very
        // large count from overflowing.
        const int filled = m_total > 0 ? int(qint64(barWidth) * m_done / m_total) : 0;
        line = QLatin1Char('[') + QString(filled, QLatin1Char('#')) + QString(barWidth - filled, QLatin1Char('-'))
            + QLatin1Char(']');
    }
    line += counts;
    // Counts too long for a narrow window are cut, since a wrapped line could not be redrawn in
    // place.
    if (line.size() > width)
        line.truncate(qMax(0, width));
    return line;
}
