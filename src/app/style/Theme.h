// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppearanceMonitor.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Light or dark for the whole app, and the colours the views draw with in each. The light
// colours are the app's original look; the dark ones keep every text and glyph legible on a
// dark page. dark follows the "Appearance" setting (Settings.appearance) and, for "system",
// the desktop (AppearanceMonitor).
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    // The home page, and the settings sheet over it.
    Q_PROPERTY(QColor background READ background NOTIFY darkChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY darkChanged)
    // Texts on both: main, the lesser lines (counts), a failure's reason.
    Q_PROPERTY(QColor text READ text NOTIFY darkChanged)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY darkChanged)
    Q_PROPERTY(QColor detailText READ detailText NOTIFY darkChanged)
    // The sheet's underlined link buttons and the outline of its fields.
    Q_PROPERTY(QColor linkText READ linkText NOTIFY darkChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY darkChanged)
    // What the service said of a typed key.
    Q_PROPERTY(QColor keyAccepted READ keyAccepted NOTIFY darkChanged)
    Q_PROPERTY(QColor keyRefused READ keyRefused NOTIFY darkChanged)
    // The ground those words lie on, and a neutral one's colour there: on the light page no
    // colour but black reads (at 4.5:1), so they lie on a pale box of their own.
    Q_PROPERTY(QColor noteBackground READ noteBackground NOTIFY darkChanged)
    Q_PROPERTY(QColor noteText READ noteText NOTIFY darkChanged)
    // A button that stands out on its row ("Compress on this computer"): its ground and words.
    Q_PROPERTY(QColor filledButton READ filledButton NOTIFY darkChanged)
    Q_PROPERTY(QColor filledButtonText READ filledButtonText NOTIFY darkChanged)
    // The window behind the open sheet.
    Q_PROPERTY(QColor dim READ dim NOTIFY darkChanged)
    // The window while files are dragged over it.
    Q_PROPERTY(QColor dropHighlight READ dropHighlight NOTIFY darkChanged)
    Q_PROPERTY(QColor dropBorder READ dropBorder NOTIFY darkChanged)
    // The home page's round buttons and their glyphs (the artwork is tinted with it).
    Q_PROPERTY(QColor buttonBackground READ buttonBackground NOTIFY darkChanged)
    Q_PROPERTY(QColor buttonIcon READ buttonIcon NOTIFY darkChanged)
    Q_PROPERTY(QColor toastBackground READ toastBackground NOTIFY darkChanged)
    Q_PROPERTY(QColor toastText READ toastText NOTIFY darkChanged)
    // The ring around the control that has the keyboard: at least 3:1 against the page and the
    // sheet in either theme, and unlike any border or text colour.
    Q_PROPERTY(QColor focusRing READ focusRing NOTIFY darkChanged)
public:
    static Theme &instance();
    // QML gets the process instance, tied to the engine's Settings.appearance.
    static Theme *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    AppearanceMonitor &monitor() { return m_monitor; }
    bool dark() const { return m_monitor.dark(); }

    QColor background() const { return pick(0xFF607D8B, 0xFF1F292E); }
    QColor surface() const { return pick(0xFF607D8B, 0xFF2E3C43); }
    QColor text() const { return pick(0xFFFFFFFF, 0xFFECEFF1); }
    QColor secondaryText() const { return pick(0xCCFFFFFF, 0xFFB0BEC5); }
    QColor detailText() const { return pick(0xE6FFFFFF, 0xFFCFD8DC); }
    QColor linkText() const { return pick(0xFF000000, 0xFFECEFF1); }
    QColor outline() const { return pick(0x61000000, 0x61FFFFFF); }
    QColor keyAccepted() const { return pick(0xFF1B3A2B, 0xFFA5D6A7); }
    QColor keyRefused() const { return pick(0xFFB71C1C, 0xFFEF9A9A); }
    QColor noteBackground() const { return pick(0xFFECEFF1, 0x00000000); }
    QColor noteText() const { return pick(0xFF37474F, 0xFFB0BEC5); }
    QColor filledButton() const { return pick(0xFFECEFF1, 0xFFB0BEC5); }
    QColor filledButtonText() const { return pick(0xFF263238, 0xFF1F292E); }
    QColor dim() const { return pick(0x8A000000, 0x99000000); }
    QColor dropHighlight() const { return pick(0xFF78909C, 0xFF37474F); }
    QColor dropBorder() const { return pick(0xFFFFFFFF, 0xFFB0BEC5); }
    QColor buttonBackground() const { return pick(0xFF9E9E9E, 0xFF455A64); }
    QColor buttonIcon() const { return pick(0xFF212121, 0xFFECEFF1); }
    QColor toastBackground() const { return pick(0xDD000000, 0xF2E3E8EB); }
    QColor toastText() const { return pick(0xFFFFFFFF, 0xFF1F292E); }
    QColor focusRing() const { return pick(0xFFFFF176, 0xFFFFD740); }

    // A task row's status colour as drawn on this page: the row model's red is too dark to
    // read on the dark one.
    Q_INVOKABLE QColor statusColor(const QColor &rowColor) const;
    // Whether that status lies on the note box (noteBackground): the row model's red reads at
    // 1.2:1 on the light page, and no colour but black at 4.5:1.
    Q_INVOKABLE bool statusBoxed(const QColor &rowColor) const;

signals:
    void darkChanged();

private:
    explicit Theme(QObject *parent = nullptr);
    QColor pick(QRgb lightColour, QRgb darkColour) const { return QColor::fromRgba(m_monitor.dark() ? darkColour : lightColour); }

    AppearanceMonitor m_monitor;
};
