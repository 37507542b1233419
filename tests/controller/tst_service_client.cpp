// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef Q_MOC_RUN // moc cannot parse the C++20 headers these pull in
#include "ConsoleCapture.h"
#include "CredentialStore.h"
#include "PreferenceStore.h"
#endif
#include "Gzip.h"
#include "PathProviderUtil.h"
#include "SettingStore.h"
#include "TestService.h"
#include "TinyServiceClient.h"
#include "TlsTrust.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <QCoro/QCoroTask>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using nlohmann::ordered_json;

// QtTest keeps the values of a data row in a QVariant, so a type used with addColumn and QFETCH
// has to be known to Qt's meta type system. The enum FileAfter, the framing enum and the optional
// strings below serve as columns in the same way.
Q_DECLARE_METATYPE(ScriptedResponse)
Q_DECLARE_METATYPE(TestService::DownloadFault)
Q_DECLARE_METATYPE(TinyServiceClient::KeyCheck::Result)

namespace {

// Bytes that do not compress, the same on every run.
QByteArray patternBytes(qsizetype size)
{
    // The size doubles as the seed. Two calls with the same size give identical bytes, which lets
    // a test rebuild what it sent, while images of different sizes, such as the 30, 40 and 50 byte
    // patterns in optionsRequest, come from different sequences and can be told apart.
    QRandomGenerator generator(size);
    QByteArray bytes(size, Qt::Uninitialized);
    // The array starts uninitialised, so this loop has to write each position. bounded(256) yields
    // 0 to 255, which includes zero bytes and line breaks: a body treated as text or as a C string
    // on its way would come back changed.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

// A file that cannot be opened reads as empty, just like one that is empty. Where the difference
// matters, as after a failed download, the outcome tests ask QFile::exists as well.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. A short or failed write gives false because the count returned
// by write differs from the size asked for. Leaving the function destroys the QFile, which flushes
// and closes it, so the content can be read by name straight afterwards.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Collects the progress reports of one download so that a test can judge them after the transfer
// has ended. A test makes one object per download, passes on callback(), and then looks at calls.
struct Progress
{
    // Pairs of bytes received and announced total, in the order they were reported. The tests
    // expect a total of -1 where the final size cannot be known beforehand.
    QList<std::pair<qint64, qint64>> calls;
    TinyServiceClient::ProgressCallback callback()
    {
        // The callback holds a pointer to this object, so the Progress must stay where it is and
        // outlive the download. The tests meet this by declaring it as a local and waiting for the
        // download in the same scope.
        return [this](qint64 received, qint64 total) { calls.append({received, total}); };
    }

    // Every call reports more bytes than the one before, and the same total.
    bool growsWithTotal(qint64 total) const
    {
        // Starting from 0 means that a report of 0 bytes counts as no growth. With a total of 300,
        // the reports 100 then 300 pass, while 100 then 100 fail at the second. With no reports
        // the loop does not run and the answer is true for any total, so tests that need a report
        // check calls separately.
        qint64 previous = 0;
        for (const auto &[received, reported] : calls) {
            if (received <= previous || reported != total)
                return false;
            previous = received;
        }
        return true;
    }
};

// Builds the record an upload would have returned, so that download tests need no upload before
// them. The input part stays unset. Pass the real body size when the download is meant to succeed:
// the client compares what it receives with the size that was announced.
TinyImageInfo recordFor(const std::optional<QString> &url, const std::optional<QString> &type, qint64 size = 1)
{
    TinyImageInfo info;
    // output is optional and starts empty. It has to be given a value before the fields below are
    // set through the arrow, since using an empty optional that way is undefined.
    info.output = Output{};
    info.output->size = size;
    info.output->url = url;
    info.output->type = type;
    return info;
}

// Every value the request carries under a header name.
QList<QByteArray> headerValues(const RecordedRequest &request, QByteArrayView name)
{
    // A list rather than the first match, so that a header sent twice is noticed. Comparing with a
    // list of one value fails both when the header is missing and when it is repeated. Names are
    // compared without regard to case, as HTTP treats them.
    QList<QByteArray> values;
    for (const auto &[key, value] : request.headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            values.append(value);
    }
    return values;
}

// An answer whose body is already encoded, labelled with the given Content-Encoding.
ScriptedResponse encoded(int status, const QByteArray &body, const QByteArray &encoding,
                         const QByteArray &contentType,
                         ScriptedResponse::Framing framing = ScriptedResponse::Framing::ContentLength)
{
    // The gzip flag of the response is left as it is, because the body given here is already in
    // its final form. That lets a row send damaged data, or data that does not match its label,
    // exactly as written.
    ScriptedResponse response = ScriptedResponse::make(status, body, contentType);
    response.withHeader("Content-Encoding", encoding);
    response.framing = framing;
    return response;
}

// The same data as a zlib stream (what HTTP calls deflate) and as raw deflate.
QByteArray zlibStream(const QByteArray &data)
{
    // The four bytes cut off are Qt's own big-endian length. What follows is a complete zlib
    // stream: a two-byte header, the deflate data and an Adler-32 checksum.
    return qCompress(data).mid(4); // qCompress puts the length in front
}

// Some servers send bare deflate data under the name deflate, without the zlib wrapper. This makes
// such a body for the row that expects the client to accept both forms.
QByteArray rawDeflate(const QByteArray &data)
{
    // A gzip header without optional fields is 10 bytes long, and the trailer is 8: a CRC of 4
    // bytes and the length in 4. If Gzip::compress ever wrote a file name or another optional
    // field into the header, the 10 here would no longer fit.
    return Gzip::compress(data).mid(10).chopped(8); // without gzip's header and trailer
}

TinyServiceClient::Limits noRetries()
{
    TinyServiceClient::Limits limits;
    // The list holds one pause per retry, so its length sets the number of tries: an empty list
    // gives 1 try, {10} gives up to 2, and {10, 20, 40} up to 4. The expected request counts in
    // the tests are derived from this.
    limits.retryDelaysMs.clear();
    return limits;
}

// What a file should look like after a download.
enum class FileAfter { untouched, body, emptied };

// A file the download writes to, opened as the pipeline opens its output (without emptying
// it, so a file a download never touched keeps its bytes); -1 when it cannot be.
class OpenFile
{
public:
    // Passing other flags replaces the defaults entirely. downloadFileNotWritable passes O_RDONLY
    // and so loses O_CREAT as well, which is why it writes the file before opening it. The mode
    // 0644 matters just when the file is created, and the process umask still applies to it.
    explicit OpenFile(const QString &path, int flags = O_RDWR | O_CREAT)
        : m_fd(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0644))
    {
    }
    // The descriptor is closed when the object leaves its scope, so the object has to live until
    // the download that was given its number has finished. Each test keeps it in a local, or in a
    // vector, across the wait.
    ~OpenFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Two copies would close the same number twice, and the second close could hit an unrelated
    // file that had been given that number in the meantime.
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    // Lends the number without giving up ownership. A download does not close it:
    // downloadRetriesWhatIsNoImage runs two downloads in a row through the same descriptor.
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Put into a file before a download so that its end state can be read off: the marker means the
// client did not touch the file, an empty file means it was cleared after a failure, and anything
// else is what was written.
const QByteArray UntouchedMarker = "made by the pipeline";

} // namespace

// The service client over real TLS against the local test service.
class TestServiceClient : public QObject
{
    Q_OBJECT

    TestService m_service;
    // Holds the preference files, upload sources and download targets of the whole run. They are
    // removed with the directory when the test object goes, so tests do not clean up after
    // themselves.
    QTemporaryDir m_dir;
    // The shared client is built on this store and reads the key from it for each upload, which is
    // why useKey can change the key between tests without making a new client. Being declared
    // before m_client, the store is also destroyed after it.
    std::unique_ptr<SettingStore> m_settings;
    std::unique_ptr<TinyServiceClient> m_client;
    // Counts the upload sources made so far, to give each one a file name of its own.
    int m_sources = 0;
    // Console lines since the last test started, and those of the tests before it.
    std::optional<ConsoleCapture> m_console;
    // Filled by init() before each test or data row, and once more at the end. The search for
    // leaked keys in cleanupTestCase runs over this list, because m_console itself is emptied
    // between rows.
    QStringList m_allLines;
    // The keys to search for at the end: those stored through useKey, and the typed one that
    // checkKey adds by hand.
    QStringList m_usedKeys;

    // Each call gives a store of its own, holding no key yet. uploadWithoutKey depends on that,
    // since the shared store keeps the key of whichever test ran before.
    std::unique_ptr<SettingStore> makeSettings()
    {
        // A keyring entry of its own and a preference file in a temporary folder.
        const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The same random name goes into the preference file and the keyring entry, so neither
        // another store of this run nor a second run at the same time can meet it, and the
        // settings of the person running the tests stay out of it.
        return std::make_unique<SettingStore>(
            PreferenceStore::createForFile(m_dir.filePath(name + ".json")),
            CredentialStore(QStringLiteral("quillby-test-") + name), PathProviderUtil::provider());
    }

    // Tests that need a key should store it through here rather than on m_settings directly, or
    // the leak check at the end will not look for it. A blank key must not come this way: trimmed,
    // it would be an empty text, which is contained in any console line, and the check would fail.
    void useKey(const QString &key)
    {
        m_usedKeys << key;
        m_settings->setApiKey(key);
    }

    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // The bytes as a picked file, as the app sends them.
    TinyServiceClient::UploadSource sourceOf(const QByteArray &bytes)
    {
        // A new name for each source keeps later sources from overwriting a file that an earlier
        // upload may still be reading. An UploadSource is handed over as a path, so the file has
        // to stay in place while the upload and its retries run.
        const QString path = filePath(QStringLiteral("upload-%1.bin").arg(++m_sources));
        writeAll(path, bytes);
        return TinyServiceClient::UploadSource{path};
    }

    std::optional<TinyImageInfo> upload(const QByteArray &bytes)
    {
        // waitFor runs a local event loop until the task is done, so the test reads like ordinary
        // sequential code. Just the record is passed on; a test that needs the failure reason or
        // the number of attempts calls the client itself.
        return QCoro::waitFor(m_client->upload(sourceOf(bytes))).info;
    }

    // The empty braces are the output options, so this makes the plain GET. Tests that want
    // options, a retry callback or a descriptor of another kind call the client directly.
    TinyServiceClient::DownloadResult downloadInto(const TinyImageInfo &info, const QString &path,
                                                   Progress &progress)
    {
        // The file is opened without being emptied, so a marker written earlier survives until the
        // client changes it. The descriptor stays open until waitFor has returned, and the tests
        // read the file back by name after that.
        const OpenFile file(path);
        return QCoro::waitFor(m_client->download(info, file.fd(), {}, progress.callback()));
    }

    bool download(const TinyImageInfo &info, const QString &path, Progress &progress)
    {
        return downloadInto(info, path, progress).saved;
    }

private slots:
    // Runs once before the tests. The order counts: the port is part of the client's
    // configuration, so the service has to be listening first, and the store has to exist before
    // the client that is built on it. A failed check here keeps the tests from running.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_service.start());
        m_settings = makeSettings();
        // The environment values point the client at the local service and name the test root as
        // an extra one to trust. Without that root each TLS handshake would end like the rows with
        // the untrusted certificate.
        m_client = std::make_unique<TinyServiceClient>(
            *m_settings, AppEnvironment::fromValues(m_service.hostPort(), TestService::caFile()));
        // One try each: the tables below are about single answers; retries have their own tests.
        m_client->setLimits(noRetries());
        // init() uses the capture before each test, so it has to exist by the end of this method.
        m_console.emplace();
    }

