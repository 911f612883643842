// The manual journal entry's form.
#include "pos_app/screens/back_office/ledger/manual_entry_form.h"

#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/date_field.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {
namespace {

// Indexes count from 0 and names from 1: index 0 with "entry-account-" gives "entry-account-1".
QString numbered(const char* key, std::size_t index)
{
    return QString::fromLatin1(key) + QString::number(index + 1);
}

} // namespace

// The fields are filled from the draft and write each change back into it, then call recheck().
// The form keeps only a reference to the draft, which is why a form built again after a reload
// shows what was typed.
ManualEntryForm::ManualEntryForm(const AppLocalizations& l,
                                 const std::vector<LedgerAccount>& accounts, EntryDraft& draft,
                                 std::function<void()> onPost, QWidget* parent)
    : QWidget(parent), m_l(l), m_draft(draft), m_linesColumn(new QVBoxLayout),
      m_balance(new ThemedText({}, TextRole::titleSmall)), m_post(new QPushButton(l.accPost()))
{
    for (const LedgerAccount& account : accounts)
        if (account.active)
            m_accounts.push_back(account);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* date = new DateField(l.accDate(), draft.date, [this](const QString& picked) {
        m_draft.date = picked;
        recheck();
    });
    date->setObjectName(QStringLiteral("entry-date"));
    // Focus given to the form as a whole goes to the date, its first field.
    setFocusProxy(date);
    column->addWidget(captioned(l.accDate(), date));
    auto* memo = new FormField(l.accDescription(), QStringLiteral("entry-memo"));
    memo->setText(draft.memo);
    connect(memo->edit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
        m_draft.memo = typed;
        recheck();
    });
    column->addWidget(memo);
    column->addSpacing(8);
    m_linesColumn->setSpacing(8);
    column->addLayout(m_linesColumn);
    for (std::size_t i = 0; i < draft.lines.size(); ++i)
        addLine(i);
    auto* addLineButton =
        themedButton(QStringLiteral("entry-add-line"), l.accAddLine(), ButtonLook::text);
    setButtonIcon(addLineButton, Icon::plus);
    connect(addLineButton, &QPushButton::clicked, this, [this] {
        // The draft's line comes first, because addLine() reads it by index. Growing the vector
        // may move its lines, so the handlers keep an index and look the line up each time instead
        // of holding a reference.
        m_draft.lines.emplace_back();
        addLine(m_draft.lines.size() - 1);
        recheck();
    });
    column->addWidget(addLineButton, 0, Qt::AlignLeading);
    m_balance->setObjectName(QStringLiteral("entry-balance"));
    column->addWidget(m_balance);
    column->addSpacing(8);
    m_post->setObjectName(QStringLiteral("journal-post"));
    m_post->setProperty("variant", QStringLiteral("filled"));
    m_post->setAutoDefault(false);
    connect(m_post, &QPushButton::clicked, this, [onPost = std::move(onPost)] { onPost(); });
    column->addWidget(m_post, 0, Qt::AlignLeading);
    // Filling the fields does not run their handlers, so the first balance and the state of the
    // post button are set here. A new draft has sums of 0 and 0, which are equal but not above 0,
    // so it starts unbalanced and cannot be posted.
    recheck();
}

