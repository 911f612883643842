// The quotation's pane and dialog forms and the convert, print and cancel roads.
#include "pos_app/screens/quotations/quotation_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/list_parts.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/quotations/quotation_content.h"
#include "pos_app/screens/quotations/quotation_list.h"
#include "pos_app/screens/till/checkout_dialog.h"
#include "pos_app/screens/till/receipt_dialog.h"
#include "pos_app/screens/till/screen_printing.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/settled_value.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/started_task.h"
#include "pos_app/state/till_context.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/page_scroll_area.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/errors.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {

namespace {

// Builds the pane and the dialog for one open quotation and runs its convert, print and cancel
// tasks. A click goes through QuotationActions to a coroutine that has its own copy of the
// quotation. The convert and cancel roads hold the form by a guarded pointer and, after each wait,
// look it up again with alive() before using its buttons or closing it. The writes themselves need
// no form, so they finish even when it has gone. Both forms share this logic and differ in layout,
// in how they close and in how their buttons are switched off.
QString numberOf(const QuotationView& quotation)
{
    return quotationNumber(quotation);
}

// The number as one piece of a title or message: "12/A" stays so in an Arabic sentence.
QString numberInText(const QuotationView& quotation)
{
    return nameIsolated(numberOf(quotation));
}

// The id and the payments come by value because the coroutine suspends before it uses them, when a
// caller's variables could already be gone. The providers are held by reference and have to
// outlive the task.
QCoro::Task<CompletedSale> convertQuoted(Providers& providers, std::string quotationId,
                                         std::vector<core::Payment> payments,
                                         std::optional<std::int64_t> tendered)
{
    // The shift and the cashier as they are when the money is taken, not when the dialog opened.
    const TillContext till = co_await tillContext(providers);
    // Designated initializers must keep the order in which the struct declares its fields, so a
    // new field has to be put in its declared place.
    ConvertQuotationRequest request{.payments = std::move(payments),
                                    .quotationId = std::move(quotationId),
                                    .shift = till.shift,
                                    .staffId = till.staff.userId,
                                    .tendered = tendered};
    co_return co_await till.services->records().convertQuotation(std::move(request));
}

// The callable the checkout runs once it has the payments. It carries the id alone, so the
// checkout needs to know nothing of quotations.
struct QuotationCompletion {
    Providers* providers;
    std::string quotationId;
    QCoro::Task<CompletedSale> operator()(std::vector<core::Payment> payments,
                                          std::optional<std::int64_t> tendered) const
    {
        // This operator is no coroutine itself: it copies the id into the task of convertQuoted(),
        // which can then run on after this object is gone.
        return convertQuoted(*providers, quotationId, std::move(payments), tendered);
    }
};

QCoro::Task<> cancelQuoted(Providers& providers, std::string quotationId)
{
    // The services are awaited first and the session is read after that, so the cancellation is
    // recorded for whoever is signed in when the write starts.
    const std::shared_ptr<PosServices> services =
        co_await settledValue(providers, posServicesProvider);
    const std::optional<StaffSession> staff = providers.read(staffSessionProvider);
    // The exception is stored in the task and comes out at the co_await in cancelRoad(), which
    // shows it as the form's error.
    if (!staff)
        throw core::StateError("Nobody is signed in.");
    co_await services->records().cancelQuotation(std::move(quotationId), staff->userId);
}

QCoro::Task<> printQuotation(QWidget* owner, Providers& providers, QuotationView quotation)
{
    // The request is a named local, so it stays in the coroutine's frame for as long as the
    // printing waits.
    const PrintRequest request = QuotationDocument{std::move(quotation)};
    co_await printDocument(owner, providers, request);
}

// The content scrolling on the surface it sits on.
QScrollArea* scrolled(QWidget* content)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content);
    // Spare height goes under the content, so a short quotation stays at the top of the view.
    column->addStretch(1);
    auto* scroll = new PageScrollArea;
    scroll->setPage(page);
    return scroll;
}

} // namespace

// Makes no widgets, because the form is not complete at this point. The constructor of each form
// calls makeContent() and, where it uses them, makeButton().
QuotationActions::QuotationActions(Providers& providers, QuotationView quotation,
                                   core::CalendarDate today)
    : m_providers(providers), m_quotation(std::move(quotation)), m_today(today)
{
}

// Remembers the content so that a failed cancellation can show its error there. Call it once per
// form: a second call would send later errors to the newer content.
QuotationContent* QuotationActions::makeContent(const AppLocalizations& l)
{
    m_content = new QuotationContent(l, m_quotation, m_today);
    return m_content;
}