    // Runs before each data row as well as before each plain test, so request counts and console
    // lines start from zero every time. Handlers are not reset here: a test that expects an answer
    // sets its own, and a test that changes other service settings puts them back.
    void init()
    {
        // Takes back the untrusted certificate that some rows choose. Without this the rows after
        // them would fail in the handshake.
        m_service.setCertificate(TestService::Certificate::Trusted);
        m_service.clearRequests();
        // The lines have to be saved before the clear below, otherwise the key search at the end
        // would miss them.
        m_allLines << m_console->lines();
        m_console->clear();
    }

    void cleanupTestCase()
    {
        // init() does not run again after the last test, so that test's lines are collected here.
        m_allLines << m_console->lines();
        m_console.reset();
        // No console line of any upload test may carry a key or an Authorization value.
        if (m_usedKeys.isEmpty())
            return; // no upload ran
        // With no lines at all the loops below would pass without having looked at anything, so an
        // empty list counts as a failure once a key has been used.
        QVERIFY(!m_allLines.isEmpty());
        for (const QString &key : std::as_const(m_usedKeys)) {
            // The Authorization header carries the key as base64 of "api:" and the key, so a
            // logged header would not contain the key as typed. That is why the encoded form is
            // searched for too, and the word Basic in case the header was written out in some
            // other spelling.
            const QString encoded = QString::fromLatin1((QByteArrayLiteral("api:") + key.toUtf8()).toBase64());
            for (const QString &line : std::as_const(m_allLines)) {
                // The key is trimmed so that the row with spaces around its key is also caught
                // when a line shows the key without them.
                QVERIFY2(!line.contains(key.trimmed()), qPrintable(line));
                QVERIFY2(!line.contains(encoded), qPrintable(line));
                QVERIFY2(!line.contains(QStringLiteral("Basic ")), qPrintable(line));
            }
        }
    }

