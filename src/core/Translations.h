// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

class QTranslator;

// The words of quillby and of Qt itself in the user's language, from the catalogues built
// into the program (quillby's) and the ones the system has (Qt's).
class Translations
{
public:
    // Installs both catalogues for the locale's languages into the running application.
    // English, or a language without a catalogue, leaves the texts as they are written.
    // Returns whether quillby's own catalogue was found.
    static bool install(const QLocale &locale = QLocale::system());
    // Takes out what install() put in, so the texts are the ones written in the code again.
    static void remove();

private:
    static QTranslator *&own();
    static QTranslator *&qt();
};
