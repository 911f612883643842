// Button icons that follow the theme.
#include "pos_app/ui/button_icon.h"

#include "pos_app/ui/themed_icon.h"

#include <QAbstractButton>
#include <QEvent>

namespace pos::app {
namespace {

// Tints the button's icon again whenever its palette may have changed: once it is polished in
// its window, and on every change of theme.
class GlyphTint : public QObject {
public:
    static constexpr const char* name = "glyph-tint";

    explicit GlyphTint(QAbstractButton* button) : QObject(button), m_button(button)
    {
        setObjectName(QString::fromLatin1(name));
        button->installEventFilter(this);
    }

    void show(const QIcon& icon, int size)
    {
        m_icon = icon;
        m_size = size;
        m_button->setIconSize(QSize(size, size));
        tint();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Enabling or disabling changes the colour group the text is read from: a button
        // enabled after it was tinted disabled would show a dim icon on its fill.
        if (watched == m_button &&
            (event->type() == QEvent::Polish || event->type() == QEvent::PaletteChange ||
             event->type() == QEvent::StyleChange || event->type() == QEvent::EnabledChange))
            tint();
        return false;
    }

private:
    void tint()
    {
        m_button->setIcon(
            tintedIcon(m_icon, m_size, m_button->palette().color(QPalette::ButtonText)));
    }

    QAbstractButton* m_button;
    QIcon m_icon;
    int m_size = 0;
};

} // namespace

void setButtonIcon(QAbstractButton* button, const QIcon& icon, int size)
{
    // Found by name: the tint declares no meta-object of its own to be found by.
    auto* tint = static_cast<GlyphTint*>(button->findChild<QObject*>(
        QString::fromLatin1(GlyphTint::name), Qt::FindDirectChildrenOnly));
    if (!tint)
        tint = new GlyphTint(button);
    tint->show(icon, size);
}

} // namespace pos::app