    // The upload's request, as the service received it.
    void uploadRequest_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("bytes");
        // The rows differ where an upload is most easily altered on its way: bytes that are not
        // text, a line break inside the data, a body of no bytes, and one too large for a single
        // small buffer.
        QTest::newRow("binary image") << "Kx7secretKey9" << patternBytes(1000);
        QTest::newRow("key with spaces around it") << " sp4ced-k3y " << QByteArray("\x89PNG\r\n", 6);
        // The key has 11 characters, and ü and ø take two bytes each in UTF-8, so 13 bytes follow
        // "api:" before the base64 step. Encoding the key as Latin-1 would give 11 and a different
        // header.
        QTest::newRow("key beyond ASCII") << QStringLiteral("schlüssel-ø") << QByteArray("x");
        QTest::newRow("empty image") << "Kempty0" << QByteArray();
        QTest::newRow("200 KB image") << "Klarge200" << patternBytes(200 * 1024);
    }

    // Looks at the request rather than at the result. The upload is made to fail on purpose, and
    // what the service recorded is compared header by header with what its interface expects.
    void uploadRequest()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, bytes);
        useKey(key);
        // The answer 500 ends the upload without a record and leaves one known console line. As
        // the shared client makes a single try, there is exactly one request to examine.
        m_service.setHandler([](const RecordedRequest &) { return ScriptedResponse::make(500); });

        QVERIFY(!upload(bytes));

        QCOMPARE(m_service.requests().size(), 1);
        const RecordedRequest request = m_service.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/shrink"));
        QCOMPARE(request.header("Host"), m_service.hostPort().toUtf8());
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        const QByteArray authorization = request.header("Authorization");
        QVERIFY(authorization.startsWith("Basic "));
        // The first six characters are "Basic ". Decoding is strict, so a character outside the
        // alphabet makes the comparison fail instead of being skipped. The key is compared
        // untrimmed: spaces around it are sent as stored.
        QCOMPARE(QByteArray::fromBase64(authorization.mid(6), QByteArray::AbortOnBase64DecodingErrors),
                 QByteArray("api:") + key.toUtf8());
        // Beyond decoding to the right text, the header must be written the standard way, padding
        // included and in one line.
        QCOMPARE(authorization.mid(6), (QByteArray("api:") + key.toUtf8()).toBase64());
        // Together with the missing Transfer-Encoding below, this says that the size is announced
        // up front and the body is not sent in chunks, even for an empty image.
        QCOMPARE(request.header("Content-Length"), QByteArray::number(bytes.size()));
        // libcurl labels a POST as form data unless that header is taken out, so its absence has
        // to be arranged by the client and can get lost when the request setup changes.
        QVERIFY2(!request.hasHeader("Content-Type"), request.header("Content-Type").constData());
        QVERIFY(!request.hasHeader("Transfer-Encoding"));
        // The whole list is compared, so a second Accept-Encoding header or a further coding in
        // the same one fails here.
        QCOMPARE(headerValues(request, "Accept-Encoding"), QList<QByteArray>{"gzip"});
        QCOMPARE(request.body, bytes);
        QCOMPARE(m_console->lines(), QStringList{QStringLiteral("fail code is 500")});
    }

    // Without a usable key nothing reaches the service and nothing is written.
    void uploadWithoutKey_data()
    {
        QTest::addColumn<std::optional<QString>>("key");
        QTest::newRow("nothing stored") << std::optional<QString>();
        // Text that is present but empty is stored with setApiKey, while the row above stores
        // nothing. The client has to treat both as having no key.
        QTest::newRow("empty text") << std::optional<QString>(QString(""));
    }

    void uploadWithoutKey()
    {
        QFETCH(std::optional<QString>, key);
        // A store of its own, so that a key left in the shared store by an earlier test cannot let
        // the upload through.
        auto settings = makeSettings();
        if (key)
            settings->setApiKey(*key);
        TinyServiceClient client(*settings,
                                 AppEnvironment::fromValues(m_service.hostPort(), TestService::caFile()));
        // The handler would answer with success. If the client did send something, the upload
        // would return a record and the request would be listed, so both checks below would
        // notice.
        m_service.setHandler([](const RecordedRequest &) { return ScriptedResponse::json(201, "{}"); });

        QVERIFY(!QCoro::waitFor(client.upload(sourceOf("bytes"))).info);
        QVERIFY(m_service.requests().isEmpty());
        QVERIFY(m_console->lines().isEmpty());
    }

    // A settings store that cannot be read fails the call itself, before any request.
    void uploadWhenSettingsFail()
    {
        const QString preferences = filePath(QStringLiteral("broken.json"));
        // The content breaks off after the brace and is not valid JSON, which makes reading the
        // preferences fail. The store and the client are built outside the try block below: the
        // error is expected from the upload call, not from the constructors.
        QVERIFY(writeAll(preferences, "{ not json"));
        SettingStore settings(PreferenceStore::createForFile(preferences),
                              CredentialStore(QStringLiteral("quillby-test-broken-") + QUuid::createUuid().toString()),
                              PathProviderUtil::provider());
        TinyServiceClient client(settings,
                                 AppEnvironment::fromValues(m_service.hostPort(), TestService::caFile()));

        const TinyServiceClient::UploadSource source = sourceOf("bytes");
        // The lambda captures by reference and is itself a coroutine, so the closure and the
        // locals it names must outlive the task. They do, because waitFor below blocks until the
        // task has ended.
        auto attempt = [&]() -> QCoro::Task<bool> {
            try {
                // A QCoro task hands its exception to whoever awaits it, so the co_await has to
                // stand inside the try block. A SettingsError turns into true, the normal end into
                // false, and an exception of another type leaves the coroutine and fails the test.
                co_await client.upload(source);
            } catch (const SettingsError &) {
                co_return true;
            }
            co_return false;
        };
        QVERIFY(QCoro::waitFor(attempt()));
        QVERIFY(m_service.requests().isEmpty());
        QVERIFY(m_console->lines().isEmpty());
    }

    // How each answer of the service ends the upload, with its console lines. A line ending
    // in "*" is matched as a prefix followed by a description.
    void uploadOutcome_data()
    {
        // Each row gives one scripted answer, whether the certificate is the untrusted one, the
        // exact console lines, and the record written back as JSON. An empty record column stands
        // for an upload that must return nothing.
        QTest::addColumn<ScriptedResponse>("response");
        QTest::addColumn<bool>("untrusted");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("record"); // the record's own JSON writing; empty: none

        // Spread over several lines and indented on purpose. The console line expected below is
        // the same JSON without the white space but with its fields in the same order, so it also
        // shows that the answer is written anew in compact form and keeps its order.
        const QByteArray full = R"({ "input": { "size": 1000, "type": "image/png" },
            "output": { "size": 700, "type": "image/png", "width": 10, "height": 20,
                        "ratio": 0.7, "url": "https://example.test/output/abc" } })";
        const QString fullLine = R"(success json {"input":{"size":1000,"type":"image/png"},)"
                                 R"("output":{"size":700,"type":"image/png","width":10,"height":20,)"
                                 R"("ratio":0.7,"url":"https://example.test/output/abc"}})";
        // "success json " is 13 characters long, so this leaves the JSON alone. It can serve as
        // the expected record because this answer fills each field the record has; where fields
        // are missing, the two differ.
        const QString fullRecord = fullLine.mid(13);
        const QString catchLine = QStringLiteral("catch upload error *");

        QTest::newRow("201 record") << ScriptedResponse::json(201, full) << false
                                    << QStringList{fullLine} << fullRecord;
        ScriptedResponse gzip = ScriptedResponse::json(201, full);
        gzip.gzip = true;
        QTest::newRow("201 record, gzip") << gzip << false << QStringList{fullLine} << fullRecord;
        ScriptedResponse chunked = ScriptedResponse::json(201, full);
        chunked.framing = ScriptedResponse::Framing::Chunked;
        // Pieces of 17 bytes break the JSON in the middle of names and numbers, so an answer read
        // piece by piece has to be put together before it is parsed.
        chunked.pieceSize = 17;
        QTest::newRow("201 record, chunked") << chunked << false << QStringList{fullLine} << fullRecord;
        ScriptedResponse gzipChunked = gzip;
        gzipChunked.framing = ScriptedResponse::Framing::Chunked;
        // A gzip header takes 10 bytes, so with pieces of 9 even the header arrives in two parts,
        // and the decoder has to keep its state from one piece to the next.
        gzipChunked.pieceSize = 9;
        QTest::newRow("201 record, gzip chunked") << gzipChunked << false << QStringList{fullLine} << fullRecord;
        QTest::newRow("201 record, deflate")
            << encoded(201, zlibStream(full), "deflate", "application/json") << false
            << QStringList{fullLine} << fullRecord;
        QTest::newRow("201 gzip, not gzip data")
            << encoded(201, full, "gzip", "application/json") << false << QStringList{catchLine} << QString();
        QByteArray flipped = Gzip::compress(full);
        // The last 8 bytes of a gzip stream are the CRC in 4 and the length in 4. Counting back 6
        // from the end gives the third byte of the CRC. The exclusive or with a value other than
        // zero is certain to change it, while the compressed data stays intact.
        flipped[flipped.size() - 6] = char(flipped[flipped.size() - 6] ^ 0x5a); // inside the CRC
        QTest::newRow("201 gzip, bad checksum")
            << encoded(201, flipped, "gzip", "application/json") << false << QStringList{catchLine} << QString();
        // The chunked body is properly ended, so the transfer itself looks complete. The missing 8
        // bytes can be noticed just by the gzip decoder.
        QTest::newRow("201 gzip, chunked, no trailer")
            << encoded(201, Gzip::compress(full).chopped(8), "gzip", "application/json",
                       ScriptedResponse::Framing::Chunked)
            << false << QStringList{catchLine} << QString();
        // The whole JSON arrives; only the missing gzip trailer shows that the close came early.
        ScriptedResponse gzipUntilClose = gzip;
        gzipUntilClose.framing = ScriptedResponse::Framing::Close;
        // Cuts the connection exactly where the trailer would begin. Without a length or chunks
        // the close is also the normal end of such a body, so HTTP gives no hint that something is
        // missing.
        gzipUntilClose.cutAfter = Gzip::compress(full).size() - 8;
        QTest::newRow("201 gzip until close, cut before trailer") << gzipUntilClose << false
                                                                  << QStringList{catchLine} << QString();
        QTest::newRow("201 br") << encoded(201, full, "br", "application/json") << false
                                << QStringList{catchLine} << QString();
        // Valid JSON, but it inflates far beyond any result record.
        ScriptedResponse bomb = ScriptedResponse::json(201, "{}" + QByteArray(17 * 1024 * 1024, ' '));
        // White space after the braces is allowed in JSON, so the parser would have no objection.
        // Compressed, the 17 MB of blanks are small on the wire, which means a limit on received
        // bytes would not help: the size has to be limited after decoding.
        bomb.gzip = true;
        QTest::newRow("201 gzip inflating beyond 16 MB") << bomb << false << QStringList{catchLine} << QString();
        // Hostile answers: refused whole, never parsed deep or held large.
        QTest::newRow("201 nested 200 000 deep")
            << ScriptedResponse::json(201, QByteArray(200000, '[') + QByteArray(200000, ']')) << false
            << QStringList{catchLine} << QString();
        // The outer object adds a level to the 33 arrays. The field is one the record does not
        // use, so the row shows that depth is judged for the whole answer and not just for the
        // known fields.
        QTest::newRow("201 nested 33 deep in a field")
            << ScriptedResponse::json(201, R"({"input":{"size":1},"x":)" + QByteArray(33, '[') + QByteArray(33, ']') + "}")
            << false << QStringList{catchLine} << QString();
        // The opposite of the nested rows: one flat array of about 20 MB, sent uncompressed, which
        // is refused for its size.
        QTest::newRow("201 with 20 MB of JSON")
            << ScriptedResponse::json(201, "[" + QByteArray("1,").repeated(10 * 1024 * 1024) + "1]") << false
            << QStringList{catchLine} << QString();
        // A record without output is accepted. The console line shows the answer with its extra
        // field, while the record drops that field, writes the missing type as null and leaves out
        // the missing output part.
        QTest::newRow("201 without output")
            << ScriptedResponse::json(201, R"({"input":{"size":5},"extra":[1,2]})") << false
            << QStringList{R"(success json {"input":{"size":5},"extra":[1,2]})"}
            << R"({"input":{"size":5,"type":null}})";
        // A null input counts as no input. The ratio arrives as the whole number 1 and is kept as
        // a floating-point value, so the record writes it as 1.0 while the console line still
        // shows 1.
        QTest::newRow("201 input null, ratio 1")
            << ScriptedResponse::json(201, R"({"input":null,"output":{"size":5,"ratio":1}})") << false
            << QStringList{R"(success json {"input":null,"output":{"size":5,"ratio":1}})"}
            << R"({"output":{"size":5,"type":null,"width":null,"height":null,"ratio":1.0,"url":null}})";
        // Two lines are expected here and in the next two rows. The answer is valid JSON and is
        // logged first; turning it into a record then fails, because an input needs a size, a size
        // needs to be a number, and the top level needs to be an object.
        QTest::newRow("201 input without size")
            << ScriptedResponse::json(201, R"({"input":{"type":"image/png"}})") << false
            << QStringList{R"(success json {"input":{"type":"image/png"}})", catchLine} << QString();
        QTest::newRow("201 size as text")
            << ScriptedResponse::json(201, R"({"output":{"size":"700"}})") << false
            << QStringList{R"(success json {"output":{"size":"700"}})", catchLine} << QString();
        QTest::newRow("201 JSON array")
            << ScriptedResponse::json(201, R"([{"input":{"size":1}}])") << false
            << QStringList{R"(success json [{"input":{"size":1}}])", catchLine} << QString();
        // No success line this time: the text does not parse, so there is nothing to print before
        // the error.
        QTest::newRow("201 not JSON")
            << ScriptedResponse::json(201, "{\"input\": ") << false << QStringList{catchLine} << QString();
        // The bytes ff and fe do not occur anywhere in UTF-8. They sit inside a string of
        // otherwise valid JSON, so the answer has to be refused because of its encoding.
        QTest::newRow("201 not UTF-8")
            << ScriptedResponse::json(201, "{\"input\":{\"size\":1,\"type\":\"\xff\xfe\"}}") << false
            << QStringList{catchLine} << QString();
        // The byte c3 opens a two-byte character whose second byte never comes. The JSON is
        // complete before it, so the row shows that the bytes after the value are looked at too.
        QTest::newRow("201 UTF-8 cut inside a character")
            << ScriptedResponse::json(201, "{}\n\xc3") << false << QStringList{catchLine} << QString();
        // The body is the same good record as in the first row. Success depends on the status
        // being 201, and a 200 is reported like any other unexpected code.
        QTest::newRow("200 record") << ScriptedResponse::json(200, full) << false
                                    << QStringList{QStringLiteral("fail code is 200")} << QString();
        QTest::newRow("401") << ScriptedResponse::json(401, R"({"error":"Unauthorized"})") << false
                             << QStringList{QStringLiteral("fail code is 401")} << QString();
        QTest::newRow("503 HTML") << ScriptedResponse::make(503, "<html>busy</html>", "text/html") << false
                                  << QStringList{QStringLiteral("fail code is 503")} << QString();
        ScriptedResponse cut = ScriptedResponse::json(201, full);
        // The announced length covers the whole record, but the connection ends after 40 bytes.
        // The chunked row below is cut in the same way and lacks its closing chunk instead.
        cut.cutAfter = 40;
        QTest::newRow("201 cut off") << cut << false << QStringList{catchLine} << QString();
        ScriptedResponse cutChunked = chunked;
        cutChunked.cutAfter = 40;
        QTest::newRow("201 chunked, cut off") << cutChunked << false << QStringList{catchLine} << QString();
        // The answer would be a success. What fails is the handshake, so the upload ends with the
        // error line although the service is running.
        QTest::newRow("untrusted certificate") << ScriptedResponse::json(201, full) << true
                                               << QStringList{catchLine} << QString();
    }

    void uploadOutcome()
    {
        QFETCH(ScriptedResponse, response);
        QFETCH(bool, untrusted);
        QFETCH(QStringList, lines);
        QFETCH(QString, record);
        useKey(QStringLiteral("outcome-k3y"));
        // Has to happen before the upload, since the certificate is presented while the connection
        // is being set up. init() puts the trusted one back for the next row.
        if (untrusted)
            m_service.setCertificate(TestService::Certificate::Untrusted);
        m_service.setHandler([response](const RecordedRequest &) { return response; });

        const std::optional<TinyImageInfo> info = upload("image bytes");

        QCOMPARE(info.has_value(), !record.isEmpty());
        if (info)
            QCOMPARE(QString::fromStdString(info->toJson().dump()), record);
        // The counts are compared first, so the loop below cannot reach past the end of the
        // captured lines.
        QCOMPARE(m_console->lines().size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].endsWith('*')) {
                const QString prefix = lines[i].chopped(1);
                // The text after the prefix comes from the libraries involved and may differ
                // between their releases, so it is just required to be there. An error line
                // without a description fails.
                QVERIFY2(m_console->lines()[i].startsWith(prefix) && m_console->lines()[i].size() > prefix.size(),
                         qPrintable(m_console->lines()[i]));
            } else {
                QCOMPARE(m_console->lines()[i], lines[i]);
            }
        }
        // A refused certificate means the request never reached the handler.
        QCOMPARE(m_service.requests().size(), untrusted ? 0 : 1);
    }

    // Transient failures are tried again (up to 3 retries) and then succeed; refusals are
    // taken at once. Each row: what the first tries get, before the service answers 201.
    void uploadRetries_data()
    {
        // failures says how many tries get the failing answer, requests how many the service
        // should see in the end. With up to three retries, 1 failure makes 2 requests, 3 make 4,
        // and 99 also stops at 4, this time without success.
        QTest::addColumn<ScriptedResponse>("failing");
        QTest::addColumn<bool>("duringBody"); // fail while the body is still arriving
        QTest::addColumn<int>("failures");    // how many tries fail before a 201
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("reason");  // empty: the upload succeeds

        // An HTML body, as a gateway in front of a service may send it. The reason shown for it
        // has to be made from the status, since there is no JSON message to quote.
        const ScriptedResponse busy = ScriptedResponse::make(503, "<html>busy</html>", "text/html");
        QTest::newRow("reset mid-upload, then 201") << ScriptedResponse::reset() << true << 1 << 2 << QString();
        QTest::newRow("closed with no answer, then 201")
            << ScriptedResponse::closeWithoutAnswer() << false << 1 << 2 << QString();
        QTest::newRow("503, then 201") << busy << false << 1 << 2 << QString();
        QTest::newRow("503 three times, then 201") << busy << false << 3 << 4 << QString();
        QTest::newRow("503 every time") << busy << false << 99 << 4 << "Service error 503 after 4 tries";
        // The figure 99 would keep the failure going for any number of tries. That the service
        // sees 1 request shows that the client stopped by itself. The reason quotes the message
        // field, not the error field.
        QTest::newRow("400 is not retried")
            << ScriptedResponse::json(400, R"({"error":"Bad request","message":"Input is empty."})") << false << 99
            << 1 << "Refused by the service (400): Input is empty.";
        // This refusal also carries a message, but the client replaces it with a text of its own,
        // as it does for 401 below.
        QTest::newRow("415 is not retried")
            << ScriptedResponse::json(415, R"({"error":"Unsupported media type","message":"File type is not supported."})")
            << false << 99 << 1 << "Not a supported image";
        QTest::newRow("401 is not retried") << ScriptedResponse::json(401, R"({"error":"Unauthorized"})") << false
                                            << 99 << 1 << "API key refused";
    }

    void uploadRetries()
    {
        QFETCH(ScriptedResponse, failing);
        QFETCH(bool, duringBody);
        QFETCH(int, failures);
        QFETCH(int, requests);
        QFETCH(QString, reason);
        useKey(QStringLiteral("retry-k3y"));
        // The handlers capture by value and may be copied, so the counter is shared through a
        // pointer and all copies count together. With failures at 3, the first three calls compare
        // 1, 2 and 3 and fail, and the fourth gets the record.
        auto seen = std::make_shared<int>(0);
        const ScriptedResponse created = ScriptedResponse::json(201, R"({"output":{"size":1}})");
        if (duringBody) {
            // The head handler can answer before the body has arrived. Giving no value lets the
            // request go on to the normal handler below, which is how the second try succeeds.
            m_service.setHeadHandler([=](const RecordedRequest &) -> std::optional<ScriptedResponse> {
                if (++*seen <= failures)
                    return failing;
                return std::nullopt;
            });
            m_service.setHandler([=](const RecordedRequest &) { return created; });
        } else {
            m_service.setHandler([=](const RecordedRequest &) { return ++*seen <= failures ? failing : created; });
        }
        // A client of its own, because the shared one is set to a single try. It is built on the
        // same store and therefore sends the key set above.
        TinyServiceClient client(*m_settings, AppEnvironment::fromValues(m_service.hostPort(), TestService::caFile()));
        TinyServiceClient::Limits limits;
        // Three short pauses allow four tries and keep the wait at 70 ms when all of them are
        // needed.
        limits.retryDelaysMs = {10, 20, 40};
        client.setLimits(limits);
        // Receives the number of each retry and the maximum. Three retries should give (1, 3), (2,
        // 3) and (3, 3).
        QList<std::pair<int, int>> retries;
        const TinyServiceClient::RetryCallback onRetry = [&retries](int retry, int of) { retries.append({retry, of}); };
        const QByteArray image = patternBytes(3 * 1024 * 1024); // still on its way when the reset comes

        const TinyServiceClient::UploadResult result = QCoro::waitFor(client.upload(sourceOf(image), onRetry));
        // init() does not clear the head handler, so it is removed here before the first check
        // that could end the test early.
        m_service.setHeadHandler({});

        QCOMPARE(result.info.has_value(), reason.isEmpty());
        QCOMPARE(result.failure.reason(), reason);
        QCOMPARE(m_service.requests().size(), requests);
        // libcurl itself tries once more when a reused connection closes without an answer.
        if (failing.action == ScriptedResponse::Action::Close)
            QVERIFY(retries.size() <= requests - 1);
        else
            QCOMPARE(retries.size(), requests - 1);
        // Retries are numbered from 1, and the maximum is the number of pauses set above, even
        // when fewer retries were needed.
        for (int i = 0; i < retries.size(); ++i)
            QCOMPARE(retries[i], std::make_pair(i + 1, 3));
        // The last request carried the whole image.
        QCOMPARE(m_service.requests().last().bodySize, image.size());
        // When the first try is reset while its body is still arriving, the recorded body is
        // incomplete, so the first request is compared just in the other rows.
        if (!duringBody)
            QCOMPARE(m_service.requests().first().body, image);
    }

    // A typed key is checked with an empty POST, which costs no compression.
    void checkKey_data()
    {
        using R = TinyServiceClient::KeyCheck::Result;
        QTest::addColumn<ScriptedResponse>("response");
        QTest::addColumn<bool>("untrusted");
        QTest::addColumn<R>("result");
        QTest::addColumn<qint64>("count"); // -1: none
        // A 400 shows that the key was accepted and that merely the input is missing. The count of
        // compressions comes from the Compression-Count header and is kept together with the
        // verdict.
        QTest::newRow("400: valid") << ScriptedResponse::json(400, R"({"error":"Input missing"})")
                                           .withHeader("Compression-Count", "12")
                                    << false << R::Valid << qint64(12);
        // A 429 also proves the key, since the service had to recognise the account to say that
        // its limit is reached. It gets a result of its own, so that it is not mistaken for a
        // wrong key.
        QTest::newRow("429: valid, month used up") << ScriptedResponse::json(429, R"({"error":"Too many requests"})")
                                                          .withHeader("Compression-Count", "500")
                                                   << false << R::LimitReached << qint64(500);
        QTest::newRow("401: refused") << ScriptedResponse::json(401, R"({"error":"Unauthorized"})") << false
                                      << R::Refused << qint64(-1);
        QTest::newRow("500: cannot tell") << ScriptedResponse::make(500) << false << R::Unknown << qint64(-1);
        // Not reached at all: said apart from an answer that tells nothing.
        QTest::newRow("no answer") << ScriptedResponse::closeWithoutAnswer() << false << R::Unreachable << qint64(-1);
        // The service does run, but a connection that fails in the handshake yields no answer to
        // judge the key by, so it counts as not reached.
        QTest::newRow("untrusted certificate") << ScriptedResponse::json(400, "{}") << true << R::Unreachable
                                               << qint64(-1);
    }

    void checkKey()
    {
        using R = TinyServiceClient::KeyCheck::Result;
        QFETCH(ScriptedResponse, response);
        QFETCH(bool, untrusted);
        QFETCH(R, result);
        QFETCH(qint64, count);
        if (untrusted)
            m_service.setCertificate(TestService::Certificate::Untrusted);
        m_service.setHandler([response](const RecordedRequest &) { return response; });
        const QString typed = QStringLiteral("typed-k3y");
        // The key is passed as an argument and not stored, so it does not go through useKey and
        // has to be noted here for the leak check.
        m_usedKeys << typed;

        const TinyServiceClient::KeyCheck check = QCoro::waitFor(m_client->checkKey(typed));

        QCOMPARE(check.result, result);
        // No count and a count of -1 look the same in this comparison. That is enough, since the
        // rows use -1 for none and the real counts are not negative.
        QCOMPARE(check.compressionCount.value_or(-1), count);
        if (untrusted)
            return;
        // At least one request, not exactly one: in the row without an answer, libcurl may send
        // the request once more by itself when it was using an existing connection.
        QVERIFY(!m_service.requests().isEmpty());
        const RecordedRequest request = m_service.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/shrink"));
        // An empty body is what makes the check free of charge. The key is sent in the same header
        // form as for an upload.
        QCOMPARE(request.bodySize, 0);
        QCOMPARE(request.header("Authorization"), "Basic " + QByteArray("api:typed-k3y").toBase64());
    }

    // A download broken off mid-body is tried again from an empty file.
    // With options, the second request is a POST of them to the output url under the key, its
    // body exactly as the service takes it; without, a plain GET with no key and no body.
    void optionsRequest_data()
    {
        // The first three columns are the texts the option parsers take; "keep", "off" and an
        // empty text mean no change. The body is compared byte by byte, so the order of its fields
        // and the absence of blanks are fixed as well.
        QTest::addColumn<QString>("convert");
        QTest::addColumn<QString>("resize");
        QTest::addColumn<QString>("preserve");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("none") << "keep" << "off" << "" << QByteArray() << QByteArray("image/png");
        QTest::newRow("webp") << "webp" << "off" << "" << QByteArray(R"({"convert":{"type":["image/webp"]}})")
                              << QByteArray("image/webp");
        QTest::newRow("avif") << "avif" << "off" << "" << QByteArray(R"({"convert":{"type":["image/avif"]}})")
                              << QByteArray("image/avif");
        QTest::newRow("jpeg with its background")
            << "jpeg" << "off" << ""
            // Not a raw string: moc reads a "#" in one as a directive.
            << QByteArray("{\"convert\":{\"type\":[\"image/jpeg\"]},\"transform\":{\"background\":\"#ffffff\"}}")
            << QByteArray("image/jpeg");
        // Two types are offered and one image comes back. The test gives the service a pattern of
        // 30 bytes for AVIF and 40 for WebP, and the AVIF is what the row expects.
        QTest::newRow("smallest") << "smallest" << "off" << ""
                                  << QByteArray(R"({"convert":{"type":["image/avif","image/webp"]}})")
                                  << QByteArray("image/avif");
        // Scaling takes one side and leaves the other to the service. The text "800" alone is a
        // width and "x600" a height, and the side that was not given must not appear in the body,
        // not even as zero or null.
        QTest::newRow("scale by width") << "keep" << "scale:800" << ""
                                        << QByteArray(R"({"resize":{"method":"scale","width":800}})")
                                        << QByteArray("image/png");
        QTest::newRow("scale by height") << "keep" << "scale:x600" << ""
                                         << QByteArray(R"({"resize":{"method":"scale","height":600}})")
                                         << QByteArray("image/png");
        QTest::newRow("fit") << "keep" << "fit:300x200" << ""
                             << QByteArray(R"({"resize":{"method":"fit","width":300,"height":200}})")
                             << QByteArray("image/png");
        QTest::newRow("preserve") << "keep" << "off" << "copyright,creation,location"
                                  << QByteArray(R"({"preserve":["copyright","creation","location"]})")
                                  << QByteArray("image/png");
        // With several options the fields come in the order resize, convert, preserve, whichever
        // were set.
        QTest::newRow("all together")
            << "webp" << "thumb:64x64" << "creation"
            << QByteArray(R"({"resize":{"method":"thumb","width":64,"height":64},"convert":{"type":["image/webp"]},"preserve":["creation"]})")
            << QByteArray("image/webp");
    }

    void optionsRequest()
    {
        QFETCH(QString, convert);
        QFETCH(QString, resize);
        QFETCH(QString, preserve);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        useKey(QStringLiteral("options-k3y"));
        // The script expects the same key that was stored above; the two texts have to be changed
        // together. It serves the upload and the download, so the record and its address come from
        // a real upload.
        m_service.useTinyLikeScript(QStringLiteral("options-k3y"), TestService::imageLike(patternBytes(64)), "image/png");
        m_service.setOutputBytesByType({{"image/webp", TestService::imageLike(patternBytes(40), "image/webp")},
                                        {"image/avif", TestService::imageLike(patternBytes(30), "image/avif")},
                                        {"image/jpeg", TestService::imageLike(patternBytes(50), "image/jpeg")}});
        OutputOptions options;
        QString why;
        // The parser returns an optional that is used without a check, so each text in the convert
        // column has to be a valid one. The other two parsers report success as a bool, which is
        // checked.
        options.convert = *OutputOptions::parseConvert(convert, &why);
        QVERIFY(options.parseResize(resize, &why));
        QVERIFY(options.parsePreserve(preserve, &why));
        // Ties the table to the option object: the row without a body must also be the one where
        // no option counts as set, because that is what decides between GET and POST.
        QCOMPARE(options.any(), !body.isEmpty());

        const std::optional<TinyImageInfo> info = upload("image");
        QVERIFY(info);
        const QString path = filePath(QStringLiteral("options-%1.out").arg(QTest::currentDataTag()));
        const OpenFile file(path);
        const TinyServiceClient::DownloadResult result =
            QCoro::waitFor(m_client->download(*info, file.fd(), options, {}));
        QVERIFY2(result.saved, qPrintable(result.failure.reason()));
        QCOMPARE(result.contentType.toUtf8(), type);

        // The upload made the first request, so the last one belongs to the download.
        const RecordedRequest second = m_service.requests().last();
        if (body.isEmpty()) {
            QCOMPARE(second.method, QByteArray("GET"));
            // The output address of a plain download works without the key, so the key must not be
            // sent along.
            QVERIFY(!second.hasHeader("Authorization"));
            QVERIFY(second.body.isEmpty());
            return;
        }
        QCOMPARE(second.method, QByteArray("POST"));
        // The options go to the address from the record, not to the upload path. Just the paths
        // are compared here; the rule about the host has its own test below.
        QCOMPARE(second.path(), QUrl(*info->output->url).path());
        QCOMPARE(second.body, body);
        QCOMPARE(second.header("Authorization"), "Basic " + QByteArray("api:options-k3y").toBase64());
        QCOMPARE(second.header("Content-Type"), QByteArray("application/json"));
        // Converting or resizing counts as a compression of its own, so the answer to such a
        // request is expected to bring an updated count.
        QVERIFY(result.compressionCount);
    }

    // The key never goes anywhere but the API host: an output url elsewhere gets nothing.
    void optionsOnlyToTheApiHost_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("reason");
        // localhost leads to the same running service as the usual address, so the request would
        // arrive if it were sent. The client has to compare the host as written and not where it
        // leads. The port is filled in for %1.
        QTest::newRow("other host") << "https://localhost:%1/output/1" << "Output on an unexpected host";
        QTest::newRow("other port") << "https://127.0.0.1:1/output/1" << "Output on an unexpected host";
        // The host and port are the right ones here, yet the reason names the scheme: over plain
        // http the key would travel unencrypted.
        QTest::newRow("plain http") << "http://127.0.0.1:%1/output/1"
                                    << "The service gave an output address that is not https";
    }

    void optionsOnlyToTheApiHost()
    {
        QFETCH(QString, url);
        QFETCH(QString, reason);
        useKey(QStringLiteral("host-k3y"));
        // Answers with a good WebP image, so a request that was sent by mistake would end in a
        // saved file and not in some other error that looks like a refusal.
        m_service.setHandler([](const RecordedRequest &) {
            return ScriptedResponse::make(200, TestService::imageLike("image", "image/webp"), "image/webp");
        });
        OutputOptions options;
        options.convert = OutputOptions::Convert::WebP;
        const QString path = filePath(QStringLiteral("elsewhere.webp"));
        // The marker shows that the refusal comes before the file is emptied.
        QVERIFY(writeAll(path, UntouchedMarker));
        const OpenFile file(path);
        const TinyServiceClient::DownloadResult result = QCoro::waitFor(
            m_client->download(recordFor(url.arg(m_service.port()), "image/png"), file.fd(), options, {}));
        QVERIFY(!result.saved);
        QCOMPARE(result.failure.reason(), reason);
        QVERIFY(m_service.requests().isEmpty());
        QCOMPARE(readAll(path), UntouchedMarker);
    }

    // The service's refusal of the options shows its own words.
    void optionsRefused()
    {
        useKey(QStringLiteral("refused-k3y"));
        m_service.setHandler([](const RecordedRequest &) {
            // The reason quotes the message field after a fixed text with the status. A refusal of
            // this kind is final and is reported as Rejected.
            return ScriptedResponse::json(400, R"({"error":"Bad request","message":"Background is required."})");
        });
        OutputOptions options;
        options.convert = OutputOptions::Convert::Jpeg;
        const OpenFile file(filePath(QStringLiteral("refused.jpg")));
        const TinyServiceClient::DownloadResult result = QCoro::waitFor(
            m_client->download(recordFor(m_service.url("/output/1"), "image/png"), file.fd(), options, {}));
        QVERIFY(!result.saved);
        QCOMPARE(result.failure.kind, ServiceFailure::Kind::Rejected);
        QCOMPARE(result.failure.reason(), QStringLiteral("Refused by the service (400): Background is required."));
    }

    void downloadRetryStartsFromEmpty()
    {
        const QByteArray body = TestService::imageLike(patternBytes(300 * 1024));
        auto seen = std::make_shared<int>(0);
        m_service.setHandler([=](const RecordedRequest &) {
            ScriptedResponse response = ScriptedResponse::make(200, body, "image/png");
            // The first answer stops after 100 KB of the 300 KB announced; later ones are
            // complete. If the second try were added to what the first one wrote, the file would
            // hold 400 KB and the comparison at the end would fail.
            if (++*seen == 1)
                response.cutAfter = 100 * 1024;
            return response;
        });
        TinyServiceClient client(*m_settings, AppEnvironment::fromValues(m_service.hostPort(), TestService::caFile()));
        TinyServiceClient::Limits limits;
        // One pause allows one retry, which is all this test needs: the second try has to be the
        // one that succeeds.
        limits.retryDelaysMs = {10};
        client.setLimits(limits);
        const QString path = filePath(QStringLiteral("retried.png"));
        QVERIFY(writeAll(path, UntouchedMarker));
        int retries = 0;
        const TinyServiceClient::RetryCallback onRetry = [&retries](int, int) { ++retries; };

        const OpenFile file(path);
        // The empty braces stand for no options and no progress callback; the retry callback comes
        // last.
        const TinyServiceClient::DownloadResult result = QCoro::waitFor(
            client.download(recordFor(m_service.url("/output/x"), "image/png", body.size()), file.fd(), {}, {}, onRetry));

        QVERIFY(result.saved);
        QCOMPARE(retries, 1);
        QCOMPARE(m_service.requests().size(), 2);
        QCOMPARE(readAll(path), body);
    }

    // An answer that is not the image announced is tried again, like a 5xx, from an empty
    // file; the second try's image is kept whole. Each row: what the first try gets.
    void downloadRetriesWhatIsNoImage_data()
    {
        using Fault = TestService::DownloadFault;
        // The first column names what the service does to its download answer, the second chooses
        // between a plain GET and an options request, and the third is the exact reason once the
        // tries are used up.
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("options"); // a convert for the options request; empty: plain GET
        QTest::addColumn<QString>("reason");  // of the first try, had it been the last
        QTest::newRow("empty") << Fault::EmptyBody << "" << "The service sent no image: 0 bytes";
        // The record announces 3000 bytes. Half of them, or 100 too many as in the next row,
        // cannot be the image that was announced, even though the HTTP transfer itself ended
        // properly.
        QTest::newRow("short") << Fault::ShortBody << "" << "The service sent 1500 of 3000 bytes";
        QTest::newRow("long") << Fault::LongBody << "" << "The service sent 3100 bytes, not the 3000 it announced";
        QTest::newRow("html") << Fault::HtmlPage << "" << "The service sent no image: text/html";
        QTest::newRow("wrong type") << Fault::WrongType << "" << "The service sent no image: application/octet-stream";
        // Length and declared type are right in this row. The first bytes of the body are what
        // gives it away, so the client has to look at the content and not just at the headers.
        QTest::newRow("wrong signature") << Fault::WrongSignature << "" << "The service sent no image: the bytes are not a PNG";
        QTest::newRow("options, empty") << Fault::EmptyBody << "webp" << "The service sent no image: 0 bytes";
        QTest::newRow("options, html") << Fault::HtmlPage << "webp" << "The service sent no image: text/html";
        // With options the answer is measured against the types that were asked for and not
        // against the type in the upload's record. The saved image below has another size than the
        // one in the record, so the announced length does not apply either.
        QTest::newRow("options, type not asked for")
            << Fault::WrongType << "webp" << "The service sent no image: application/octet-stream";
        QTest::newRow("options, wrong signature")
            << Fault::WrongSignature << "webp" << "The service sent no image: the bytes are not a WebP";
    }

    void downloadRetriesWhatIsNoImage()
    {
        QFETCH(TestService::DownloadFault, fault);
        QFETCH(QString, options);
        QFETCH(QString, reason);
        useKey(QStringLiteral("check-k3y"));
        const QByteArray image = TestService::imageLike(patternBytes(3000));
        const QByteArray webp = TestService::imageLike(patternBytes(2000), "image/webp");
        m_service.useTinyLikeScript(QStringLiteral("check-k3y"), image, "image/png");
        m_service.setOutputBytesByType({{"image/webp", webp}});
        // The upload is made by the shared client while the service still behaves normally. Its
        // record is then used for both rounds of downloads.
        const std::optional<TinyImageInfo> info = upload("picture");
        QVERIFY(info);
        OutputOptions asked;
        if (!options.isEmpty()) {
            QString why;
            asked.convert = *OutputOptions::parseConvert(options, &why);
        }
        TinyServiceClient client(*m_settings, AppEnvironment::fromValues(m_service.hostPort(), TestService::caFile()));
        TinyServiceClient::Limits limits;
        // Three pauses of 10 ms make four tries, the number both counts in the first round are
        // compared with.
        limits.retryDelaysMs = {10, 10, 10};
        client.setLimits(limits);
        const QString path = filePath(QStringLiteral("checked-%1").arg(QTest::currentDataTag()));
        const OpenFile file(path);

        // Every try gets the fault: the reason after the retries.
        m_service.setDownloadFault(fault);
        // Drops the upload's request from the list, so that the count of 4 below covers the
        // downloads alone.
        m_service.clearRequests();
        const TinyServiceClient::DownloadResult failed = QCoro::waitFor(client.download(*info, file.fd(), asked, {}));
        QVERIFY(!failed.saved);
        QCOMPARE(failed.failure.kind, ServiceFailure::Kind::NoImage);
        QCOMPARE(failed.failure.reason(), reason);
        QCOMPARE(failed.attempts, 4);
        QCOMPARE(m_service.requests().size(), 4);
        // After the last failed try the file has been emptied again. The second round uses the
        // same open descriptor and so starts from this state.
        QCOMPARE(readAll(path), QByteArray());

        // The first try gets it, the second the image.
        int retries = 0;
        // The client calls this between two tries. Switching the fault off here is what makes the
        // first try fail and the second succeed without depending on timing.
        const TinyServiceClient::RetryCallback onRetry = [&](int, int) {
            ++retries;
            m_service.setDownloadFault(TestService::DownloadFault::None);
        };
        m_service.setDownloadFault(fault);
        const TinyServiceClient::DownloadResult saved =
            QCoro::waitFor(client.download(*info, file.fd(), asked, {}, onRetry));
        // Normally the callback has done this already. If the client did not retry at all, the
        // setting would otherwise stay with the service, as init() does not reset it.
        m_service.setDownloadFault(TestService::DownloadFault::None);
        QVERIFY2(saved.saved, qPrintable(saved.failure.reason()));
        QCOMPARE(retries, 1);
        QCOMPARE(saved.attempts, 2);
        // Without options the file holds the PNG from the upload script, with them the WebP, so a
        // mix-up of the two requests would show here.
        QCOMPARE(readAll(path), options.isEmpty() ? image : webp);
    }

    // Redirects of the upload: up to 5 followed; 307/308 repeat the POST, others become a
    // GET; the key never goes to another origin.
    void uploadRedirects_data()
    {
        // hops counts the redirects on the way, the one from the upload path included. Five are
        // followed; with six the client gives up at the sixth answer and does not reach the final
        // path.
        QTest::addColumn<int>("hops");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("otherOrigin"); // the last hop goes to https://localhost:<port>
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("finalMethod"); // empty: the final path is never reached
        QTest::newRow("5 × 307") << 5 << 307 << false << "success json {}" << QByteArray("POST");
        QTest::newRow("5 × 308") << 5 << 308 << false << "success json {}" << QByteArray("POST");
        QTest::newRow("6 × 307") << 6 << 307 << false << "catch upload error *" << QByteArray();
        // The handler answers 405 to anything but a POST on the final path, so this console line
        // can come up just when the method was changed on the way.
        QTest::newRow("302 becomes GET") << 1 << 302 << false << "fail code is 405" << QByteArray("GET");
        QTest::newRow("307 to another origin") << 1 << 307 << true << "success json {}" << QByteArray("POST");
    }

    void uploadRedirects()
    {
        QFETCH(int, hops);
        QFETCH(int, status);
        QFETCH(bool, otherOrigin);
        QFETCH(QString, line);
        QFETCH(QByteArray, finalMethod);
        useKey(QStringLiteral("redirect-k3y"));
        // The upload path itself gives the first redirect, so the chain built here needs one hop
        // less. The row for the other origin has a single hop and goes straight to localhost,
        // which is the same service under another name and therefore another origin.
        const QString final = otherOrigin
            ? QStringLiteral("https://localhost:%1/final").arg(m_service.port())
            : m_service.redirectUrl(hops - 1, QStringLiteral("/final"), status);
        m_service.setHandler([final, status](const RecordedRequest &request) {
            if (request.target == "/shrink")
                return ScriptedResponse::redirect(final.toUtf8(), status);
            if (request.method != "POST")
                return ScriptedResponse::make(405);
            return ScriptedResponse::json(201, "{}");
        });

        const std::optional<TinyImageInfo> info = upload("redirected bytes");

        QCOMPARE(info.has_value(), line.startsWith(QStringLiteral("success")));
        QCOMPARE(m_console->lines().size(), 1);
        if (line.endsWith('*'))
            QVERIFY2(m_console->lines().first().startsWith(line.chopped(1)), qPrintable(m_console->lines().first()));
        else
            QCOMPARE(m_console->lines().first(), line);
        const QList<RecordedRequest> requests = m_service.requests();
        // One request for the upload path and one for each redirect followed: 1 hop makes 2
        // requests, 5 make 6, and 6 also make 6.
        QCOMPARE(requests.size(), qMin(hops, 5) + 1);
        QCOMPARE(requests.first().target, QByteArray("/shrink"));
        const RecordedRequest &last = requests.last();
        if (finalMethod.isEmpty()) {
            QVERIFY(last.target != "/final");
            return;
        }
        QCOMPARE(last.target, QByteArray("/final"));
        QCOMPARE(last.method, finalMethod);
        // A repeated POST has to carry the image again, so the client must be able to read its
        // source from the start once more. The GET carries nothing.
        QCOMPARE(last.body, finalMethod == "POST" ? QByteArray("redirected bytes") : QByteArray());
        // The key is dropped on the way to another origin, while the image is still delivered
        // there. Within the same origin the key has to stay, or the final request would be
        // refused.
        QCOMPARE(last.hasHeader("Authorization"), !otherOrigin);
        QCOMPARE(last.header("Host"), otherOrigin ? QByteArray("localhost:") + QByteArray::number(m_service.port())
                                                  : m_service.hostPort().toUtf8());
    }

    // Extra roots are trusted beside the system's, never instead of them, through a file the
    // TLS library can open by name (so it keeps the store it builds from it).
    void extraRootsBesideTheSystems()
    {
        // This is where Debian and its relatives keep the combined system certificates. Elsewhere
        // there is nothing to compare with, and the test is skipped instead of failing.
        const QByteArray system = readAll(QStringLiteral("/etc/ssl/certs/ca-certificates.crt"));
        if (system.isEmpty())
            QSKIP("no system bundle here");
        const std::shared_ptr<const TlsTrust::Bundle> bundle = TlsTrust::caBundle(TestService::caFile());
        QVERIFY(bundle);
        // The system's certificates come first and the extra ones last. The texts are trimmed for
        // the second comparison, so line breaks at the end of either file do not matter.
        QVERIFY(bundle->pem.startsWith(system));
        const QByteArray extra = readAll(TestService::caFile()).trimmed();
        QVERIFY(bundle->pem.trimmed().endsWith(extra));
        QVERIFY(!bundle->path.isEmpty());
        // The name must lead to the same content as the text in memory, as one part of the TLS
        // setup may use the path and another the bytes.
        QCOMPARE(readAll(QString::fromLocal8Bit(bundle->path)), bundle->pem);
        // Nobody can change it afterwards.
        QFile file(QString::fromLocal8Bit(bundle->path));
        // Opening for writing may be refused, or it may succeed with the write then failing; both
        // are fine. Without Unbuffered, QFile would keep the byte in its buffer and report success
        // although the file had not been changed.
        QVERIFY(!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered) || file.write("x") != 1);
    }

    // Extra roots that cannot be read add nothing: the test root is then not trusted, and the
    // reason is told once.
    void unreadableExtraRoots()
    {
        useKey(QStringLiteral("roots-k3y"));
        m_service.setHandler([](const RecordedRequest &) { return ScriptedResponse::json(201, "{}"); });
        // One path names no file at all, the other an empty one. Both amount to having no extra
        // roots, and the client should say so in both cases.
        const QString missing = filePath(QStringLiteral("no-such-roots.pem"));
        const QString empty = filePath(QStringLiteral("empty-roots.pem"));
        QVERIFY(writeAll(empty, {}));

        for (const QString &path : {missing, empty}) {
            // A new client for each path. Within it the second attempt shows that the message is
            // not repeated; the console is cleared before each attempt, so the counts are 1 and
            // then 0.
            TinyServiceClient client(*m_settings, AppEnvironment::fromValues(m_service.hostPort(), path));
            for (int attempt = 0; attempt < 2; ++attempt) {
                m_console->clear();
                QVERIFY(!QCoro::waitFor(client.upload(sourceOf("x"))).info);
                // The message is recognised by the path it contains, which keeps the test
                // independent of its wording. The usual error line of the failed upload comes
                // after it in both attempts.
                const QStringList rootLines = m_console->lines().filter(path);
                QCOMPARE(rootLines.size(), attempt == 0 ? 1 : 0);
                QVERIFY(m_console->lines().last().startsWith(QStringLiteral("catch upload error ")));
            }
        }
        QVERIFY(m_service.requests().isEmpty());
    }

    // An option the loaded libcurl refuses fails the transfer with the option's name before
    // anything is sent, and is not taken for a passing fault; the same request with options it
    // takes goes through.
    void refusedOption()
    {
        m_service.setHandler([](const RecordedRequest &) { return ScriptedResponse::json(200, "{}"); });
        // Uses the transfer layer directly, below the service client, since the client offers no
        // way to choose an option that libcurl would refuse.
        TransferEngine engine;
        TransferRequest request;
        request.url = m_service.url(QStringLiteral("/shrink")).toUtf8();
        request.caBundle = TlsTrust::caBundle(TestService::caFile());
        // The same request first with its normal settings. Its success shows that the failure
        // further down is due to the one field changed in between.
        const TransferResult taken = QCoro::waitFor(engine.run(request));
        QVERIFY2(taken.completed(), qPrintable(taken.error));
        QCOMPARE(taken.status, 200);

        // libcurl checks the names in the list of protocols when the option is set and rejects one
        // it does not know.
        request.protocols = "https,no-such-scheme";
        const TransferResult refused = QCoro::waitFor(engine.run(request));
        QCOMPARE(refused.outcome, TransferResult::Outcome::Failed);
        QVERIFY2(refused.error.startsWith(QLatin1String("libcurl refused CURLOPT_PROTOCOLS_STR: ")), qPrintable(refused.error));
        // If this counted as transient, an upload or download would repeat it and fail in the same
        // way each time. The single request in the list below is the one of the first run.
        QVERIFY(!refused.isTransient());
        QCOMPARE(m_service.requests().size(), 1);
    }

    // How each answer ends the download: result, file, progress reports, and the request.
    void downloadOutcome_data()
    {
        // total is the value each progress report must carry. Rows without any report use 0 there,
        // which has no effect, as the check accepts an empty list with any total.
        QTest::addColumn<ScriptedResponse>("response");
        QTest::addColumn<int>("redirects");
        QTest::addColumn<bool>("result");
        QTest::addColumn<FileAfter>("file");
        QTest::addColumn<qint64>("total"); // in every progress report

        const QByteArray body = TestService::imageLike(patternBytes(300 * 1024)); // several read buffers
        const qint64 size = body.size();
        // Makes the same good image for each row and varies just the status, the framing and the
        // compression, so that a different outcome can be put down to those.
        auto with = [&](int status, ScriptedResponse::Framing framing, bool gzip = false) {
            ScriptedResponse response = ScriptedResponse::make(status, body, "image/png");
            response.framing = framing;
            response.gzip = gzip;
            return response;
        };
        using F = ScriptedResponse::Framing;

        QTest::newRow("200 with length") << with(200, F::ContentLength) << 0 << true << FileAfter::body << size;
        // A chunked body does not say how long it will be, so the reports carry -1. The same holds
        // for a body that ends with the close.
        QTest::newRow("200 chunked") << with(200, F::Chunked) << 0 << true << FileAfter::body << qint64(-1);
        QTest::newRow("200 until close") << with(200, F::Close) << 0 << true << FileAfter::body << qint64(-1);
        // There is a Content-Length here, but it counts the compressed bytes, while progress
        // counts the bytes written to the file. Reporting it as the total would put the two in
        // different units, so the total is -1.
        QTest::newRow("200 gzip with length") << with(200, F::ContentLength, true) << 0 << true
                                              << FileAfter::body << qint64(-1);
        QTest::newRow("200 gzip chunked") << with(200, F::Chunked, true) << 0 << true << FileAfter::body << qint64(-1);
        // The whole body arrives, and progress is reported with its size, but a partial content
        // status is not accepted as the image. The file is therefore emptied at the end and not
        // left with bytes that look right.
        QTest::newRow("206") << with(206, F::ContentLength) << 0 << false << FileAfter::emptied << size;
        QTest::newRow("200 after 5 redirects") << with(200, F::ContentLength) << 5 << true
                                               << FileAfter::body << size;
        QTest::newRow("6 redirects") << with(200, F::ContentLength) << 6 << false
                                     << FileAfter::untouched << qint64(0);
        // The body of an error page must not end up in the file, so the status has to be looked at
        // before the first byte is written.
        QTest::newRow("404 with body") << ScriptedResponse::make(404, "<html>gone</html>", "text/html") << 0
                                       << false << FileAfter::untouched << qint64(0);
        QTest::newRow("500 empty") << ScriptedResponse::make(500) << 0 << false << FileAfter::untouched << qint64(0);
        ScriptedResponse cut = with(200, F::ContentLength);
        // Half of the 300 KB arrive. By then bytes have been written, which is why this and the
        // rows below expect an emptied file and not an untouched one.
        cut.cutAfter = 150 * 1024;
        QTest::newRow("cut off, with length") << cut << 0 << false << FileAfter::emptied << size;
        ScriptedResponse cutChunked = with(200, F::Chunked);
        cutChunked.cutAfter = 150 * 1024;
        QTest::newRow("cut off, chunked") << cutChunked << 0 << false << FileAfter::emptied << qint64(-1);
        ScriptedResponse cutGzip = with(200, F::ContentLength, true);
        cutGzip.cutAfter = 1000;
        QTest::newRow("cut off, gzip") << cutGzip << 0 << false << FileAfter::emptied << qint64(-1);
        ScriptedResponse cutGzipChunked = with(200, F::Chunked, true);
        cutGzipChunked.cutAfter = 150 * 1024;
        QTest::newRow("cut off, gzip chunked") << cutGzipChunked << 0 << false << FileAfter::emptied << qint64(-1);
        // Without a length the close looks like the end of the body; only the gzip stream tells.
        ScriptedResponse cutGzipUntilClose = with(200, F::Close, true);
        cutGzipUntilClose.cutAfter = 150 * 1024;
        QTest::newRow("cut off, gzip until close") << cutGzipUntilClose << 0 << false << FileAfter::emptied
                                                   << qint64(-1);
    }

    void downloadOutcome()
    {
        QFETCH(ScriptedResponse, response);
        QFETCH(int, redirects);
        QFETCH(bool, result);
        QFETCH(FileAfter, file);
        QFETCH(qint64, total);
        m_service.setHandler([response](const RecordedRequest &) { return response; });
        const QString path = filePath(QStringLiteral("download-%1.png").arg(QTest::currentDataTag()));
        QVERIFY(writeAll(path, UntouchedMarker));
        const QString type = QStringLiteral("image/png");
        Progress progress;

        // The record gives the body's uncompressed size, also for the gzip rows, as this is the
        // size the file should have in the end. The redirect rows start at the head of a chain
        // that leads to the same output path.
        QCOMPARE(download(recordFor(m_service.redirectUrl(redirects, QStringLiteral("/output/x")), type,
                                    response.body.size()),
                          path, progress),
                 result);

        switch (file) {
        case FileAfter::untouched:
            QCOMPARE(readAll(path), UntouchedMarker);
            QVERIFY(progress.calls.isEmpty());
            break;
        case FileAfter::body:
            QCOMPARE(readAll(path), response.body);
            // Reports are merged while one is pending, so a fast body may need only one.
            QVERIFY(!progress.calls.isEmpty());
            // The final report counts decoded bytes, so it equals the file's size with and without
            // gzip.
            QCOMPARE(progress.calls.last().first, response.body.size());
            break;
        case FileAfter::emptied:
            // The file is the caller's to remove; none of the bytes that came stay in it.
            QVERIFY(QFile::exists(path));
            QCOMPARE(readAll(path), QByteArray());
            break;
        }
        QVERIFY(progress.growsWithTotal(total));

        const QList<RecordedRequest> requests = m_service.requests();
        // Without redirects there is 1 request; with 5 there are 5 redirects and the image, so 6;
        // with 6 the sixth redirect is received but not followed, so again 6.
        QCOMPARE(requests.size(), qMin(redirects, 6) + (redirects > 5 ? 0 : 1));
        for (const RecordedRequest &request : requests) {
            // Holds for the requests along a chain of redirects as well as for the last one. The
            // type from the record is sent as Accept, and the key is in none of them.
            QCOMPARE(request.method, QByteArray("GET"));
            QCOMPARE(request.header("Accept"), type.toUtf8());
            QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
            QVERIFY(!request.hasHeader("Authorization"));
            QCOMPARE(headerValues(request, "Accept-Encoding"), QList<QByteArray>{"gzip"});
            QVERIFY(request.body.isEmpty());
        }
        if (redirects <= 5)
            QCOMPARE(requests.last().target, QByteArray("/output/x"));
    }

    // Bodies encoded by the server: decoded into the file, or refused. A body that fails to
    // decode counts as a receiving failure and leaves no file; an encoding we cannot undo is
    // refused before the file is touched.
    void downloadEncoded_data()
    {
        QTest::addColumn<ScriptedResponse>("response");
        QTest::addColumn<bool>("result");
        QTest::addColumn<FileAfter>("file");
        QTest::addColumn<QByteArray>("content"); // in the file when FileAfter::body

        const QByteArray body = TestService::imageLike(patternBytes(200 * 1024));
        const QByteArray gzip = Gzip::compress(body);
        using F = ScriptedResponse::Framing;
        // Shortens the rows to the body, the name of its encoding and, where needed, the framing.
        // The status is 200 and the type a PNG throughout.
        auto as = [](const QByteArray &bytes, const QByteArray &encoding, F framing = F::ContentLength) {
            return encoded(200, bytes, encoding, "image/png", framing);
        };

        // The name deflate is used for two formats in practice, the zlib stream and the bare data.
        // The client has to find out from the data which of them it has got.
        QTest::newRow("deflate, zlib stream") << as(zlibStream(body), "deflate") << true << FileAfter::body << body;
        QTest::newRow("deflate, raw") << as(rawDeflate(body), "deflate", F::Chunked) << true << FileAfter::body
                                      << body;
        QTest::newRow("x-gzip") << as(gzip, "x-gzip") << true << FileAfter::body << body;
        QTest::newRow("GZIP, upper case") << as(gzip, "GZIP") << true << FileAfter::body << body;
        // A gzip file may consist of several members one after the other, and the decoded content
        // is their parts joined together. A decoder that stops at the end of the first would leave
        // a file of 1000 bytes.
        QTest::newRow("two gzip members") << as(Gzip::compress(body.left(1000)) + Gzip::compress(body.mid(1000)), "gzip")
                                          << true << FileAfter::body << body;
        // Whole and well encoded, and still no image.
        QTest::newRow("gzip, empty body") << as({}, "gzip") << false << FileAfter::emptied << QByteArray();
        QTest::newRow("gzip, not gzip data") << as(body, "gzip") << false << FileAfter::emptied << QByteArray();
        QByteArray flipped = gzip;
        // The headers and the trailer stay intact. Depending on where the byte falls, the
        // compressed data no longer makes sense or decodes to something else, and in the second
        // case the checksum gives it away.
        flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x5a);
        QTest::newRow("gzip, a byte changed") << as(flipped, "gzip") << false << FileAfter::emptied << QByteArray();
        QTest::newRow("gzip, chunked, no trailer") << as(gzip.chopped(8), "gzip", F::Chunked) << false
                                                   << FileAfter::emptied << QByteArray();
        // The CRC is still there and fits; the 4 bytes of the length are missing. A decoder that
        // is content with the checksum would accept this body.
        QTest::newRow("gzip, half the trailer") << as(gzip.chopped(4), "gzip") << false << FileAfter::emptied
                                                << QByteArray();
        // Further data after a complete member is allowed when it is another member, as in the row
        // with two. Other bytes make the body invalid, although the image before them decoded
        // properly.
        QTest::newRow("gzip, data after it") << as(gzip + "trailing junk", "gzip") << false << FileAfter::emptied
                                             << QByteArray();
        // A zlib header has two bytes, so after this one the decoder cannot even tell the format.
        // The end of the body must then count as an error and not as an empty result.
        QTest::newRow("deflate, one byte") << as(zlibStream(body).left(1), "deflate") << false
                                           << FileAfter::emptied << QByteArray();
        QTest::newRow("br") << as(body, "br") << false << FileAfter::untouched << QByteArray();
        QTest::newRow("compress") << as(body, "compress") << false << FileAfter::untouched << QByteArray();
        // The decoder could undo each of the two layers, but a list of encodings is not supported
        // and is refused from the header, before the file is touched.
        QTest::newRow("gzip twice") << as(Gzip::compress(gzip), "gzip, gzip") << false << FileAfter::untouched
                                    << QByteArray();
    }

    void downloadEncoded()
    {
        QFETCH(ScriptedResponse, response);
        QFETCH(bool, result);
        QFETCH(FileAfter, file);
        QFETCH(QByteArray, content);
        m_service.setHandler([response](const RecordedRequest &) { return response; });
        const QString path = filePath(QStringLiteral("encoded-%1.png").arg(QTest::currentDataTag()));
        QVERIFY(writeAll(path, UntouchedMarker));
        Progress progress;

        QCOMPARE(download(recordFor(m_service.url("/output/encoded"), "image/png", 200 * 1024), path, progress), result);

        switch (file) {
        case FileAfter::untouched:
            QCOMPARE(readAll(path), UntouchedMarker);
            QVERIFY(progress.calls.isEmpty());
            break;
        case FileAfter::body:
            QCOMPARE(readAll(path), content);
            QCOMPARE(progress.calls.isEmpty(), content.isEmpty());
            if (!content.isEmpty())
                QCOMPARE(progress.calls.last().first, content.size());
            break;
        case FileAfter::emptied:
            // The file is the caller's to remove; none of the bytes that came stay in it.
            QVERIFY(QFile::exists(path));
            QCOMPARE(readAll(path), QByteArray());
            break;
        }
        // None of these bodies can announce the decoded size, so each report has the total -1. For
        // the rows without reports the check holds by itself.
        QVERIFY(progress.growsWithTotal(-1));
        // The shared client makes a single try, so a body that cannot be decoded is not asked for
        // again here.
        QCOMPARE(m_service.requests().size(), 1);
    }

    // An empty 200 body is no image: a failure that says so, an empty file, no progress report.
    void downloadEmptyBody_data()
    {
        QTest::addColumn<ScriptedResponse::Framing>("framing");
        QTest::newRow("length 0") << ScriptedResponse::Framing::ContentLength;
        QTest::newRow("chunked") << ScriptedResponse::Framing::Chunked;
    }

    void downloadEmptyBody()
    {
        QFETCH(ScriptedResponse::Framing, framing);
        ScriptedResponse response = ScriptedResponse::make(200, {}, "image/png");
        response.framing = framing;
        m_service.setHandler([response](const RecordedRequest &) { return response; });
        const QString path = filePath(QStringLiteral("empty.png"));
        QVERIFY(writeAll(path, UntouchedMarker));
        Progress progress;

        // Uses the variant that returns the whole result, since the kind of failure and its text
        // matter here and not just that it failed.
        const TinyServiceClient::DownloadResult result =
            downloadInto(recordFor(m_service.url("/output/empty"), "image/png"), path, progress);
        QVERIFY(!result.saved);
        QCOMPARE(result.failure.kind, ServiceFailure::Kind::NoImage);
        QCOMPARE(result.failure.reason(), QStringLiteral("The service sent no image: 0 bytes"));
        QVERIFY(QFile::exists(path));
        QCOMPARE(readAll(path), QByteArray());
        QVERIFY(progress.calls.isEmpty());
    }

    // Records the download cannot use: false, no request, the file untouched.
    void downloadUnusableRecord_data()
    {
        // A record comes from outside, so each part of it may be missing or unusable. The rows
        // take these cases one at a time and leave the other parts as they should be.
        QTest::addColumn<bool>("hasOutput");
        QTest::addColumn<std::optional<QString>>("url");
        QTest::addColumn<std::optional<QString>>("type");
        const auto text = [](const char *s) { return std::optional<QString>(QString::fromUtf8(s)); };
        const std::optional<QString> none;
        QTest::newRow("no output part") << false << none << none;
        QTest::newRow("no url") << true << none << text("image/png");
        // Port 1 on the local machine is not the test service. A client that did connect would
        // fail there too, so the rows rely on the untouched file and on the missing requests and
        // reports together.
        QTest::newRow("no type") << true << text("https://127.0.0.1:1/x") << none;
        QTest::newRow("empty url") << true << text("") << text("image/png");
        QTest::newRow("not a url") << true << text("::not a url::") << text("image/png");
        QTest::newRow("broken host") << true << text("https://[::1/x") << text("image/png");
        QTest::newRow("not http") << true << text("ftp://127.0.0.1/x.png") << text("image/png");
        QTest::newRow("plain http") << true << text("http://127.0.0.1:1/x.png") << text("image/png");
        // The type is sent as the Accept header. A line break in it would end that header and turn
        // the rest into one of its own, so such a record has to be refused.
        QTest::newRow("line break in type") << true << text("https://127.0.0.1:1/x")
                                            << text("image/png\r\nX-Forged: 1");
    }

    void downloadUnusableRecord()
    {
        QFETCH(bool, hasOutput);
        QFETCH(std::optional<QString>, url);
        QFETCH(std::optional<QString>, type);
        TinyImageInfo info = recordFor(url, type);
        // recordFor always makes an output part, so it is taken out again for this one row.
        if (!hasOutput)
            info.output.reset();
        const QString path = filePath(QStringLiteral("unusable.png"));
        QVERIFY(writeAll(path, UntouchedMarker));
        Progress progress;

        QVERIFY(!download(info, path, progress));
        QCOMPARE(readAll(path), UntouchedMarker);
        QVERIFY(progress.calls.isEmpty());
        QVERIFY(m_service.requests().isEmpty());
    }

    // A certificate the client does not trust: false, file untouched.
    void downloadUntrusted()
    {
        m_service.setCertificate(TestService::Certificate::Untrusted);
        m_service.setHandler([](const RecordedRequest &) { return ScriptedResponse::make(200, "x"); });
        const QString path = filePath(QStringLiteral("untrusted.png"));
        QVERIFY(writeAll(path, UntouchedMarker));
        Progress progress;

        QVERIFY(!download(recordFor(m_service.url("/output/x"), "image/png"), path, progress));
        QCOMPARE(readAll(path), UntouchedMarker);
        // The handshake ends before any HTTP is sent, so the service has no request to record,
        // although a client did connect to it.
        QVERIFY(m_service.requests().isEmpty());
    }

    // The bytes go through the descriptor that was given, into the file it was opened on:
    // whatever its name leads to by the time the answer comes (here a link to another file)
    // is never written.
    void downloadWritesThroughTheDescriptor()
    {
        const QByteArray body = TestService::imageLike(patternBytes(3000));
        const QString path = filePath(QStringLiteral("descriptor.png"));
        const QString moved = filePath(QStringLiteral("descriptor-moved.png"));
        const QString victim = filePath(QStringLiteral("victim.txt"));
        QVERIFY(writeAll(victim, "not to be written"));
        // Neither renaming nor linking with QFile replaces an existing file, so leftovers under
        // these names would make the exchange in the handler fail.
        QFile::remove(path);
        QFile::remove(moved);
        // Creates the file and opens it before the request starts. From here on the descriptor
        // belongs to this file, whatever happens to its name.
        const OpenFile file(path);
        QVERIFY(file.fd() >= 0);
        m_service.setHandler([=](const RecordedRequest &) {
            // The name is taken over while the request is on its way.
            QFile::rename(path, moved);
            // After the rename the original file lives on under the second name, and the old name
            // now leads to the victim. If the client opened the file by name to write, truncate or
            // finish it, the victim would be changed.
            QFile::link(victim, path);
            return ScriptedResponse::make(200, body, "image/png");
        });

        const TinyServiceClient::DownloadResult result = QCoro::waitFor(
            m_client->download(recordFor(m_service.url("/output/x"), "image/png", body.size()), file.fd(), {}, {}));

        QVERIFY2(result.saved, qPrintable(result.failure.reason()));
        QCOMPARE(readAll(victim), QByteArray("not to be written"));
        // The image is found under the new name, because that is the file the descriptor was
        // opened on.
        QCOMPARE(readAll(moved), body);
        // Makes sure that the exchange really took place. If renaming or linking had failed, the
        // checks above would say nothing about the descriptor.
        QVERIFY(QFileInfo(path).isSymLink());
    }

    // A descriptor that cannot be written (opened for reading only): false, the file as it was.
    void downloadFileNotWritable()
    {
        m_service.setHandler([](const RecordedRequest &) {
            // A good image with its proper type, so that writing is the one step that can fail.
            return ScriptedResponse::make(200, TestService::imageLike("abcdefghij"), "image/png");
        });
        const QString path = filePath(QStringLiteral("read-only.png"));
        QVERIFY(writeAll(path, UntouchedMarker));
        const OpenFile file(path, O_RDONLY);
        Progress progress;

        const TinyServiceClient::DownloadResult result = QCoro::waitFor(
            m_client->download(recordFor(m_service.url("/output/x"), "image/png", 10), file.fd(), {}, progress.callback()));

        QVERIFY(!result.saved);
        // Has a kind of its own because the cause lies on this machine and not with the service.
        // The same descriptor does not permit emptying the file either, so its content has to be
        // as before.
        QCOMPARE(result.failure.kind, ServiceFailure::Kind::WriteFailed);
        QCOMPARE(readAll(path), UntouchedMarker);
        QVERIFY(progress.calls.isEmpty());
    }

    // A write that fails midway (file size limit): false, and nothing partial is left.
    void downloadWriteFails()
    {
        const QByteArray body = TestService::imageLike(patternBytes(512 * 1024));
        m_service.setHandler([body](const RecordedRequest &) { return ScriptedResponse::make(200, body, "image/png"); });
        const QString path = filePath(QStringLiteral("limited.png"));
        Progress progress;
        // The limit of 160 KB lies well inside the 512 KB body, so some pieces are written before
        // the failure and there is something to clear away.
        const rlim_t limit = 160 * 1024;

        rlimit previous{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &previous) == 0);
        // By default this signal ends the process when a write would pass the limit. Ignored, it
        // lets the write fail with an error that the client can handle.
        const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous;
        // Lowers just the soft limit. The hard limit stays as it was, which is what allows an
        // ordinary process to raise the soft one again afterwards.
        limited.rlim_cur = limit;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
        // The limit holds for the whole process, log and result files included, so it is in force
        // for this one call. The result is kept in a variable and checked after the limit and the
        // signal have been restored, because a failing check would return at once.
        const bool result = download(recordFor(m_service.url("/output/x"), "image/png", body.size()), path, progress);
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousSignal);

        QVERIFY(!result);
        QCOMPARE(QFileInfo(path).size(), 0);
        QVERIFY(!progress.calls.isEmpty());
        // Progress counts what has reached the file, so it must not go beyond the limit although
        // more may have been received. At least one report shows that the failure came midway and
        // not at the first write.
        QVERIFY(progress.calls.last().first <= qint64(limit));
    }

    // Many uploads and downloads in flight at once: all complete, each download with its own
    // whole file. With the product's retries: on a loaded machine one of 600 connections to
    // the in-process service may be reset, which a batch takes in its stride.
    void manyAtOnce()
    {
        m_client->setLimits(TinyServiceClient::Limits());
        // Puts the single try back when the test ends, also when one of the checks below returns
        // early. The tests after this one count their requests on that basis.
        const auto oneTryAgain = qScopeGuard([this] { m_client->setLimits(noRetries()); });
        useKey(QStringLiteral("many-k3y"));
        const QByteArray image = patternBytes(200 * 1024);
        const QByteArray output = TestService::imageLike(patternBytes(100 * 1024 + 1));
        m_service.useTinyLikeScript(QStringLiteral("many-k3y"), output, "image/png");
        // Kept bodies would add up to about 60 MB for the 300 uploads. The test needs just the
        // number of requests, so it goes without them and switches this back on further down.
        m_service.setKeepBodies(false);
        constexpr int count = 300;

        QElapsedTimer clock;
        clock.start();
        // One source file serves all 300 uploads, so the client must read it in a way that lets
        // several transfers do so at once.
        const TinyServiceClient::UploadSource source = sourceOf(image);
        // A std::vector, because a QCoro task can be moved but not copied. The tasks begin to run
        // when they are created, so the loop starts the uploads and the waiting comes after it.
        std::vector<QCoro::Task<TinyServiceClient::UploadResult>> uploads;
        for (int i = 0; i < count; ++i)
            uploads.push_back(m_client->upload(source));
        QList<TinyImageInfo> records;
        int attempts = 0;
        for (auto &task : uploads) {
            // The tasks are awaited in the order they were started, but the others go on in the
            // meantime. One that has already finished returns its result at once.
            const TinyServiceClient::UploadResult uploaded = QCoro::waitFor(std::move(task));
            // Adds up the tries of uploads and downloads. The sum is the upper bound for the
            // requests below: a try that was reset early may not have been recorded by the
            // service.
            attempts += uploaded.attempts;
            const std::optional<TinyImageInfo> info = uploaded.info;
            QVERIFY2(info && info->input && info->input->size == image.size(), qPrintable(uploaded.failure.reason()));
            records.append(*info);
        }
        // restart gives the time passed so far and begins again from zero, so the downloads are
        // measured by themselves.
        const qint64 uploadMs = clock.restart();

        // Opening a file creates the file but not its folder, so the folder has to be there before
        // the loop.
        QVERIFY(QDir().mkpath(filePath(QStringLiteral("many"))));
        // An OpenFile can be neither copied nor moved, so the vector holds pointers to them. Each
        // descriptor stays open until the test ends, and the vector is declared before the
        // downloads so that it is destroyed after them.
        std::vector<std::unique_ptr<OpenFile>> files;
        std::vector<QCoro::Task<TinyServiceClient::DownloadResult>> downloads;
        for (int i = 0; i < count; ++i) {
            files.push_back(std::make_unique<OpenFile>(filePath(QStringLiteral("many/%1.png").arg(i))));
            downloads.push_back(m_client->download(records[i], files.back()->fd(), {}, {}));
        }
        for (auto &task : downloads) {
            const TinyServiceClient::DownloadResult downloaded = QCoro::waitFor(std::move(task));
            QVERIFY2(downloaded.saved, qPrintable(downloaded.failure.reason()));
            attempts += downloaded.attempts;
        }
        const qint64 downloadMs = clock.elapsed();
        m_service.setKeepBodies(true);

        // The downloads have the same content but separate files. Bytes that went to the wrong
        // descriptor would leave one file too long or damaged, and another too short.
        for (int i = 0; i < count; ++i)
            QCOMPARE(readAll(filePath(QStringLiteral("many/%1.png").arg(i))), output);
        // One request each, and one more for each retry the service saw.
        QVERIFY2(m_service.requests().size() >= 2 * count && m_service.requests().size() <= attempts,
                 qPrintable(QStringLiteral("%1 requests, %2 attempts").arg(m_service.requests().size()).arg(attempts)));
        // The times are there for the reader and are not checked, since they depend on the
        // machine.
        qDebug("%d concurrent uploads of 200 KB: %lld ms; %d concurrent downloads of 100 KB: %lld ms",
               count, uploadMs, count, downloadMs);
    }

    // A large body arrives whole, with progress growing to its size (written on the network
    // thread in buffer-sized pieces, reported at most once per pending report).
    void downloadLargeBody()
    {
        // 32 MB takes many buffers, so a mistake in their order or at their borders would show in
        // the comparison at the end. The size is compared first, which gives a clearer message
        // when bytes are missing.
        const QByteArray body = TestService::imageLike(patternBytes(32 * 1024 * 1024));
        m_service.setHandler([body](const RecordedRequest &) { return ScriptedResponse::make(200, body, "image/png"); });
        const QString path = filePath(QStringLiteral("large.png"));
        Progress progress;

        const TinyServiceClient::DownloadResult result =
            downloadInto(recordFor(m_service.url("/output/large"), "image/png", body.size()), path, progress);
        QVERIFY2(result.saved, qPrintable(result.failure.reason()));
        QCOMPARE(QFileInfo(path).size(), body.size());
        QVERIFY(progress.growsWithTotal(body.size()));
        QCOMPARE(progress.calls.last().first, body.size());
        QCOMPARE(readAll(path), body);
    }

    // A small gzip body that inflates to 20 MB is written in bounded pieces, never held whole.
    void downloadLargeGzip()
    {
        // Zeros compress extremely well, so a small number of received bytes produces many times
        // that amount of output. Reading one piece from the network and decoding all of it into
        // memory would defeat the limit on buffer size.
        const QByteArray body = TestService::imageLike(QByteArray(20 * 1024 * 1024, '\0'));
        ScriptedResponse response = ScriptedResponse::make(200, body, "image/png");
        response.gzip = true;
        m_service.setHandler([response](const RecordedRequest &) { return response; });
        const QString path = filePath(QStringLiteral("zeros.png"));
        Progress progress;

        const TinyServiceClient::DownloadResult result =
            downloadInto(recordFor(m_service.url("/output/zeros"), "image/png", body.size()), path, progress);
        QVERIFY2(result.saved, qPrintable(result.failure.reason()));
        QCOMPARE(QFileInfo(path).size(), body.size());
        // The size in the record is known, but the reports take their total from the answer, and a
        // compressed answer does not state the decoded length.
        QVERIFY(progress.growsWithTotal(-1));
        QCOMPARE(progress.calls.last().first, body.size());
        QCOMPARE(readAll(path), body);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The application object also
// provides the event loop that waitFor depends on.
QTEST_GUILESS_MAIN(TestServiceClient)
#include "tst_service_client.moc"
