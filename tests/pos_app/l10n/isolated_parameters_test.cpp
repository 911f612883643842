// Dates, amounts and codes keep their order inside the sentences of every language: a
// right-to-left catalogue sets each in as one isolated piece, the others insert it unchanged.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/app_localizations_ar.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/l10n/message_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace pos::test {
namespace {

using app::AppLocalizations;

constexpr QChar firstStrongIsolate(0x2068);
constexpr QChar leftToRightIsolate(0x2066);
constexpr QChar popIsolate(0x2069);

bool setApart(char kind)
{
    return kind == 'd' || kind == 'a' || kind == 'c';
}

// A value of the parameter's kind that a right-to-left line would pull apart, told apart from the
// message's other parameters by its last digit.
QString sampleOf(char kind, std::size_t index)
{
    const QString last = QString::number(index);
    switch (kind) {
    case 'd':
        return QStringLiteral("2026-12-1") + last;
    case 'a':
        return QStringLiteral("-1 250.0") + last;
    case 'c':
        return QStringLiteral("S-004") + last;
    default:
        return QStringLiteral("Grace") + last;
    }
}

struct Formatted {
    QString text;
    std::vector<QString> values; // by parameter; empty for a count
};

// The message with every text parameter given its sample (passed through `given`) and the count.
Formatted format(const AppLocalizations& l, std::size_t message, std::int64_t count,
                 QString (*given)(const QString&))
{
    const app::MessageInfo& info = app::messageInfos[message];
    Formatted out;
    std::vector<QString> passed;
    for (std::size_t p = 0; p < info.paramCount; ++p) {
        const bool isCount = info.paramKinds[p] == 'i';
        out.values.push_back(isCount ? QString() : sampleOf(info.paramKinds[p], p));
        passed.push_back(isCount ? QString() : given(out.values.back()));
    }
    std::vector<app::MessageArg> args;
    for (std::size_t p = 0; p < info.paramCount; ++p)
        args.push_back(info.paramKinds[p] == 'i' ? app::MessageArg(count)
                                                 : app::MessageArg(QStringView(passed[p])));
    out.text = l.formatMessage(static_cast<app::MessageId>(message), args);
    return out;
}

QString asGiven(const QString& text)
{
    return text;
}

QString alreadyIsolated(const QString& text)
{
    return app::ltrIsolated(text);
}

std::string where(const AppLocalizations& l, std::size_t message, std::size_t param)
{
    const app::MessageInfo& info = app::messageInfos[message];
    return l.localeName().toStdString() + " " + info.key + " {" + info.paramNames[param] + "}";
}

// Every form of every message in every language: each date, amount and code stands between an
// isolate and its close in Arabic and Urdu (every time it appears), and unchanged in the others;
// a name or any other text is inserted as it came, whatever the language.
TEST(IsolatedParameters, DatesAmountsAndCodesAreIsolatedInRightToLeftLanguagesOnly)
{
    ASSERT_EQ(app::supportedLanguages().size(), 10);
    std::size_t checked = 0;
    for (const QString& code : app::supportedLanguages()) {
        const AppLocalizations l = app::lookupAppLocalizations(QLocale(code));
        const bool rightToLeft = app::isRightToLeft(code);
        for (std::size_t m = 0; m < app::messageCount; ++m) {
            const app::MessageInfo& info = app::messageInfos[m];
            for (const std::int64_t count : {0, 1, 2, 3, 11, 100}) {
                const Formatted shown = format(l, m, count, asGiven);
                for (std::size_t p = 0; p < info.paramCount; ++p) {
                    const QString& value = shown.values[p];
                    if (value.isEmpty())
                        continue;
                    const QString isolated = firstStrongIsolate + value + popIsolate;
                    const bool isolate = rightToLeft && setApart(info.paramKinds[p]);
                    EXPECT_GE(shown.text.count(value), 1) << where(l, m, p);
                    EXPECT_EQ(shown.text.count(isolated), isolate ? shown.text.count(value) : 0)
                        << where(l, m, p) << ": " << shown.text.toStdString();
                    checked += isolate ? 1 : 0;
                }
                if (!rightToLeft)
                    EXPECT_FALSE(shown.text.contains(firstStrongIsolate)) << info.key;
                if (info.countParam < 0)
                    break;
            }
        }
    }
    // Arabic and Urdu, some 80 parameters each: the kinds reach the catalogue, not lost on the way.
    EXPECT_GT(checked, 150u);
}

// A caller that isolated its figure already gets it once, not inside a second isolate.
TEST(IsolatedParameters, AnArgumentIsolatedByItsCallerIsNotIsolatedTwice)
{
    for (const char* code : {"ar", "ur"}) {
        const AppLocalizations l = app::lookupAppLocalizations(QLocale(QString::fromLatin1(code)));
        for (std::size_t m = 0; m < app::messageCount; ++m) {
            const app::MessageInfo& info = app::messageInfos[m];
            const Formatted shown = format(l, m, 3, alreadyIsolated);
            for (std::size_t p = 0; p < info.paramCount; ++p) {
                if (!setApart(info.paramKinds[p]))
                    continue;
                const QString& value = shown.values[p];
                EXPECT_EQ(shown.text.count(leftToRightIsolate + value + popIsolate),
                          shown.text.count(value))
                    << where(l, m, p);
                EXPECT_FALSE(shown.text.contains(QString(firstStrongIsolate) + leftToRightIsolate))
                    << where(l, m, p);
            }
        }
    }
}

// A code is the server's text: the isolate marks inside it can neither end its piece early nor
// leave the rest of the sentence inside it.
TEST(IsolatedParameters, ACodeFromOutsideStaysInsideItsOwnPiece)
{
    const app::AppLocalizationsAr ar;
    struct Case {
        const char16_t* code;
        const char16_t* piece;
    };
    const Case cases[] = {
        {u"S-1\u2069\u0639", u"\u2068S-1\u0639\u2069"}, // a close without an open is left out
        {u"\u2067S-1", u"\u2067S-1\u2069"},             // an open left open is closed
        {u"", u""},                                     // nothing to isolate
        {u"\u2068S-1\u2069", u"\u2068S-1\u2069"},       // one piece already
    };
    for (const Case& c : cases) {
        const QString text = ar.voidDone(QStringView(c.code));
        EXPECT_TRUE(text.contains(QStringView(c.piece))) << text.toStdString();
        EXPECT_EQ(text.count(firstStrongIsolate) + text.count(QChar(0x2067)) +
                      text.count(leftToRightIsolate),
                  text.count(popIsolate))
            << text.toStdString();
    }
}

// New messages keep to the rule: a parameter whose name always means a date, a time, an amount
// or a document's number is declared as one, or Arabic would read it backwards.
TEST(IsolatedParameters, ParametersNamedAsFiguresAreDeclaredSo)
{
    const std::set<std::string> figures = {
        "date",     "time",      "opened",  "closed",     "due",     "amount",
        "total",    "price",     "balance", "debits",     "credits", "change",
        "unitCost", "statement", "ticked",  "difference", "number",  "code"};
    std::size_t named = 0;
    for (std::size_t m = 0; m < app::messageCount; ++m) {
        const app::MessageInfo& info = app::messageInfos[m];
        for (std::size_t p = 0; p < info.paramCount; ++p) {
            if (!figures.contains(info.paramNames[p]))
                continue;
            ++named;
            EXPECT_TRUE(setApart(info.paramKinds[p]))
                << info.key << " {" << info.paramNames[p] << "} is declared " << info.paramKinds[p]
                << ", not date, amount or code";
        }
    }
    EXPECT_GT(named, 50u);
}

} // namespace
} // namespace pos::test
