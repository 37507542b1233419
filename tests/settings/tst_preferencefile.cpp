// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsTestSupport.h"

#include "PreferenceStore.h"

#include <QTemporaryDir>
#include <QtTest>

using nlohmann::ordered_json;

namespace {

// An object holding `levels` nested containers in all: {"deep":[[...]]}.
QByteArray nested(int levels)
{
    // The object itself is the first level, so nested(3) gives {"deep":[[]]}. Pass at least 2:
    // with 1 there are no brackets and the member has no value.
    return "{\"deep\":" + QByteArray(levels - 1, '[') + QByteArray(levels - 1, ']') + "}";
}

// Turns a SettingsError into its text, with an empty string meaning the load succeeded; other
// exceptions still reach the caller. The store is taken by value so the coroutine keeps it alive
// while suspended.
QCoro::Task<QString> loadError(std::shared_ptr<PreferenceStore> store)
{
    try {
        co_await store->load();
    } catch (const SettingsError &e) {
        co_return QString::fromStdString(e.what());
    }
    co_return QString();
}

} // namespace

// The preference file's bytes as the store reads them.
class TestPreferenceFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString filePath() const { return m_dir.filePath(QStringLiteral("preferences.json")); }

private slots:
    void parses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("object");
        // Blank input and valid JSON with a root other than an object both count as an empty
        // object, not as an error.
        QTest::newRow("empty") << QByteArray() << QByteArray("{}");
        QTest::newRow("blank") << QByteArray(" \n\t ") << QByteArray("{}");
        QTest::newRow("array") << QByteArray("[1,2]") << QByteArray("{}");
        QTest::newRow("string") << QByteArray("\"x\"") << QByteArray("{}");
        // "b" stands before "a" on purpose: a JSON type that sorts its keys would fail this row.
        QTest::newRow("members in order")
            << QByteArray(R"({"quillby.b":"2","other":[1,{"x":null}],"quillby.a":"1"})")
            << QByteArray(R"({"quillby.b":"2","other":[1,{"x":null}],"quillby.a":"1"})");
        QTest::newRow("deepest allowed") << nested(PreferenceStore::MaxFileDepth)
                                         << nested(PreferenceStore::MaxFileDepth);
    }

    void parses()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, object);
        QString why;
        const std::optional<ordered_json> root = PreferenceStore::parseFile(bytes, &why);
        QVERIFY2(root, qPrintable(why));
        QCOMPARE(dumpJson(*root), object);
    }

    void refuses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("cut short") << QByteArray(R"({"quillby.a":"1")") << QStringLiteral("parse error");
        QTest::newRow("not JSON") << QByteArray("quillby.a=1") << QStringLiteral("parse error");
        // The explicit length of 8 keeps the bytes from the NUL on; without it the array would end
        // there and hold just "{}".
        QTest::newRow("NUL after the object") << QByteArray("{}\0{\"x\":", 8) << QStringLiteral("NUL byte");
        QTest::newRow("bad UTF-8") << QByteArray("{\"quillby.a\":\"\xff\"}") << QStringLiteral("parse error");
        // The input follows MaxFileDepth but the expected text spells out 32, so a new limit means
        // editing both rows.
        QTest::newRow("one level too deep") << nested(PreferenceStore::MaxFileDepth + 1)
                                            << QStringLiteral("nested deeper than 32 levels");
        // These brackets are never closed, yet the depth must be the reason given, not a parse
        // error at the end of the input.
        QTest::newRow("array bomb") << QByteArray(200000, '[') << QStringLiteral("nested deeper than 32 levels");
    }

    void refuses()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QString why;
        QVERIFY(!PreferenceStore::parseFile(bytes, &why));
        QVERIFY2(why.contains(reason), qPrintable(why));
    }

    // A file nested too deeply to write back is refused at load, and left as it is.
    void loadRefusesDeepFile()
    {
        QVERIFY(m_dir.isValid());
        // Every bracket is closed, so depth alone can cause the refusal.
        const QByteArray deep = "{\"quillby.outputPath\":\"/o\",\"x\":" + QByteArray(100000, '[')
            + QByteArray(100000, ']') + "}";
        QVERIFY(writeFile(filePath(), deep));
        const auto store = PreferenceStore::createForFile(filePath());
        const QString error = QCoro::waitFor(loadError(store));
        QVERIFY2(error.contains(QStringLiteral("nested deeper")), qPrintable(error));
        QVERIFY(!store->isLoaded());
        QCOMPARE(readFile(filePath()), deep);
    }

    // The deepest file that loads is written back whole.
    void deepestFileRoundTrips()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeFile(filePath(), nested(PreferenceStore::MaxFileDepth)));
        const auto store = PreferenceStore::createForFile(filePath());
        QCOMPARE(QCoro::waitFor(loadError(store)), QString());
        store->setValue(QStringLiteral("outputPath"), QStringLiteral("/o"));
        // The file may still hold the old bytes until the queued write is done.
        QCoro::waitFor(store->waitForWrites());
        const ordered_json written = readJson(filePath());
        // chopped(1) drops the closing brace so the new member can follow "deep", under the
        // prefixed name the store gives it.
        QCOMPARE(dumpJson(written), nested(PreferenceStore::MaxFileDepth).chopped(1) + ",\"quillby.outputPath\":\"/o\"}");
    }
};

// Provides an event loop for waitFor without needing a display.
QTEST_GUILESS_MAIN(TestPreferenceFile)
#include "tst_preferencefile.moc"
