// Sample data for every block of the gallery, in English and in Arabic.
#include "tools/ui_gallery/gallery_blocks.h"
#include "tools/ui_gallery/gallery_quotations.h"
#include "tools/ui_gallery/gallery_sales.h"
#include "tools/ui_gallery/gallery_sell.h"
#include "tools/ui_gallery/gallery_till.h"
#include "tools/ui_gallery/catalog_blocks.h"
#include "tools/ui_gallery/kit_blocks.h"
#include "tools/ui_gallery/team_blocks.h"
#include "tools/ui_gallery/manager_blocks.h"
#include "tools/ui_gallery/product_editor_blocks.h"
#include "tools/ui_gallery/products_blocks.h"
#include "tools/ui_gallery/accounting_blocks.h"
#include "tools/ui_gallery/ledger_blocks.h"
#include "tools/ui_gallery/today_blocks.h"
#include "tools/ui_gallery/stock_blocks.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/pos/staff_auth.h"
#include "pos_app/screens/back_office/kit/page_intro.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/shell/workspace_sidebar.h"
#include "pos_app/state/error_message.h"
#include "pos_app/theme/brand_title.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/step_card.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/va_area_card.h"
#include "pos_app/ui/va_bar_list.h"
#include "pos_app/ui/va_card_grid.h"
#include "pos_app/ui/va_compare_bars.h"
#include "pos_app/ui/va_empty_state.h"
#include "pos_app/ui/va_module_row.h"
#include "pos_app/ui/va_module_tile.h"
#include "pos_app/ui/va_notice.h"
#include "pos_app/ui/va_section_header.h"
#include "pos_app/ui/va_skeleton.h"
#include "pos_app/ui/va_stat_card.h"
#include "pos_app/ui/va_status_pill.h"
#include "pos_app/ui/va_tile_grid.h"
#include "pos_core/rule_violation.h"
#include "tools/ui_gallery/sample_icons.h"
#include "tools/ui_gallery/touch_blocks.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace pos::gallery {
namespace {

using namespace pos::app;

// The text in the gallery's language.
class Texts {
public:
    explicit Texts(Language language) : m_language(language) {}
    // Lets the samples write t("English", "Arabic"). Only Arabic gets the second text; French or
    // Chinese, for example, show the English one.
    QString operator()(const char* english, const char* arabic) const
    {
        return sampleText(m_language, english, arabic);
    }

private:
    Language m_language;
};

// The message catalogue of the gallery's language, for the texts the screens take from it.
AppLocalizations catalogue(Language language)
{
    // Unlike Texts, this looks up the locale of each gallery language, so a French block can mix
    // French catalogue texts with English sample texts.
    return lookupAppLocalizations(localeOf(language));
}

// The button has no parent yet, so the caller has to put it in a layout or hand it to a widget.
// The variant is set before the button is first shown, because a Qt style sheet that selects on a
// property is not applied again by itself when the property changes later.
QPushButton* button(const QString& text, const char* variant)
{
    auto* b = new QPushButton(text);
    b->setProperty("variant", QString::fromLatin1(variant));
    return b;
}

// Takes over the widgets: adding them to the layout makes them children of the box, which deletes
// them with itself. A widget can therefore be passed to one column only.
QWidget* column(const QList<QWidget*>& widgets, int spacing = 12)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    // The stretch takes the spare height, so the widgets stay together at the top instead of being
    // spread over the block.
    layout->addStretch(1);
    return box;
}

// A fixed gap for places where the spacing of the surrounding layout is not enough, as between the
// parts of the step card.
QWidget* gap(int height)
{
    auto* space = new QWidget;
    space->setFixedHeight(height);
    return space;
}

QWidget* flow(const QList<QWidget*>& widgets)
{
    auto* box = new QWidget;
    auto* layout = new FlowLayout(8, 8, false, box);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    return box;
}

