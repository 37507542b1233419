// SPDX-License-Identifier: GPL-3.0-or-later
#include "Theme.h"

#include "SettingsBridge.h"
#include "TaskRowModel.h"

#include <QJSEngine>
#include <QQmlEngine>

// Holds the process's one theme, whose darkness follows an AppearanceMonitor. create() gives it to
// QML and feeds the monitor from the settings bridge, at once if the settings are loaded and again
// on each change. The status methods then answer according to dark().
Theme::Theme(QObject *parent)
    : QObject(parent)
{
    connect(&m_monitor, &AppearanceMonitor::darkChanged, this, &Theme::darkChanged);
}

Theme &Theme::instance()
{
    // Never deleted: QML engines keep a pointer to it until they go away.
    static Theme *const theme = new Theme;
    return *theme;
}

Theme *Theme::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    Theme *theme = &instance();
    // Without this the QML engine could take the object for its own and delete it, while C++ still
    // refers to it.
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    static const int settingsType = qmlTypeId("Quillby", 1, 0, "Settings");
    if (auto *settings = qmlEngine->singletonInstance<SettingsBridge *>(settingsType)) {
        const QString appearance = Settings::appearance.name();
        connect(settings, &SettingsBridge::shownChanged, theme, [theme, settings, appearance](const QString &name) {
            if (name == appearance)
                theme->m_monitor.setAppearance(settings->value(appearance).toString());
        });
        // Before the load, the bridge shows its default, not what is stored.
        if (settings->loaded())
            theme->m_monitor.setAppearance(settings->value(appearance).toString());
    }
    return theme;
}

QColor Theme::statusColor(const QColor &rowColor) const
{
    // The comparison includes alpha, so only this exact red is replaced; other row colours pass
    // through unchanged in both appearances.
    if (rowColor.rgba() == TaskRowModel::red)
        return dark() ? QColor::fromRgba(0xFFFF8A80) : keyRefused();
    return rowColor;
}

bool Theme::statusBoxed(const QColor &rowColor) const
{
    return !dark() && rowColor.rgba() == TaskRowModel::red;
}
