// Builds the staff chip.
#include "pos_app/shell/staff_chip.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTextBoundaryFinder>

namespace pos::app {
namespace {

// The round avatar; draws the initial centred on the primary container.
class Avatar : public QWidget {
public:
    // Builds a row of shift text, round avatar and name. The constructor derives the initial from
    // the name once and hands it to the avatar, which draws it; after that only the shift text and
    // the visibility of the two labels change, through setShiftHolder and setShowsName.
    explicit Avatar(const QString& initial) : m_initial(initial)
    {
        setObjectName(QStringLiteral("staff-chip-avatar"));
        setFixedSize(2 * StaffChip::avatarRadius, 2 * StaffChip::avatarRadius);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.color(&ColorScheme::primaryContainer));
        painter.drawEllipse(rect());
        painter.setPen(theme.color(&ColorScheme::onPrimaryContainer));
        painter.setFont(lookFont(theme, TextRole::titleSmall, m_initial));
        painter.drawText(rect(), Qt::AlignCenter, m_initial);
    }

private:
    QString m_initial;
};

} // namespace

QString staffInitial(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    // Cuts at a grapheme boundary, not after one QChar: for "e", a combining acute and "va" the
    // boundary is 2, so the letter keeps its accent. toNextBoundary gives -1 when it finds none,
    // and the whole name is used.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : name.size()).toUpper();
}

StaffChip::StaffChip(const QString& name, QWidget* parent)
    : QWidget(parent), m_initial(staffInitial(name)),
      m_shift(new ThemedText(QString(), TextRole::labelLarge,
                             ColorRef::role(&ColorScheme::onSurfaceVariant))),
      m_name(new ThemedText(name, TextRole::labelLarge))
{
    setObjectName(QStringLiteral("staff-chip"));
    setToolTip(name);
    setAccessibleName(name);
    m_name->setObjectName(QStringLiteral("staff-chip-name"));
    m_name->setMaximumWidth(maxNameWidth);
    m_shift->setObjectName(QStringLiteral("staff-chip-shift"));
    m_shift->setMaximumWidth(maxNameWidth);
    // Hidden until a holder is set; a hidden label takes no room in the row.
    m_shift->hide();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_shift);
    row->addWidget(new Avatar(m_initial));
    row->addWidget(m_name);
}

bool StaffChip::showsName() const
{
    // Asks for the label's own hidden flag: isVisible would be false while the window itself is
    // not yet shown.
    return !m_name->isHidden();
}

void StaffChip::setShowsName(bool shows)
{
    m_name->setHidden(!shows);
}

void StaffChip::setShiftHolder(const std::optional<QString>& holder)
{
    m_holder = holder;
    if (holder) {
        m_shift->setText(AppLocalizations::of(this).shellShiftOf(nameIsolated(*holder)));
        m_shift->setToolTip(m_shift->text()); // not the chip's own, which names the person
    }
    // With no holder the old text stays in the hidden label; it is replaced before the label is
    // shown again.
    m_shift->setVisible(holder.has_value());
}

} // namespace pos::app