// Four cards for four cases of the change figure: a rise that is good, a rise that is bad because
// higherIsBetter is false, a change of exactly zero, and no change at all. Two cards have a
// caption and two have none. Each call makes new widgets without a parent, which the caller owns.
QList<QWidget*> allStatCards(const Texts& t)
{
    return {
        new VaStatCard({.label = t("Net sales", "صافي المبيعات"),
                        .value = t("KES 48,250.00", "48,250.00 شلن"),
                        .caption = t("vs last week", "مقارنة بالأسبوع الماضي"),
                        .change = 0.125,
                        .icon = chartIcon(),
                        .higherIsBetter = true}),
        new VaStatCard({.label = t("Returns", "المرتجعات"),
                        .value = t("KES 1,200.00", "1,200.00 شلن"),
                        .caption = t("3 receipts", "3 إيصالات"),
                        .change = 0.08,
                        .icon = receiptIcon(),
                        .higherIsBetter = false}),
        new VaStatCard({.label = t("Customers", "العملاء"),
                        .value = QStringLiteral("312"),
                        .caption = std::nullopt,
                        .change = 0.0,
                        .icon = peopleIcon(),
                        .higherIsBetter = true}),
        new VaStatCard({.label = t("Average sale", "متوسط البيع"),
                        .value = t("KES 154.65", "154.65 شلن"),
                        .caption = std::nullopt,
                        .change = std::nullopt,
                        .icon = cartIcon(),
                        .higherIsBetter = true}),
    };
}

// The first `count` sample cards; the others are not made to be lost.
QList<QWidget*> statCards(const Texts& t, qsizetype count = 4)
{
    // Every card is made first and the surplus deleted, since a card without a parent would
    // otherwise never be freed. With count 3, sliced(3) holds only the fourth card, which is
    // deleted, and resize(3) then drops its dangling pointer. With count 4 the slice is empty. The
    // count has to be from 0 to 4, because sliced() does not accept a position past the end.
    QList<QWidget*> cards = allStatCards(t);
    qDeleteAll(cards.sliced(count));
    cards.resize(count);
    return cards;
}

// The count runs through its cases: none, zero, one digit and three digits. The last row pairs the
// widest count with the longest label, where room is tightest.
QList<QWidget*> moduleRows(const Texts& t)
{
    return {
        new VaModuleRow(cartIcon(), t("Sell", "البيع"), std::nullopt, {}),
        new VaModuleRow(receiptIcon(), t("Sales history", "سجل المبيعات"), 0, {}),
        new VaModuleRow(boxIcon(), t("Online orders", "الطلبات عبر الإنترنت"), 3, {}),
        new VaModuleRow(
            peopleIcon(),
            t("Customer accounts and their statements of account", "حسابات العملاء وكشوف حساباتهم"),
            128, {}),
    };
}

// The order is part of the contract: moduleTileBlock() picks tiles 0 and 5 by position, the only
// one made with true and the one with the longest label. A tile inserted before them changes what
// that block shows.
QList<QWidget*> moduleTiles(const Texts& t)
{
    return {
        new VaModuleTile(cartIcon(), t("Sell", "البيع"), {}, true),
        new VaModuleTile(receiptIcon(), t("Sales history", "سجل المبيعات"), {}, false),
        new VaModuleTile(boxIcon(), t("Stock levels", "مستويات المخزون"), {}, false),
        new VaModuleTile(peopleIcon(), t("Team and access", "الفريق والصلاحيات"), {}, false),
        new VaModuleTile(chartIcon(), t("Sales reports", "تقارير المبيعات"), {}, false),
        new VaModuleTile(
            receiptIcon(),
            t("Supplier payables and purchase orders", "مستحقات الموردين وأوامر الشراء"), {},
            false),
        new VaModuleTile(boxIcon(), t("Stock counts", "جرد المخزون"), {}, false),
        new VaModuleTile(infoIcon(), t("Settings", "الإعدادات"), {}, false),
    };
}

