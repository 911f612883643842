// Texts that stand side by side read apart in every language: the void dialog and its manager
// step beside the buttons that close them, the actions of a sale, the status lists.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/ui_language.h"

#include <gtest/gtest.h>

#include <algorithm>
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
