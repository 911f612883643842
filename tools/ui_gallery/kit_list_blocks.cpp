// Sample row lists, a trial balance and the scan field, in English and in Arabic.
#include "tools/ui_gallery/kit_list_blocks.h"

#include "pos_core/json.h"
#include "tools/ui_gallery/gallery_sample.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/paged_list.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/report_table_view.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/scan_field.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_text.h"

#include <nlohmann/json.hpp>

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <vector>

namespace pos::gallery {
namespace {

using namespace pos::app;

// Each row shows a different mix: row-1 has two subtitle parts and a fraction, row-2 a negative
// figure and an extra action, row-3 is disabled although it has a tap handler, and row-4 has
// neither subtitle nor handler. Keep these differences when changing the texts, since they are
// what the block has to show.
QWidget* rowList(Language language)
{
    const auto t = [language](const char* english, const char* arabic) {
        return sampleText(language, english, arabic);
    };
    const AppLocalizations l = lookupAppLocalizations(localeOf(language));
    auto* list = new RowList(QStringLiteral("stock-levels"));
    // Does nothing when called, but a row given it has a tap handler set, which row-4 does not.
    const auto open = [] {};
    list->setSections(
        {
            {QStringLiteral("main"),
             t("Main street", "الشارع الرئيسي"),
             {
                 {.key = QStringLiteral("row-1"),
                  .title = t("Paracetamol 500 mg · 20 tablets", "باراسيتامول 500 ملغ · 20 قرصاً"),
                  .subtitle = {t("Main street", "الشارع الرئيسي"), QStringLiteral("PAR-500-20")},
                  .trailing = QStringLiteral("124.5"),
                  .onTap = open},
                 {.key = QStringLiteral("row-2"),
                  .title = t("Bandage roll", "لفافة ضماد"),
                  .subtitle = {t("Main street", "الشارع الرئيسي")},
                  .trailing = QStringLiteral("-3"),
                  .onTap = open,
                  .actions = {{QStringLiteral("row-2-count"), appIcon(Icon::plus),
                               t("Count again", "أعد العدّ"), [] {}}}},
                 {.key = QStringLiteral("row-3"),
                  .title = t("Cough syrup (no longer sold)", "شراب السعال (لم يعد يُباع)"),
                  .subtitle = {t("Main street", "الشارع الرئيسي"), QStringLiteral("CS-100")},
                  .trailing = QStringLiteral("0"),
                  .disabled = true,
                  .onTap = open},
             }},
            {QStringLiteral("harbour"),
             t("Harbour road", "طريق الميناء"),
             {
                 {.key = QStringLiteral("row-4"),
                  .title = t("Vitamin C 1000 mg", "فيتامين سي 1000 ملغ"),
                  .trailing = QStringLiteral("48")},
             }},
        },
        l.noProducts());
    auto* more = new LoadMoreFooter([] {});
    more->setState(true, false);
    return paddedSample({list, more, firstPageNote(l, 25)});
}

// A list long enough to make only the rows in sight, seen scrolled to its end: its later rows
// stand higher than its first ones, from which the height of the rows not yet made is estimated.
QWidget* longRowListAtItsEnd(Language language)
{
    auto* list = new RowList(QStringLiteral("stock-levels"));
    std::vector<RowEntry> rows;
    // The count must stay above SlicedColumn::sliceSize, or no row would get a subtitle and the
    // rows would all be of one kind. The trailing figure is the row's index, so the true end of
    // the list can be told by its last row reading 999.
    for (int i = 0; i < 1'000; ++i) {
        rows.push_back({.key = QStringLiteral("row-%1").arg(i),
                        .title = sampleText(language, "Vitamin C 1000 mg", "فيتامين سي 1000 ملغ"),
                        .trailing = QString::number(i),
                        .onTap = [] {}});
        // Rows 0 to sliceSize - 1 have a title only; the row at index sliceSize is the first with
        // a subtitle, and so the first of the taller ones.
        if (i >= static_cast<int>(SlicedColumn::sliceSize))
            rows.back().subtitle = {sampleText(language, "Main street", "الشارع الرئيسي"),
                                    QStringLiteral("VC-%1").arg(i)};
    }
    list->setRows(rows, QString());
    // The cast gives null for anything but a QScrollArea, and the next line uses the result
    // unchecked, so this depends on what scrolledBody returns.
    auto* body = qobject_cast<QScrollArea*>(scrolledBody(list, unpadded()));
    QScrollBar* bar = body->verticalScrollBar();
    // Setting the value once here would not reach the end: a scroll bar clamps to its present
    // maximum, and that maximum moves when the layout runs and when estimated heights give way to
    // real ones. Following each change of range brings the view to the end again until the range
    // settles. With the bar as context object, the connection goes when the bar does.
    QObject::connect(bar, &QScrollBar::rangeChanged, bar,
                     [bar](int, int maximum) { bar->setValue(maximum); });
    return body;
}

// The figures are typed in, not added up, so they must be kept in step by hand. Debits are 425000
// + 1120050 + 279500 = 1824550 and credits 312000 + 48550 + 1464000 = 1824550; both appear in the
// summary and again in the total row, and the summary also counts the 6 accounts. Changing one
// account means changing those places too.
Json trialBalance(Language language)
{
    const auto t = [language](const char* english, const char* arabic) {
        // Json holds its strings as UTF-8 std::string, so the QString is converted here, which
        // keeps the Arabic intact.
        return sampleText(language, english, arabic).toStdString();
    };
    // An account fills one side and passes nullptr for the other, which becomes a JSON null and
    // not a zero. The cell keys must match the "key" values in "columns"; the date is the same for
    // all accounts.
    const auto account = [&](const char* code, const char* english, const char* arabic, Json debit,
                             Json credit) {
        return Json{{"cells",
                     {{"code", code},
                      {"name", t(english, arabic)},
                      {"debit", debit},
                      {"credit", credit},
                      {"date", "2026-03-31"}}}};
    };
    // Braces alone are ambiguous in this JSON library: a list whose items are all pairs led by a
    // string becomes an object, other lists become arrays. Json::array states outright that the
    // summary, columns and rows are lists. Heading and total rows carry only some of the cells.
    return Json{
        {"key", "trial-balance"},
        {"title", t("Trial balance", "ميزان المراجعة")},
        {"subtitle", t("1 to 31 March 2026", "من 1 إلى 31 مارس 2026")},
        {"summary",
         Json::array({
             {{"label", t("Debits", "المدين")}, {"type", "money"}, {"value", 1824550}},
             {{"label", t("Credits", "الدائن")}, {"type", "money"}, {"value", 1824550}},
             {{"label", t("Accounts", "الحسابات")}, {"value", 6}},
         })},
        {"columns",
         Json::array({
             {{"key", "code"}, {"label", t("Code", "الرمز")}},
             {{"key", "name"}, {"label", t("Account", "الحساب")}},
             {{"key", "debit"}, {"label", t("Debit", "مدين")}, {"type", "money"}},
             {{"key", "credit"}, {"label", t("Credit", "دائن")}, {"type", "money"}},
             {{"key", "date"}, {"label", t("Last entry", "آخر قيد")}, {"type", "date"}},
         })},
        {"rows",
         Json::array({
             {{"style", "heading"}, {"cells", {{"name", t("Assets", "الأصول")}}}},
             account("1000", "Cash", "النقدية", 425000, nullptr),
             account("1100", "Bank", "المصرف", 1120050, nullptr),
             account("1200", "Stock at cost", "المخزون بالتكلفة", 279500, nullptr),
             {{"style", "heading"}, {"cells", {{"name", t("Liabilities", "الخصوم")}}}},
             account("2000", "Supplier payables", "ذمم الموردين", nullptr, 312000),
             account("2100", "Sales tax payable", "ضريبة المبيعات المستحقة", nullptr, 48550),
             account("4000", "Sales", "المبيعات", nullptr, 1464000),
             {{"style", "total"},
              {"cells",
               {{"name", t("Total", "الإجمالي")}, {"debit", 1824550}, {"credit", 1824550}}}},
         })},
    };
}

// The sample goes through Report::fromJson instead of being built as a Report, so its keys have to
// be the ones that function reads.
QWidget* reportTable(Language language)
{
    return paddedSample(new ReportTableView(Report::fromJson(trialBalance(language))));
}

// The field works on the sample's own providers, so that same sample must hold it. What is scanned
// goes to an empty callback and is dropped.
QWidget* scanField(Language language)
{
    auto* sample = new Sample(language);
    auto* field = new ScanField(sample->providers(), [](const QString&) {});
    return sample->hold(paddedSample(field));
}

} // namespace

// The short and the long list share one size, so the two can be compared side by side; the trial
// balance gets the widest block for its five columns.
QList<GalleryBlock> kitListBlocks()
{
    return {
        {QStringLiteral("kit-row-list"), QSize(600, 560), rowList},
        {QStringLiteral("kit-long-row-list-end"), QSize(600, 560), longRowListAtItsEnd},
        {QStringLiteral("kit-trial-balance"), QSize(860, 620), reportTable},
        {QStringLiteral("kit-scan-field"), QSize(520, 120), scanField},
    };
}

} // namespace pos::gallery