QWidget* page(Language language)
{
    const Texts t(language);
    auto* shown = new QWidget;
    // The back arrow reads its text again once it stands in the page, after the block is made.
    shown->setLocale(localeOf(language));
    // framePage() builds the frame around the widget and hands back its parts, of which only the
    // body is used here. The scrolled content is added with stretch 1, so it takes all the height
    // the header leaves.
    framePage(shown, t("Team", "الفريق"),
              {button(t("Invite", "دعوة"), "filled"), button(t("Export", "تصدير"), "outlined")})
        .body->addWidget(
            scrolledBody({pageIntro(t("People who can sign in at this business",
                                      "الأشخاص الذين يمكنهم تسجيل الدخول في هذا النشاط")),
                          new VaCardGrid(statCards(t, 3), 220, 3),
                          new VaSectionHeader(t("Members", "الأعضاء"), nullptr, peopleIcon()),
                          new VaNotice({.message = t("Amina Otieno was suspended by the owner.",
                                                     "أوقف المالك أمينة أوتينو."),
                                        .title = std::nullopt,
                                        .tone = VaTone::danger,
                                        .icon = warningIcon(),
                                        .action = nullptr})},
                         centredColumn(1200), 0),
            1);
    return shown;
}

// One header with a button and an icon, and one with only its title. The spacing is 0, so the
// distance seen between them comes from the headers themselves.
QWidget* sectionHeaders(Language language)
{
    const Texts t(language);
    return column({new VaSectionHeader(t("Today", "اليوم"),
                                       button(t("See all", "عرض الكل"), "text"), chartIcon()),
                   new VaSectionHeader(t("Recent documents", "المستندات الأخيرة"))},
                  0);
}

// One notice for each of the four tones warning, danger, success and info. Only the first has a
// title and a button; the others show the message alone, which is the shorter form.
QWidget* notices(Language language)
{
    const Texts t(language);
    return column({
        new VaNotice({.message = t("Sales are kept on this till and sent when it reconnects.",
                                   "تُحفظ المبيعات على نقطة البيع هذه وتُرسل عند عودة الاتصال."),
                      .title = t("This till is offline", "نقطة البيع هذه غير متصلة"),
                      .tone = VaTone::warning,
                      .icon = warningIcon(),
                      .action = button(t("Try again", "حاول مرة أخرى"), "outlined")}),
        new VaNotice({.message = t("This account is suspended.", "هذا الحساب موقوف."),
                      .title = std::nullopt,
                      .tone = VaTone::danger,
                      .icon = warningIcon(),
                      .action = nullptr}),
        new VaNotice({.message = t("Everything this till made has reached the server.",
                                   "وصل كل ما أنشأته نقطة البيع هذه إلى الخادم."),
                      .title = std::nullopt,
                      .tone = VaTone::success,
                      .icon = infoIcon(),
                      .action = nullptr}),
        new VaNotice(
            {.message = t("You are signed in as the owner.", "أنت مسجل الدخول بصفتك المالك."),
             .title = std::nullopt,
             .tone = VaTone::info,
             .icon = infoIcon(),
             .action = nullptr}),
    });
}

// Five tones, three with an icon and two without, so that pills of both kinds can be compared side
// by side in one flow.
QWidget* statusPills(Language language)
{
    const Texts t(language);
    return flow({new VaStatusPill(t("Active", "نشط"), VaTone::success, infoIcon()),
                 new VaStatusPill(t("Offline", "غير متصل"), VaTone::warning, warningIcon()),
                 new VaStatusPill(t("Suspended", "موقوف"), VaTone::danger),
                 new VaStatusPill(t("Draft", "مسودة"), VaTone::neutral),
                 new VaStatusPill(t("You", "أنت"), VaTone::info, peopleIcon())});
}

QWidget* statCardBlock(Language language)
{
    const Texts t(language);
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(16);
    const QList<QWidget*> cards = statCards(t);
    // Fills the grid row by row in two columns: card 0 goes to row 0, column 0, and card 3 to row
    // 3 / 2 = 1, column 3 % 2 = 1.
    for (int i = 0; i < cards.size(); ++i)
        grid->addWidget(cards[i], i / 2, i % 2);
    return box;
}