// The key picks the text, the look and the action; a key other than convert or print gives the
// cancel button. Each button made here is also listed for setFormBusy(), which the buttons of a
// dialog's action row are not.
QPushButton* QuotationActions::makeButton(const AppLocalizations& l, const char* key)
{
    const QString name = QString::fromLatin1(key);
    QPushButton* button = nullptr;
    if (name == QLatin1String("quotation-convert")) {
        button = themedButton(name, l.convertButton(), ButtonLook::filled);
        // Expiry is stored on the button so that setFormBusy() can respect it later. For a
        // quotation valid until 1 September and opened on the 2nd, the property is true and the
        // button starts disabled.
        button->setProperty("expired", quotationExpired(m_quotation, m_today));
        button->setEnabled(!button->property("expired").toBool());
        QObject::connect(button, &QPushButton::clicked, button, [this] { convert(); });
    } else if (name == QLatin1String("quotation-print")) {
        button = themedButton(name, l.printReceipt(), ButtonLook::outlined);
        setButtonIcon(button, Icon::printer);
        QObject::connect(button, &QPushButton::clicked, button, [this] { print(); });
    } else {
        button = themedButton(name, l.cancelQuotationButton(), ButtonLook::text);
        QObject::connect(button, &QPushButton::clicked, button, [this] { cancel(); });
    }
    m_buttons.push_back(button);
    return button;
}

void QuotationActions::setFormBusy(bool busy)
{
    m_busy = busy;
    // The end of a busy spell must not enable Convert for an expired quotation. Print and cancel
    // never get the property, and an unset property reads as false, so they follow the busy flag
    // alone.
    for (QPushButton* button : m_buttons)
        button->setEnabled(!busy && !button->property("expired").toBool());
}

QuotationActions* QuotationActions::alive(const QPointer<QWidget>& form)
{
    // The guarded pointer turns null when the widget is destroyed. The dynamic cast is needed to
    // cross from QWidget to QuotationActions, two unrelated bases of the form. Use the result
    // before the next wait and do not keep it over one.
    return form ? dynamic_cast<QuotationActions*>(form.data()) : nullptr;
}

void QuotationActions::convert()
{
    if (m_busy || quotationExpired(m_quotation, m_today))
        return;
    // A QCoro task runs as soon as it is called, up to its first wait. The road has therefore set
    // the busy flag before startTask() receives it, and a second call stops at the check above.
    startTask(form(), m_providers, convertRoad(form(), m_providers, m_quotation));
}

void QuotationActions::print()
{
    // Printing leaves the busy flag alone, so the quotation can still be converted or cancelled
    // meanwhile.
    startTask(form(), m_providers, printQuotation(form(), m_providers, m_quotation));
}

void QuotationActions::cancel()
{
    if (m_busy)
        return;
    startTask(form(), m_providers, cancelRoad(form(), m_providers, m_quotation));
}

QCoro::Task<> QuotationActions::convertRoad(QPointer<QWidget> form, Providers& providers,
                                            QuotationView quotation)
{
    // The result is used without a check because nothing has been awaited yet and convert() has
    // just passed its own form.
    QuotationActions* actions = alive(form);
    // Taken before the wait, while the form can still be asked. It is the pane's window or the
    // dialog's parent, which can carry the receipt if the form goes.
    const QPointer<QWidget> lasting = actions->lastingOwner();
    actions->setFormBusy(true);
    const AppLocalizations l = AppLocalizations::of(form);
    const QuotationCompletion completion{&providers, quotation.id()};
    auto* checkout = new CheckoutDialog(form, quotation.total(), completion, std::nullopt,
                                        l.quotationCheckoutTitle(numberInText(quotation)));
    std::optional<CompletedSale> sale = co_await checkout->run();
    // The buttons come back whether the customer paid or the checkout was dismissed; without a
    // sale the form simply stays open.
    if (auto* still = alive(form))
        still->setFormBusy(false);
    if (!sale)
        co_return;
    // The sale is recorded: it is synced, and its drawer, print and receipt follow, even when
    // the pane went with a narrowed window while the customer paid.
    requestSync(providers);
    // The form is preferred as owner and the lasting widget is the fallback. If both are gone the
    // receipt is skipped, but the sale stands and its sync has been requested.
    QWidget* owner = form ? form.data() : lasting.data();
    if (owner)
        co_await showSaleReceipt(owner, providers, std::move(*sale));
    // The form is looked up once more because it may have gone while the receipt was open. It
    // closes last, since the receipt may have it as owner.
    if (auto* still = alive(form))
        still->closeForm();
}

