// The quotation's customer, validity and lines, and its totals apart from them.
#include "pos_app/screens/quotations/quotation_content.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/list_parts.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/quotations/quotation_list.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pos::app {

namespace {

// The amount, or the dash for one that does not read.
QString money(const std::optional<std::int64_t>& amount)
{
    return amount ? shownAmount(*amount) : unreadQuotationValue();
}

// Hands back the pointer it was given, so a text can be named inside the call that places it in a
// layout.
ThemedText* named(ThemedText* text, const QString& key)
{
    text->setObjectName(key);
    return text;
}

// The index only goes into the object name, while the names of the texts inside repeat from row to
// row. A lookup of one line's total therefore has to start at that line's row.
QWidget* lineRow(const AppLocalizations& l, const QuotedLine& line, int index)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("quotation-line-") + QString::number(index));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ThemedText(quotedLineTitle(line), TextRole::bodyLarge);
    title->setMaxLines(2);
    texts->addWidget(named(title, QStringLiteral("quotation-line-title")));
    const QString quantity = quotedQuantity(line);
    // The quantity and the price are replaced by the dash separately, so a line whose price is
    // missing still tells its quantity.
    texts->addWidget(named(
        new ThemedText(
            l.lineQuantity({.quantity = ltrIsolated(quantity), .price = money(line.unitPrice)}),
            TextRole::bodyMedium, ColorRef::role(&ColorScheme::onSurfaceVariant)),
        QStringLiteral("quotation-line-quantity")));
    layout->addLayout(texts, 1);
    auto* total = numberText(money(line.lineTotal), TextRole::bodyLarge);
    total->setObjectName(QStringLiteral("quotation-line-total"));
    layout->addWidget(total, 0, Qt::AlignVCenter);
    return row;
}

TotalRow* totalRow(const QString& label, const std::optional<std::int64_t>& amount, const char* key,
                   bool bold = false)
{
    // The row is built from a plain number, so a missing amount goes in as 0. showNoAmount() has
    // to follow, or a tax that does not read would pass for a tax of zero.
    auto* row = new TotalRow(label, amount.value_or(0), bold);
    if (!amount)
        row->showNoAmount();
    row->setObjectName(QString::fromLatin1(key));
    return row;
}

} // namespace

QString quotedQuantity(const QuotedLine& line)
{
    return line.quantity ? formatQuantity(*line.quantity) : unreadQuotationValue();
}

QString quotedLineTitle(const QuotedLine& line)
{
    QStringList names;
    // Each name is isolated before the join, so a right-to-left name does not reorder its
    // neighbours or the separator. The names "Tea" and "Large" give "Tea · Large"; a line without
    // names gives an empty title.
    for (const std::string& name : line.names)
        names << nameIsolated(QString::fromStdString(name));
    return names.join(QStringLiteral(" · "));
}

QuotationContent::QuotationContent(const AppLocalizations& l, const QuotationView& quotation,
                                   const core::CalendarDate& today, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("quotation-content"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const ColorRef muted = ColorRef::role(&ColorScheme::onSurfaceVariant);
    const QuotationRecord& shown = quotation.shown;
    // The customer's name and phone get no row when absent, whereas the validity below has one in
    // either case.
    if (const auto name = quotationCustomer(quotation))
        column->addWidget(named(valueText(*name, TextRole::titleMedium),
                                QStringLiteral("quotation-customer-name")));
    if (shown.customerPhone)
        column->addWidget(
            named(new ThemedText(ltrIsolated(QString::fromStdString(*shown.customerPhone)),
                                 TextRole::bodyMedium, muted),
                  QStringLiteral("quotation-customer-phone")));
    const bool expired = quotationExpired(quotation, today);
    column->addWidget(
        named(new ThemedText(quotationValidity(l, quotation, today), TextRole::bodyMedium,
                             expired ? ColorRef::role(&ColorScheme::error) : muted),
              QStringLiteral("quotation-validity")));
    column->addWidget(listDivider(false));
    int index = 0;
    // The index is raised before use, so the rows are numbered from 1.
    for (const QuotedLine& line : shown.lines)
        column->addWidget(lineRow(l, line, ++index));

    // The totals get a parent but no place in the column above. The form takes them through
    // totals() and lays them out; until then the parent owns them, so they are freed with the
    // content.
    m_totals = new QWidget(this);
    m_totals->setObjectName(QStringLiteral("quotation-totals"));
    auto* totals = new QVBoxLayout(m_totals);
    totals->setContentsMargins(0, 0, 0, 0);
    totals->setSpacing(8);
    totals->addWidget(listDivider(false));
    totals->addWidget(totalRow(l.subtotal(), shown.subtotal, "quotation-subtotal"));
    // A missing discount counts as zero, and a discount that is not above zero gets no row. A
    // stored discount of 500 is shown as -500, since it is taken off the subtotal.
    if (const auto discount = shown.discountTotal.value_or(0); discount > 0)
        totals->addWidget(totalRow(l.discount(), -discount, "quotation-discount"));
    totals->addWidget(totalRow(l.tax(), shown.taxTotal, "quotation-tax"));
    totals->addWidget(totalRow(l.total(), shown.total, "quotation-total", true));
    // The error belongs to the totals, so it moves with them into the form's layout and stays in
    // view while the lines scroll.
    m_error = new ErrorText;
    m_error->setObjectName(QStringLiteral("quotation-error"));
    totals->addWidget(m_error);
}

void QuotationContent::setError(const std::optional<QString>& text)
{
    m_error->setText(text);
}

} // namespace pos::app
