// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef Q_MOC_RUN // moc cannot parse the C++20 headers these pull in
#include "CredentialStore.h"
#include "PreferenceStore.h"
#endif
#include "InputFile.h"
#include "InputFileStream.h"
#include "PathProviderUtil.h"
#include "SettingStore.h"
#include "TestService.h"
#include "TinyServiceClient.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <QCoro/QCoroTask>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes that do not compress, the same on every run.
QByteArray patternBytes(qsizetype size)
{
    QRandomGenerator generator{quint32(size)};
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

// Written, then dated an hour back, so that any later write shows in its modification time.
bool writeOld(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    return file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

ScriptedResponse created()
{
    return ScriptedResponse::json(201, R"({"output":{"size":1}})");
}

} // namespace

// Uploads whose body is read from the file as it is sent, never held whole.
class TestStreamedUpload : public QObject
{
    Q_OBJECT

    TestService m_service;
    QTemporaryDir m_dir;
    std::unique_ptr<SettingStore> m_settings;
    std::unique_ptr<TinyServiceClient> m_client;

    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    TinyServiceClient::UploadResult upload(const QString &path, qint64 limit = InputFile::DefaultLimit)
    {
        return QCoro::waitFor(m_client->upload(TinyServiceClient::UploadSource{path, limit}));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_service.start());
        const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_settings = std::make_unique<SettingStore>(PreferenceStore::createForFile(m_dir.filePath(name + ".json")),
                                                    CredentialStore(QStringLiteral("quillby-test-") + name),
                                                    PathProviderUtil::provider());
        m_settings->setApiKey(QStringLiteral("stream-k3y"));
        m_client = std::make_unique<TinyServiceClient>(
            *m_settings, AppEnvironment::fromValues(m_service.hostPort(), TestService::caFile()));
        TinyServiceClient::Limits limits;
        limits.retryDelaysMs = {10, 20, 40};
        m_client->setLimits(limits);
    }

    void init()
    {
        m_service.clearRequests();
        m_service.setHeadHandler({});
        m_service.setHandler([](const RecordedRequest &) { return created(); });
    }

    // The service gets the file's bytes whole, framed by their length as a plain POST, and
    // the result tells their SHA-256, also after redirects that make the body go again.
    void sent_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("redirects"); // 307 then 308, ... before the answer
        QTest::newRow("empty") << qint64(0) << 0;
        QTest::newRow("1 byte") << qint64(1) << 0;
        QTest::newRow("64 KiB + 1") << qint64(64 * 1024 + 1) << 0;
        QTest::newRow("5 MiB") << qint64(5 * 1024 * 1024 + 7) << 0;
        QTest::newRow("5 MiB after a 307 and a 308") << qint64(5 * 1024 * 1024 + 7) << 2;
        QTest::newRow("empty after a 307") << qint64(0) << 1;
    }

    void sent()
    {
        QFETCH(qint64, size);
        QFETCH(int, redirects);
        const QByteArray bytes = patternBytes(size);
        const QString path = filePath(QStringLiteral("sent-%1.png").arg(QTest::currentDataTag()));
        QVERIFY(writeOld(path, bytes));
        auto hops = std::make_shared<int>(0);
        TestService *service = &m_service;
        m_service.setHandler([=](const RecordedRequest &) {
            if (*hops >= redirects)
                return created();
            ++*hops;
            return ScriptedResponse::redirect(service->url(QStringLiteral("/shrink")).toUtf8(), *hops % 2 ? 307 : 308);
        });

        const TinyServiceClient::UploadResult result = upload(path);

        QVERIFY2(result.info.has_value(), qPrintable(result.failure.reason()));
        QCOMPARE(result.size, size);
        QCOMPARE(result.sha256, sha256(bytes));
        QCOMPARE(result.attempts, 1);
        const QList<RecordedRequest> requests = m_service.requests();
        QCOMPARE(requests.size(), redirects + 1);
        for (const RecordedRequest &request : requests) {
            QCOMPARE(request.method, QByteArray("POST"));
            QCOMPARE(request.body, bytes);
            QCOMPARE(request.header("Content-Length"), QByteArray::number(size));
            QVERIFY(!request.hasHeader("Transfer-Encoding"));
            QVERIFY(!request.hasHeader("Expect"));
            QVERIFY(!request.hasHeader("Content-Type"));
        }
    }

    // A file that changes while its body goes out fails with that reason, and the service
    // never gets a whole request: neither cut short nor longer than announced nor a mix.
    void changedWhileSent_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("grows") << "grows";
        QTest::newRow("shrinks") << "shrinks";
        QTest::newRow("rewritten in place") << "rewritten";
    }

    void changedWhileSent()
    {
        QFETCH(QString, change);
        // Far more than the socket buffers hold: the change comes before the last bytes are read.
        const QByteArray bytes = patternBytes(48 * 1024 * 1024);
        const QString path = filePath(QStringLiteral("changing-%1.png").arg(change));
        QVERIFY(writeOld(path, bytes));
        m_service.setKeepBodies(false);
        // Changed as soon as the service has the request's head, while the body is on its way.
        m_service.setHeadHandler([path, change](const RecordedRequest &) -> std::optional<ScriptedResponse> {
            QFile file(path);
            if (change == QLatin1String("grows")) {
                if (file.open(QIODevice::Append))
                    file.write("more");
            } else if (change == QLatin1String("shrinks")) {
                file.resize(file.size() / 2);
            } else if (file.open(QIODevice::ReadWrite)) {
                file.seek(file.size() - 4);
                file.write("edit");
            }
            return std::nullopt;
        });

        const TinyServiceClient::UploadResult result = upload(path);
        m_service.setKeepBodies(true);

        QVERIFY(!result.info);
        QVERIFY(result.unreadable);
        QCOMPARE(result.failure.reason(), InputFileStream::changedReason());
        QCOMPARE(result.failure.reason(), QStringLiteral("The file changed while it was being sent"));
        QVERIFY(result.sha256.isEmpty());
        QCOMPARE(result.attempts, 1); // not tried again: it would only race the writer
        QVERIFY2(m_service.requests().isEmpty(), "a whole request reached the service");
    }

    // A retry after a broken connection opens the file again and sends it as it is then.
    void retryOpensTheFileAgain()
    {
        // A service of its own: the first request goes on a fresh connection, which libcurl
        // never tries again by itself.
        TestService service;
        QVERIFY(service.start());
        service.setHandler([](const RecordedRequest &) { return created(); });
        TinyServiceClient client(*m_settings, AppEnvironment::fromValues(service.hostPort(), TestService::caFile()));
        client.setLimits(m_client->limits());
        const QByteArray first = patternBytes(3 * 1024 * 1024);
        const QByteArray second = patternBytes(2 * 1024 * 1024 + 3);
        const QString path = filePath(QStringLiteral("replaced.png"));
        QVERIFY(writeOld(path, first));
        auto heads = std::make_shared<int>(0);
        service.setHeadHandler([=](const RecordedRequest &) -> std::optional<ScriptedResponse> {
            if (++*heads > 1)
                return std::nullopt;
            // Replaced by a whole new file (as an editor saves), then the connection breaks.
            const QString fresh = path + QStringLiteral(".new");
            if (!writeOld(fresh, second) || !QFile::remove(path) || !QFile::rename(fresh, path))
                qFatal("cannot replace %s", qPrintable(path));
            return ScriptedResponse::reset();
        });

        const TinyServiceClient::UploadResult result =
            QCoro::waitFor(client.upload(TinyServiceClient::UploadSource{path}));

        QVERIFY2(result.info.has_value(), qPrintable(result.failure.reason()));
        QCOMPARE(result.attempts, 2);
        QCOMPARE(result.size, second.size());
        QCOMPARE(result.sha256, sha256(second));
        QCOMPARE(service.requests().size(), 2);
        QCOMPARE(service.requests().last().body, second);
    }

    // Files that cannot be sent fail before any byte goes, without hanging: the open does not
    // wait for a FIFO's writer (one swapped in after the check: tst_input_file).
    void notSent_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << qint64(100) << "File not found";
        QTest::newRow("FIFO") << "fifo" << qint64(100) << "Not a regular file";
        QTest::newRow("folder") << "folder" << qint64(100) << "Not a regular file";
        QTest::newRow("link to dev zero") << "devzero" << qint64(100) << "Not a regular file";
        QTest::newRow("over the limit") << "file" << qint64(12) << "File too large (over 0 MiB)";
    }

    void notSent()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, limit);
        QFETCH(QString, reason);
        const QString path = filePath(QStringLiteral("not-sent-%1.png").arg(kind));
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else if (kind == QLatin1String("devzero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else if (kind != QLatin1String("missing"))
            QVERIFY(writeOld(path, "picture bytes"));

        bool done = false;
        TinyServiceClient::UploadResult result;
        auto run = [](TinyServiceClient &client, QString path, qint64 limit, bool &done,
                      TinyServiceClient::UploadResult &result) -> QCoro::Task<> {
            const TinyServiceClient::UploadSource source{path, limit}; // named: see g++ 12 and co_await
            result = co_await client.upload(source);
            done = true;
        }(*m_client, path, limit, done, result);
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        if (!done) {
            // An open stuck waiting for a writer: give it one, so the test ends and says so.
            const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            QCoro::waitFor(std::move(run));
            QFAIL("the upload hung on a FIFO");
        }
        QCoro::waitFor(std::move(run));

        QVERIFY(!result.info);
        QVERIFY(result.unreadable);
        QCOMPARE(result.failure.reason(), reason);
        QCOMPARE(result.attempts, 1);
        QVERIFY(m_service.requests().isEmpty());
    }

    // The stream on its own: the hash of what was read, a rewind that starts it over, and the
    // digest the pipeline checks its index with, read the same way.
    void streamOnItsOwn()
    {
        const QByteArray bytes = patternBytes(300 * 1000);
        const QString path = filePath(QStringLiteral("rewound.png"));
        QVERIFY(writeOld(path, bytes));
        InputFileStream::Opened opened = InputFileStream::open(path);
        QVERIFY(opened.stream);
        InputFileStream &stream = *opened.stream;
        QByteArray buffer(100 * 1000, '\0');
        QCOMPARE(stream.read(buffer.data(), buffer.size()), 100 * 1000);
        QVERIFY(!stream.complete());
        QVERIFY(stream.sha256().isEmpty());
        QVERIFY(stream.rewind());
        QByteArray all;
        for (qint64 n; (n = stream.read(buffer.data(), buffer.size())) > 0;)
            all.append(buffer.constData(), n);
        QCOMPARE(all, bytes);
        QVERIFY(stream.complete());
        QCOMPARE(stream.sha256(), sha256(bytes));

        const InputFile::Digest digest = InputFile::digest(path);
        QVERIFY(digest.error.isNull());
        QCOMPARE(digest.sha256, sha256(bytes));
        QCOMPARE(digest.size, bytes.size());
        const QString fifo = filePath(QStringLiteral("digest-fifo.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QCOMPARE(InputFile::digest(fifo).error, QStringLiteral("Not a regular file"));
    }
};

QTEST_GUILESS_MAIN(TestStreamedUpload)
#include "tst_streamed_upload.moc"
