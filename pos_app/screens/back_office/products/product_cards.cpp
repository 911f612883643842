// Builds the products screens' notices: an unknown barcode, a barcode another product holds, a
// product added at a till waiting for approval, each with its buttons.
#include "pos_app/screens/back_office/products/product_cards.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/va_notice.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace pos::app {
namespace {

// Builds the notices the products screens show, each a message with a tone, an icon and one
// action. The buttons come from two helpers: this one hands the pressed button to its handler, and
// cardButton() wraps it for handlers that need no widget. The cards only report presses; what
// happens next is up to the callbacks the caller passes in.
QPushButton* pressedButton(const QString& text, const QString& key, ButtonLook look,
                           std::function<void(QWidget*)> onPress)
{
    QPushButton* button = themedButton(key, text, look);
    QObject::connect(button, &QPushButton::clicked, button,
                     [button, onPress = std::move(onPress)] { onPress(button); });
    return button;
}

QPushButton* cardButton(const QString& text, const QString& key, std::function<void()> onPress)
{
    // The wrapper takes the button and ignores it, so both kinds of handler share one connection
    // path.
    return pressedButton(text, key, ButtonLook::text,
                         [onPress = std::move(onPress)](QWidget*) { onPress(); });
}

} // namespace

QWidget* unknownBarcodeCard(const AppLocalizations& l, const QString& code,
                            std::function<void()> onAdd)
{
    // The code is isolated as left-to-right text, so its characters keep their order inside a
    // right-to-left sentence.
    auto* card = new VaNotice(
        {.message = l.unknownBarcode(ltrIsolated(code)),
         .tone = VaTone::info,
         .icon = appIcon(Icon::info),
         .action = cardButton(l.addProductTitle(), QStringLiteral("products-unknown-add"),
                              std::move(onAdd))});
    card->setObjectName(QStringLiteral("products-unknown"));
    return card;
}

QWidget* barcodeTakenCard(const AppLocalizations& l, const BarcodeHit& hit,
                          std::function<void()> onOpen)
{
    // The code is isolated as left-to-right, while the product's label goes through the name
    // isolation, since a name can run in either direction.
    auto* card = new VaNotice(
        {.message = l.barcodeTaken({.code = ltrIsolated(QString::fromStdString(hit.code)),
                                    .product = nameIsolated(QString::fromStdString(hit.label()))}),
         .tone = VaTone::danger,
         .icon = appIcon(Icon::warning),
         .action =
             cardButton(l.openProduct(), QStringLiteral("barcode-taken-open"), std::move(onOpen))});
    card->setObjectName(QStringLiteral("barcode-taken"));
    return card;
}

QWidget* pendingApprovalCard(const AppLocalizations& l, std::function<void(QWidget*)> onApprove,
                             std::function<void(QWidget*)> onReject)
{
    // The notice takes a single action widget, so the two buttons share one row. Its margins are
    // zero to add no space of its own around them.
    auto* buttons = new QWidget;
    auto* line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // Approve and reject receive the pressed button, so the caller can tell which one was used and
    // work with it.
    line->addWidget(pressedButton(l.approveButton(), QStringLiteral("product-approve"),
                                  ButtonLook::filled, std::move(onApprove)));
    line->addWidget(pressedButton(l.opsActionReject(), QStringLiteral("product-reject"),
                                  ButtonLook::outlined, std::move(onReject)));
    auto* card = new VaNotice({.message = l.catPendingApproval(),
                               .tone = VaTone::warning,
                               .icon = appIcon(Icon::warning),
                               .action = buttons});
    card->setObjectName(QStringLiteral("product-pending"));
    return card;
}

} // namespace pos::app