QCoro::Task<> QuotationActions::cancelRoad(QPointer<QWidget> form, Providers& providers,
                                           QuotationView quotation)
{
    // The texts are copied up front, so the messages below do not depend on a form that may be
    // gone by then.
    const AppLocalizations l = AppLocalizations::of(form);
    const QString number = numberOf(quotation);
    auto* confirm = new CancelQuotationConfirm(form, number);
    const std::optional<bool> yes = co_await confirm->run();
    QuotationActions* actions = alive(form);
    // Dismissal gives no value and Keep gives false; both end here with nothing written. A form
    // that vanished during the question also ends the road.
    if (!yes || !*yes || !actions)
        co_return;
    actions->setFormBusy(true);
    // The failure is carried out of the handler so that one lookup of the form after the wait
    // serves both outcomes.
    std::exception_ptr failure;
    try {
        co_await cancelQuoted(providers, quotation.id());
    } catch (...) {
        failure = std::current_exception();
    }
    actions = alive(form);
    if (failure) {
        if (actions) {
            // The quotation is still open after a failure, so the buttons return and the
            // cancellation can be tried again.
            actions->setFormBusy(false);
            actions->m_content->setError(errorMessage(l, failure));
        }
        co_return;
    }
    // Cancelled for good from here on: nothing below may read as the quotation staying open.
    requestSync(providers);
    if (!actions)
        co_return;
    // The message bar is found while the form still exists, because closing may destroy it. The
    // guarded pointer covers the bar going as well.
    const QPointer<SnackBar> messages = SnackBar::of(form);
    actions->setFormBusy(false);
    actions->closeForm();
    if (messages)
        messages->showMessage(l.quotationCancelled(nameIsolated(number)));
}

