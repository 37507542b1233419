// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EngineChoice.h"
#include "KeepDates.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroQmlTask>

#include "OutputOptions.h"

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
    // Light or dark: "system" (the desktop's choice), "light" or "dark".
    Q_PROPERTY(QString appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged)
    // "Compress with:" by its core name (EngineChoice: "auto", "tinypng", "local").
    Q_PROPERTY(QString engine READ engine WRITE setEngine NOTIFY engineChanged)
    // "Keep file dates": outputs take their originals' modified times.
    Q_PROPERTY(bool keepDates READ keepDates WRITE setKeepDates NOTIFY keepDatesChanged)
    // The service's options: "keep", "webp", "avif", "png", "jpeg" or "smallest"; the colour
    // behind transparent pixels for JPEG; the resize ("off", or a method with its sides, set
    // together through setResize); the metadata to keep.
    Q_PROPERTY(QString convert READ convert WRITE setConvert NOTIFY optionsChanged)
    Q_PROPERTY(QString background READ background WRITE setBackground NOTIFY optionsChanged)
    Q_PROPERTY(QString resizeMethod READ resizeMethod NOTIFY optionsChanged)
    Q_PROPERTY(int resizeWidth READ resizeWidth NOTIFY optionsChanged)
    Q_PROPERTY(int resizeHeight READ resizeHeight NOTIFY optionsChanged)
    Q_PROPERTY(bool preserveCopyright READ preserveCopyright WRITE setPreserveCopyright NOTIFY optionsChanged)
    Q_PROPERTY(bool preserveCreation READ preserveCreation WRITE setPreserveCreation NOTIFY optionsChanged)
    Q_PROPERTY(bool preserveLocation READ preserveLocation WRITE setPreserveLocation NOTIFY optionsChanged)
    Q_PROPERTY(int minParallelTransfers READ minParallelTransfers CONSTANT)
    Q_PROPERTY(int maxParallelTransfers READ maxParallelTransfers CONSTANT)
    // The spin box's value for Automatic.
    Q_PROPERTY(int automaticParallelTransfers READ automaticParallelTransfers CONSTANT)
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

    QString appearance() const { return m_appearance; }
    QString engine() const { return m_engine; }
    // A text that names no choice is not taken.
    void setEngine(const QString &engine);
    bool keepDates() const { return m_keepDates; }
    void setKeepDates(bool keep);
    // A text that names no appearance is not taken.
    void setAppearance(const QString &appearance);
    // The preference file's key for it.
    static constexpr const char *AppearanceKey = "KAppearanceKey";

    QString convert() const;
    // A type that is not one of the choices is not taken.
    void setConvert(const QString &convert);
    QString background() const { return m_options.background; }
    // "#rgb", "#rrggbb", "white" or "black"; anything else is not taken.
    void setBackground(const QString &background);
    QString resizeMethod() const;
    int resizeWidth() const { return m_options.width; }
    int resizeHeight() const { return m_options.height; }
    // "off", or "scale" with exactly one side (the other 0), or "fit", "cover", "thumb" with
    // both; false, and nothing taken, for sizes the service would refuse.
    Q_INVOKABLE bool setResize(const QString &method, int width, int height);
    bool preserveCopyright() const { return m_options.preserveCopyright; }
    void setPreserveCopyright(bool keep);
    bool preserveCreation() const { return m_options.preserveCreation; }
    void setPreserveCreation(bool keep);
    bool preserveLocation() const { return m_options.preserveLocation; }
    void setPreserveLocation(bool keep);

    int minParallelTransfers() const;
    int maxParallelTransfers() const;
    int automaticParallelTransfers() const;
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
    void appearanceChanged();
    void engineChanged();
    void keepDatesChanged();
    void optionsChanged();
    // A setting could not be saved: why, in plain words (it stays for this session).
    void writeFailed(const QString &why);

private:
    QCoro::Task<> loadAll();
    QCoro::Task<> reloadSavePath();
    // Writes the options' field through and tells the views.
    void storeOption(int field, const char *key, const QString &value);

    // Which properties were set here: a load answering later leaves them as they are.
    enum Field { ApiKey = 1, SavePath = 2, OutputMode = 4, OutputSuffix = 8, ParallelTransfers = 16, Appearance = 32,
                 Convert = 64, Background = 128, Resize = 256, Preserve = 512, Engine = 1024,
                 KeepDatesField = 2048 };
    int m_written = 0;
    bool m_loading = false;
    bool m_loaded = false;
    QString m_apiKey;
    QString m_savePath;
    QString m_outputMode;
    QString m_outputSuffix;
    int m_parallelTransfers;
    QString m_appearance = QStringLiteral("system");
    QString m_engine = EngineChoice::name(EngineChoice::Default);
    bool m_keepDates = KeepDates::Default;
    OutputOptions m_options;
};