// Each item carries its amount twice, as text and as a number, and nothing here keeps the two in
// step: "KES 9,150" and 9150 have to be changed together. The items are written from the largest
// to the smallest. Only the first and third have the extra quantity text.
QWidget* barList(Language language)
{
    const Texts t(language);
    const QList<BarListItem> items{
        {t("KES 12,400", "12,400 شلن"),
         t("Paracetamol 500 mg tablets", "أقراص باراسيتامول 500 ملغ"), t("148 packs", "148 عبوة"),
         12400},
        {t("KES 9,150", "9,150 شلن"),
         t("Amoxicillin 250 mg capsules", "كبسولات أموكسيسيلين 250 ملغ"), std::nullopt, 9150},
        {t("KES 6,020", "6,020 شلن"), t("Oral rehydration salts", "أملاح الإماهة الفموية"),
         t("301 sachets", "301 كيس"), 6020},
        {t("KES 2,800", "2,800 شلن"), t("Vitamin C 1000 mg", "فيتامين سي 1000 ملغ"), std::nullopt,
         2800},
        {t("KES 950", "950 شلن"), t("Plasters, assorted", "لصقات متنوعة"), std::nullopt, 950},
        {t("KES 700", "700 شلن"), t("Hand sanitiser", "معقم اليدين"), std::nullopt, 700},
        {t("KES 300", "300 شلن"), t("Cotton wool", "قطن طبي"), std::nullopt, 300},
    };
    return column({new VaBarList(items, 5)});
}

// Wednesday is zero, to show a day without a bar's worth of sales, and Saturday is the highest at
// 52000. Only today's item has its flag set. The short labels are typed by hand, so 48250 is
// written as 48k, and a changed number needs its label changed too.
QWidget* compareBars(Language language)
{
    const Texts t(language);
    const QList<CompareBarsItem> items{
        {false, QStringLiteral("31k"), t("Mon", "الإثنين"), 31000},
        {false, QStringLiteral("27k"), t("Tue", "الثلاثاء"), 27000},
        {false, QStringLiteral("0"), t("Wed", "الأربعاء"), 0},
        {false, QStringLiteral("44k"), t("Thu", "الخميس"), 44000},
        {false, QStringLiteral("38k"), t("Fri", "الجمعة"), 38000},
        {false, QStringLiteral("52k"), t("Sat", "السبت"), 52000},
        {true, QStringLiteral("48k"), t("Today", "اليوم"), 48250},
    };
    return column({new VaCompareBars(items, 140)});
}

QWidget* moduleTileBlock(Language language)
{
    const Texts t(language);
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QList<QWidget*> tiles = moduleTiles(t);
    // Top alignment lets each tile keep its own height, so a tile with a short label is not
    // stretched to match the one beside it.
    row->addWidget(tiles[0], 1, Qt::AlignTop);
    row->addWidget(tiles[5], 1, Qt::AlignTop);
    // The six tiles that were not placed have no parent, so they are deleted here. The loop starts
    // at 1 because tile 0 is in the row, and it skips 5 for the same reason. The two picks above
    // and this loop have to change together.
    for (int i = 1; i < tiles.size(); ++i)
        if (i != 5)
            delete tiles[i];
    return box;
}

QWidget* areaCard(Language language)
{
    const Texts t(language);
    // The card is given freshly made rows; they cannot be shared with moduleRowBlock(), because a
    // widget has one parent at a time.
    return column({new VaAreaCard(cartIcon(), t("Selling", "البيع"), moduleRows(t))});
}

