// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <type_traits>

// One setting, declared once (Settings.h lists them): its name, the key it is kept under, the
// text a stored value takes, its default, its choices or range, the words the sheet shows and
// the terminal option that sets it for one run. The store, the window's bridge, quillby-cli's
// options and the README's table are all made from the declarations; nothing types a setting
// again.
//
// Every value is kept as one canonical text; SettingOf<T> turns it into the value its users
// want and back.
class Setting
{
public:
    enum class Kind {
        Choice, // one of the choices, or a whole number in the range when there is one
        Flags,  // any of the choices, separated by commas; empty for none
        Text,   // a text the setting checks itself
        Folder, // a folder's absolute path, set through a chooser
        Secret, // kept in the credential store, never in the preference file
        Toggle, // "true" or "false"
        State,  // kept by the app itself between runs; nobody sets it
    };
    enum class Store { Preferences, Credentials };

    // A value the user can choose, with the words the sheet shows for it (translated in the
    // "SettingChoices" context); none: the value is shown as it is.
    struct Choice
    {
        QString value;
        const char *words = nullptr;
    };
    // The terminal option that sets it for one run ("--engine ENGINE"); its help text is
    // translated in the "CliOptions" context.
    struct Option
    {
        const char *name = nullptr;
        const char *shortName = nullptr;
        const char *valueName = nullptr;
        const char *help = nullptr;
        // A toggle's second option, "--no-" + name, and its help.
        const char *offHelp = nullptr;
    };
    struct Declaration
    {
        const char *name;     // what the bridge's property and the sheet's rows are called
        const char *key;      // the preference key (or the credential store's entry)
        Kind kind;
        const char *label = nullptr; // the sheet's words ("Compress with:"), "Setting" context
        const char *about = nullptr; // one line for the README
        QList<Choice> choices = {};
        int minimum = 0;   // a range, with maximum > minimum, for Kind::Choice
        int maximum = 0;
        Option option = {};
    };

    Setting(const Setting &) = delete;
    Setting &operator=(const Setting &) = delete;
    virtual ~Setting() = default;

    QString name() const { return QString::fromLatin1(m_declaration.name); }
    QString key() const { return QString::fromLatin1(m_declaration.key); }
    Kind kind() const { return m_declaration.kind; }
    Store store() const { return m_declaration.kind == Kind::Secret ? Store::Credentials : Store::Preferences; }
    // Set by the user in the sheet (not kept by the app for itself).
    bool isUserSetting() const { return m_declaration.kind != Kind::State; }
    QString label() const;
    const char *untranslatedLabel() const { return m_declaration.label; }
    const char *about() const { return m_declaration.about; }
    const QList<Choice> &choices() const { return m_declaration.choices; }
    // The words for a choice's value, translated; the value itself when it has none.
    QString choiceWords(const QString &value) const;
    bool hasRange() const { return m_declaration.maximum > m_declaration.minimum; }
    int minimum() const { return m_declaration.minimum; }
    int maximum() const { return m_declaration.maximum; }
    const Option &option() const { return m_declaration.option; }
    bool hasOption() const { return m_declaration.option.name != nullptr; }

    // The stored form of a text, or none with *why saying what it wants ("wants …").
    virtual std::optional<QString> canonical(const QString &text, QString *why) const = 0;
    // The default's text; none when the setting has no default (nothing stored means unset).
    virtual std::optional<QString> defaultText() const = 0;
    // The value as QML sees it: whole numbers and toggles as themselves, the rest as text.
    virtual QVariant toVariant(const QString &text) const = 0;
    // A value from QML as its canonical text; none for one the setting does not take.
    virtual std::optional<QString> fromVariant(const QVariant &value) const = 0;

    // Every setting, in the order the sheet and the README show them.
    static const QList<const Setting *> &all();
    static const Setting *find(const QString &name);

protected:
    explicit Setting(Declaration declaration);
    // The registry lists every setting made, in the order they were made.
    static QList<const Setting *> &registry();

private:
    Declaration m_declaration;
};

// A setting whose users see it as a T: parse turns a text into one (or none with *why set),
// text turns one back into its canonical text.
template<typename T>
class SettingOf final : public Setting
{
public:
    using Parse = std::function<std::optional<T>(const QString &text, QString *why)>;
    using Text = std::function<QString(const T &value)>;

    SettingOf(Declaration declaration, std::optional<T> defaultValue, Parse parse, Text text)
        : Setting(std::move(declaration))
        , m_default(std::move(defaultValue))
        , m_parse(std::move(parse))
        , m_text(std::move(text))
    {
        registry().append(this);
    }

    const std::optional<T> &defaultValue() const { return m_default; }
    std::optional<T> parse(const QString &text, QString *why = nullptr) const
    {
        QString ignored;
        return m_parse(text, why ? why : &ignored);
    }
    QString text(const T &value) const { return m_text(value); }

    std::optional<QString> canonical(const QString &text, QString *why) const override
    {
        const std::optional<T> value = parse(text, why);
        return value ? std::optional<QString>(m_text(*value)) : std::nullopt;
    }
    std::optional<QString> defaultText() const override
    {
        return m_default ? std::optional<QString>(m_text(*m_default)) : std::nullopt;
    }
    QVariant toVariant(const QString &text) const override
    {
        if constexpr (std::is_same_v<T, int> || std::is_same_v<T, bool>) {
            const std::optional<T> value = parse(text);
            return QVariant::fromValue(value ? *value : m_default.value_or(T{}));
        } else {
            return text;
        }
    }
    std::optional<QString> fromVariant(const QVariant &value) const override
    {
        if constexpr (std::is_same_v<T, int> || std::is_same_v<T, bool>) {
            if (value.typeId() == QMetaType::QString)
                return canonical(value.toString(), nullptr);
            if (!value.canConvert<T>())
                return std::nullopt;
            // Through the parser, so a number out of range is refused, not kept.
            return canonical(m_text(value.value<T>()), nullptr);
        } else {
            return canonical(value.toString(), nullptr);
        }
    }

private:
    std::optional<T> m_default;
    Parse m_parse;
    Text m_text;
};
