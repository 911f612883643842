// The batch picker dialog.
#include "pos_app/screens/till/lot_picker.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/rounded_box.h"
#include "pos_app/ui/themed_text.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pos::app {

// Puts batches into words and lets the person pick one from the caller's list. A press on a row is
// passed to its radio button, the button group reports the row's index, and select keeps it in
// m_selected until the confirming button closes the dialog with that batch. The order of the list
// matters: its first entry is labelled as the first to expire and is preselected when the current
// batch is not found. The list must hold at least one batch.
core::LineLot asLineLot(const LotOption& lot)
{
    return {lot.id, lot.lotNumber, lot.expiresOn.toString()};
}

QString lotLabel(const AppLocalizations& l, const core::LineLot& lot)
{
    // Without a number the expiry date is left out as well.
    if (lot.lotNumber.empty())
        return l.rvBatchUnavailable();
    return l.rvBatchLine({.number = ltrIsolated(QString::fromStdString(lot.lotNumber)),
                          .date = ltrIsolated(QString::fromStdString(lot.expiresOn))});
}

namespace {

// One batch: a radio mark, its number and expiry, and what is left of it. A press anywhere on
// the row selects it.
class LotRow : public RoundedBox {
public:
    // The mark is made by the dialog, which also needs it in its button group; adding it to the
    // layout makes it a child of this row. first is the row's place in the list, not a comparison
    // of dates.
    LotRow(const AppLocalizations& l, const LotOption& lot, bool first, QRadioButton* mark)
        : RoundedBox(ColorRef::fixed(0), 12), m_mark(mark)
    {
        // The selected row is shown as selected, not only by its mark.
        connect(mark, &QRadioButton::toggled, this, [this](bool selected) {
            setFill(selected ? ColorRef::role(&ColorScheme::primaryContainer, 0.6)
                             : ColorRef::fixed(0));
        });
        setObjectName(QStringLiteral("lot-") + QString::fromStdString(lot.id));
        setCursor(Qt::PointingHandCursor);
        // A press on the mark must not take the focus from the confirming button, or Enter would
        // no longer confirm.
        mark->setFocusPolicy(Qt::NoFocus);
        QString available = l.rvBatchAvailable(formatQuantity(lot.available));
        if (first)
            available += QStringLiteral(" · ") + l.rvFirstToExpire();
        auto* title = new ThemedText(lotLabel(l, asLineLot(lot)), TextRole::bodyLarge);
        title->setMaxLines(0);
        auto* subtitle = new ThemedText(available,
                                        first ? TextLook(TextRole::labelMedium).withWeight(600)
                                              : TextLook(TextRole::bodyMedium),
                                        ColorRef::role(&ColorScheme::onSurfaceVariant));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(title);
        texts->addWidget(subtitle);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(12);
        row->addWidget(mark, 0, Qt::AlignVCenter);
        row->addLayout(texts, 1);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Releasing outside the row cancels the press, as with a button. It has to be click() and
        // not setChecked(), because only a click makes the group emit idClicked and so reach
        // select.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_mark->click();
    }
    // Accepting the press makes this row receive the release. QWidget would ignore it and let it
    // go on to the parent.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    QRadioButton* m_mark;
};

// The index of the current batch, or 0 when there is none or it is no longer listed. With batches
// A, B and C, a current id of C gives 2 and an unknown id gives 0.
std::size_t preselected(const std::vector<LotOption>& lots,
                        const std::optional<std::string>& currentLotId)
{
    for (std::size_t i = 0; currentLotId && i < lots.size(); ++i) {
        if (lots[i].id == *currentLotId)
            return i;
    }
    return 0;
}

} // namespace

// m_selected is worked out from the member m_lots, since the parameter has been moved from by
// then; m_lots therefore has to be declared before m_selected.
LotPickerDialog::LotPickerDialog(QWidget* owner, const QString& productName,
                                 std::vector<LotOption> lots,
                                 const std::optional<std::string>& currentLotId)
    : ResultDialog(owner, AppLocalizations::of(owner).rvChooseBatchTitle(productName), 420),
      m_lots(std::move(lots)), m_selected(preselected(m_lots, currentLotId)),
      m_marks(new QButtonGroup(this))
{
    const AppLocalizations l = AppLocalizations::of(owner);
    content()->setSpacing(0);
    for (std::size_t i = 0; i < m_lots.size(); ++i) {
        auto* mark = new QRadioButton;
        // The button's id is the batch's index in m_lots, so that list must keep its order while
        // the dialog is open.
        m_marks->addButton(mark, static_cast<int>(i));
        content()->addWidget(new LotRow(l, m_lots[i], i == 0, mark));
    }
    // Done after the rows are built, so their toggled connection already exists and colours the
    // preselected row. It does not emit idClicked; m_selected holds this index already.
    m_marks->button(static_cast<int>(m_selected))->setChecked(true);
    connect(m_marks, &QButtonGroup::idClicked, this,
            [this](int id) { select(static_cast<std::size_t>(id)); });
    addAction(l.cancel(), "lot-cancel", false, [this] { reject(); });
    auto* use = addAction(l.rvUseBatch(), "lot-use", true, [this] { finish(m_lots[m_selected]); });
    // Enter takes the preselected batch at once.
    use->setFocus();
}

void LotPickerDialog::select(std::size_t index)
{
    m_selected = index;
    // After a click the mark is already checked and this changes nothing; it keeps mark and index
    // together however select is called.
    m_marks->button(static_cast<int>(index))->setChecked(true);
}

QCoro::Task<std::optional<LotOption>> chooseLot(QWidget* owner, const QString& productName,
                                                std::vector<LotOption> lots,
                                                const std::optional<std::string>& currentLotId)
{
    // The two reference parameters are read only while the dialog is built, before the first
    // suspension.
    co_return co_await (new LotPickerDialog(owner, productName, std::move(lots), currentLotId))
        ->run();
}

} // namespace pos::app
