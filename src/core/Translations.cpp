// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Where CMake puts the built catalogues among the resources.
const QString catalogueFolder = QStringLiteral(":/i18n");

// The translator gets the application as parent before it is known to be of use. Null comes back
// when loading or installing fails.
QTranslator *loaded(const QLocale &locale, const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    // Tries each of the locale's languages in order (de_AT, then de), prefix "name_".
    if (translator->load(locale, name, QStringLiteral("_"), folder) && QCoreApplication::installTranslator(translator))
        return translator;
    // Deleting it also takes it off the application's list of children.
    delete translator;
    return nullptr;
}

} // namespace

// Returns a reference to the pointer itself, so install() can fill it and remove() can clear it.
QTranslator *&Translations::own()
{
    static QTranslator *translator = nullptr;
    return translator;
}

QTranslator *&Translations::qt()
{
    static QTranslator *translator = nullptr;
    return translator;
}

bool Translations::install(const QLocale &locale)
{
    // Without this, the assignments below would lose translators that are still installed.
    remove();
    qt() = loaded(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Qt asks the translator installed last first, so quillby's words win over Qt's.
    own() = loaded(locale, QStringLiteral("quillby"), catalogueFolder);
    return own() != nullptr;
}

void Translations::remove()
{
    for (QTranslator **translator : {&own(), &qt()}) {
        if (!*translator)
            continue;
        QCoreApplication::removeTranslator(*translator);
        delete *translator;
        *translator = nullptr;
    }
}
