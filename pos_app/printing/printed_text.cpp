// Fields cut for the paper, and left-to-right pieces isolated on right-to-left paper.
#include "pos_app/printing/printed_text.h"

#include "pos_app/l10n/language_direction.h"
#include "pos_core/errors.h"
#include "pos_core/money.h"

#include <QStringList>

namespace pos::app {

PrintedText::PrintedText(const QString& language) : m_isolate(isRightToLeft(language))
{
}

QString PrintedText::field(std::string_view stored)
{
    // Only the start of a huge text is decoded: no character takes more than 4 bytes, so these
    // bytes hold more than the limit whenever the whole text does.
    constexpr std::size_t enoughBytes = (fieldLimit + 1) * 4;
    const QString text = QString::fromUtf8(stored.substr(0, enoughBytes));
    if (text.size() <= fieldLimit)
        return text;
    qsizetype kept = fieldLimit - 1;
    if (text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.first(kept) + QChar(0x2026);
}

QString PrintedText::embedded(const QString& text) const
{
    return m_isolate ? ltrIsolated(text) : text;
}

QString PrintedText::ownLines(std::string_view stored) const
{
    const QString text = field(stored);
    if (!m_isolate)
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = nameIsolated(line);
    return lines.join(QLatin1Char('\n'));
}

QString PrintedText::money(std::int64_t amount) const
{
    return embedded(QString::fromStdString(core::formatMoney(amount)));
}

QString PrintedText::deduction(std::int64_t amount) const
{
    std::int64_t negative = 0;
    if (__builtin_sub_overflow(std::int64_t{0}, amount, &negative))
        throw core::StateError("An amount taken off is beyond 64 bits.");
    return money(negative);
}

} // namespace pos::app
