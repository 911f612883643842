// A journal entry of the list.
#include "pos_app/screens/back_office/ledger/journal_entry_view.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/ui/theme_drawn.h"
#include "pos_app/ui/themed_button.h"
#include "pos_core/money.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace pos::app {
namespace {

QString money(std::int64_t amount)
{
    return formattedAmount(amount);
}

// A part's height at the entry's width, never below its least.
int partHeight(const QWidget& part, int width)
{
    const int height =
        part.hasHeightForWidth() ? part.heightForWidth(width) : part.sizeHint().height();
    return std::max({height, part.minimumHeight(), part.minimumSizeHint().height(), 0});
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
    m_header = RowList::row(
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
            QPushButton* reverse = themedButton(QStringLiteral("journal-reverse-") + entry.number,
                                                l.accReverse(), ButtonLook::outlined);
            connect(reverse, &QPushButton::clicked, this,
                    [onReverse, entry, reverse] { onReverse(entry, reverse); });
            inner->addWidget(reverse, 0, Qt::AlignLeading);
        }
    };
    m_lines->setVisible(false);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

bool JournalEntryView::hasHeightForWidth() const
{
    return true;
}

int JournalEntryView::heightForWidth(int width) const
{
    const int header = partHeight(*m_header, width);
    return isOpen() ? header + partHeight(*m_lines, width) : header;
}

QSize JournalEntryView::sizeHint() const
{
    int width = m_header->sizeHint().width();
    if (isOpen())
        width = std::max(width, m_lines->sizeHint().width());
    return {width, heightForWidth(width)};
}

QSize JournalEntryView::minimumSizeHint() const
{
    return {m_header->minimumSizeHint().width(), m_header->minimumHeight()};
}

bool JournalEntryView::event(QEvent* event)
{
    // The row or the lines changed what they measure.
    if (event->type() == QEvent::LayoutRequest) {
        placeParts();
        updateGeometry();
    }
    return QWidget::event(event);
}

void JournalEntryView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeParts();
}

void JournalEntryView::placeParts()
{
    const int header = partHeight(*m_header, width());
    m_header->setGeometry(0, 0, width(), header);
    if (isOpen())
        m_lines->setGeometry(0, header, width(), partHeight(*m_lines, width()));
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
    placeParts();
    updateGeometry();
}

} // namespace pos::app
