#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroQmlTask>

// The settings store as QML sees it. Text reads resolve to a text, or to null both when nothing
// is stored and when the store cannot answer (a QmlTask has no error path). Writes return at once.
class SettingsBridge : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Settings)
    QML_SINGLETON
    Q_PROPERTY(int minParallelTransfers READ minParallelTransfers CONSTANT)
    Q_PROPERTY(int maxParallelTransfers READ maxParallelTransfers CONSTANT)
    Q_PROPERTY(int defaultParallelTransfers READ defaultParallelTransfers CONSTANT)
    Q_PROPERTY(QString defaultOutputMode READ defaultOutputMode CONSTANT)
    Q_PROPERTY(QString defaultOutputSuffix READ defaultOutputSuffix CONSTANT)
public:
    explicit SettingsBridge(QObject *parent = nullptr);

    Q_INVOKABLE QCoro::QmlTask getApiKey();
    Q_INVOKABLE QCoro::QmlTask getSavePath();
    Q_INVOKABLE void setApiKey(const QString &key);
    Q_INVOKABLE void setSavePath(const QString &path);
    // Stores the default output folder when none is stored; nothing waits for it.
    Q_INVOKABLE void initDefaultSavePath();

    int minParallelTransfers() const;
    int maxParallelTransfers() const;
    // What the controller uses when nothing usable is stored.
    int defaultParallelTransfers() const;
    // Resolves to the stored count, or to the default when none is stored or the store
    // cannot answer: never null, so a view can show it as it is.
    // Asks the service about a typed key without spending a compression; gives the words to
    // show ("Key valid", "Key refused", "Could not check the key", with the month's count).
    Q_INVOKABLE QCoro::QmlTask checkKey(const QString &key);
    Q_INVOKABLE QCoro::QmlTask getParallelTransfers();
    // Stores the count (clamped to the range); every controller applies it at once.
    Q_INVOKABLE void setParallelTransfers(int count);

    // Where outputs go: "outputFolder", "nextToOriginal" or "keepSubfolders".
    QString defaultOutputMode() const;
    QString defaultOutputSuffix() const;
    // Resolve to the stored mode / suffix, or to the default when none (or no mode that
    // exists) is stored or the store cannot answer: never null.
    Q_INVOKABLE QCoro::QmlTask getOutputMode();
    Q_INVOKABLE QCoro::QmlTask getOutputSuffix();
    // A text that names no mode is not stored.
    Q_INVOKABLE void setOutputMode(const QString &mode);
    // A suffix with a folder separator is not stored: the output must stay beside its original.
    Q_INVOKABLE void setOutputSuffix(const QString &suffix);
};
