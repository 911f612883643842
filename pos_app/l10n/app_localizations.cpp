/*
 * Finds a message in the table of one language and builds its text from fixed pieces and
 * arguments. A locale is reduced to its language code, the code selects a LanguageTable, and the
 * catalogue object keeps a pointer to that table. Formatting checks the arguments against the
 * message's description, picks the plural form where the message has a count, then joins the
 * pieces. The message id is the index into the descriptions, which lead to the text slots, so ids,
 * descriptions and tables must stay in step.
 */
#include "pos_app/l10n/app_localizations.h"

#include "pos_app/l10n/language_direction.h"
#include "pos_app/l10n/message_table.h"
#include "pos_app/l10n/plural_rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <unordered_map>

namespace pos::app {
namespace {

// The id is used as an index without a check, so it must come from the enumeration or from
// findMessageId.
const MessageInfo& infoOf(MessageId id)
{
    return messageInfos[static_cast<std::size_t>(id)];
}

// Copies nothing: the string refers to the piece's own characters, which must outlive it and its
// copies.
QString rawText(const MessagePiece& piece)
{
    return QString::fromRawData(reinterpret_cast<const QChar*>(piece.text), piece.length);
}

// The decimal digits of a whole number, with "-" for a negative one.
struct Digits {
    // The result code needs no check: the longest value, -9223372036854775808, takes 20 characters
    // and the buffer has 24. No terminating zero is written, so the text is valid only together
    // with length.
    explicit Digits(std::int64_t number)
    {
        length = static_cast<qsizetype>(
            std::to_chars(text.data(), text.data() + text.size(), number).ptr - text.data());
    }
    std::array<char, 24> text{};
    qsizetype length = 0;
};

// The code must match exactly; null means that no table exists for the language.
const LanguageTable* tableOf(QStringView code)
{
    for (std::size_t i = 0; i < languageTableCount; ++i)
        if (code == QLatin1StringView(languageTables[i]->code))
            return languageTables[i];
    return nullptr;
}

// Drops the country, so de_AT and de_CH both give "de" and share one table.
QString languageCodeOf(const QLocale& locale)
{
    return QLocale::languageToCode(locale.language());
}

// A date, an amount or a code: figures and Latin letters that a right-to-left sentence would
// otherwise pull apart ("2026-12-19" read as "19-12-2026").
bool setApart(char kind)
{
    return kind == 'd' || kind == 'a' || kind == 'c';
}

// The texts of the arguments as the message inserts them: in a right-to-left language each
// date, amount and code as one isolated piece (left as it is when the caller already isolated
// it), every other text unchanged.
class InsertedTexts {
public:
    // Expects arguments already checked by formatMessage: the count indexes paramKinds and the
    // fixed arrays without a further check.
    InsertedTexts(const MessageInfo& info, const LanguageTable& table,
                  std::span<const MessageArg> args)
    {
        const bool rightToLeft = isRightToLeft(QString::fromLatin1(table.code));
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (rightToLeft && setApart(info.paramKinds[i])) {
                // The isolated string is a new one, so it is stored here first; the view taken
                // next would otherwise outlive its text.
                m_isolated[i] = nameIsolated(args[i].text.toString());
                m_texts[i] = m_isolated[i];
            } else {
                // Only a view of the caller's text, so the arguments must live as long as this
                // object.
                m_texts[i] = args[i].text;
            }
        }
    }
    QStringView operator[](std::size_t i) const { return m_texts[i]; }

private:
    std::array<QString, maxMessageParams> m_isolated;
    std::array<QStringView, maxMessageParams> m_texts;
};

// Lets lookupAppLocalizations make a catalogue of any table; the classes add nothing else.
class TableLocalizations : public AppLocalizations {
public:
    explicit TableLocalizations(const LanguageTable& table) : AppLocalizations(table) {}
};

} // namespace

QString AppLocalizations::localeName() const
{
    return QString::fromLatin1(m_table->code);
}

// A message that takes parameters throws here, because the argument count of 0 does not match.
QString AppLocalizations::messageText(MessageId id) const
{
    return formatMessage(id, {});
}

