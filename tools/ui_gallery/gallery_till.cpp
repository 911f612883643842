// Till dialogs with sample data, laid into the gallery's canvas instead of their own windows.
#include "tools/ui_gallery/gallery_till.h"

#include "pos_app/data/database.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/till/approval_dialog.h"
#include "pos_app/screens/till/discount_dialog.h"
#include "pos_app/screens/till/lot_picker.h"
#include "pos_app/screens/till/save_quotation_dialog.h"
#include "pos_app/screens/till/till_text.h"
#include "pos_app/screens/till/till_widgets.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_core/calendar_date.h"
#include "pos_core/decimal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace pos::gallery {
namespace {

using namespace pos::app;

QString text(Language language, const char* english, const char* arabic)
{
    return QString::fromUtf8(language == Language::english ? english : arabic);
}

QLocale localeOf(Language language)
{
    return QLocale(language == Language::english ? QStringLiteral("en") : QStringLiteral("ar"));
}

// The owner a dialog takes its language from; it lives as long as the gallery.
QWidget* owner(Language language)
{
    static std::map<Language, std::unique_ptr<QWidget>> owners;
    auto& made = owners[language];
    if (!made) {
        made = std::make_unique<QWidget>();
        made->setLocale(localeOf(language));
    }
    return made.get();
}

// The dialog as a plain widget of the canvas, so it is drawn with the rest.
QWidget* embedded(QDialog* dialog, Language language)
{
    dialog->setParent(nullptr);
    dialog->setWindowFlags(Qt::Widget);
    dialog->setLocale(localeOf(language));
    return dialog;
}

void press(QWidget* dialog, const char* key)
{
    dialog->findChild<QPushButton*>(QString::fromLatin1(key))->click();
}

StaffMember staff(const char* id, const QString& name, const char* permissions)
{
    return StaffMember(id, name.toStdString(), "manager", permissions, "20", 1, std::nullopt,
                       std::nullopt, 0, std::nullopt);
}

// A container whose staff list is the sample's, for the approval dialog.
Providers& sampleStaff(Language language)
{
    static std::map<Language, std::unique_ptr<Providers>> containers;
    auto& made = containers[language];
    if (!made) {
        made = std::make_unique<Providers>();
        const std::vector<StaffMember> rows = {
            staff("u-1", text(language, "Amina Odhiambo", "أمينة عبد الله"),
                  "[\"discounts.override\"]"),
            staff("u-2", text(language, "\u00c9lodie Martin", "إلياس مراد"),
                  "[\"discounts.override\"]"),
            staff("u-3", text(language, "Brian Kamau", "بشير كامل"), "[\"returns.process\"]"),
        };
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
    const AppLocalizations l = AppLocalizations::of(owner(language));
    auto* dialog = new DiscountDialog(
        owner(language),
        l.lineDiscountTitle(text(language, "Paracetamol 500 mg", "باراسيتامول 500 ملغ")),
        core::Discount{core::DiscountType::percent, core::Decimal::parse("12.500")});
    // The refusal of a percentage above 100, under the field.
    dialog->findChild<QLineEdit*>(QStringLiteral("discount-value"))->setText(QStringLiteral("150"));
    press(dialog, "discount-apply");
    return embedded(dialog, language);
}

core::CalendarDate date(const char* text)
{
    return core::CalendarDate::parse(text);
}

QWidget* lotPicker(Language language)
{
    const std::vector<LotOption> lots = {
        {"lot-a", "v-amox", "A-17", date("2026-09-01"), core::Decimal::parse("10.000")},
        {"lot-b", "v-amox", "B-02", date("2026-12-01"), core::Decimal::parse("20.000")},
        {"lot-c", "v-amox", "C-311", date("2027-04-15"), core::Decimal::parse("2.500")},
    };
    return embedded(new LotPickerDialog(owner(language),
                                        text(language, "Amoxicillin 250 mg", "أموكسيسيلين 250 ملغ"),
                                        lots, std::string("lot-b")),
                    language);
}

QWidget* approvalCandidates(Language language)
{
    return embedded(
        new ApprovalDialog(owner(language), sampleStaff(language), "discounts.override"), language);
}

QWidget* approvalNobody(Language language)
{
    const AppLocalizations l = AppLocalizations::of(owner(language));
    auto* dialog = new ApprovalDialog(owner(language), sampleStaff(language), "sales.void",
                                      l.voidManagerTitle(), l.voidManagerBody());
    return embedded(dialog, language);
}

QWidget* approvalChosen(Language language)
{
    auto* dialog = new ApprovalDialog(owner(language), sampleStaff(language), "discounts.override");
    press(dialog, "approver-u-1");
    dialog->findChild<QLineEdit*>(QStringLiteral("approval-pin"))->setText(QStringLiteral("1234"));
    return embedded(dialog, language);
}

QWidget* saveQuotation(Language language)
{
    auto* dialog = new SaveQuotationDialog(owner(language));
    dialog->findChild<QLineEdit*>(QStringLiteral("quotation-customer"))
        ->setText(text(language, "Mary Atieno", "مريم عطية"));
    dialog->findChild<QLineEdit*>(QStringLiteral("quotation-phone"))
        ->setText(QStringLiteral("+254 700 000 001"));
    return embedded(dialog, language);
}

QWidget* tillRows(Language language)
{
    const AppLocalizations l = AppLocalizations::of(owner(language));
    auto* box = new QWidget;
    box->setLocale(localeOf(language));
    auto* column = new QVBoxLayout(box);
    column->addWidget(new TotalRow(text(language, "Subtotal", "المجموع الفرعي"), 480000, false));
    column->addWidget(new TotalRow(
        discountLabel(l,
                      core::Discount{core::DiscountType::amount, core::Decimal::fromInt(125000)}),
        -125000, false));
    column->addWidget(new TotalRow(text(language, "Total", "الإجمالي"), 355000, true));
    column->addSpacing(12);
    column->addWidget(new Figure(l.methodMobileMoney(), QStringLiteral("1,200.00")));
    column->addWidget(
        new Figure(text(language, "Difference", "الفرق"), QStringLiteral("-50.00"), true, 3));
    column->addStretch(1);
    return box;
}

QWidget* snackBar(Language language)
{
    auto* host = new QWidget;
    host->setMinimumHeight(120);
    const AppLocalizations l = lookupAppLocalizations(localeOf(language));
    SnackBar* bar = new SnackBar(host);
    bar->showMessage(l.discountInvalid(), text(language, "Undo", "تراجع"), [] {});
    return host;
}

} // namespace

QList<GalleryBlock> tillBlocks()
{
    return {
        {QStringLiteral("till-discount-dialog"), QSize(460, 420), discountDialog},
        {QStringLiteral("till-lot-picker"), QSize(540, 460), lotPicker},
        {QStringLiteral("till-approval-candidates"), QSize(480, 420), approvalCandidates},
        {QStringLiteral("till-approval-none"), QSize(480, 340), approvalNobody},
        {QStringLiteral("till-approval-pin"), QSize(480, 360), approvalChosen},
        {QStringLiteral("till-save-quotation"), QSize(480, 400), saveQuotation},
        {QStringLiteral("till-rows"), QSize(420, 280), tillRows},
        {QStringLiteral("till-snack-bar"), QSize(620, 160), snackBar},
    };
}

} // namespace pos::gallery
