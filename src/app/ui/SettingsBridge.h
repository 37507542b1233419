#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroQmlTask>

#include <optional>

// The user's settings as QML sees them: properties that views bind to. load() reads them once
// from the settings store (loaded tells when); a setter changes the property at once and
// writes it through, and writeFailed tells when a write did not reach its store. A property
// set before the store answered keeps the value it was given.
class SettingsBridge : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Settings)
    QML_SINGLETON
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(QString apiKey READ apiKey WRITE setApiKey NOTIFY apiKeyChanged)
    Q_PROPERTY(QString savePath READ savePath WRITE setSavePath NOTIFY savePathChanged)
    // Where outputs go: "outputFolder", "keepSubfolders", "nextToOriginal" or "replaceOriginals".
    Q_PROPERTY(QString outputMode READ outputMode WRITE setOutputMode NOTIFY outputModeChanged)
    Q_PROPERTY(QString outputSuffix READ outputSuffix WRITE setOutputSuffix NOTIFY outputSuffixChanged)
    Q_PROPERTY(int parallelTransfers READ parallelTransfers WRITE setParallelTransfers NOTIFY parallelTransfersChanged)
    Q_PROPERTY(int minParallelTransfers READ minParallelTransfers CONSTANT)
    Q_PROPERTY(int maxParallelTransfers READ maxParallelTransfers CONSTANT)
    Q_PROPERTY(int defaultParallelTransfers READ defaultParallelTransfers CONSTANT)
    Q_PROPERTY(QString defaultOutputMode READ defaultOutputMode CONSTANT)
    Q_PROPERTY(QString defaultOutputSuffix READ defaultOutputSuffix CONSTANT)
public:
    // What the service says of a key.
    enum KeyCheck { KeyValid, KeyLimitReached, KeyRefused, KeyUnknown };
    Q_ENUM(KeyCheck)

    explicit SettingsBridge(QObject *parent = nullptr);

    // Reads every setting from the store, once; later calls do nothing.
    Q_INVOKABLE void load();
    // Stores the default output folder when none is stored, then shows it; nothing waits.
    Q_INVOKABLE void initDefaultSavePath();
    // Asks the service about a typed key without spending a compression. Resolves to
    // {result: Settings.KeyValid / KeyLimitReached / KeyRefused / KeyUnknown, text: words to
    // show, with the month's count when the service gave it}.
    Q_INVOKABLE QCoro::QmlTask checkKey(const QString &key);

    bool loaded() const { return m_loaded; }
    QString apiKey() const { return m_apiKey; }
    void setApiKey(const QString &key);
    QString savePath() const { return m_savePath; }
    void setSavePath(const QString &path);
    QString outputMode() const { return m_outputMode; }
    // A text that names no mode is not taken.
    void setOutputMode(const QString &mode);
    QString outputSuffix() const { return m_outputSuffix; }
    // A suffix with a folder separator is not taken: the output must stay beside its original.
    void setOutputSuffix(const QString &suffix);
    int parallelTransfers() const { return m_parallelTransfers; }
    // Clamped to the range; every controller applies it at once.
    void setParallelTransfers(int count);

    int minParallelTransfers() const;
    int maxParallelTransfers() const;
    // What the controller uses when nothing usable is stored.
    int defaultParallelTransfers() const;
    QString defaultOutputMode() const;
    QString defaultOutputSuffix() const;

signals:
    void loadedChanged();
    void apiKeyChanged();
    void savePathChanged();
    void outputModeChanged();
    void outputSuffixChanged();
    void parallelTransfersChanged();
    // A setting could not be saved: why, in plain words (it stays for this session).
    void writeFailed(const QString &why);

private:
    QCoro::Task<> loadAll();
    QCoro::Task<> reloadSavePath();

    // Which properties were set here: a load answering later leaves them as they are.
    enum Field { ApiKey = 1, SavePath = 2, OutputMode = 4, OutputSuffix = 8, ParallelTransfers = 16 };
    int m_written = 0;
    bool m_loading = false;
    bool m_loaded = false;
    QString m_apiKey;
    QString m_savePath;
    QString m_outputMode;
    QString m_outputSuffix;
    int m_parallelTransfers;
};
