#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <QCoro/QCoroQml>

#include "CredentialStore.h"

Q_IMPORT_QML_PLUGIN(QuillbyPlugin)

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
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // Every test file starts with no stored key, whatever ran before it in this session.
        QCoro::waitFor(CredentialStore().remove(QString::fromLatin1(CredentialStore::ApiKeyEntry)));
        // The static module's qmldir lives in the resources.
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("testDataDir"),
                                                  QStringLiteral(QUILLBY_TEST_DATA_DIR));
        engine->rootContext()->setContextProperty(QStringLiteral("testTempDir"), m_home.path());
    }

private:
    QTemporaryDir m_home;
};

QUICK_TEST_MAIN_WITH_SETUP(quillby, Setup)
#include "tst_qml_main.moc"
