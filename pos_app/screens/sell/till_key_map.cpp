// The sell screen's keys: one table of the help's rows, each with the keys that act.
#include "pos_app/screens/sell/till_key_map.h"

#include "pos_app/l10n/app_localizations.h"

#include <QKeyEvent>

#include <array>
#include <span>

namespace pos::app {
namespace {

struct Binding {
    int key;
    TillKey action;
    bool withControl = false;
    bool byText = false; // "?": matched by the character typed, where the layout puts it
};

// The function keys act wherever the focus is; the others only outside a field.
bool takenWhileTyping(const Binding& binding)
{
    return binding.withControl || (binding.key >= Qt::Key_F1 && binding.key <= Qt::Key_F35);
}

using Text = QString (AppLocalizations::*)() const;

// A key as its keyboard writes it: the same everywhere ("F4", "+"), or a name that keyboards
// print in their own language ("Suppr" on a French one).
class KeyCap {
public:
    constexpr KeyCap(const char16_t* written) : m_written(written) {}
    constexpr KeyCap(Text named) : m_named(named) {}
    QString text(const AppLocalizations& l) const
    {
        return m_named ? (l.*m_named)() : QString::fromUtf16(m_written);
    }

private:
    const char16_t* m_written = nullptr;
    Text m_named = nullptr;
};

struct Row {
    KeyCap keys;
    Text does;
    std::array<Binding, 3> bindings; // the unused ones have no key
};

const std::array<Row, 15>& rows()
{
    static const std::array<Row, 15> table{{
        {u"F2", &AppLocalizations::keyFocusSearch, {{{Qt::Key_F2, TillKey::focusSearch}}}},
        {u"\u2191 \u2193",
         &AppLocalizations::keySelectLine,
         {{{Qt::Key_Down, TillKey::nextLine}, {Qt::Key_Up, TillKey::previousLine}}}},
        {u"+ \u2212",
         &AppLocalizations::keyQuantity,
         {{{Qt::Key_Plus, TillKey::moreOfLine},
           {Qt::Key_Equal, TillKey::moreOfLine},
           {Qt::Key_Minus, TillKey::lessOfLine}}}},
        {&AppLocalizations::keyNameDelete,
         &AppLocalizations::keyRemoveLine,
         {{{Qt::Key_Delete, TillKey::removeLine}}}},
        {u"F4", &AppLocalizations::holdButton, {{{Qt::Key_F4, TillKey::hold}}}},
        {u"F5", &AppLocalizations::heldSalesTitle, {{{Qt::Key_F5, TillKey::heldSales}}}},
        {u"F6", &AppLocalizations::keyLineDiscount, {{{Qt::Key_F6, TillKey::lineDiscount}}}},
        {u"F7", &AppLocalizations::cartDiscountTitle, {{{Qt::Key_F7, TillKey::cartDiscount}}}},
        {u"F8", &AppLocalizations::keyPay, {{{Qt::Key_F8, TillKey::pay}}}},
        {u"F9", &AppLocalizations::keyReturns, {{{Qt::Key_F9, TillKey::returns}}}},
        {u"F10", &AppLocalizations::saveQuotationTitle, {{{Qt::Key_F10, TillKey::quote}}}},
        {u"Ctrl+L", &AppLocalizations::keyLock, {{{Qt::Key_L, TillKey::lock, true}}}},
        // The dialogs' own keys: told here, handled by every dialog.
        {&AppLocalizations::keyNameEscape, &AppLocalizations::keyCloseDialog, {}},
        {&AppLocalizations::keyNameEnter, &AppLocalizations::keyConfirmDialog, {}},
        {u"?", &AppLocalizations::keyHelp, {{{Qt::Key_Question, TillKey::help, false, true}}}},
    }};
    return table;
}

std::span<const Binding> bindingsOf(const Row& row)
{
    std::size_t used = 0;
    while (used < row.bindings.size() && row.bindings[used].key != 0)
        ++used;
    return std::span(row.bindings).first(used);
}

bool matches(const Binding& binding, const QKeyEvent& event)
{
    if (binding.byText)
        return event.text() == QChar(binding.key);
    if (binding.withControl && !(event.modifiers() & Qt::ControlModifier))
        return false;
    return event.key() == binding.key;
}

} // namespace

std::optional<TillKey> tillKeyOf(const QKeyEvent& event, bool typing)
{
    for (const Row& row : rows()) {
        for (const Binding& binding : bindingsOf(row)) {
            if ((!typing || takenWhileTyping(binding)) && matches(binding, event))
                return binding.action;
        }
    }
    return std::nullopt;
}

QString tillKeyCap(const AppLocalizations& l, TillKey action)
{
    for (const Row& row : rows()) {
        const auto bindings = bindingsOf(row);
        if (bindings.size() == 1 && bindings.front().action == action)
            return row.keys.text(l);
    }
    return {};
}

std::vector<TillKeyHelpRow> tillKeyHelp(const AppLocalizations& l)
{
    std::vector<TillKeyHelpRow> help;
    for (const Row& row : rows())
        help.push_back({row.keys.text(l), (l.*row.does)()});
    return help;
}

} // namespace pos::app
