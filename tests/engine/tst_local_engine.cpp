// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalEngine.h"
#include "MemoryBudget.h"
#include "OutputFile.h"
#include "RealPictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <utility>

namespace {

QByteArray picture(const QString &relative)
{
    const QByteArray env = qgetenv("QUILLBY_PICTURES");
    const QString folder = env.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache/quillby/pictures") : QString::fromLocal8Bit(env);
    QFile file(folder + QLatin1Char('/') + relative);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether this process holds a descriptor open on path.
bool holdsOpen(const QString &path)
{
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System)) {
        if (QFile::symLinkTarget(fds.filePath(fd)) == path)
            return true;
    }
    return false;
}

} // namespace

// This computer as an engine, as the pipeline drives it.
class TestLocalEngine : public QObject
{
    Q_OBJECT

private slots:
    // A picture's file is read once the memory budget has room for it, not before: while the
    // budget is taken, the engine holds the file open with only its header read, so the
    // picture compressed is the file as it is when the room comes.
    void readsUnderTheBudget()
    {
        const QByteArray first = picture(QStringLiteral("skimage/chelsea.png"));
        const QByteArray then = picture(QStringLiteral("skimage/astronaut.png"));
        QUILLBY_REQUIRE_PICTURES(!first.isEmpty() && !then.isEmpty());
        QTemporaryDir dir;
        const QString path = QFileInfo(dir.filePath(QStringLiteral("photo.png"))).absoluteFilePath();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(first) == first.size());
        file.close();

        const auto budget = std::make_shared<MemoryBudget>(64 << 20);
        const CancelToken never;
        QVERIFY(budget->acquire(budget->total(), never)); // nothing else fits
        bool held = true;
        const auto release = [&] {
            if (std::exchange(held, false))
                budget->release(budget->total());
        };
        const auto releaseOnFailure = qScopeGuard(release); // a failed check leaves no job waiting
        LocalEngine engine(budget);
        Compressor::Job job;
        job.original = path;
        job.route = QCoro::waitFor(engine.route(job.options));
        job.openOutput = [&dir]() -> QCoro::Task<std::shared_ptr<OutputFile::Temporary>> {
            QString error;
            co_return std::shared_ptr<OutputFile::Temporary>(OutputFile::createTemporary(dir.path(), &error));
        };
        bool began = false;
        job.listener.stage = [&](Compressor::Stage stage) { began = began || stage == Compressor::Stage::CompressingHere; };

        QCoro::Task<Compressor::Result> running = engine.compress(job);
        QTRY_VERIFY_WITH_TIMEOUT(holdsOpen(path), 20'000);
        QTest::qWait(100);
        QVERIFY(holdsOpen(path)); // still waiting, the file open
        QVERIFY(!began);
        // The same file, other bytes (in place: the engine's descriptor sees them).
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(then) == then.size());
        file.close();
        release();

        const Compressor::Result result = QCoro::waitFor(std::move(running));
        QVERIFY2(result.outcome == Compressor::Result::Outcome::Compressed, qPrintable(result.localReason));
        QVERIFY(began);
        QCOMPARE(result.originalSize, qint64(then.size()));
        QCOMPARE(QSize(int(result.width.value_or(0)), int(result.height.value_or(0))), QImage::fromData(then).size());
        result.output->discard();
    }
};

QTEST_GUILESS_MAIN(TestLocalEngine)
#include "tst_local_engine.moc"