QuotationPane::QuotationPane(Providers& providers, QuotationView quotation,
                             core::CalendarDate today, std::function<void()> closeAction,
                             QWidget* parent)
    : QWidget(parent), QuotationActions(providers, std::move(quotation), today),
      m_closeAction(std::move(closeAction))
{
    setObjectName(QStringLiteral("quotation-pane"));
    const AppLocalizations l = AppLocalizations::of(parent ? parent : this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(12);
    auto* title = new ThemedText(l.quotationTitle(numberInText(m_quotation)), TextRole::titleLarge);
    title->setObjectName(QStringLiteral("quotation-title"));
    column->addWidget(title);
    auto* actions = new QWidget;
    auto* flow = new FlowLayout(8, 8, false, actions);
    flow->setContentsMargins(0, 0, 0, 0);
    // The order of the keys is the order of the buttons, and the flow layout wraps them when the
    // pane is narrow.
    for (const char* key : {"quotation-convert", "quotation-print", "quotation-cancel"})
        flow->addWidget(makeButton(l, key));
    column->addWidget(actions);
    column->addWidget(listDivider(false));
    column->addWidget(scrolled(makeContent(l)), 1);
    // makeContent() in the line above has to run first, as it sets m_content. Adding the totals
    // here takes them out of the content, so they stay below the scrolling lines.
    column->addWidget(m_content->totals());
}

void QuotationPane::closeForm()
{
    // The action clears the selection, which replaces this pane: it must run after this event.
    QMetaObject::invokeMethod(this, m_closeAction, Qt::QueuedConnection);
}

// A full-screen form is 48 narrower than its window but at least 280: a window of 360 gives 312,
// and one of 320 gives 280 instead of 272.
QuotationDialog::QuotationDialog(QWidget* owner, Providers& providers, QuotationView quotation,
                                 core::CalendarDate today, bool fullScreen)
    : ScreenDialog(owner, QString(),
                   fullScreen ? std::max(280, owner->window()->width() - 48) : contentWidth),
      QuotationActions(providers, std::move(quotation), today)
{
    setObjectName(QStringLiteral("quotation-dialog"));
    const AppLocalizations l = AppLocalizations::of(owner);
    setTitle(l.quotationTitle(numberInText(m_quotation)));
    if (fullScreen)
        arrangeFullScreen(l, owner);
    else
        arrangeDialog(l);
}

void QuotationDialog::arrangeDialog(const AppLocalizations& l)
{
    QuotationContent* shown = makeContent(l);
    auto* body = scrolled(shown);
    // Short content sets its own minimum and longer content stops at 280: a height hint of 200
    // gives 200, one of 500 gives 280. The body may grow to 360 and scrolls beyond that.
    body->setMinimumHeight(std::min(body->widget()->sizeHint().height(), 280));
    body->setMaximumHeight(360);
    content()->addWidget(body);
    content()->addWidget(shown->totals());
    // The row of the dialog form: cancel, print, back, convert.
    addAction(l.cancelQuotationButton(), "quotation-cancel", false, [this] { cancel(); });
    addAction(l.printReceipt(), "quotation-print", false, [this] { print(); });
    addAction(l.back(), "quotation-back", false, [this] { accept(); });
    QPushButton* convertButton =
        addAction(l.convertButton(), "quotation-convert", true, [this] { convert(); });
    const bool expired = quotationExpired(m_quotation, m_today);
    // These buttons come from addAction() and not from makeButton(), so the expired mark has to be
    // set here for setFormBusy() to find.
    convertButton->setProperty("expired", expired);
    convertButton->setEnabled(!expired);
}

void QuotationDialog::arrangeFullScreen(const AppLocalizations& l, QWidget* owner)
{
    // The title shares its row with the close button.
    const QString title = l.quotationTitle(numberInText(m_quotation));
    setTitle(QString());
    // The heading below replaces the dialog's own title, so the window is given the text
    // separately.
    setWindowTitle(title);
    auto* heading = new ThemedText(title, TextRole::headlineSmall);
    heading->setObjectName(QStringLiteral("quotation-title"));
    heading->setMaxLines(0);
    QPushButton* close =
        themedButton(QStringLiteral("quotation-close"), QString(), ButtonLook::text);
    close->setIcon(appIcon(Icon::cross));
    close->setAccessibleName(l.back());
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    auto* top = new QHBoxLayout;
    top->addWidget(heading, 1);
    top->addWidget(close, 0, Qt::AlignTop);
    content()->addLayout(top);
    QuotationContent* shown = makeContent(l);
    auto* body = scrolled(shown);
    // The totals are needed before the body is sized, as their height is part of the sum. With a
    // window 800 high and totals of 120 the body gets 800 - 260 - 120 = 420; with a window of 500
    // it would get 120 and is raised to 160.
    QWidget* totals = shown->totals();
    // The whole window but for the title, the totals, the buttons and the margins.
    body->setFixedHeight(
        std::max(160, owner->window()->height() - 260 - totals->sizeHint().height()));
    content()->addWidget(body, 1);
    content()->addWidget(totals);
    // Made through makeButton(), so the shared setFormBusy() reaches the three buttons of this
    // form directly.
    QPushButton* convertButton = makeButton(l, "quotation-convert");
    convertButton->setMinimumHeight(56);
    content()->addWidget(convertButton);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(8);
    for (const char* key : {"quotation-print", "quotation-cancel"}) {
        QPushButton* button = makeButton(l, key);
        button->setMinimumHeight(48);
        pair->addWidget(button, 1);
    }
    content()->addLayout(pair);
}

void QuotationDialog::setFormBusy(bool busy)
{
    // The base sets the flag and the buttons it has listed, then setBusy() deals with the dialog.
    // Convert is set last, so neither step can leave it enabled for an expired quotation.
    QuotationActions::setFormBusy(busy);
    setBusy(busy);
    // The dialog's own action row keeps Convert off for an expired quotation.
    if (auto* convertButton = findChild<QPushButton*>(QStringLiteral("quotation-convert")))
        convertButton->setEnabled(!busy && !convertButton->property("expired").toBool());
}

CancelQuotationConfirm::CancelQuotationConfirm(QWidget* owner, const QString& number)
    : ResultDialog(owner, AppLocalizations::of(owner).cancelQuotationButton(), 360)
{
    setObjectName(QStringLiteral("quotation-cancel-dialog"));
    const AppLocalizations l = AppLocalizations::of(owner);
    auto* text = new ThemedText(l.cancelQuotationConfirm(ltrIsolated(number)), TextRole::bodyLarge);
    text->setMaxLines(0);
    content()->addWidget(text);
    // Both buttons finish with a value, which run() hands to cancelRoad(); only true leads to the
    // write.
    addAction(l.keepButton(), "quotation-keep", false, [this] { finish(false); });
    addAction(l.cancelQuotationButton(), "quotation-cancel-confirm", true,
              [this] { finish(true); });
}

} // namespace pos::app
