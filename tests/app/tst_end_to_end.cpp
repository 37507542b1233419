// SPDX-License-Identifier: GPL-3.0-or-later
#include "CredentialStore.h"
#include "TestService.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The real executable, started with files on its command line, against the local HTTPS
// service: a key in the Secret Service, an output folder in a preference file.
class TestEndToEnd : public QObject
{
    Q_OBJECT

    static QByteArray encoded(const QColor &color, const char *format)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(color);
        // The encoder writes through the buffer straight into this array, so the picture never
        // touches the disk.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
        file.write(bytes);
    }

    static QByteArray readFile(const QString &path)
    {
        // A file that cannot be opened reads as empty, so a missing output shows up as a mismatch
        // in the byte comparisons below.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void compressesFilesFromTheCommandLine()
    {
        const QString key = QStringLiteral("end-to-end-key");
        // Both uploads are answered with these same PNG bytes, so even b.jpg is expected to hold
        // them: the app stores what the service sends, whatever the extension.
        const QByteArray output = encoded(Qt::darkGreen, "PNG");

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString in = dir.filePath("in"), out = dir.filePath("out"), data = dir.filePath("data");
        const QString runtime = dir.filePath("run");
        QVERIFY(QDir().mkpath(in) && QDir().mkpath(out) && QDir().mkpath(data + "/quillby") && QDir().mkpath(runtime));
        // Owner-only access is what the XDG rules demand of a runtime directory.
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Different colours and formats give different bytes, which lets the upload check tell the
        // two files apart.
        const QByteArray png = encoded(Qt::red, "PNG"), jpeg = encoded(Qt::blue, "JPEG");
        writeFile(in + "/a.png", png);
        writeFile(in + "/b.jpg", jpeg);
        writeFile(in + "/notes.txt", "not an image");
        writeFile(data + "/quillby/preferences.json",
                  QJsonDocument(QJsonObject{{"quillby.KSavePathKey", out}}).toJson());

        CredentialStore credentials;
        // The key has to be in the Secret Service before the app starts, because the app is given
        // it in no other way: neither its arguments nor its environment carry it.
        const CredentialStore::WriteResult stored = QCoro::waitFor(credentials.write(CredentialStore::ApiKeyEntry, key));
        QCOMPARE(stored.outcome, CredentialStore::Outcome::done);

        TestService service;
        QVERIFY(service.start());
        service.useTinyLikeScript(key, output);

        QProcess app;
        // Starting from the inherited environment keeps the session bus address, through which the
        // child finds the same Secret Service.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", data);
        env.insert("QUILLBY_API_HOST", service.hostPort());
        env.insert("QUILLBY_EXTRA_CA_CERTS", TestService::caFile());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Its own window, not one that another test left open.
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("QUILLBY_INSTANCE_NAME", "end-to-end");
        app.setProcessEnvironment(env);
        // One stream for both outputs, so the searches below need not know which one a message was
        // written to.
        app.setProcessChannelMode(QProcess::MergedChannels);
        QByteArray console;
        connect(&app, &QProcess::readyRead, this, [&] { console += app.readAll(); });
        app.start(QStringLiteral(QUILLBY_APP_PATH), {in + "/a.png", in + "/b.jpg", in + "/notes.txt"});
        QVERIFY(app.waitForStarted());

        // The window stays open after its work, so the end is recognised by the log lines and not
        // by an exit. The macro runs the event loop while it waits, which lets readyRead fill the
        // console.
        QTRY_VERIFY_WITH_TIMEOUT(console.contains("true save File: '" + out.toUtf8() + "/a.png'")
                                     && console.contains("true save File: '" + out.toUtf8() + "/b.jpg'"),
                                 30000);
        app.kill();
        app.waitForFinished();

        QCOMPARE(readFile(out + "/a.png"), output);
        QCOMPARE(readFile(out + "/b.jpg"), output);
        QVERIFY(console.contains("invalid image file : " + in.toUtf8() + "/notes.txt"));

        // The listing is sorted by name and must match exactly, so an output made for notes.txt
        // would fail here.
        QCOMPARE(QDir(out).entryList(QDir::Files), (QStringList{"a.png", "b.jpg"}));
        QCOMPARE(readFile(in + "/a.png"), png); // the picked files are never touched
        QCOMPARE(readFile(in + "/b.jpg"), jpeg);

        QList<RecordedRequest> uploads, downloads;
        for (const RecordedRequest &request : service.requests())
            (request.method == "POST" ? uploads : downloads) << request;
        QCOMPARE(uploads.size(), 2);
        QCOMPARE(downloads.size(), 2);
        // A set, because the two uploads may arrive in either order. With exactly two uploads
        // counted, two distinct bodies also prove that neither file was sent twice.
        QSet<QByteArray> bodies;
        for (const RecordedRequest &upload : uploads) {
            QCOMPARE(upload.path(), QStringLiteral("/shrink"));
            QCOMPARE(upload.header("Authorization"), "Basic " + ("api:" + key.toUtf8()).toBase64());
            bodies << upload.body;
        }
        QCOMPARE(bodies, (QSet<QByteArray>{png, jpeg}));
        for (const RecordedRequest &download : downloads) {
            QVERIFY(download.path().startsWith("/output/"));
            // The key goes with the upload only; fetching a result must not repeat it.
            QVERIFY(!download.hasHeader("Authorization"));
        }
        QVERIFY(!console.contains(key.toUtf8()));
        QCoro::waitFor(credentials.remove(QString::fromLatin1(CredentialStore::ApiKeyEntry)));
    }
};

// No GUI application is needed here: this process only encodes images, and the window lives in the
// child.
QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
