// The quotation's customer, validity and lines, and its totals apart from them.
#include "pos_app/screens/quotations/quotation_content.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/quotations/quotation_list.h"
#include "pos_app/screens/common/list_parts.h"
#include "pos_app/screens/common/till_text.h"
#include "pos_app/screens/common/till_widgets.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/decimal.h"
#include "pos_core/json.h"
#include "pos_core/json_member.h"
#include "pos_core/money.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <limits>

namespace pos::app {

namespace {

// A stored amount in minor units; anything but a whole number counts as none.
std::int64_t amountAt(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer())
        return 0;
    if (found->is_number_unsigned() &&
        found->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        return 0;
    return found->get<std::int64_t>();
}

QString money(std::int64_t amount)
{
    return ltrIsolated(QString::fromStdString(core::formatMoney(amount)));
}

ThemedText* named(ThemedText* text, const QString& key)
{
    text->setObjectName(key);
    return text;
}

QWidget* lineRow(const AppLocalizations& l, const Json& line, int index)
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
    const QString quantity = quotedQuantity(line.value("quantity", Json()));
    texts->addWidget(
        named(new ThemedText(l.lineQuantity({.quantity = ltrIsolated(quantity),
                                             .price = money(amountAt(line, "unit_price"))}),
                             TextRole::bodyMedium, ColorRef::role(&ColorScheme::onSurfaceVariant)),
              QStringLiteral("quotation-line-quantity")));
    layout->addLayout(texts, 1);
    auto* total = numberText(money(amountAt(line, "line_total")), TextRole::bodyLarge);
    total->setObjectName(QStringLiteral("quotation-line-total"));
    layout->addWidget(total, 0, Qt::AlignVCenter);
    return row;
}

TotalRow* totalRow(const QString& label, std::int64_t amount, const char* key, bool bold = false)
{
    auto* row = new TotalRow(label, amount, bold);
    row->setObjectName(QString::fromLatin1(key));
    return row;
}

} // namespace

QString quotedQuantity(const Json& quantity)
{
    std::string text;
    if (quantity.is_string())
        text = quantity.get<std::string>();
    else if (quantity.is_number())
        text = quantity.dump();
    try {
        return formatQuantity(core::Decimal::parse(text));
    } catch (const std::exception&) {
        return QString::fromStdString(text);
    }
}

QString quotedLineTitle(const Json& line)
{
    QStringList names;
    for (const char* key : {"product_name", "variant_name", "pack_name"}) {
        const auto found = line.find(key);
        if (found != line.end() && found->is_string() && !found->get<std::string>().empty())
            names << nameIsolated(QString::fromStdString(found->get<std::string>()));
    }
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
    if (const auto name = quotationOptionalText(quotation, "customer_name"))
        column->addWidget(named(valueText(*name, TextRole::titleMedium),
                                QStringLiteral("quotation-customer-name")));
    if (const auto phone = quotationOptionalText(quotation, "customer_phone"))
        column->addWidget(named(new ThemedText(ltrIsolated(*phone), TextRole::bodyMedium, muted),
                                QStringLiteral("quotation-customer-phone")));
    const bool expired = quotationExpired(quotation, today);
    column->addWidget(
        named(new ThemedText(quotationValidity(l, quotation, today), TextRole::bodyMedium,
                             expired ? ColorRef::role(&ColorScheme::error) : muted),
              QStringLiteral("quotation-validity")));
    column->addWidget(listDivider(false));
    if (const Json& lines = core::member(quotation.document, "lines"); lines.is_array()) {
        int index = 0;
        for (const Json& line : lines)
            if (line.is_object())
                column->addWidget(lineRow(l, line, ++index));
    }

    m_totals = new QWidget(this);
    m_totals->setObjectName(QStringLiteral("quotation-totals"));
    auto* totals = new QVBoxLayout(m_totals);
    totals->setContentsMargins(0, 0, 0, 0);
    totals->setSpacing(8);
    totals->addWidget(listDivider(false));
    const Json& document = quotation.document;
    totals->addWidget(totalRow(l.subtotal(), amountAt(document, "subtotal"), "quotation-subtotal"));
    if (const std::int64_t discount = amountAt(document, "discount_total"); discount > 0)
        totals->addWidget(totalRow(l.discount(), -discount, "quotation-discount"));
    totals->addWidget(totalRow(l.tax(), amountAt(document, "tax_total"), "quotation-tax"));
    totals->addWidget(totalRow(l.total(), amountAt(document, "total"), "quotation-total", true));
    m_error = new ErrorText;
    m_error->setObjectName(QStringLiteral("quotation-error"));
    totals->addWidget(m_error);
}

void QuotationContent::setError(const std::optional<QString>& text)
{
    m_error->setText(text);
}

} // namespace pos::app
