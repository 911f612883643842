// The supplier return screen: the buying form over its loaded choices, saved once as goods sent
// back from one place.
#include "pos_app/screens/back_office/purchasing/supplier_return_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/kit/typed_lines_guard.h"
#include "pos_app/screens/back_office/purchasing/buying_form.h"
#include "pos_app/screens/back_office/purchasing/supplier_screen.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/themed_button.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

// Records goods sent back to a supplier. The loader fetches the choices and returnForm() builds
// the buying form and its save button from them. Pressing the button starts save(), which reads
// the lines, sends them through the screen's write and closes the page on success. The write looks
// up the current form whenever it needs the widgets, since none exists until the choices have
// loaded.
SupplierReturnScreen::SupplierReturnScreen(Providers& providers, std::optional<QString> supplierId,
                                           QWidget* parent)
    : QWidget(parent), m_providers(providers), m_supplierId(std::move(supplierId)),
      m_write(new ScreenWrite(this, providers, [this] { return QList<QWidget*>{m_form}; }))
{
    setObjectName(QStringLiteral("supplier-return-screen"));
    // The loader around the form reads only its choices: a corrected return refused because the
    // first try was recorded keeps the lines as typed, and offers the account of the supplier
    // that try went to, where the return shows.
    m_write->setRecordedShownBy([this] {
        // The supplier is read when this runs, not when it is set up, so it is the one save()
        // noted for the first try.
        return new SupplierScreen(m_providers, QString::fromStdString(m_firstTriedSupplier));
    });
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).purReturnGoods()).body;
    ManagerLoaderBase* loader = buyingChoicesLoader(
        providers, [this](const BuyingChoices& choices) { return returnForm(choices); });
    body->addWidget(loader, 1);
    // Until the choices have loaded there is no form, hence the null test before its lines are
    // counted.
    guardTypedLines(this, providers, loader, m_write,
                    [this] { return m_form && m_form->lines()->count() > 0; });
}

QWidget* SupplierReturnScreen::returnForm(const BuyingChoices& choices)
{
    const AppLocalizations l = AppLocalizations::of(this);
    // The callback sets the save button by the number of lines: off at 0, on from 1. It uses both
    // m_form and m_save, which are assigned only after the form's constructor returns, so it must
    // not be called during construction.
    m_form = new BuyingForm(m_providers, choices,
                            {.supplierKey = QStringLiteral("return-supplier"),
                             .placeKey = QStringLiteral("return-location"),
                             .placeLabel = l.opsLocation(),
                             .noteKey = QStringLiteral("return-reason"),
                             .noteLabel = l.opsReason(),
                             .supplierId = m_supplierId},
                            [this] { m_save->setEnabled(m_form->lines()->count() > 0); });
    m_save = themedButton(QStringLiteral("return-save"), l.accSave(), ButtonLook::filled);
    m_save->setEnabled(false);
    connect(m_save, &QPushButton::clicked, this, [this] { startTask(this, m_providers, save()); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    // The button goes into the form's own column, so the one widget returned carries both the
    // fields and the way to save them.
    m_form->column()->addLayout(buttons);
    m_form->column()->addStretch(1);
    return m_form;
}

QCoro::Task<> SupplierReturnScreen::save()
{
    // Without a readable set of lines nothing is sent and the page stays open.
    const std::optional<std::vector<CostLineItem>> items = m_form->lines()->items();
    if (!items)
        co_return;
    // Everything is copied out of the form before the first wait, so the request does not depend
    // on the form's later state.
    const purchasing_api::SupplierReturn goods{chosenId(m_form->supplierId()),
                                               chosenId(m_form->placeId()),
                                               m_form->note().toStdString(), costLinesOf(*items)};
    // Noted before run() starts this try, and left alone on a repeat: if the first try went to
    // supplier A and the form was then changed to B, it still names A.
    if (!m_write->repeatsATry())
        m_firstTriedSupplier = goods.supplierId.value_or(std::string());
    // No reload is asked for, because a success closes the page.
    const bool saved =
        co_await m_write->run({.call = [goods](const ManagerApi& api) -> QCoro::Task<> {
                                   co_await purchasing_api::returnGoods(api, goods);
                               },
                               .done = AppLocalizations::of(this).purReturnSaved(),
                               .reloadOnSuccess = false});
    if (saved)
        closePage(this);
}

} // namespace pos::app
