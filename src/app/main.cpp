// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingStore.h"
#include "SettingsBridge.h"
#include "SignalPipe.h"
#include "SingleInstance.h"
#include "Theme.h"
#include "Translations.h"
#include "WindowGeometry.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QOpenGLContext>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <QCoro/QCoroQml>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

Q_IMPORT_QML_PLUGIN(QuillbyPlugin)

namespace {

// The name of the desktop entry, the icon and the AppStream component.
const QString applicationId = QStringLiteral("io.github.quillby.Quillby");

// --help and --version answered before QGuiApplication exists, so they work without a display.
// Anything else (including a bad option, which may be one of Qt's own) is left to the full parse.
std::optional<int> answerWithoutDisplay(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shrinks PNG, JPEG and WebP files through the TinyPNG web API."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Displays version information."));
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("paths"),
                                 QStringLiteral("Image files and folders to add at start (folders are searched "
                                                "for images). When quillby already runs, they go to its window."),
                                 QStringLiteral("[FILE|FOLDER...]"));
    parser.parse(arguments);
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        // The program by its name, not by the path it was started from.
        text.replace(0, text.indexOf(QLatin1Char('\n')), QStringLiteral("Usage: quillby [options] [FILE|FOLDER...]"));
        fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        printf("quillby %s\n", QUILLBY_VERSION);
        return 0;
    }
    return std::nullopt;
}

// What the start-up coroutine works on; lives in main() for the whole run.
struct Startup
{
    QStringList paths;
    SingleInstance instance;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QWindow *window = nullptr;
    // Handed over by another start before the window existed.
    QStringList early;
};

