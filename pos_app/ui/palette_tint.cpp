// Icons that follow the theme.
#include "pos_app/ui/palette_tint.h"

#include "pos_app/ui/themed_icon.h"

#include <QEvent>
#include <QIcon>
#include <QWidget>

#include <map>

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
    // Each colour is tinted once: a new icon at every enabling of a button would be drawn, and
    // kept in Qt's picture cache, anew each time, until the cache is full.
    void tint()
    {
        const QRgb color = m_widget->palette().color(m_role).rgba();
        auto found = m_tinted.find(color);
        if (found == m_tinted.end())
            found =
                m_tinted.emplace(color, tintedIcon(m_icon, m_size, QColor::fromRgba(color))).first;
        m_show(found->second);
    }

    QWidget* m_widget;
    QIcon m_icon;
    int m_size;
    QPalette::ColorRole m_role;
    std::function<void(const QIcon&)> m_show;
    std::map<QRgb, QIcon> m_tinted;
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
