// SPDX-License-Identifier: GPL-3.0-or-later
#include "BatchProgress.h"

#include "NumberText.h"
#include "TimeLeft.h"
#include "TinyImageInfoController.h"

// Counts a batch's ended files from two controller signals and limits how often the figures are
// announced. runningTasksChanged marks where a batch starts and ends, and taskFinished adds to
// m_done. Both go through tell() except at those two edges, which bypass the timer.
BatchProgress::BatchProgress(TinyImageInfoController &controller, QObject *parent)
    : QObject(parent)
{
    m_pace.setSingleShot(true);
    m_pace.setInterval(TellEveryMs);
    connect(&m_pace, &QTimer::timeout, this, &BatchProgress::changed);
    connect(&controller, &TinyImageInfoController::runningTasksChanged, this,
            [this, &controller] { runningChanged(controller.runningTasks()); });
    connect(&controller, &TinyImageInfoController::taskFinished, this, [this] {
        ++m_done;
        tell();
    });
}

void BatchProgress::runningChanged(int running)
{
    // Both edges compare with the old m_running, so they are worked out before it is overwritten:
    // 0 to 3 starts a batch, 3 to 0 ends it, 3 to 2 does neither.
    const bool started = m_running == 0 && running > 0;
    const bool ended = m_running > 0 && running == 0;
    if (started) {
        m_done = 0;
        m_clock.start();
    }
    m_running = running;
    if (ended) {
        m_pace.stop();
        emit changed();
        return;
    }
    // Told once the files added with the first are all listed (they start in one go).
    if (started) {
        m_pace.stop();
        QMetaObject::invokeMethod(this, &BatchProgress::changed, Qt::QueuedConnection);
        return;
    }
    tell();
}

void BatchProgress::tell()
{
    // A timer already counting is not restarted, so steady endings cannot keep pushing the
    // announcement back.
    if (!m_pace.isActive())
        m_pace.start();
}

QString BatchProgress::text() const
{
    if (!running())
        return {};
    const QString count = tr("%1 of %2", "files ended of the batch's").arg(NumberText::count(m_done), NumberText::count(total()));
    const std::optional<qint64> left = TimeLeft::seconds(m_done, total(), m_clock.elapsed());
    if (!left)
        return count;
    return tr("%1 · %2 left", "the count, then the time the rest should take").arg(count, TimeLeft::clock(*left));
}
