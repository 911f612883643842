// The POS settings between the server's record, the fields and a save.
#include "pos_app/screens/back_office/settings/pos_settings_texts.h"

#include "pos_app/screens/back_office/kit/kit_texts.h"

namespace pos::app {

// Turns the server's figures into field texts and back. posSettingsTextsOf uses limitText for the
// percents, while posSettingsSaveOf reads the threshold and the days again and gives none if
// either fails.
QString limitText(const core::Decimal& percent)
{
    QString text = QString::fromStdString(percent.toString());
    // Without this return a whole "10" would lose its own zero and become "1".
    if (!text.contains(u'.'))
        return text;
    // Stops at the point at the latest, so "100.00" becomes "100." and keeps the zeros before it.
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

PosSettingsTexts posSettingsTextsOf(const PosSettings& settings)
{
    PosSettingsTexts texts;
    for (const auto& [role, percent] : settings.discountLimits)
        texts.limits.emplace_back(role, limitText(percent));
    texts.refundThreshold = fromMinorText(settings.refundApprovalThreshold);
    texts.quotationDays = QString::number(settings.quotationValidityDays);
    return texts;
}

std::optional<PosSettingsSave> posSettingsSaveOf(const PosSettingsTexts& texts)
{
    const auto threshold = typedMoney(texts.refundThreshold);
    const auto days = typedWholeNumber(texts.quotationDays);
    if (!threshold || !days)
        return std::nullopt;
    PosSettingsSave saved{.refundApprovalThreshold = *threshold, .quotationValidityDays = *days};
    for (const auto& [role, text] : texts.limits)
        saved.discountLimits.emplace_back(role, text.toStdString());
    return saved;
}

} // namespace pos::app
