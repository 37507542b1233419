// SPDX-License-Identifier: GPL-3.0-or-later
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <QCoro/QCoroQml>

#include <memory>

// Runs the application's own window file through a QML engine and checks that a window titled
// quillby comes out. The import macro keeps the statically linked plugin in the program, where the
// engine can find its module.
Q_IMPORT_QML_PLUGIN(QuillbyPlugin)

// Loads the real main QML file, so a missing QML module fails here and not at the user's first start.
class TestSmoke : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The style has to be chosen before any QML that imports Qt Quick Controls is loaded.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QCoro::Qml::registerTypes();
    }

    void mainWindowLoads()
    {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QStringList warnings;
        // Connected before load(), so that the engine's messages can explain an empty list of root
        // objects.
        QObject::connect(&engine, &QQmlEngine::warnings, &engine, [&](const QList<QQmlError> &errors) {
            for (const QQmlError &e : errors)
                warnings << e.toString();
        });
        engine.load(QUrl(QStringLiteral("qrc:/Quillby/Main.qml")));
        QVERIFY2(!engine.rootObjects().isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("quillby"));
    }

    // Ctrl+Q quits as closing the window does, from the home page and from behind the open
    // settings sheet (whose modal popup holds back the window's other shortcuts).
    void quitKey_data()
    {
        QTest::addColumn<bool>("sheetOpen");
        QTest::newRow("home page") << false;
        QTest::newRow("settings sheet open") << true;
    }

    void quitKey()
    {
        QFETCH(bool, sheetOpen);
        // A plain engine: an application engine would quit this test program itself.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Quillby/Main.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(window);
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QSignalSpy quit(&engine, &QQmlEngine::quit);
        if (sheetOpen) {
            QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
            QObject *sheet = nullptr;
            QTRY_VERIFY((sheet = root->findChild<QObject *>(QStringLiteral("settingSheet")))
                        && sheet->property("opened").toBool());
            // The sheet holds back the page's own keys: Ctrl+O opens no chooser behind it.
            QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
            QTest::qWait(200);
            QVERIFY(!root->findChild<QObject *>(QStringLiteral("fileDialog")));
        }
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        QTRY_COMPARE(quit.count(), 1);
    }
};

QTEST_MAIN(TestSmoke)
#include "tst_smoke.moc"
