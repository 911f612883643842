// The message catalogue: one accessor per message key over the table of one language.
#pragma once

#include "pos_app/l10n/message_ids.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <concepts>
#include <cstdint>
#include <span>
#include <optional>
#include <stdexcept>
#include <string_view>

class QWidget;

namespace pos::app {

struct LanguageTable;

// A text argument of a message with several parameters. It has no default, so a designated
// initializer that leaves a parameter out does not compile.
class TextArg {
public:
    template <typename T>
    requires std::convertible_to<const T&, QStringView> TextArg(const T& text) : m_text(text) {}
    QStringView view() const { return m_text; }

private:
    QStringView m_text;
};

// A whole-number argument (a count); no default, as TextArg.
class CountArg {
public:
    template <std::integral T>
    requires(!std::same_as<T, bool>) CountArg(T count) : m_count(static_cast<std::int64_t>(count))
    {
    }
    std::int64_t value() const { return m_count; }

private:
    std::int64_t m_count;
};

// One argument as the formatter reads it.
struct MessageArg {
    MessageArg(QStringView argText) : text(argText) {}
    MessageArg(std::int64_t argNumber) : number(argNumber), isNumber(true) {}
    MessageArg(TextArg arg) : text(arg.view()) {}
    MessageArg(CountArg arg) : number(arg.value()), isNumber(true) {}

    QStringView text;
    std::int64_t number = 0;
    bool isNumber = false;
};

// A plain message takes no parameters; a message with one parameter takes it directly; a
// message with more takes one argument struct with a named member per parameter, so
// `l.returnDone({.number = n, .amount = a, .method = m})`, and a swapped or missing argument does
// not compile. Texts are inserted unchanged, but for the dates, amounts and codes that a
// right-to-left catalogue sets in as isolated pieces (the kinds of messages.tsv); whole numbers as
// ASCII digits, ungrouped. A catalogue holds only its language and may be copied freely.
class AppLocalizations {
public:
    // The language code: "ar", "en", ... "zh".
    QString localeName() const;

    // The catalogue of the language of `widget`'s locale (the installed UI language unless the
    // widget was given another). A widget whose language has no catalogue is a programming error.
    static AppLocalizations of(const QWidget* widget);

    // The text of a message without parameters, by id; for code that maps codes to messages.
    QString messageText(MessageId id) const;

    // Any message with its arguments in call order; the generated accessors forward here.
    QString formatMessage(MessageId id, std::span<const MessageArg> args) const;

#include "pos_app/l10n/app_localizations_members.inc"

protected:
    explicit AppLocalizations(const LanguageTable& table) : m_table(&table)
    {
    }

private:
    const LanguageTable* m_table;
};

// The message whose key is `key`, such as "apiErrorNetwork".
std::optional<MessageId> findMessageId(std::string_view key);

// The key of a message.
std::string_view messageKey(MessageId id);

// The refusal of a locale whose language has no catalogue.
class UnsupportedLocaleError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The supported language codes, in the order the language list shows them.
const QStringList& supportedLanguages();

// Whether the locale's language (region and script ignored) has a catalogue.
bool isSupported(const QLocale& locale);

// A new catalogue for the locale's language; throws UnsupportedLocaleError, whose message begins
// `AppLocalizations.delegate failed to load unsupported locale "` and names the locale.
AppLocalizations lookupAppLocalizations(const QLocale& locale);

// The UI language: the chosen one when it is supported, else the first supported of the system's
// languages (as QLocale::uiLanguages() lists them), else English, so lookupAppLocalizations of the
// result never fails.
QString resolveUiLanguage(const std::optional<QString>& chosen, const QStringList& systemLanguages);

} // namespace pos::app
