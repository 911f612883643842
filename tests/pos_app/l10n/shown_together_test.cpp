// Texts that stand side by side read apart in every language: the void dialog and its manager
// step beside the buttons that close them, the actions of a sale, the status lists.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/message_table.h"
#include "pos_app/l10n/ui_language.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace pos::test {
namespace {

using app::AppLocalizations;

// Alike: the same words, or one the first words of the other ("Annuler", "Annuler la vente"),
// whatever the case and the punctuation after them.
bool readAlike(const QString& a, const QString& b)
{
    const auto words = [](const QString& text) {
        QStringList out;
        for (QString word :
             text.toCaseFolded().simplified().split(QChar(u' '), Qt::SkipEmptyParts)) {
            const auto edge = [](QChar c) { return c.isPunct() || c.isSpace() || c.isSymbol(); };
            while (!word.isEmpty() && edge(word.front()))
                word.remove(0, 1);
            while (!word.isEmpty() && edge(word.back()))
                word.chop(1);
            if (!word.isEmpty())
                out.append(word);
        }
        return out;
    };
    const QStringList wa = words(a);
    const QStringList wb = words(b);
    const qsizetype shorter = std::min(wa.size(), wb.size());
    return shorter > 0 && wa.mid(0, shorter) == wb.mid(0, shorter);
}

void expectApart(const AppLocalizations& l, const char* place, const std::vector<QString>& texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(readAlike(texts[i], texts[j]))
                << l.localeName().toStdString() << ", " << place << ": \"" << texts[i].toStdString()
                << "\" beside \"" << texts[j].toStdString() << "\"";
}

TEST(ShownTogether, VoidsTheirDismissButtonsAndStatusListsReadApartInEveryLanguage)
{
    ASSERT_EQ(app::supportedLanguages().size(), 10);
    for (const QString& code : app::supportedLanguages()) {
        const AppLocalizations l = app::lookupAppLocalizations(QLocale(code));
        expectApart(l, "void dialog", {l.voidKeepSale(), l.voidButton()});
        expectApart(l, "manager step of a void", {l.back(), l.approveButton()});
        expectApart(l, "sale actions", {l.voidButton(), l.returnButton(), l.printReceipt()});
        expectApart(l, "sales filter", {l.filterAll(), l.saleCompleted(), l.saleVoided()});
        expectApart(l, "quotations filter",
                    {l.filterAll(), l.quotationValid(), l.quotationExpired()});
        expectApart(l, "shift figures", {l.shiftReturns(3), l.shiftVoids(3)});
        expectApart(l, "online orders",
                    {l.opsStatusPending(), l.opsStatusConfirmed(), l.opsStatusPreparing(),
                     l.opsStatusReady(), l.opsStatusOut(), l.opsStatusDelivered(),
                     l.opsStatusRejected(), l.opsStatusCancelled()});
        expectApart(l, "transfers filter",
                    {l.transferStatusAll(), l.transferStatusDraft(), l.transferStatusSent(),
                     l.transferStatusReceived(), l.transferStatusCancelled()});
    }
}

struct Group {
    std::string place;
    std::vector<app::MessageId> keys;
};

// The groups of shown_together.tsv: a place, a tab, its keys joined by commas.
std::vector<Group> shownTogether()
{
    QFile file(QStringLiteral(POS_L10N_TABLES "/shown_together.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    std::vector<Group> groups;
    QTextStream in(&file);
    bool header = true;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        if (std::exchange(header, false))
            continue;
        const QStringList cells = line.split(u'\t');
        EXPECT_EQ(cells.size(), 2) << line.toStdString();
        if (cells.size() != 2)
            continue;
        Group group{cells[0].toStdString(), {}};
        for (const QString& key : cells[1].split(u',')) {
            const auto id = app::findMessageId(key.toStdString());
            EXPECT_TRUE(id) << "no message " << key.toStdString();
            if (id)
                group.keys.push_back(*id);
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

// A message as the place shows it: a count of 3 and a name for its parameters.
QString shown(const AppLocalizations& l, app::MessageId id)
{
    const app::MessageInfo& info = app::messageInfos[static_cast<std::size_t>(id)];
    std::vector<app::MessageArg> args;
    for (std::size_t p = 0; p < info.paramCount; ++p)
        args.push_back(info.paramKinds[p] == 'i' ? app::MessageArg(std::int64_t{3})
                                                 : app::MessageArg(QStringView(u"Grace")));
    return l.formatMessage(id, args);
}

// Every group of the table, in every language, the catalogue as built: a table that names a key
// the generator's check did not see, or a text that reads alike, fails here too.
TEST(ShownTogether, EveryGroupOfTheTableReadsApartInEveryLanguage)
{
    const std::vector<Group> groups = shownTogether();
    EXPECT_GE(groups.size(), 26u);
    for (const QString& code : app::supportedLanguages()) {
        const AppLocalizations l = app::lookupAppLocalizations(QLocale(code));
        for (const Group& group : groups) {
            std::vector<QString> texts;
            for (const app::MessageId id : group.keys)
                texts.push_back(shown(l, id));
            expectApart(l, group.place.c_str(), texts);
        }
    }
}

// A keep button says one thing wherever it stands: the buttons of one English text read the same
// in each language, and none of them is the language's word for cancelling, which would say the
// opposite beside a cancel of an order or a count.
TEST(ShownTogether, KeepButtonsAreWordedOneWayAndNeverAsCancel)
{
    for (const QString& code : app::supportedLanguages()) {
        const AppLocalizations l = app::lookupAppLocalizations(QLocale(code));
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(l.confirmKeepIt(), l.keepButton());
        EXPECT_EQ(l.confirmKeep(), l.managerKeepLines());
        for (const QString& keep : {l.confirmKeep(), l.confirmKeepIt(), l.keepButton(),
                                    l.managerKeepLines(), l.voidKeepSale()}) {
            EXPECT_FALSE(readAlike(keep, l.cancel())) << keep.toStdString();
            EXPECT_FALSE(readAlike(keep, l.discard())) << keep.toStdString();
        }
    }
}

// The comparison above is not blind: it finds the faults it guards against.
TEST(ShownTogether, AlikeMeansTheSameOrTheFirstWords)
{
    EXPECT_TRUE(readAlike(QStringLiteral("Annuler"), QStringLiteral("Annuler la vente")));
    EXPECT_TRUE(readAlike(QStringLiteral("annuler\u202F!"), QStringLiteral("Annuler la vente")));
    EXPECT_TRUE(readAlike(QStringLiteral("إلغاء"), QStringLiteral("إلغاء عملية البيع")));
    EXPECT_FALSE(readAlike(QStringLiteral("Garder la vente"), QStringLiteral("Annuler la vente")));
    EXPECT_FALSE(readAlike(QStringLiteral("तैयार"), QStringLiteral("तैयारी में")));
}

} // namespace
} // namespace pos::test
