// Paints a staff member's round avatar with the first character of the name as a reader sees
// it, combining marks and emoji kept whole.
#include "pos_app/screens/setup/staff_avatar.h"

#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/themed_text.h"

#include <QPainter>
#include <QTextBoundaryFinder>

namespace pos::app {

QString firstCharacter(const QString& name)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    return end <= 0 ? QString() : name.left(end);
}

StaffAvatar::StaffAvatar(const QString& name, QWidget* parent)
    : QWidget(parent), m_initial(firstCharacter(name))
{
    setFixedSize(40, 40);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StaffAvatar::setColors(ColorRef background, ColorRef letter)
{
    m_background = background;
    m_letter = letter;
    update();
}

void StaffAvatar::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background.resolve(theme, QColor()));
    painter.drawEllipse(rect());
    painter.setPen(m_letter.resolve(theme, QColor()));
    painter.setFont(lookFont(theme, TextRole::titleMedium, m_initial));
    painter.drawText(rect(), Qt::AlignCenter, m_initial);
}

} // namespace pos::app
