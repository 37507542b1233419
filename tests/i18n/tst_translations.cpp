// SPDX-License-Identifier: GPL-3.0-or-later
// Every catalogue matches the code: lupdate, run over the sources into a copy of each .ts,
// finds no text that is new (added to the code without a translation), none left unfinished,
// and no translation that drops or invents a place marker such as %1.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// One message of a catalogue, as lupdate left it.
struct Message
{
    QString context;
    QString source;
    bool numerus = false;
    bool unfinished = false;
    // One entry for a plain text; for a numerus message, one entry per child element of the
    // translation, in file order, so the general form comes last.
    QStringList forms; // the translation, or its plural forms
};

// Makes one forward pass and relies on document order: a context's name comes before its messages,
// and a source before its translation. The error is written only on failure, so the caller passes
// an empty string and checks it afterwards. After an XML error the messages read so far are still
// returned.
QList<Message> readCatalogue(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // A fresh message each time, so no forms or flags carry over from the one before. The
            // context does carry over, as its name stands once for all its messages.
            message = Message{context, {}, xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes")};
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            const auto type = xml.attributes().value(QLatin1String("type"));
            // Texts gone from the code are kept as vanished or obsolete; they do not count.
            if (type == QLatin1String("vanished") || type == QLatin1String("obsolete"))
                continue;
            message.unfinished = type == QLatin1String("unfinished");
            // A numerus translation holds child elements, on which readElementText would raise an
            // error, so its forms are read one by one below.
            if (!message.numerus) {
                message.forms << xml.readElementText();
                messages << message;
                continue;
            }
            while (xml.readNextStartElement())
                message.forms << xml.readElementText();
            messages << message;
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

// Gives a sorted set, so two texts compare equal whatever the order or repetition of their
// markers: "%2 of %1" and "%1, %2, %1" both give %1 %2.
QStringList markers(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("%(?:\\d+|n|Ln)"));
    QStringList found;
    for (auto match = marker.globalMatch(text); match.hasNext();)
        found << match.next().captured();
    found.removeDuplicates();
    found.sort();
    return found;
}

QString where(const Message &message)
{
    return message.context + QStringLiteral(": \"") + message.source + QLatin1Char('"');
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void complete_data()
    {
        QTest::addColumn<QString>("catalogue");
        for (const char *language : {"de", "fr", "es", "pt_BR", "zh_CN"})
            QTest::newRow(language) << QStringLiteral("quillby_%1.ts").arg(QLatin1String(language));
    }

    void complete()
    {
        QFETCH(QString, catalogue);
        const QString original = QDir(QStringLiteral(QUILLBY_TRANSLATIONS_DIR)).filePath(catalogue);
        QVERIFY2(QFile::exists(original), qPrintable(original));
        // lupdate rewrites the catalogue it is given, so it works on a copy that goes away with
        // this folder.
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString copy = scratch.filePath(catalogue);
        QVERIFY(QFile::copy(original, copy));
        // QFile::copy takes the permissions along; from a read-only source tree the copy would be
        // read-only too, and lupdate could not update it.
        QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));

        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(QUILLBY_LUPDATE_PATH),
                      {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                       QStringLiteral(QUILLBY_SOURCE_DIR), QStringLiteral("-ts"), copy});
        QVERIFY2(lupdate.waitForFinished(120000), "lupdate did not finish");
        // The exit code means something only after a normal exit. The merged channels put
        // lupdate's error output into the failure text as well.
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 lupdate.readAll().constData());

        QString error;
        const QList<Message> messages = readCatalogue(copy, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Without this, an empty catalogue would pass, since the loop below would find no faults
        // in it.
        QVERIFY2(messages.size() > 100, "lupdate found hardly any texts: is the source folder right?");

        QStringList faults;
        for (const Message &message : messages) {
            // Texts that lupdate has just added are marked unfinished too, so this one test
            // catches both new and half-done ones.
            if (message.unfinished) {
                faults << QStringLiteral("untranslated ") + where(message);
                continue;
            }
            const QStringList wanted = markers(message.source);
            for (qsizetype i = 0; i < message.forms.size(); ++i) {
                const QString &form = message.forms[i];
                if (form.trimmed().isEmpty()) {
                    faults << QStringLiteral("empty ") + where(message);
                    continue;
                }
                const QStringList got = markers(form);
                // A singular form may say "one" in words; the last, general form has them all.
                const bool last = i == message.forms.size() - 1;
                const bool extra = std::any_of(got.cbegin(), got.cend(), [&](const QString &m) { return !wanted.contains(m); });
                // With %1 and %n wanted, a first plural form with only %1 passes, the same as last
                // form is a fault, and %2 is a fault in either. A plain text has one form, which
                // is the last, so it must match exactly. Both lists go into a single arg call
                // because chained calls would replace the markers inside the inserted text.
                if (extra || (last && got != wanted))
                    faults << QStringLiteral("place markers %1 instead of %2 in ").arg(got.join(QLatin1Char(' ')),
                                                                                      wanted.join(QLatin1Char(' ')))
                            + where(message) + QStringLiteral(" -> \"") + form + QLatin1Char('"');
            }
        }
        // The faults are appended after the arg calls, so markers quoted in them stay as they are.
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 in %2 (run the update_translations target, then "
                                                              "translate):\n")
                                                   .arg(faults.size())
                                                   .arg(catalogue)
                                               + faults.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
