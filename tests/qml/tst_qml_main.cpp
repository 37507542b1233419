// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QMimeData>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>
#include <QTemporaryDir>
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <QCoro/QCoroQml>

#include "CredentialStore.h"
#include "SettingStore.h"
#include "SettingsBridge.h"
#include "Settings.h"
#include "PreferenceStore.h"
#include "TestService.h"
#include "Translations.h"

Q_IMPORT_QML_PLUGIN(QuillbyPlugin)

// What the desktop around the window does, for the QML tests: files and folders on disk, and
// drags from another program (a file manager) that carry them.
class TestDesktop : public QObject
{
    Q_OBJECT
public:
    explicit TestDesktop(QString root)
        : m_root(std::move(root))
    {
    }

    // A new folder holding the given files (paths relative to it, folders made as needed;
    // a name ending in "/" makes an empty folder). Returns the folder's path.
    Q_INVOKABLE QString makeTree(const QStringList &relativePaths)
    {
        const QString base = QDir(m_root).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
        for (const QString &relative : relativePaths) {
            const QString path = QDir(base).filePath(relative);
            if (relative.endsWith(QLatin1Char('/'))) {
                QDir().mkpath(path);
                continue;
            }
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return QString();
        }
        QDir().mkpath(base);
        return base;
    }

    // Removes a file or a folder with all it holds.
    Q_INVOKABLE bool remove(const QString &path)
    {
        return QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
    }

    // Makes `path` the user's Pictures folder, as xdg-user-dirs records it.
    Q_INVOKABLE bool usePicturesFolder(const QString &path)
    {
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME", QDir::home().filePath(QStringLiteral(".config")));
        QDir().mkpath(config);
        QFile dirs(QDir(config).filePath(QStringLiteral("user-dirs.dirs")));
        return dirs.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && dirs.write("XDG_PICTURES_DIR=\"" + QFile::encodeName(path) + "\"\n") > 0;
    }

