// Builds the scanner settings page, follows the scans and saves the settings.
#include "pos_app/screens/hardware/scanner_settings_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/screen_parts.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/barcode_state.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/page_back_button.h"
#include "pos_app/ui/page_scroll_area.h"
#include "pos_app/ui/page_stack.h"
#include "pos_app/ui/progress_spinner.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {
namespace {

// A typed whole number limited to `low`..`high`, `fallback` when it is none. The fields take
// digits only, so a number too long for 64 bits is a big one, not a missing one.
std::int64_t limitedInput(const QString& text, std::int64_t fallback, std::int64_t low,
                          std::int64_t high)
{
    // An untouched number passes through the clamp. With the gap's limits 10 to 500 and fallback
    // 50, "5" gives 10, "120" stays 120, "9999" gives 500 and an empty field gives 50.
    const QString typed = text.trimmed();
    bool number = false;
    const qlonglong value = typed.toLongLong(&number);
    if (!number) {
        // Conversion also fails for digits beyond 64 bits; twenty nines therefore give the upper
        // limit and not the fallback. The test for emptiness is needed because all_of is true for
        // an empty text.
        const bool allDigits = !typed.isEmpty() && std::ranges::all_of(typed, [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        return allDigits ? high : fallback;
    }
    return std::clamp<std::int64_t>(value, low, high);
}

// A digit field also accepts being empty, which limitedInput later answers with the fallback. The
// validator has the field as its parent and is deleted with it.
QLineEdit* input(const QString& key, bool digits)
{
    auto* field = new QLineEdit;
    field->setObjectName(key);
    if (digits) {
        field->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
        field->setInputMethodHints(Qt::ImhDigitsOnly);
    }
    return field;
}

ThemedText* heading(const QString& text, TextRole role = TextRole::titleSmall)
{
    auto* shown = new ThemedText(text, role);
    shown->setMaxLines(0);
    return shown;
}

QWidget* scanRow(const QString& code)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(12);
    line->addWidget(
        new ThemedIcon(appIcon(Icon::scanner), 20, ColorRef::role(&ColorScheme::onSurfaceVariant)));
    // A code reads left to right in every language.
    line->addWidget(numberText(code, TextRole::bodyMedium), 1);
    return row;
}

} // namespace

// Milliseconds between 10 and 500, with 50 for an empty field.
std::int64_t scannerGapFromInput(const QString& text)
{
    return limitedInput(text, 50, 10, 500);
}

// Between 1 and 64 characters, with 4 for an empty field: "0" becomes 1 and "100" becomes 64.
std::int64_t scannerMinLengthFromInput(const QString& text)
{
    return limitedInput(text, 4, 1, 64);
}

// Puts a spinner on the stack as page 0 and starts load(), which adds the form as page 1. The scan
// connection is made before that and ends with this page, because the page is its receiver.
ScannerSettingsScreen::ScannerSettingsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("scanner-settings"));
    auto* waiting = new QWidget;
    auto* centre = new QVBoxLayout(waiting);
    centre->addWidget(new ProgressSpinner, 0, Qt::AlignCenter);
    m_stack->addWidget(waiting);
    // Scans that come before the settings are listed too.
    connect(providers.read(barcodeSourceProvider).get(), &AppBarcodeSource::scanned, this,
            [this](const hw::BarcodeScan& scan) { addScan(scan.code()); });
    startTask(this, m_providers, load());
}

// The working copy must be set before form() is called, since form() reads it and chooseSuffix()
// writes to it.
QCoro::Task<> ScannerSettingsScreen::load()
{
    QPointer<ScannerSettingsScreen> self(this);
    HardwareSettings settings = co_await awaitData(m_providers, hardwareSettingsProvider);
    if (!self)
        co_return;
    m_working = std::move(settings);
    m_stack->addWidget(form());
    // Index 1 is the form, as the constructor has added only the waiting page before it.
    m_stack->setCurrentIndex(1);
}

