#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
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
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shrinks PNG, JPEG and WebP files through the TinyPNG web API."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Image files to add at start."),
                                 QStringLiteral("[FILE...]"));
    parser.process(app);
    QList<QUrl> initialFiles;
    for (const QString &file : parser.positionalArguments())
        initialFiles << QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    QCoro::Qml::registerTypes();

    QQmlApplicationEngine engine;
    // The static module's qmldir lives in the resources.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.setInitialProperties({{QStringLiteral("initialFiles"), QVariant::fromValue(initialFiles)}});
    engine.load(QUrl(QStringLiteral("qrc:/Quillby/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
