#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include <QCoro/QCoroQml>

Q_IMPORT_QML_PLUGIN(QuillbyPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("quillby"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("quillby"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QCoro::Qml::registerTypes();

    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Quillby/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