// Builds the whole form from the working copy. Prefix and the two numbers stay in their fields
// until save() reads them, while the suffix goes into the copy at each tap.
QWidget* ScannerSettingsScreen::form()
{
    const AppLocalizations l = AppLocalizations::of(this);
    const HardwareSettings& settings = *m_working;
    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(24, 24, 24, 24);
    list->setSpacing(16);
    list->addWidget(titleRow(heading(l.scannerSettingsTitle(), TextRole::titleLarge)));
    auto* help = new ThemedText(l.scannerHelp(), TextRole::bodyMedium,
                                ColorRef::role(&ColorScheme::onSurfaceVariant));
    help->setMaxLines(0);
    list->addWidget(help);

    m_prefix = input(QStringLiteral("scanner-prefix"), false);
    m_prefix->setText(QString::fromStdString(settings.scannerPrefix));
    list->addWidget(captioned(l.scannerPrefixLabel(), m_prefix));

    list->addWidget(heading(l.scannerSuffixLabel(), TextRole::labelLarge));
    m_enter = segmentButton(l.suffixEnter(), QStringLiteral("scanner-suffix-enter"));
    m_tab = segmentButton(l.suffixTab(), QStringLiteral("scanner-suffix-tab"));
    // The group is exclusive by default, so a tap on the segment already marked does not unmark
    // it, and one of the two stays chosen.
    auto* suffixes = new QButtonGroup(content);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    for (QPushButton* segment : {m_enter, m_tab}) {
        suffixes->addButton(segment);
        segments->addWidget(segment);
    }
    segments->addStretch(1);
    list->addLayout(segments);
    // Called only once both segments exist and are in the group, since it sets the check mark of
    // both.
    chooseSuffix(settings.scannerSuffix);
    connect(m_enter, &QPushButton::clicked, this, [this] { chooseSuffix(ScannerSuffix::enter); });
    connect(m_tab, &QPushButton::clicked, this, [this] { chooseSuffix(ScannerSuffix::tab); });

    m_gap = input(QStringLiteral("scanner-gap"), true);
    m_gap->setText(QString::number(settings.scannerMaxGapMs));
    m_minLength = input(QStringLiteral("scanner-min-length"), true);
    m_minLength->setText(QString::number(settings.scannerMinLength));
    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(16);
    // Aligned at the bottom so that the two fields stay on one line when one caption wraps and the
    // other does not.
    numbers->addWidget(captioned(l.scannerGapLabel(), m_gap), 1, Qt::AlignBottom);
    numbers->addWidget(captioned(l.scannerMinLengthLabel(), m_minLength), 1, Qt::AlignBottom);
    list->addLayout(numbers);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* saveButton =
        themedButton(QStringLiteral("scanner-save"), l.accSave(), ButtonLook::filled);
    connect(saveButton, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, save()); });
    buttons->addWidget(saveButton);
    // The camera button exists only where the platform reports a camera as an input; elsewhere the
    // row holds Save alone.
    if (m_providers.read(platformInfoProvider)->inputs().contains(hw::InputCapability::camera)) {
        QPushButton* camera = themedButton(QStringLiteral("scanner-camera"), l.scanWithCamera(),
                                           ButtonLook::outlined);
        setButtonIcon(camera, Icon::scanner);
        connect(camera, &QPushButton::clicked, this, [this] { openCamera(); });
        buttons->addWidget(camera);
    }
    buttons->addStretch(1);
    list->addLayout(buttons);

    m_info = new ThemedText({}, TextRole::bodyMedium);
    m_info->setObjectName(QStringLiteral("scanner-info"));
    m_info->setMaxLines(0);
    // Hidden until a save has something to report, so it takes no room in the form before that.
    m_info->hide();
    list->addWidget(m_info);

    auto* divider = new QWidget;
    divider->setProperty("variant", QStringLiteral("divider"));
    divider->setFixedHeight(1);
    list->addWidget(divider);
    list->addWidget(heading(l.scannerLastScans()));
    auto* scans = new QWidget;
    scans->setObjectName(QStringLiteral("scanner-last-scans"));
    m_scanRows = new QVBoxLayout(scans);
    m_scanRows->setContentsMargins(0, 0, 0, 0);
    m_scanRows->setSpacing(0);
    list->addWidget(scans);
    list->addStretch(1);
    // Lists the scans that arrived during loading. addScan() had already kept them, but there was
    // no layout for their rows until now.
    showScans();

    auto* scroll = new PageScrollArea;
    scroll->setPage(content);
    return scroll;
}

