#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroQmlTask>

// The settings store as QML sees it. Reads resolve to a text, or to null both when nothing is
// stored and when the store cannot answer (a QmlTask has no error path). Writes return at once.
class SettingsBridge : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Settings)
    QML_SINGLETON
public:
    explicit SettingsBridge(QObject *parent = nullptr);

    Q_INVOKABLE QCoro::QmlTask getApiKey();
    Q_INVOKABLE QCoro::QmlTask getSavePath();
    Q_INVOKABLE void setApiKey(const QString &key);
    Q_INVOKABLE void setSavePath(const QString &path);
    // Stores the default output folder when none is stored; nothing waits for it.
    Q_INVOKABLE void initDefaultSavePath();
};
