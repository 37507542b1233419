// SPDX-License-Identifier: GPL-3.0-or-later
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <QCoro/QCoroQml>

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
};

QTEST_MAIN(TestSmoke)
#include "tst_smoke.moc"