// The same rows as in the area card, but on a plain card without its heading. Spacing 0 makes the
// rows touch, and the 4 pixel margins keep the first and last off the card's edge.
QWidget* moduleRowBlock(Language language)
{
    const Texts t(language);
    auto* card = new QFrame;
    card->setProperty("variant", QStringLiteral("flat-card"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(0);
    for (QWidget* row : moduleRows(t))
        layout->addWidget(row);
    return column({card});
}

QWidget* cardGrid(Language language)
{
    const Texts t(language);
    QList<QWidget*> cards = statCards(t);
    // A second call makes new cards, since the same widget cannot stand in the grid twice. That
    // gives 4 + 3 = 7 cards, a number that divides by neither two nor three, so the last row of
    // such a grid is left partly empty.
    cards += statCards(t, 3);
    return column({new VaCardGrid(cards, 280, 3)});
}

// The language is not used, because a skeleton has no text.
QWidget* skeletons(Language)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The alignment keeps each skeleton at its own width; without it the layout would stretch them
    // all to the full width. Leading means left in English and right in Arabic, so the shapes
    // follow the reading direction.
    layout->addWidget(new VaSkeleton(20, 240), 0, Qt::AlignLeading);
    layout->addWidget(new VaSkeleton(56, 388), 0, Qt::AlignLeading);
    layout->addWidget(new VaSkeleton(56, 388), 0, Qt::AlignLeading);
    layout->addWidget(new VaSkeleton(14, 160), 0, Qt::AlignLeading);
    layout->addStretch(1);
    return box;
}

// The language is not used, as the title is made from a size alone. It is shown three times: in a
// top bar, by itself and squeezed.
QWidget* brandTitles(Language)
{
    auto* bar = new QFrame;
    bar->setProperty("variant", QStringLiteral("top-bar"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 10, 16, 10);
    auto* topBarTitle = new BrandTitle(28);
    topBarTitle->setProperty("textStyle", QStringLiteral("title-large"));
    barRow->addWidget(topBarTitle);
    barRow->addStretch(1);

    auto* narrow = new BrandTitle(24);
    // The fixed width of 80 shows what the title does when it has too little room.
    narrow->setFixedWidth(80);
    return column({bar, new BrandTitle(24), narrow}, 16);
}

// Texts come from two places: the sentence in the body is a sample text in English or Arabic,
// while the title, the placeholder, the error and the buttons come from the message catalogue and
// follow each gallery language.
QWidget* stepCard(Language language)
{
    const Texts t(language);
    const AppLocalizations l = catalogue(language);
    auto* body = new ThemedText(
        t("Pick your name, then enter your PIN.", "اختر اسمك، ثم أدخل رقم التعريف الشخصي."),
        TextRole::bodyMedium);
    body->setMaxLines(0);
    auto* pin = new QLineEdit;
    pin->setPlaceholderText(l.pinLabel());
    // Password mode hides what is typed, so the field looks as it does when someone enters a PIN.
    pin->setEchoMode(QLineEdit::Password);
    // The error line as a screen fills it: the catalogue's text for the failure caught.
    const QString refused = errorMessage(
        l, std::make_exception_ptr(StaffSignInException(StaffSignInFailure::wrongPin)));
    // The parts are stacked in this order. The error stands directly under the PIN field with no
    // gap between, so that it reads as belonging to it.
    return new StepCard(l.signInTitle(),
                        {body, gap(16), pin, new ErrorText(refused), gap(16),
                         button(l.managerSignInButton(), "filled"), button(l.back(), "text")});
}

QWidget* errorTexts(Language language)
{
    const Texts t(language);
    const AppLocalizations l = catalogue(language);
    // The second character is the capital letter O and not a zero, so the text is not a number and
    // fits the error below it.
    auto* amount = new QLineEdit(QStringLiteral("5O"));
    // Set by hand, because nothing checks the field in this sample. It marks the field itself; the
    // message is a separate widget.
    amount->setProperty("error", true);
    auto* reason = new QLineEdit;
    reason->setPlaceholderText(t("Reason", "السبب"));
    // The violation carries only a code. errorMessage() turns it into the catalogue's text, so the
    // line is worded as in the app and follows the language.
    const QString invalid =
        errorMessage(l, std::make_exception_ptr(pos::core::RuleViolation("amount_invalid")));
    // The second field has an ErrorText without a message, to show beside the first how the form
    // looks when a field has no error.
    return column({amount, new ErrorText(invalid), reason, new ErrorText(std::nullopt),
                   button(l.back(), "filled")},
                  8);
}

// Plain Qt controls, each in a state worth seeing in the theme: a disabled button, a checked chip
// and segment, a tab bar, a filled table, an empty field and a partly filled progress bar.
QWidget* controls(Language language)
{
    const Texts t(language);
    auto* disabled = button(t("Disabled", "معطّل"), "filled");
    disabled->setEnabled(false);
    auto* chip = button(t("Medicines", "الأدوية"), "chip");
    // Has to come before setChecked(), which does nothing on a button that is not checkable. The
    // same holds for the segment below.
    chip->setCheckable(true);
    chip->setChecked(true);
    auto* segment = button(t("Day", "يوم"), "segment");
    segment->setCheckable(true);
    segment->setChecked(true);

    auto* tabs = new QTabBar;
    tabs->addTab(t("Overview", "نظرة عامة"));
    tabs->addTab(t("Products", "المنتجات"));
    tabs->addTab(t("Stock", "المخزون"));
    // Leaves out the base line that Qt draws under a tab bar, since there is no tab page below for
    // it to join.
    tabs->setDrawBase(false);

    auto* model = new QStandardItemModel(2, 3);
    model->setHorizontalHeaderLabels(
        {t("Product", "المنتج"), t("Qty", "الكمية"), t("Total", "الإجمالي")});
    // The model takes ownership of each item it is given, so the items need no deleting.
    model->setItem(0, 0, new QStandardItem(t("Paracetamol 500 mg", "باراسيتامول 500 ملغ")));
    model->setItem(0, 1, new QStandardItem(QStringLiteral("2")));
    model->setItem(0, 2, new QStandardItem(QStringLiteral("240.00")));
    model->setItem(1, 0, new QStandardItem(t("Cotton wool", "قطن طبي")));
    model->setItem(1, 1, new QStandardItem(QStringLiteral("1")));
    model->setItem(1, 2, new QStandardItem(QStringLiteral("85.00")));
    auto* table = new QTableView;
    table->setModel(model);
    // setModel() does not take ownership, so the model is made a child of the table and goes away
    // with it.
    model->setParent(table);
    table->verticalHeader()->hide();
    // The last column takes whatever width is left, so no empty strip remains beside it.
    table->horizontalHeader()->setStretchLastSection(true);
    // A table grows to fill the space it is offered; the fixed height keeps it to about its two
    // rows and leaves room for the progress bar.
    table->setFixedHeight(130);

    auto* field = new QLineEdit;
    field->setPlaceholderText(t("Search products", "ابحث عن المنتجات"));
    auto* progress = new QProgressBar;
    progress->setRange(0, 100);
    progress->setValue(60);
    // Without its text the bar shows the 60 percent by its filled part alone.
    progress->setTextVisible(false);

    // The buttons wrap together in one flow and the other controls follow below, each at the full
    // width of the column.
    return column({flow({button(t("Pay", "ادفع"), "filled"), button(t("Hold", "تعليق"), "outlined"),
                         button(t("Cancel", "إلغاء"), "text"), disabled, chip, segment}),
                   field, tabs, table, progress},
                  12);
}

} // namespace

QString codeOf(Language language)
{
    // There is no default case, so a compiler that checks enum switches can point out a language
    // added without a code. English leaves the switch and gets the last return, which also serves
    // any value outside the enum.
    switch (language) {
    case Language::english:
        break;
    case Language::arabic:
        return QStringLiteral("ar");
    case Language::french:
        return QStringLiteral("fr");
    case Language::russian:
        return QStringLiteral("ru");
    case Language::portuguese:
        return QStringLiteral("pt");
    case Language::spanish:
        return QStringLiteral("es");
    case Language::hindi:
        return QStringLiteral("hi");
    case Language::turkish:
        return QStringLiteral("tr");
    case Language::urdu:
        return QStringLiteral("ur");
    case Language::chinese:
        return QStringLiteral("zh");
    }
    return QStringLiteral("en");
}

QLocale localeOf(Language language)
{
    // Portuguese names its country because Qt resolves a bare "pt" to Brazil, which would bring
    // Brazilian formats. The other languages are given by code alone, and Qt picks the country.
    return language == Language::portuguese ? QLocale(QLocale::Portuguese, QLocale::Portugal)
                                            : QLocale(codeOf(language));
}

QString sampleText(Language language, const char* english, const char* arabic)
{
    // The literals hold Arabic as UTF-8 bytes, so they are decoded as UTF-8; reading them as
    // Latin-1 would garble them.
    return QString::fromUtf8(sampleString(language, english, arabic));
}

// Two texts serve ten languages: Arabic gets its own and the other nine get the English one. Both
// pointers have to be non-null, since the chosen one is made into a std::string.
std::string sampleString(Language language, const char* english, const char* arabic)
{
    return language == Language::arabic ? arabic : english;
}

app::AppLocalizations sampleLocalizations(Language language)
{
    return app::lookupAppLocalizations(localeOf(language));
}

// Like column(), but with margins around it, for parts that would otherwise touch the window's
// edge. The box takes over the parts, and the stretch at the end keeps them at the top.
QWidget* paddedSample(const QList<QWidget*>& parts)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 16, 24, 16);
    for (QWidget* part : parts)
        column->addWidget(part);
    column->addStretch(1);
    return box;
}

