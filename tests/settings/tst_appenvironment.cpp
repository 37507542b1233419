// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppEnvironment.h"

#include <QtTest>

// The configuration read from the environment: defaults when unset or blank, values otherwise.
class TestAppEnvironment : public QObject
{
    Q_OBJECT
private slots:
    void fromEnvironment_data()
    {
        QTest::addColumn<QByteArray>("host"); // null: variable unset
        QTest::addColumn<QByteArray>("caCerts");
        QTest::addColumn<QString>("expectedHost");
        QTest::addColumn<QString>("expectedCaCerts");
        // QString compares null and empty as equal, so the expected path here accepts either.
        QTest::newRow("unset") << QByteArray() << QByteArray() << QStringLiteral("api.tinify.com") << QString();
        // QByteArray("") is empty but not null, so this row sets the CA variable to an empty
        // value, where the row above leaves it unset.
        QTest::newRow("blank") << QByteArray("  ") << QByteArray("") << QStringLiteral("api.tinify.com") << QString();
        QTest::newRow("host and port")
            << QByteArray("127.0.0.1:8443") << QByteArray("/etc/test-ca.pem") << QStringLiteral("127.0.0.1:8443")
            << QStringLiteral("/etc/test-ca.pem");
        QTest::newRow("surrounding space")
            << QByteArray(" localhost \n") << QByteArray(" /tmp/ca.pem ") << QStringLiteral("localhost")
            << QStringLiteral("/tmp/ca.pem");
    }

    void fromEnvironment()
    {
        QFETCH(QByteArray, host);
        QFETCH(QByteArray, caCerts);
        QFETCH(QString, expectedHost);
        QFETCH(QString, expectedCaCerts);
        // Each row sets or unsets both variables through this, so no value from an earlier row
        // carries over into the next. The test is isNull(), not isEmpty(), because blank values
        // must reach the environment.
        const auto set = [](const char *name, const QByteArray &value) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("QUILLBY_API_HOST", host);
        set("QUILLBY_EXTRA_CA_CERTS", caCerts);

        // Has to come after both variables are in place, since the configuration is taken from the
        // environment of this process.
        const AppEnvironment env = AppEnvironment::fromProcessEnvironment();
        QCOMPARE(env.apiHost(), expectedHost);
        QCOMPARE(env.extraCaCertsPath(), expectedCaCerts);
    }
};

QTEST_GUILESS_MAIN(TestAppEnvironment)
#include "tst_appenvironment.moc"
