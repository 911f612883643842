// How a name keeps its own direction: as a piece inside a sentence, and as a text shown alone.
#include "pos_app/l10n/language_direction.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

// U+2068 opens a piece that takes its direction from its first strong letter, U+2066 opens one
// that is left to right whatever it holds, and U+2069 closes either.
constexpr char16_t fsi = u'\u2068', lri = u'\u2066', pdi = u'\u2069';

// Puts the expected marks in by hand, so the table does not depend on the function under test.
QString isolate(char16_t opening, const char16_t* text)
{
    return QChar(opening) + QString::fromUtf16(text) + QChar(pdi);
}

TEST(NameIsolated, EachTextBecomesOnePieceOfItsOwnDirectionOnce)
{
    struct Case {
        const char* what;
        QString text;
        QString isolated;
        // On a right-to-left page; none of these letters decides for a figure or for pieces.
        Qt::LayoutDirection alone;
    };
    const QString arabic = QStringLiteral("باراسيتامول");
    // Starts with an opening mark and ends with a closing one, yet holds two pieces. Looking only
    // at the first and last characters would take it for one isolate and leave out the outer pair
    // expected below.
    const QString joined = isolate(fsi, u"Old Town") + QStringLiteral(" · ") + isolate(fsi, u"3");
    // Digits have no strong direction, so "30 tablets" is decided by its "t" and "12.50" falls
    // back to the page. Letters inside an isolate do not count either: isolated "Grace" takes the
    // page's direction, while " boxes" after an isolated figure decides for left to right.
    const Case cases[] = {
        {"Arabic", arabic, isolate(fsi, u"باراسيتامول"), Qt::RightToLeft},
        {"Latin", QStringLiteral("Old Town (closed)"), isolate(fsi, u"Old Town (closed)"),
         Qt::LeftToRight},
        {"digits, then Latin", QStringLiteral("30 tablets"), isolate(fsi, u"30 tablets"),
         Qt::LeftToRight},
        {"digits, then Arabic", QStringLiteral("30 قرص"), isolate(fsi, u"30 قرص"), Qt::RightToLeft},
        {"a figure alone", QStringLiteral("12.50"), isolate(fsi, u"12.50"), Qt::RightToLeft},
        {"empty", QString(), QString(), Qt::RightToLeft},
        {"already isolated left to right", isolate(lri, u"PO-12"), isolate(lri, u"PO-12"),
         Qt::RightToLeft},
        {"already isolated by first letter", isolate(fsi, u"Grace"), isolate(fsi, u"Grace"),
         Qt::RightToLeft},
        {"pieces joined, not one isolate", joined, QChar(fsi) + joined + QChar(pdi),
         Qt::RightToLeft},
        {"an isolate the text leaves open", QChar(fsi) + QStringLiteral("Grace"),
         isolate(fsi, u"Grace"), Qt::RightToLeft},
        {"a close without an open", QStringLiteral("Grace") + QChar(pdi) + QStringLiteral(" more"),
         isolate(fsi, u"Grace more"), Qt::LeftToRight},
        {"Latin after an isolated figure", isolate(lri, u"12") + QStringLiteral(" boxes"),
         QChar(fsi) + isolate(lri, u"12") + QStringLiteral(" boxes") + QChar(pdi), Qt::LeftToRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::nameIsolated(c.text), c.isolated);
        // Wrapping a second time must change nothing, since a name may pass through more than one
        // caller that isolates it.
        EXPECT_EQ(app::nameIsolated(app::nameIsolated(c.text)), c.isolated) << "isolated once";
        EXPECT_EQ(app::ownDirection(c.text, Qt::RightToLeft), c.alone);
    }
    // The same figure follows the other fallback here, which shows that the right-to-left result
    // in the table came from the page and not from the digits.
    EXPECT_EQ(app::ownDirection(u"12.50", Qt::LeftToRight), Qt::LeftToRight);
}

} // namespace
} // namespace pos::test