QString AppLocalizations::formatMessage(MessageId id, std::span<const MessageArg> args) const
{
    const MessageInfo& info = infoOf(id);
    if (args.size() != info.paramCount)
        throw std::invalid_argument("message " + std::string(info.key) + " takes " +
                                    std::to_string(info.paramCount) + " arguments");
    // Kind 'i' is a whole number. Checking both ways ensures that the count and the digits below
    // are read only from arguments that hold a number.
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i].isNumber != (info.paramKinds[i] == 'i'))
            throw std::invalid_argument("message " + std::string(info.key) + ": argument " +
                                        std::to_string(i + 1) + " is of the wrong kind");
    std::uint32_t slot = info.firstSlot;
    // A plural message has one slot per PluralCategory, in the order of the enumeration, starting
    // at firstSlot. Forms without pieces are left out of the given set, so the choice can take
    // account of what the language provides. With firstSlot 40 and form 1 chosen, slot 41 is used.
    if (info.countParam >= 0) {
        const std::int64_t count = args[static_cast<std::size_t>(info.countParam)].number;
        PluralForms given = 0;
        for (unsigned form = 0; form <= static_cast<unsigned>(PluralCategory::other); ++form)
            if (m_table->texts[slot + form].count != 0)
                given |= formBit(static_cast<PluralCategory>(form));
        const auto category = pluralCategory(m_table->code, count);
        slot += static_cast<std::uint32_t>(choosePluralForm(count, category, given));
    }
    const TextRange range = m_table->texts[slot];
    const MessagePiece* pieces = m_table->pieces + range.first;
    // A text that is one fixed piece is returned without copying. This also serves a plural form
    // that does not mention its count.
    if (range.count == 1 && pieces[0].param < 0)
        return rawText(pieces[0]);

    const InsertedTexts texts(info, *m_table, args);
    // The first pass only measures, so that the text is allocated once: a fixed piece of 6
    // characters and the number 12 reserve 8. Both passes must treat the pieces alike.
    qsizetype length = 0;
    for (std::uint32_t i = 0; i < range.count; ++i) {
        const MessagePiece& piece = pieces[i];
        if (piece.param < 0)
            length += piece.length;
        else if (const MessageArg& arg = args[static_cast<std::size_t>(piece.param)]; arg.isNumber)
            length += Digits(arg.number).length;
        else
            length += texts[static_cast<std::size_t>(piece.param)].size();
    }
    QString text;
    text.reserve(length);
    for (std::uint32_t i = 0; i < range.count; ++i) {
        const MessagePiece& piece = pieces[i];
        if (piece.param < 0) {
            text.append(reinterpret_cast<const QChar*>(piece.text), piece.length);
        } else if (const MessageArg& arg = args[static_cast<std::size_t>(piece.param)];
                   arg.isNumber) {
            // Numbers appear as plain digits without grouping in every language: 1234567 stays
            // "1234567".
            const Digits digits(arg.number);
            text.append(QLatin1StringView(digits.text.data(), digits.length));
        } else {
            text.append(texts[static_cast<std::size_t>(piece.param)]);
        }
    }
    return text;
}

std::optional<MessageId> findMessageId(std::string_view key)
{
    // Built once, on the first call. The keys are views into messageInfos, and a message's
    // position there is its id.
    static const auto byKey = [] {
        std::unordered_map<std::string_view, MessageId> map;
        for (std::size_t i = 0; i < messageCount; ++i)
            map.emplace(messageInfos[i].key, static_cast<MessageId>(i));
        return map;
    }();
    const auto found = byKey.find(key);
    if (found == byKey.end())
        return std::nullopt;
    return found->second;
}

std::string_view messageKey(MessageId id)
{
    return infoOf(id).key;
}

// The codes keep the order of languageTables.
const QStringList& supportedLanguages()
{
    static const QStringList codes = [] {
        QStringList list;
        for (std::size_t i = 0; i < languageTableCount; ++i)
            list.append(QString::fromLatin1(languageTables[i]->code));
        return list;
    }();
    return codes;
}

bool isSupported(const QLocale& locale)
{
    return tableOf(languageCodeOf(locale)) != nullptr;
}

AppLocalizations lookupAppLocalizations(const QLocale& locale)
{
    const LanguageTable* table = tableOf(languageCodeOf(locale));
    if (!table)
        throw UnsupportedLocaleError(
            "AppLocalizations.delegate failed to load unsupported locale \"" +
            locale.name().toStdString() +
            "\". The catalogue has a table for each language in pos_app/l10n; add one there to "
            "support this language.");
    // Returning by value keeps only the base part, which loses nothing because the derived class
    // has no members of its own.
    return TableLocalizations(*table);
}

// A chosen language without a table is passed over, not refused. The system languages are then
// tried in order: with a table for "de" but none for "it", the list it_IT, de_DE gives "de".
QString resolveUiLanguage(const std::optional<QString>& chosen, const QStringList& systemLanguages)
{
    if (chosen) {
        const QString code = languageCodeOf(QLocale(*chosen));
        if (tableOf(code))
            return code;
    }
    for (const QString& name : systemLanguages) {
        const QString code = languageCodeOf(QLocale(name));
        if (tableOf(code))
            return code;
    }
    // Returned without looking for a table, so lookupAppLocalizations succeeds on this result only
    // if "en" has one.
    return QStringLiteral("en");
}

} // namespace pos::app
