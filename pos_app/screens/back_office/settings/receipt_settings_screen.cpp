// The receipt settings screen: one block per paper width with its header, footer, tax number and
// logo switch, each saved by its own write.
#include "pos_app/screens/back_office/settings/receipt_settings_screen.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/kit/sliced_column.h"
#include "pos_app/screens/back_office/kit/switch_tile.h"
#include "pos_app/screens/back_office/kit/typed_lines_guard.h"
#include "pos_app/screens/back_office/settings/settings_fields.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/choice_tile.h"
#include "pos_app/ui/divider.h"
#include "pos_app/ui/themed_text.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {

// Shows a block for each paper width and keeps, by width, what was typed, what is known as stored
// and the write that saves it. The loader hands the rows to templates(), which fills m_typed and
// m_saved for widths not seen before and lets templateBlock() bind its fields to the entry in
// m_typed. A save button runs save() for its width alone, through the write that writeOf() makes
// at first use, and a success copies the sent values into m_saved. m_loader must be set before the
// first writeOf(), which passes it on.
ReceiptSettingsScreen::ReceiptSettingsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("receipt-settings-screen"));
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).bizReceipts()).body;
    auto* loader = new ManagerLoader<std::vector<ReceiptTemplate>>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<std::vector<ReceiptTemplate>>> {
            co_return co_await settings_api::receiptTemplates(api);
        },
        [this](const std::vector<ReceiptTemplate>& rows, std::function<void()>) {
            return scrolledBody(templates(rows), {.maxWidth = 560});
        });
    body->addWidget(loader, 1);
    m_loader = loader;
    // A reload keeps the typed texts, so only leaving the page asks.
    guardTypedLines(
        this, providers, nullptr, [this] { return writing(); }, [this] { return holdsTyped(); });
}

// m_writes has entries just for the widths saved at least once, so before the first save this is
// false. writeOf() fills an entry in the same call that inserts it, so no null pointer is met
// here.
bool ReceiptSettingsScreen::writing() const
{
    return std::ranges::any_of(m_writes, [](const auto& entry) { return entry.second->running(); });
}

ScreenWrite* ReceiptSettingsScreen::writeOf(const QString& width)
{
    // One write per template, each holding its own block: the typed texts outlive a reload,
    // which comes only after a lost answer.
    ScreenWrite*& write = m_writes[width];
    // The lookup above inserts a null pointer for a new width; assigning through the reference
    // stores the new write in the map, and later saves of that width reuse it.
    if (!write)
        write = new ScreenWrite(
            this, m_providers,
            [this, width] {
                // Looked up by name at each call, since a reload builds new blocks and a kept
                // pointer would point at a deleted one. The name must match the one
                // templateBlock() gives, such as "receipt-block-80mm" for the width "80mm".
                return QList<QWidget*>{
                    findChild<QWidget*>(QStringLiteral("receipt-block-") + width)};
            },
            m_loader);
    return write;
}

// Made a slice at a time, as the other long lists are: a server with thousands of templates
// once froze the window while every block was built.
QWidget* ReceiptSettingsScreen::templates(const std::vector<ReceiptTemplate>& rows)
{
    // Has to be read before the loop below fills the map.
    const bool first = m_typed.empty();
    std::vector<SlicedColumn::Maker> blocks;
    blocks.reserve(rows.size());
    for (const ReceiptTemplate& row : rows) {
        const QString width = QString::fromStdString(row.paperWidth);
        // Inserts nothing when the width is already there, so after a reload the typed values win
        // over the row just loaded. A second row of the same width would share the first one's
        // entry too.
        const auto [entry, made] = m_typed.try_emplace(width);
        if (made) {
            entry->second = {.header = QString::fromStdString(row.header),
                             .footer = QString::fromStdString(row.footer),
                             .taxNumber = QString::fromStdString(row.taxNumber),
                             .showLogo = row.showLogo};
            // Set together with the typed entry, so a new template starts out with no difference
            // to ask about.
            m_saved[width] = entry->second;
        }
        Typed& typed = entry->second; // a map's entries stay where they are
        // Worked out now and copied into the maker, which may run after `blocks` has been moved
        // away. The first block gets no line above it.
        const bool divided = !blocks.empty();
        blocks.push_back([this, width, &typed, divided](QWidget* block) {
            QWidget* shown = templateBlock(width, typed);
            if (divided) {
                shown = column({dividerLine(), shown}, 16);
                shown->layout()->setContentsMargins(0, 16, 0, 0);
            }
            shown->setParent(block);
            return shown;
        });
    }
    auto* shown = new SlicedColumn;
    shown->setWidgets(std::move(blocks));
    if (first)
        focusFirstWhenShown(shown);
    return shown;
}