// Used for the stored value and for taps alike. In an exclusive group the marked button cannot be
// unchecked directly; going from Enter to Tab, it is the checking of Tab that clears Enter.
void ScannerSettingsScreen::chooseSuffix(ScannerSuffix suffix)
{
    m_working->scannerSuffix = suffix;
    m_enter->setChecked(suffix == ScannerSuffix::enter);
    m_tab->setChecked(suffix == ScannerSuffix::tab);
}

// Builds a record from the copy, which already holds the suffix, and from the three fields, then
// stores it. The copy is replaced only after the store succeeded, so a failed save leaves it as it
// was and the typed text stays for another try.
QCoro::Task<> ScannerSettingsScreen::save()
{
    QPointer<ScannerSettingsScreen> self(this);
    // An earlier "Saved." must not stand over a save that fails.
    m_info->hide();
    const HardwareSettings record = m_working->copyWith({
        .scannerPrefix = m_prefix->text().toStdString(), // as typed, blanks included
        .scannerMaxGapMs = scannerGapFromInput(m_gap->text()),
        .scannerMinLength = scannerMinLengthFromInput(m_minLength->text()),
    });
    try {
        co_await m_providers.notifier(hardwareSettingsProvider).save(record);
    } catch (...) {
        // The message is shown only if the page still exists, but the exception goes on in either
        // case.
        if (self) {
            m_info->setText(errorMessage(AppLocalizations::of(this), std::current_exception()));
            m_info->setColor(ColorRef::role(&ColorScheme::error));
            m_info->show();
        }
        throw; // still the application's unhandled failure
    }
    if (!self)
        co_return;
    m_working = record;
    m_info->setText(AppLocalizations::of(this).catSaved());
    // Takes back the error colour that an earlier failed save may have left on this line.
    m_info->setColor({});
    m_info->show();
}

// The newest scan goes to the top. One is added at a time, so removing a single entry from the end
// is enough to keep the list within shownScans.
void ScannerSettingsScreen::addScan(const QString& code)
{
    m_scans.prepend(code);
    if (m_scans.size() > shownScans)
        m_scans.removeLast();
    showScans();
}

// Rebuilds all rows from m_scans. Scans can arrive while the settings are still loading, when
// there is no layout yet; they stay in the list and form() calls this again.
void ScannerSettingsScreen::showScans()
{
    if (!m_scanRows)
        return;
    while (QLayoutItem* item = m_scanRows->takeAt(0)) {
        // Deleted at once: the rows only display text and an icon, so no click handler of theirs
        // can be running here. The layout item is separate and has to be deleted too.
        delete item->widget();
        delete item;
    }
    if (m_scans.isEmpty()) {
        m_scanRows->addWidget(new ThemedText(AppLocalizations::of(this).scannerNoScans(),
                                             TextRole::bodyMedium,
                                             ColorRef::role(&ColorScheme::onSurfaceVariant)));
        return;
    }
    for (const QString& code : m_scans)
        m_scanRows->addWidget(scanRow(code));
}

// The camera page comes from makeScreenPart by its key, so this page needs no knowledge of its
// class.
void ScannerSettingsScreen::openCamera()
{
    // A page on top of this one; where this page is in no page stack, a window of its own.
    QWidget* camera = makeScreenPart(QString::fromLatin1(screen_part::cameraScan), m_providers);
    if (PageStack* stack = PageStack::of(this)) {
        stack->push(camera);
        return;
    }
    // Nothing else owns the separate window, so it has to delete itself when closed.
    camera->setAttribute(Qt::WA_DeleteOnClose);
    camera->setWindowFlag(Qt::Window);
    camera->setWindowTitle(AppLocalizations::of(this).cameraTitle());
    // The window was given no parent here to inherit the direction from, so it is copied from this
    // page; otherwise a right-to-left language could open it the wrong way round.
    camera->setLayoutDirection(layoutDirection());
    camera->resize(720, 560);
    camera->show();
}

} // namespace pos::app
