// SPDX-License-Identifier: GPL-3.0-or-later
#include "AssetManifest.h"
#include "ConsoleCapture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {

// Runs a task to its end on this thread's event loop.
template<typename T>
T result(QCoro::Task<T> task)
{
    // Empty until the continuation has run, so it doubles as the finished flag. The lambda writes
    // to it by reference, so this function must not return while the task is still pending.
    std::optional<T> value;
    auto done = task.then([&value](T v) { value = std::move(v); });
    // Waits at most five seconds, the default. A timeout ends the process, because QVERIFY returns
    // nothing and cannot be used in a function that returns a value.
    if (!QTest::qWaitFor([&value] { return value.has_value(); }))
        qFatal("task did not finish");
    return *value;
}

} // namespace

class TestAssetManifest : public QObject
{
    Q_OBJECT

private slots:

    void keysUnder_data()
    {
        // isObject separates an object without matching keys, which gives an empty list, from text
        // that is no JSON object, which gives no list at all.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isObject");
        QTest::addColumn<QStringList>("keys");

        const QString a = "images/loading/a.png", b = "images/loading/b.png";
        QTest::newRow("frames among other assets")
            << R"({"images/loading/a.png": [], "images/loading/.DS_Store": [], "images/error.png": [], "images/loading/b.png": []})"
            << true << QStringList{a, b};
        QTest::newRow("manifest order, not sorted")
            << R"({"images/loading/b.png": [], "images/loading/a.png": []})" << true << QStringList{b, a};
        // The text is matched anywhere, not as a whole path part: a.DS_Store drops out as well.
        QTest::newRow(".DS_Store anywhere in the key")
            << R"({"images/loading/.DS_Store/a.png": [], "images/loading/b.png": [], "images/loading/a.DS_Store": 1})"
            << true << QStringList{b};
        // The prefix ends in a slash, so loadingX does not match. The null beside a.png shows that
        // a key counts whatever its value is.
        QTest::newRow("prefix only at the start")
            << R"({"images/loadingX/a.png": [], "x/images/loading/a.png": [], "images/loading/a.png": null})"
            << true << QStringList{a};
        QTest::newRow("empty object") << "{}" << true << QStringList();
        QTest::newRow("array") << R"(["images/loading/a.png"])" << false << QStringList();
        QTest::newRow("string") << R"("images/loading/a.png")" << false << QStringList();
        // Broken JSON gives no list, not the keys read up to the break.
        QTest::newRow("cut short") << R"({"images/loading/a.png": [)" << false << QStringList();
        QTest::newRow("empty text") << "" << false << QStringList();
    }

    void keysUnder()
    {
        QFETCH(QString, text);
        QFETCH(bool, isObject);
        QFETCH(QStringList, keys);

        const auto found = AssetManifest::keysUnder(text, QStringLiteral("images/loading/"));
        QCOMPARE(found.has_value(), isObject);
        // Rows without an object have nothing to dereference; their keys column is not compared.
        if (found)
            QCOMPARE(*found, keys);
    }

    // The manifest the build bundles: sorted keys, variants only in values, all bundled.
    void bundledManifest()
    {
        const auto text = result(AssetManifest::instance().text(AssetManifest::bundledPath()));
        QVERIFY(text);
        // ordered_json keeps the file's own key order; plain json would sort the keys itself and
        // make the order check below meaningless. With exceptions off, a parse error gives a
        // discarded value, which fails is_object().
        const auto json = nlohmann::ordered_json::parse(text->toStdString(), nullptr, false);
        QVERIFY(json.is_object());
        QStringList keys;
        for (const auto &item : json.items()) {
            const QString key = QString::fromStdString(item.key());
            keys.append(key);
            QVERIFY2(!key.contains('@'), qPrintable(key));
            // Must come before front(), which is undefined on an empty array. The first entry has
            // to be the key itself.
            QVERIFY2(item.value().is_array() && !item.value().empty(), qPrintable(key));
            QCOMPARE(QString::fromStdString(item.value().front().get<std::string>()), key);
            for (const auto &variant : item.value())
                QVERIFY2(QFile::exists(":/" + QString::fromStdString(variant.get<std::string>())), qPrintable(key));
        }
        QStringList sorted = keys;
        sorted.sort();
        QCOMPARE(keys, sorted);
        for (const char *asset : {"images/error.png", "images/success.png"})
            QVERIFY2(keys.contains(asset), asset);

        const QStringList frames = *AssetManifest::keysUnder(*text, "images/loading/");
        QVERIFY(frames.size() >= 8);
        // Frames count up from 00 without a gap, padded to two digits: index 7 must be 07.png,
        // index 12 must be 12.png.
        for (int i = 0; i < frames.size(); ++i)
            QCOMPARE(frames[i], QStringLiteral("images/loading/%1.png").arg(i, 2, 10, QLatin1Char('0')));
    }

    void imageListWritesDecodedManifest()
    {
        ConsoleCapture console;
        const QStringList frames = result(AssetManifest::instance().imageList(
            "images/loading/", QString(), QStringLiteral(R"({ "images/loading/a.png" : [ ], "images/error.png": ["x"] })")));
        QCOMPARE(frames, QStringList{"images/loading/a.png"});
        // The line holds the whole manifest, error.png included, re-serialised without the input's
        // spaces; only the returned list is narrowed to the prefix.
        QCOMPARE(console.lines(), QStringList{R"(all images files {"images/loading/a.png":[],"images/error.png":["x"]})"});
    }

    void imageListFailuresGiveNoFrames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("not JSON") << "images/loading/a.png";
        QTest::newRow("array") << R"(["images/loading/a.png"])";
    }

    void imageListFailuresGiveNoFrames()
    {
        QFETCH(QString, text);
        ConsoleCapture console;
        const QStringList frames = result(AssetManifest::instance().imageList("images/loading/", "m.json", text));
        QVERIFY(frames.isEmpty());
        // Other output is allowed; just the success line must be absent.
        QVERIFY(!console.lines().filter(QRegularExpression("^all images files")).size());
    }

    // Read once per process: a later change on disk is not seen, and a missing file stays missing.
    void textReadOncePerPath()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("manifest.json");
        // The file closes when the lambda ends, so the text is on disk before anything reads it.
        auto writeText = [&path](const QByteArray &text) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
        };
        writeText(R"({"images/loading/a.png": []})");
        auto &manifest = AssetManifest::instance();
        // Both are requested before either is awaited, so the second may find the first read still
        // under way; each must get the full text.
        auto first = manifest.text(path);
        auto second = manifest.text(path);
        QCOMPARE(result(std::move(first)), std::optional<QString>(R"({"images/loading/a.png": []})"));
        QCOMPARE(result(std::move(second)), std::optional<QString>(R"({"images/loading/a.png": []})"));
        writeText(R"({"images/loading/b.png": []})");
        QCOMPARE(result(manifest.text(path)), std::optional<QString>(R"({"images/loading/a.png": []})"));

        // A missing file gives no value, as distinct from an empty text.
        QCOMPARE(result(manifest.text(dir.filePath("missing.json"))), std::optional<QString>());
    }
};

QTEST_MAIN(TestAssetManifest)
#include "tst_asset_manifest.moc"