QWidget* besideTheSidebar(QWidget* page)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Empty space as wide as the open sidebar, not the sidebar itself, so the page gets the width
    // it has in the app. In a 1280 pixel block the page is left with 1280 less expandedWidth. A
    // horizontal layout is mirrored for right-to-left languages, so in Arabic the space is on the
    // right.
    layout->addSpacing(WorkspaceSidebar::expandedWidth);
    layout->addWidget(page, 1);
    return row;
}

// Each entry pairs a name and a window size with the function that makes the widget for a
// language. Nothing is built until that function is called, so the whole list is cheap to make.
QList<GalleryBlock> galleryBlocks()
{
    QList<GalleryBlock> blocks{
        {QStringLiteral("page"), QSize(900, 560), page},
        {QStringLiteral("section-header"), QSize(480, 150), sectionHeaders},
        {QStringLiteral("notice"), QSize(520, 440), notices},
        {QStringLiteral("status-pill"), QSize(520, 100), statusPills},
        {QStringLiteral("empty-state"), QSize(480, 260),
         [](Language l) {
             // Small enough to be written in place. Texts is made for this one call, as the block
             // has a single text.
             return new VaEmptyState(receiptIcon(),
                                     Texts(l)("No sales yet today", "لا توجد مبيعات اليوم بعد"));
         }},
        {QStringLiteral("stat-card"), QSize(640, 320), statCardBlock},
        {QStringLiteral("bar-list"), QSize(440, 380), barList},
        {QStringLiteral("compare-bars"), QSize(560, 230), compareBars},
        {QStringLiteral("module-tile"), QSize(560, 120), moduleTileBlock},
        {QStringLiteral("tile-grid"), QSize(1000, 220),
         [](Language l) { return column({new VaTileGrid(moduleTiles(Texts(l)), 220)}); }},
        {QStringLiteral("area-card"), QSize(440, 320), areaCard},
        {QStringLiteral("module-row"), QSize(440, 280), moduleRowBlock},
        {QStringLiteral("card-grid"), QSize(900, 560), cardGrid},
        {QStringLiteral("skeleton"), QSize(440, 240), skeletons},
        {QStringLiteral("brand-title"), QSize(480, 180), brandTitles},
        {QStringLiteral("step-card"), QSize(640, 620), stepCard},
        {QStringLiteral("error-text"), QSize(480, 280), errorTexts},
        {QStringLiteral("controls"), QSize(680, 460), controls},
    };
    // The blocks made above come first, then those of the other groups in the order of these
    // calls, which is the order in the returned list. A new group has to be appended here to be
    // part of it, and its block names should differ from those already used.
    blocks.append(touchBlocks());
    blocks.append(tillBlocks());
    blocks.append(kitBlocks());
    blocks.append(teamBlocks());
    blocks.append(managerBlocks());
    blocks.append(catalogBlocks());
    blocks.append(productsBlocks());
    blocks.append(productEditorBlocks());
    blocks.append(ledgerBlocks());
    blocks.append(accountingBlocks());
    blocks.append(stockBlocks());
    blocks.append(salesBlocks());
    blocks.append(sellBlocks());
    blocks.append(quotationBlocks());
    blocks.append(todayBlocks());
    return blocks;
}

} // namespace pos::gallery