QList<QUrl> toUrls(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

QIcon applicationIcon()
{
    QIcon bundled;
    for (int size : {16, 32, 48, 64, 128, 256})
        bundled.addFile(QStringLiteral(":/appicon/hicolor/%1x%1/apps/%2.png").arg(size).arg(applicationId),
                        QSize(size, size));
    // The installed icon first, so the window matches the desktop entry and the theme.
    return QIcon::fromTheme(applicationId, bundled);
}

QCoro::Task<> start(Startup &s)
{
    if ((co_await s.instance.handOver(s.paths)).taken()) {
        QCoreApplication::exit(0);
        co_return;
    }
    s.instance.listen();
    QObject::connect(&s.instance, &SingleInstance::pathsReceived, &s.instance, [&s](const QStringList &paths) {
        if (!s.window) {
            s.early << paths;
            return;
        }
        QMetaObject::invokeMethod(s.window, "openFiles", Q_ARG(QVariant, QVariant::fromValue(toUrls(paths))));
    });

    // Both reads run on the store's thread while the engine is made here.
    QCoro::Task<std::optional<QRect>> geometryRead = SettingStore::instance().stored(Settings::windowGeometry);
    QCoro::Task<std::optional<QString>> appearanceRead = SettingStore::instance().stored(Settings::appearance);
    s.engine = std::make_unique<QQmlApplicationEngine>();
    // The static module's qmldir lives in the resources.
    s.engine->addImportPath(QStringLiteral("qrc:/"));
    const QUrl mainFile(QStringLiteral("qrc:/Quillby/Main.qml"));
    // The window's QML compiles on the engine's loader thread while this thread sets up the
    // graphics. Making the window, Qt Quick first asks whether OpenGL may be used from its
    // render thread, which loads and starts the driver (some 35 ms with Mesa's software one);
    // asked here, the two overlap instead of following one another.
    QQmlComponent compiling(s.engine.get(), mainFile, QQmlComponent::Asynchronous);
    if (QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL)
        QOpenGLContext::supportsThreadedOpenGL();

    std::optional<QRect> stored;
    try {
        stored = co_await std::move(geometryRead);
    } catch (const SettingsError &) {
        // The window opens at its default place; the store reports the failure elsewhere.
    }
    // A chosen appearance is known before the first frame, so it never starts in the other one.
    // The desktop's (for "system") was asked when Theme was made and comes when it comes.
    try {
        const std::optional<QString> appearance = co_await std::move(appearanceRead);
        Theme::instance().monitor().setAppearance(appearance.value_or(QString()));
    } catch (const SettingsError &) {
    }

    QObject::connect(s.engine.get(), &QQmlApplicationEngine::objectCreationFailed, qApp,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    QVariantMap properties{{QStringLiteral("initialFiles"), QVariant::fromValue(toUrls(s.paths + s.early))}};
    if (const std::optional<QRect> geometry = stored ? WindowGeometry::usable(*stored, WindowGeometry::screenAreas())
                                                     : std::nullopt) {
        properties.insert({{QStringLiteral("x"), geometry->x()},
                           {QStringLiteral("y"), geometry->y()},
                           {QStringLiteral("width"), geometry->width()},
                           {QStringLiteral("height"), geometry->height()}});
    }
    s.engine->setInitialProperties(properties);
    s.engine->load(mainFile);
    if (s.engine->rootObjects().isEmpty()) {
        QCoreApplication::exit(1);
        co_return;
    }
    s.window = qobject_cast<QWindow *>(s.engine->rootObjects().first());
    if (!s.window)
        co_return;
    new WindowGeometry(s.window, SettingStore::instance(), s.window);
    // Building the icon reads every image plugin Qt has (QIcon asks which formats exist), which
    // the first frame does not need: the window takes its icon once it is on screen.
    if (auto *quickWindow = qobject_cast<QQuickWindow *>(s.window)) {
        // Swapped on the render thread: more than one frame may be queued before the first runs.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(quickWindow, &QQuickWindow::frameSwapped, qApp, [connection] {
            if (!*connection)
                return;
            QObject::disconnect(*connection);
            *connection = QMetaObject::Connection();
            QGuiApplication::setWindowIcon(applicationIcon());
        }, Qt::QueuedConnection);
    } else {
        QGuiApplication::setWindowIcon(applicationIcon());
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> answered = answerWithoutDisplay(argc, argv))
        return *answered;
    // The desktop's own file choosers come through the XDG desktop portal, which Qt reaches
    // through its portal theme; that theme keeps the desktop's own theme for everything else.
    // A theme the user chose is kept. Without a portal the choosers are Qt's (FileChoosers).
    const bool portalTheme = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME");
    if (portalTheme)
        qputenv("QT_QPA_PLATFORMTHEME", "xdgdesktopportal");
    QGuiApplication app(argc, argv);
    // Read by now; the programs the app starts (a file manager, a browser) choose their own.
    if (portalTheme)
        qunsetenv("QT_QPA_PLATFORMTHEME");
    QGuiApplication::setApplicationName(QStringLiteral("quillby"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("quillby"));
    // Ties the window to packaging/io.github.quillby.Quillby.desktop (its icon and name in docks
    // and task lists).
    QGuiApplication::setDesktopFileName(applicationId);
    Translations::install();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Text drawn by the platform's rasterizer at its size, hinted as the rest of the desktop is;
    // it also costs the first frame far less than a distance field made for every glyph.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shrinks PNG, JPEG and WebP files through the TinyPNG web API."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("paths"),
                                 QStringLiteral("Image files and folders to add at start (folders are searched "
                                                "for images). When quillby already runs, they go to its window."),
                                 QStringLiteral("[FILE|FOLDER...]"));
    parser.process(app);
    QCoro::Qml::registerTypes();

    Startup startup;
    // Logout, shutdown, Ctrl-C in a terminal: the same as closing the window, so a running
    // batch stops cleanly and leaves only whole outputs.
    SignalPipe endSignals({SIGTERM, SIGINT, SIGHUP});
    QObject::connect(&endSignals, &SignalPipe::received, &app, [&startup] {
        if (startup.window)
            QMetaObject::invokeMethod(startup.window, "shutDown");
        else
            QCoreApplication::exit(0);
    });
    // Absolute, so a running window reads them from its own working folder.
    for (const QString &path : parser.positionalArguments())
        startup.paths << QFileInfo(path).absoluteFilePath();
    // Started inside the event loop, so an early exit() is not lost.
    QTimer::singleShot(0, &app, [&startup] { start(startup); });
    return app.exec();
}