// `index` must name a line already in the draft and equal the number of rows made so far: the
// fields are pushed at the end of m_lines, and m_lines[i] has to belong to m_draft.lines[i].
void ManualEntryForm::addLine(std::size_t index)
{
    const DraftLine& line = m_draft.lines[index];
    auto* account = new QComboBox;
    account->setObjectName(numbered("entry-account-", index));
    account->setAccessibleName(m_l.accAccount());
    account->addItem(m_l.accChoose(), QString());
    for (const LedgerAccount& choice : m_accounts)
        account->addItem(QString::fromStdString(choice.code + " " + choice.name),
                         QString::fromStdString(choice.id));
    // An id not among the choices gives -1, raised to 0 so that the box shows its first item
    // instead of nothing. This comes before the connect, so showing the stored account does not
    // count as a choice.
    account->setCurrentIndex(std::max(0, account->findData(line.accountId)));
    connect(account, &QComboBox::currentIndexChanged, this, [this, account, index] {
        m_draft.lines[index].accountId = account->currentData().toString();
        recheck();
    });
    auto* accountError = new ErrorText;
    accountError->setObjectName(numbered("entry-account-", index) + QStringLiteral("-error"));
    auto* accountColumn = new QVBoxLayout;
    accountColumn->setSpacing(4);
    accountColumn->addWidget(captioned(m_l.accAccount(), account));
    accountColumn->addWidget(accountError);
    accountColumn->addStretch(1);

    FormField* debit = amountField(QStringLiteral("entry-debit-"), m_l.accDebit(), index, true);
    FormField* credit = amountField(QStringLiteral("entry-credit-"), m_l.accCredit(), index, false);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // The widths are shared 3 to 1 to 1 where the minimum sizes allow: a row of 524 less two gaps
    // of 12 leaves 500, so 300 for the account and 100 for each amount.
    row->addLayout(accountColumn, 3);
    row->addWidget(debit, 1, Qt::AlignTop);
    row->addWidget(credit, 1, Qt::AlignTop);
    m_linesColumn->addLayout(row);
    m_lines.push_back({account, accountError, debit, credit});
}

FormField* ManualEntryForm::amountField(const QString& key, const QString& label, std::size_t index,
                                        bool debit)
{
    auto* field = new FormField(label, key + QString::number(index + 1));
    const DraftLine& line = m_draft.lines[index];
    field->setText(debit ? line.debit : line.credit);
    // Amounts are typed left to right in right-to-left languages too.
    field->edit()->setLayoutDirection(Qt::LeftToRight);
    // The hint is for on-screen keyboards and does not check the text, so an amount that does not
    // read can still be typed and is left to recheck().
    field->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // QLineEdit sends textEdited for the user's typing but not for setText, so emptying the other
    // field does not come back here and wipe what was just typed. With "5" as debit, typing "3" as
    // credit leaves only the credit. m_lines[index] exists by then, as addLine() stores the row
    // before anyone can type.
    connect(field->edit(), &QLineEdit::textEdited, this,
            [this, index, debit](const QString& typed) {
                // A line carries a debit or a credit, never both.
                DraftLine& edited = m_draft.lines[index];
                (debit ? edited.debit : edited.credit) = typed;
                (debit ? edited.credit : edited.debit).clear();
                (debit ? m_lines[index].credit : m_lines[index].debit)->setText({});
                recheck();
            });
    return field;
}

// Every change of the draft ends here, and the whole draft is judged again, since one amount
// affects its own line, the balance and the post button.
void ManualEntryForm::recheck()
{
    const DraftCheck check = checkDraft(m_draft);
    // The fault was already found by checkDraft(), so the check handed to a field ignores its text
    // and just returns the message. An empty check takes an earlier refusal away.
    const auto refusal = [this](bool refused) {
        return refused ? FormField::Check([text = m_l.amountInvalid()](const QString&) {
            return std::optional(text);
        })
                       : FormField::Check();
    };
    // There is one check per draft line and never more rows than lines, so the index holds for
    // both.
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const LineCheck& line = check.lines[i];
        m_lines[i].debit->setCheck(refusal(line.debitUnread));
        m_lines[i].debit->validate();
        m_lines[i].credit->setCheck(refusal(line.creditUnread));
        m_lines[i].credit->validate();
        m_lines[i].accountError->setText(line.accountMissing ? std::optional(m_l.accChooseAccount())
                                                             : std::nullopt);
    }
    // A sum is missing when an amount does not read or the total passes 64 bits; one missing side
    // is enough to show the message in place of the balance.
    if (check.debits && check.credits)
        m_balance->setText(m_l.accBalanceCheck(
            {.debits = shownAmount(*check.debits), .credits = shownAmount(*check.credits)}));
    else
        m_balance->setText(m_l.amountInvalid());
    m_balance->setColor(check.balanced() ? ColorRef::fixed(balancedColor)
                                         : ColorRef::role(&ColorScheme::error));
    // A balanced entry can still be refused here, for example when its memo is blank.
    m_post->setEnabled(canPost(m_draft, check));
}

} // namespace pos::app
