// Icons that follow the theme.
#include "pos_app/ui/palette_tint.h"

#include "pos_app/ui/themed_icon.h"

#include <QEvent>
#include <QIcon>
#include <QWidget>

namespace pos::app {
namespace {

constexpr const char* tintName = "palette-tint";

class PaletteTint : public QObject {
public:
    PaletteTint(QObject* owner, QWidget* widget, const QIcon& icon, int size,
                QPalette::ColorRole role, std::function<void(const QIcon&)> show)
        : QObject(owner), m_widget(widget), m_icon(icon), m_size(size), m_role(role),
          m_show(std::move(show))
    {
        setObjectName(QString::fromLatin1(tintName));
        widget->installEventFilter(this);
        tint();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget &&
            (event->type() == QEvent::Polish || event->type() == QEvent::PaletteChange ||
             event->type() == QEvent::StyleChange || event->type() == QEvent::EnabledChange))
            tint();
        return false;
    }

private:
    void tint() { m_show(tintedIcon(m_icon, m_size, m_widget->palette().color(m_role))); }

    QWidget* m_widget;
    QIcon m_icon;
    int m_size;
    QPalette::ColorRole m_role;
    std::function<void(const QIcon&)> m_show;
};

} // namespace

void keepTinted(QObject* owner, QWidget* widget, const QIcon& icon, int size,
                QPalette::ColorRole role, std::function<void(const QIcon&)> show)
{
    // Found by name: the tint declares no meta-object of its own to be found by.
    delete owner->findChild<QObject*>(QString::fromLatin1(tintName), Qt::FindDirectChildrenOnly);
    new PaletteTint(owner, widget, icon, size, role, std::move(show));
}

} // namespace pos::app
