// Till dialogs with sample data, laid into the gallery's canvas instead of their own windows.
#include "tools/ui_gallery/gallery_till.h"

#include "pos_app/data/database.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/till/approval_dialog.h"
#include "pos_app/screens/till/checkout_dialog.h"
#include "pos_app/screens/till/discount_dialog.h"
#include "pos_app/screens/till/held_sales_dialog.h"
#include "pos_app/screens/till/hold_dialog.h"
#include "pos_app/screens/till/lot_picker.h"
#include "pos_app/screens/till/receipt_dialog.h"
#include "pos_app/screens/till/save_quotation_dialog.h"
#include "pos_app/state/cart_notifier.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/sale_receipt_loader.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_core/calendar_date.h"
#include "pos_core/decimal.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>
#include <memory>

namespace pos::gallery {
namespace {

using namespace pos::app;

// Brings each till dialog into the state worth drawing, by filling its fields and pressing its
// buttons as a cashier would, and then hands it to the canvas as a plain widget. Fields and
// buttons are found by object name, so these names must match the dialogs' own. Dialogs that read
// data get a container prepared for the gallery: those for staff and held sales are kept per
// language, the one for receipts is shared by all languages. The last makers draw loose pieces,
// the total rows and the snack bar, without a dialog.
void press(QWidget* dialog, const char* key)
{
    dialog->findChild<QPushButton*>(QString::fromLatin1(key))->click();
}

// The permissions are the text of a JSON array, as in ["discounts.override"], and not a plain
// name. All the sample's staff have the same role, so only this list tells them apart.
StaffMember staff(const char* id, const QString& name, const char* permissions)
{
    return StaffMember(id, name.toStdString(), "manager", permissions, "20", 1, std::nullopt,
                       std::nullopt, 0, std::nullopt);
}

// A container whose staff list is the sample's, for the approval dialog.
Providers& sampleStaff(Language language)
{
    static std::map<Language, std::unique_ptr<Providers>> containers;
    // A reference to the map's own slot: filling it below stores the container, and later calls
    // for the same language find it there. The container thus outlives each dialog built over it.
    auto& made = containers[language];
    if (!made) {
        made = std::make_unique<Providers>();
        offTheMachine(*made);
        // Two of the three may override discounts and none holds "sales.void"; the approval blocks
        // rely on this to show both a list of candidates and an empty one.
        const std::vector<StaffMember> rows = {
            staff("u-1", sampleText(language, "Amina Odhiambo", "أمينة عبد الله"),
                  "[\"discounts.override\"]"),
            staff("u-2", sampleText(language, "\u00c9lodie Martin", "إلياس مراد"),
                  "[\"discounts.override\"]"),
            staff("u-3", sampleText(language, "Brian Kamau", "بشير كامل"), "[\"returns.process\"]"),
        };
        // The rows are captured by value, as the stream may be started long after this function
        // has returned.
        made->overrideWith(
            staffMembersProvider,
            StreamProvider<std::vector<StaffMember>>(
                [rows](Ref, StreamSink<std::vector<StaffMember>> sink) -> QCoro::Task<> {
                    sink.add(rows);
                    co_return;
                }));
    }
    return *made;
}

QWidget* discountDialog(Language language)
{
    // The texts come from the owner's locale because the title is needed before there is a dialog
    // to ask.
    const AppLocalizations l = AppLocalizations::of(dialogOwner(language));
    // The dialog opens on a valid discount of 12.5 percent, which the text set below replaces.
    auto* dialog = new DiscountDialog(
        dialogOwner(language),
        l.lineDiscountTitle(sampleText(language, "Paracetamol 500 mg", "باراسيتامول 500 ملغ")),
        core::Discount{core::DiscountType::percent, core::Decimal::parse("12.500")});
    // The refusal of a percentage above 100, under the field.
    dialog->findChild<QLineEdit*>(QStringLiteral("discount-value"))->setText(QStringLiteral("150"));
    // Pressed only after the text is in, since the press is what makes the dialog judge the value:
    // 150 is over the limit, so it stays open with its message.
    press(dialog, "discount-apply");
    return embedded(dialog, language);
}

core::CalendarDate date(const char* text)
{
    return core::CalendarDate::parse(text);
}

QWidget* lotPicker(Language language)
{
    // The lots run from the earliest expiry to the latest, and the one named to the dialog is the
    // second, so the choice shown is not simply the first row.
    const std::vector<LotOption> lots = {
        {"lot-a", "v-amox", "A-17", date("2026-09-01"), core::Decimal::parse("10.000")},
        {"lot-b", "v-amox", "B-02", date("2026-12-01"), core::Decimal::parse("20.000")},
        {"lot-c", "v-amox", "C-311", date("2027-04-15"), core::Decimal::parse("2.500")},
    };
    return embedded(
        new LotPickerDialog(dialogOwner(language),
                            sampleText(language, "Amoxicillin 250 mg", "أموكسيسيلين 250 ملغ"), lots,
                            std::string("lot-b")),
        language);
}

QWidget* approvalCandidates(Language language)
{
    return embedded(
        new ApprovalDialog(dialogOwner(language), sampleStaff(language), "discounts.override"),
        language);
}

// Asks for "sales.void", which nobody in the sample staff holds, and so draws the dialog without
// candidates. It also passes a title and a body of its own, where the other approval blocks leave
// the defaults.
QWidget* approvalNobody(Language language)
{
    const AppLocalizations l = AppLocalizations::of(dialogOwner(language));
    auto* dialog = new ApprovalDialog(dialogOwner(language), sampleStaff(language), "sales.void",
                                      l.voidManagerTitle(), l.voidManagerBody());
    return embedded(dialog, language);
}

QWidget* approvalChosen(Language language)
{
    auto* dialog =
        new ApprovalDialog(dialogOwner(language), sampleStaff(language), "discounts.override");
    // The button's name ends in the staff id, so it depends on "u-1" being in the sample staff.
    // The approver is chosen first and the PIN typed after; nothing is confirmed, so the block
    // stops at the filled field.
    press(dialog, "approver-u-1");
    dialog->findChild<QLineEdit*>(QStringLiteral("approval-pin"))->setText(QStringLiteral("1234"));
    return embedded(dialog, language);
}

QWidget* saveQuotation(Language language)
{
    // Both optional-looking details are filled in and the dialog is left unsaved, so it is drawn
    // as it looks just before saving.
    auto* dialog = new SaveQuotationDialog(dialogOwner(language));
    dialog->findChild<QLineEdit*>(QStringLiteral("quotation-customer"))
        ->setText(sampleText(language, "Mary Atieno", "مريم عطية"));
    dialog->findChild<QLineEdit*>(QStringLiteral("quotation-phone"))
        ->setText(QStringLiteral("+254 700 000 001"));
    return embedded(dialog, language);
}

// The gallery records nothing: a completion that is never pressed.
QCoro::Task<CompletedSale> noSale(std::vector<core::Payment>, std::optional<std::int64_t>)
{
    // The signature is the one the checkout dialog expects of its completion; the co_return makes
    // it a coroutine that ends at once with an empty sale.
    co_return CompletedSale{};
}

QWidget* checkoutDialog(Language language)
{
    // Amounts are whole numbers of the smallest unit: 355000 stands for 3550.00. After 1550.00 by
    // mobile money, 2000.00 is left for cash, and a tendered 2500 covers it with 500.00 over.
    auto* dialog = new CheckoutDialog(dialogOwner(language), 355000, noSale,
                                      sampleText(language, "Amina Odhiambo", "أمينة عبد الله"));
    // Part by mobile money, the rest in cash with a larger note.
    dialog->findChild<QLineEdit*>(QStringLiteral("amount-mobile_money"))
        ->setText(QStringLiteral("1550.00"));
    // Comes after the mobile money amount, because the rest is what that amount leaves open.
    dialog->findChild<QPushButton*>(QStringLiteral("rest-cash"))->click();
    auto* tendered = dialog->findChild<QLineEdit*>(QStringLiteral("tendered"));
    tendered->setText(QStringLiteral("2500"));
    // setText emits textChanged but not textEdited, which Qt keeps for typing by the user. The
    // signal is sent by hand so that whatever listens for typing sees the new amount.
    emit tendered->textEdited(tendered->text());
    return embedded(dialog, language);
}

QWidget* checkoutShort(Language language)
{
    // The amount due is 1250.50 and only 1000 is tendered, so 250.50 is missing when the
    // completion is pressed. No cashier name is passed here, unlike in the other checkout block.
    auto* dialog = new CheckoutDialog(dialogOwner(language), 125050, noSale);
    auto* tendered = dialog->findChild<QLineEdit*>(QStringLiteral("tendered"));
    tendered->setText(QStringLiteral("1000"));
    emit tendered->textEdited(tendered->text());
    press(dialog, "checkout-complete");
    return embedded(dialog, language);
}

QWidget* holdDialog(Language language)
{
    // The label is long on purpose for a field in a canvas 420 wide.
    auto* dialog = new HoldDialog(dialogOwner(language));
    dialog->findChild<QLineEdit*>(QStringLiteral("hold-label"))
        ->setText(
            sampleText(language, "Mrs Otieno, back after the bank", "السيدة عطية، تعود بعد البنك"));
    return embedded(dialog, language);
}

DateTime sampleTime(int hour, int minute)
{
    // The time is built in the machine's own zone and then turned into milliseconds since the
    // epoch, so a view that formats local time shows 14:05 wherever the gallery runs.
    const QDateTime local(QDate(2026, 3, 10), QTime(hour, minute));
    return DateTime(std::chrono::milliseconds(local.toMSecsSinceEpoch()));
}

// A container whose held sales are the sample's.
Providers& sampleHeld(Language language)
{
    static std::map<Language, std::unique_ptr<Providers>> containers;
    auto& made = containers[language];
    if (!made) {
        made = std::make_unique<Providers>();
        offTheMachine(*made);
        const std::string cashier =
            sampleText(language, "Grace Wanjiru", "غادة وهبي").toStdString();
        // The cart lines of a held sale are stored as JSON text. The two texts differ in their
        // number of entries, two and three, so the rows of the dialog have different counts to
        // show.
        const std::string twoLines = R"([{"variant_id":"v-1","quantity":"1"},)"
                                     R"({"variant_id":"v-2","quantity":"2"}])";
        const std::string threeLines = R"([{"variant_id":"v-1","quantity":"1"},)"
                                       R"({"variant_id":"v-2","quantity":"2"},)"
                                       R"({"variant_id":"v-3","quantity":"1"}])";
        // The other held sale is a Latin-named cashier's: in Arabic its count must stay by its
        // noun, not join the name.
        const std::vector<HeldSale> rows = {
            HeldSale("01jheld0000000000000000003",
                     sampleText(language, "Mrs Otieno", "السيدة عطية").toStdString(), cashier,
                     twoLines, std::nullopt, sampleTime(14, 5), "open"),
            HeldSale("01jheld0000000000000000002", std::nullopt, "Ann Lee", threeLines,
                     std::nullopt, sampleTime(9, 40), "open"),
        };
        // Replaces the held sales of this container alone; its cart is left as it is and is filled
        // by heldSalesDialog.
        made->overrideWith(
            heldSalesProvider,
            StreamProvider<std::vector<HeldSale>>(
                [rows](Ref, StreamSink<std::vector<HeldSale>> sink) -> QCoro::Task<> {
                    sink.add(rows);
                    co_return;
                }));
    }
    return *made;
}

QWidget* heldSalesDialog(Language language)
{
    Providers& providers = sampleHeld(language);
    auto* dialog = new HeldSalesDialog(dialogOwner(language), providers);
    // The refusal shown while the cart still has lines.
    providers.notifier(cartProvider)
        .setState(core::Cart{.items = {core::CartItem({.variantId = "v-9",
                                                       .productName = "Soap",
                                                       .quantity = core::Decimal::fromInt(1)})}});
    // The name ends in the id of the second held sale in sampleHeld; the two must be changed
    // together.
    press(dialog, "held-resume-01jheld0000000000000000002");
    return embedded(dialog, language);
}

// Both parameters are ignored: whatever sale is asked for, the answer is this one record, in
// English for every language.
QCoro::Task<SaleReceiptRecord> sampleReceipt(Providers&, std::string)
{
    const std::string id = "s-1";
    const auto line = [&id](std::int64_t no, const char* name, const char* quantity,
                            std::int64_t price, std::int64_t off, std::int64_t total) {
        // The amount before discount is rebuilt as total + off: for the soap 4300 + 1250 = 5550,
        // which is 2 x 2775. The quantity is passed twice, so sold and base quantity are equal.
        return SaleLine(id, no, "v", std::nullopt, name, quantity, quantity, price, std::nullopt,
                        std::nullopt, std::nullopt, "0", false, total + off, off, 0, 0, total);
    };
    co_return SaleReceiptRecord{
        .sale =
            Sale(id, "R1-000123", "sh", "u", "u-1", sampleTime(14, 5), sampleTime(14, 5),
                 std::nullopt, std::nullopt, 12250, 1250, 1690, 11000, 20000, 9000, std::nullopt),
        .lines = {line(1, "Amoxicillin 250 mg", "2.000", 450, 0, 900),
                  line(2, "Rice (5 kg bag)", "1.000", 5800, 0, 5800),
                  line(3, "Soap", "2.000", 2775, 1250, 4300)},
        .payments = {SalePayment(id, 0, "cash", 8000, 20000),
                     SalePayment(id, 1, "mobile_money", 3000, std::nullopt)},
        .approverName = "Amina Odhiambo",
        .letterhead = {.businessName = "Corner Pharmacy",
                       .header = "Main street 4\nTel. 0700 000 001",
                       .footer = "Thank you for your visit",
                       .locationName = "Westlands",
                       .registerName = "Till 1"},
        .lots = {{1, core::LineLot{"lot-a", "A-17", "2026-09-01"}}},
    };
}

Providers& sampleReceipts()
{
    static Providers providers;
    // A static initialised by a lambda runs its body once, on the first call, so the overrides are
    // not repeated. It stands after the container it fills, as statics in a function are
    // initialised in the order they are reached.
    static const bool overridden = [] {
        offTheMachine(providers);
        providers.overrideWith(saleReceiptLoaderProvider, Provider<SaleReceiptLoader>([](Ref) {
                                   return SaleReceiptLoader{&sampleReceipt};
                               }));
        return true;
    }();
    (void)overridden;
    return providers;
}

QWidget* receiptDialog(Language language)
{
    // The sale id only has to be given, as the sample loader does not look at it.
    return embedded(new ReceiptDialog(dialogOwner(language), sampleReceipts(), "s-1", false),
                    language);
}

QWidget* tillRows(Language language)
{
    const AppLocalizations l = AppLocalizations::of(dialogOwner(language));
    // There is no dialog to embed, so the box sets its locale itself and its rows inherit it.
    auto* box = new QWidget;
    box->setLocale(localeOf(language));
    auto* column = new QVBoxLayout(box);
    column->addWidget(
        new TotalRow(sampleText(language, "Subtotal", "المجموع الفرعي"), 480000, false));
    // The discount is passed as a negative amount, so the rows add up as shown: 480000 - 125000 =
    // 355000.
    column->addWidget(new TotalRow(
        discountLabel(l,
                      core::Discount{core::DiscountType::amount, core::Decimal::fromInt(125000)}),
        -125000, false));
    column->addWidget(new TotalRow(sampleText(language, "Total", "الإجمالي"), 355000, true));
    column->addSpacing(12);
    column->addWidget(new Figure(l.methodMobileMoney(), QStringLiteral("1,200.00")));
    column->addWidget(
        new Figure(sampleText(language, "Difference", "الفرق"), QStringLiteral("-50.00"), true, 3));
    // The stretch takes the spare height, so the rows keep their own height at the top of the
    // canvas.
    column->addStretch(1);
    return box;
}

QWidget* snackBar(Language language)
{
    auto* host = new QWidget;
    // The host has no layout that could give it a height, so a minimum keeps room for the bar.
    host->setMinimumHeight(120);
    // The texts are looked up straight from the locale, with no need for the shared dialog owner.
    // The undo action is empty, since there is nothing to take back.
    const AppLocalizations l = lookupAppLocalizations(localeOf(language));
    SnackBar* bar = new SnackBar(host);
    bar->showMessage(l.discountInvalid(), sampleText(language, "Undo", "تراجع"), [] {});
    return host;
}

} // namespace

QList<GalleryBlock> tillBlocks()
{
    // The last two entries name no kind and so keep the default, a piece drawn at its own size;
    // the dialogs are also checked at the window sizes.
    return {
        {QStringLiteral("till-discount-dialog"), QSize(460, 420), discountDialog,
         BlockKind::dialog},
        {QStringLiteral("till-lot-picker"), QSize(540, 460), lotPicker, BlockKind::dialog},
        {QStringLiteral("till-approval-candidates"), QSize(480, 420), approvalCandidates,
         BlockKind::dialog},
        {QStringLiteral("till-approval-none"), QSize(480, 340), approvalNobody, BlockKind::dialog},
        {QStringLiteral("till-approval-pin"), QSize(480, 360), approvalChosen, BlockKind::dialog},
        {QStringLiteral("till-save-quotation"), QSize(480, 400), saveQuotation, BlockKind::dialog},
        {QStringLiteral("till-checkout"), QSize(480, 640), checkoutDialog, BlockKind::dialog},
        {QStringLiteral("till-checkout-short"), QSize(480, 600), checkoutShort, BlockKind::dialog},
        {QStringLiteral("till-receipt"), QSize(440, 720), receiptDialog, BlockKind::dialog},
        {QStringLiteral("till-hold"), QSize(420, 300), holdDialog, BlockKind::dialog},
        {QStringLiteral("till-held-sales"), QSize(500, 360), heldSalesDialog, BlockKind::dialog},
        {QStringLiteral("till-rows"), QSize(420, 280), tillRows},
        {QStringLiteral("till-snack-bar"), QSize(620, 160), snackBar},
    };
}

} // namespace pos::gallery
