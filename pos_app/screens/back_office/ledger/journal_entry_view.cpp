// A journal entry of the list.
#include "pos_app/screens/back_office/ledger/journal_entry_view.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/ui/theme_drawn.h"
#include "pos_core/money.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace pos::app {
namespace {

QString money(std::int64_t amount)
{
    return QString::fromStdString(core::formatMoney(amount));
}

RowList* linesOf(const AppLocalizations& l, const JournalEntry& entry, const QString& key)
{
    auto* list = new RowList(key);
    std::vector<RowEntry> rows;
    int n = 0;
    for (const JournalLine& line : entry.lines)
        rows.push_back({.key = key + QStringLiteral("-") + QString::number(++n),
                        .title = line.account,
                        .subtitle = {line.description.value_or(QString()),
                                     line.isDebit ? l.accDebit() : l.accCredit()},
                        .trailing = money(line.amount)});
    list->setRows(rows, {});
    return list;
}

} // namespace

JournalEntryView::JournalEntryView(const AppLocalizations& l, const JournalEntry& entry,
                                   ReverseEntry onReverse, QWidget* parent)
    : QWidget(parent)
{
    const QString key = QStringLiteral("journal-") + entry.number;
    setObjectName(key + QStringLiteral("-entry"));
    // The entry and the box of its lines only hold widgets and draw nothing the style sheet
    // could give; a widget measured polishes its children, the closed box too.
    drawnByThemeAlone(*this);
    // The row stands in the entry itself: a list of one row would add its column and block to
    // each of the thousands of entries, and lay each out through them.
    QWidget* header = RowList::row(
        {.key = key,
         .title = RowList::shownFacts({entry.number, entry.memo}),
         .subtitle = {ltrIsolated(entry.date), entry.reversed ? l.accReversed() : QString()},
         .trailing = money(entry.total),
         .onTap = [this] { setOpen(!isOpen()); }},
        this);
    m_lines = new QWidget(this);
    drawnByThemeAlone(*m_lines);
    m_lines->setObjectName(key + QStringLiteral("-lines"));
    // A long journal lists thousands of entries and few are opened: an entry's lines and its
    // reverse button are made when it is first opened.
    m_makeLines = [this, l, entry, onReverse = std::move(onReverse), key] {
        auto* inner = new QVBoxLayout(m_lines);
        inner->setContentsMargins(24, 0, 0, 8);
        inner->setSpacing(4);
        inner->addWidget(linesOf(l, entry, key + QStringLiteral("-line")));
        if (onReverse && !entry.reversed && !entry.reversal) {
            auto* reverse = new QPushButton(l.accReverse());
            reverse->setObjectName(QStringLiteral("journal-reverse-") + entry.number);
            reverse->setProperty("variant", QStringLiteral("outlined"));
            reverse->setAutoDefault(false);
            connect(reverse, &QPushButton::clicked, this,
                    [onReverse, entry, reverse] { onReverse(entry, reverse); });
            inner->addWidget(reverse, 0, Qt::AlignLeading);
        }
    };
    m_lines->setVisible(false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(m_lines);
}

bool JournalEntryView::isOpen() const
{
    return !m_lines->isHidden();
}

void JournalEntryView::setOpen(bool open)
{
    if (open && m_makeLines)
        std::exchange(m_makeLines, nullptr)();
    m_lines->setVisible(open);
}

} // namespace pos::app