// Binds the fields to `typed` by reference, so the entry must outlive the block; the map belongs
// to the screen and no entry is ever erased from it.
QWidget* ReceiptSettingsScreen::templateBlock(const QString& width, Typed& typed)
{
    const AppLocalizations l = AppLocalizations::of(this);
    // Part "header" and width "80mm" give "receipt-header-80mm". Both places are filled in one
    // call, so a percent sign in the width is not taken for a placeholder.
    const auto key = [&width](const char* part) {
        return QStringLiteral("receipt-%1-%2").arg(QLatin1String(part), width);
    };
    QPlainTextEdit* header = twoLineText(key("header"), l.bizHeader(), typed.header);
    QPlainTextEdit* footer = twoLineText(key("footer"), l.bizFooter(), typed.footer);
    FormField* taxNumber = keptField(key("tax"), l.purTaxNumber(), typed.taxNumber);
    ChoiceTile* logo = switchTile(key("logo"), l.bizShowLogo(), typed.showLogo);
    // The text fields store their own changes; the switch needs this connection to do the same.
    connect(logo, &QAbstractButton::clicked, logo,
            [logo, &typed] { typed.showLogo = logo->isChecked(); });
    QPushButton* save = themedButton(key("save"), l.accSave(), ButtonLook::filled);
    // The width is copied, because the click comes long after the caller's reference is gone.
    connect(save, &QPushButton::clicked, this,
            [this, width] { startTask(this, m_providers, this->save(width)); });
    ThemedText* title = sectionTitle(l.bizPaper(width));
    title->setObjectName(key("paper"));
    QWidget* block =
        column({title, captioned(l.bizHeader(), header), captioned(l.bizFooter(), footer),
                taxNumber, logo, startAligned(save)});
    block->setObjectName(key("block"));
    return block;
}

// Takes the width by value, since the coroutine goes on after the click that started it has
// returned.
QCoro::Task<> ReceiptSettingsScreen::save(QString width)
{
    // Save buttons exist just for widths in m_typed, so at() finds the entry; unlike operator[] it
    // would throw for an unknown width and not add an empty template.
    const Typed& typed = m_typed.at(width);
    ReceiptTemplate saved{.paperWidth = width.toStdString(),
                          .header = typed.header.toStdString(),
                          .footer = typed.footer.toStdString(),
                          .taxNumber = typed.taxNumber.toStdString(),
                          .showLogo = typed.showLogo};
    // Both the record and `sent` are copies from the moment of the click. If "80mm" and "58mm"
    // were both changed and "80mm" is saved, m_saved changes for "80mm" alone and leaving the page
    // still asks because of "58mm".
    co_await writeOf(width)->run({
        .call = [saved](const ManagerApi& api) -> QCoro::Task<> {
            co_await settings_api::saveReceiptTemplate(api, saved);
        },
        .done = AppLocalizations::of(this).catSaved(),
        .succeeded = [this, width, sent = typed] { m_saved[width] = sent; },
        .reloadOnSuccess = false,
    });
}

} // namespace pos::app