    // A file named `name` holding `text`, in a new folder. Returns its path.
    Q_INVOKABLE QString makeFile(const QString &name, const QString &text)
    {
        const QString path = QDir(makeTree({})).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) != text.toUtf8().size())
            return QString();
        return path;
    }

    // A picture `width` x `height` named `name` in a new folder, its format taken from the
    // name's ending. With `byteSize` larger than the encoded picture, zero bytes follow its end
    // up to that size (readers stop at the picture's end), so a test knows the file's size.
    // Returns its path; empty when it could not be made that small.
    Q_INVOKABLE QString makeImage(const QString &name, int width, int height, qint64 byteSize = 0)
    {
        // Four flat quarters: small in any format.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(0x1e, 0x3c, 0x72));
        QPainter painter(&image);
        painter.fillRect(QRect(width / 2, 0, width - width / 2, height / 2), QColor(0x26, 0xa6, 0x9a));
        painter.fillRect(QRect(0, height / 2, width / 2, height - height / 2), QColor(0xf6, 0xa3, 0x5c));
        painter.end();
        const QString path = QDir(makeTree({})).filePath(name);
        if (!image.save(path))
            return QString();
        QFile file(path);
        if (byteSize > 0 && (file.size() > byteSize || !file.resize(byteSize)))
            return QString();
        return path;
    }

    // A drag enters the item's window at (x, y) of the item, carrying the paths as local file
    // URLs, or the text when no path is given. True when the window accepts it.
    Q_INVOKABLE bool enter(QQuickItem *item, qreal x, qreal y, const QStringList &paths,
                           const QString &text = QString())
    {
        m_data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        if (!urls.isEmpty())
            m_data->setUrls(urls);
        if (!text.isEmpty())
            m_data->setText(text);
        QDragEnterEvent event(scenePoint(item, x, y), Qt::CopyAction, m_data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(item->window(), &event);
        return event.isAccepted();
    }

    Q_INVOKABLE bool move(QQuickItem *item, qreal x, qreal y)
    {
        QDragMoveEvent event(scenePoint(item, x, y), Qt::CopyAction, m_data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(item->window(), &event);
        return event.isAccepted();
    }

    Q_INVOKABLE bool drop(QQuickItem *item, qreal x, qreal y)
    {
        QDropEvent event(QPointF(scenePoint(item, x, y)), Qt::CopyAction, m_data.get(), Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(item->window(), &event);
        return event.isAccepted();
    }

    Q_INVOKABLE void leave(QQuickItem *item)
    {
        QDragLeaveEvent event;
        QCoreApplication::sendEvent(item->window(), &event);
    }

    // Enter, move and drop at one point, as a quick drag from a file manager does.
    Q_INVOKABLE bool dropPaths(QQuickItem *item, qreal x, qreal y, const QStringList &paths)
    {
        enter(item, x, y, paths);
        move(item, x, y);
        return drop(item, x, y);
    }

    // The longest run of dark pixels along one line of the item's rectangle (x, y, w, h) as the
    // screen shows it: the window's backing store, which the software renderer paints into
    // frame by frame, not a fresh render of the whole scene as grabImage() makes.
    Q_INVOKABLE int longestDarkRunShown(QQuickItem *item, qreal x, qreal y, qreal w, qreal h)
    {
        QQuickWindow *window = item->window();
        const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
        const QRect area = QRectF(item->mapToScene(QPointF(x, y)), QSizeF(w, h)).toAlignedRect() & shown.rect();
        int longest = 0;
        for (int row = area.top(); row <= area.bottom(); ++row) {
            int run = 0;
            for (int column = area.left(); column <= area.right(); ++column) {
                run = qGray(shown.pixel(column, row)) < 64 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest;
    }

private:
    static QPoint scenePoint(QQuickItem *item, qreal x, qreal y)
    {
        return item->mapToScene(QPointF(x, y)).toPoint();
    }

    QString m_root;
    std::unique_ptr<QMimeData> m_data;
};

// What the settings store holds, read the way the app reads it, for tests that check what a
// view wrote: a setting's stored text by the setting's name, or null when nothing is stored.
// And the credential store's seam: a keyring that counts what it is asked, or none at all.
class TestStore : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QVariant stored(const QString &name)
    {
        const Setting *setting = Setting::find(name);
        if (!setting)
            return QVariant::fromValue(nullptr);
        const std::optional<QString> value = QCoro::waitFor(SettingStore::instance().storedText(*setting));
        return value ? QVariant(*value) : QVariant::fromValue(nullptr);
    }
    Q_INVOKABLE QVariant apiKey() { return stored(QStringLiteral("apiKey")); }
    Q_INVOKABLE QVariant savePath() { return stored(QStringLiteral("savePath")); }
    Q_INVOKABLE QVariant outputMode() { return stored(QStringLiteral("outputMode")); }
    Q_INVOKABLE QVariant outputSuffix() { return stored(QStringLiteral("outputSuffix")); }
    Q_INVOKABLE QVariant appearance() { return stored(QStringLiteral("appearance")); }
    Q_INVOKABLE QVariant parallelTransfers()
    {
        const std::optional<int> count = QCoro::waitFor(SettingStore::instance().stored(Settings::parallelTransfers));
        return count ? QVariant(*count) : QVariant::fromValue(nullptr);
    }

    // From now on the process's store keeps the key in a keyring that counts its writes (and
    // answers like the real one), or in one that is never there.
    Q_INVOKABLE void useCountingKeyring(bool available)
    {
        m_keyring = std::make_shared<CountingKeyring>(available);
        SettingStore::instance().setCredentialStore(m_keyring);
    }
    // The preference file as it is on disk now (once the writes made so far have landed).
    Q_INVOKABLE QString preferenceFileText()
    {
        QCoro::waitFor(SettingStore::instance().storedText(Settings::appearance));
        const std::optional<QString> path = PreferenceStore::defaultFilePath();
        QFile file(path.value_or(QString()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    Q_INVOKABLE int keyringWrites() const { return m_keyring ? m_keyring->writes : 0; }
    Q_INVOKABLE int keyringReads() const { return m_keyring ? m_keyring->reads : 0; }

private:
    class CountingKeyring : public CredentialStore
    {
    public:
        explicit CountingKeyring(bool available) : m_available(available) {}
        QCoro::Task<ReadResult> read(QString entry) const override
        {
            ++reads;
            if (!m_available)
                co_return ReadResult{Outcome::unavailable, {}, QStringLiteral("no keyring here")};
            if (!m_entries.contains(entry))
                co_return ReadResult{Outcome::notFound, {}, {}};
            co_return ReadResult{Outcome::done, m_entries.value(entry), {}};
        }
        QCoro::Task<WriteResult> write(QString entry, QString text) const override
        {
            ++writes;
            if (!m_available)
                co_return WriteResult{Outcome::unavailable, QStringLiteral("no keyring here")};
            m_entries.insert(entry, text);
            co_return WriteResult{Outcome::done, {}};
        }
        QCoro::Task<WriteResult> remove(QString entry) const override
        {
            co_return WriteResult{m_entries.remove(entry) > 0 ? Outcome::done : Outcome::notFound, {}};
        }
        mutable int reads = 0;
        mutable int writes = 0;

    private:
        bool m_available;
        mutable QHash<QString, QString> m_entries;
    };
    std::shared_ptr<CountingKeyring> m_keyring;
};

// The local service's pace, for tests that act while a batch is still running.
class TestServicePace : public QObject
{
    Q_OBJECT
public:
    explicit TestServicePace(std::unique_ptr<TestService> &service)
        : m_service(service)
    {
    }

    // Each upload is answered after `ms`; 0 answers at once again.
    Q_INVOKABLE void setUploadDelayMs(int ms)
    {
        m_service->useTinyLikeScript(QString(), TestService::imageLike("compressed"), "image/png", ms);
    }

    // Uploads that are no picture (empty, text) are refused as the real service refuses them.
    Q_INVOKABLE void setRefusesNonImages(bool refuses) { m_service->setRefusesNonImages(refuses); }

    // Requests the service has answered or is answering, whatever they were.
    Q_INVOKABLE int requestCount() const { return int(m_service->requests().size()); }

private:
    std::unique_ptr<TestService> &m_service;
};

// The language the windows speak: a test switches it as a user's locale would, and back.
class TestLanguage : public QObject
{
    Q_OBJECT
public:
    void setEngine(QQmlEngine *engine) { m_engine = engine; }

    // Loads the catalogues for a locale ("de_DE") and redraws every text. True when quillby's
    // own catalogue for it exists.
    Q_INVOKABLE bool use(const QString &locale)
    {
        const bool found = Translations::install(QLocale(locale));
        m_engine->retranslate();
        return found;
    }

    // The texts as the code writes them again.
    Q_INVOKABLE void reset()
    {
        Translations::remove();
        m_engine->retranslate();
    }

private:
    QQmlEngine *m_engine = nullptr;
};

// Gives every QML test the app's module, its style, and a private data home,
// so settings written by one test file never reach another.
class Setup : public QObject
{
    Q_OBJECT
public:
    Setup()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_DATA_HOME", QDir(m_home.path()).filePath(QStringLiteral("data")).toUtf8());
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QCoro::Qml::registerTypes();
    }

public slots:
    // Tasks of real files talk to a local service that takes any key and answers at once,
    // never to the real one.
    void applicationAvailable()
    {
        m_service = std::make_unique<TestService>();
        if (!m_service->start())
            qFatal("the local test service did not start");
        m_service->useTinyLikeScript(QString(), TestService::imageLike("compressed"));
        qputenv("QUILLBY_API_HOST", m_service->hostPort().toUtf8());
        qputenv("QUILLBY_EXTRA_CA_CERTS", TestService::caFile().toUtf8());
    }

    void cleanupTestCase() { m_service.reset(); }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // Every test file starts with no stored key, whatever ran before it in this session.
        QCoro::waitFor(CredentialStore().remove(QString::fromLatin1(CredentialStore::ApiKeyEntry)));
        // The static module's qmldir lives in the resources.
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("testDataDir"),
                                                  QStringLiteral(QUILLBY_TEST_DATA_DIR));
        engine->rootContext()->setContextProperty(QStringLiteral("testTempDir"), m_home.path());
        engine->rootContext()->setContextProperty(QStringLiteral("testDesktop"), &m_desktop);
        engine->rootContext()->setContextProperty(QStringLiteral("testStore"), &m_store);
        engine->rootContext()->setContextProperty(QStringLiteral("testService"), &m_pace);
        m_language.setEngine(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("testLanguage"), &m_language);
    }

private:
    QTemporaryDir m_home;
    std::unique_ptr<TestService> m_service;
    TestDesktop m_desktop{QDir(m_home.path()).filePath(QStringLiteral("desktop"))};
    TestStore m_store;
    TestServicePace m_pace{m_service};
    TestLanguage m_language;
};

QUICK_TEST_MAIN_WITH_SETUP(quillby, Setup)
#include "tst_qml_main.moc"
