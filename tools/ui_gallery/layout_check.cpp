// The gallery's layout check.
#include "tools/ui_gallery/layout_check.h"

#include "pos_app/ui/first_field.h"
#include "pos_app/ui/step_card.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/va_compare_bars.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace pos::gallery {

using pos::app::ThemedText;

namespace {

// "window/sell-screen/cart-panel/QPushButton": object names where given, else the class.
QString pathOf(const QWidget& widget, const QWidget& root)
{
    QStringList parts;
    for (const QWidget* at = &widget; at && at != &root; at = at->parentWidget())
        parts.prepend(at->objectName().isEmpty()
                          ? QString::fromLatin1(at->metaObject()->className())
                          : at->objectName());
    return parts.join(QLatin1Char('/'));
}

// The width a line edit has for its text: inside its frame, its text margins and its icons.
int textRoom(const QLineEdit& field)
{
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.rect();
    option.lineWidth = field.hasFrame()
        ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field)
        : 0;
    QRect room = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    room = room.marginsRemoved(field.textMargins());
    int width = room.width() - 4; // the line edit's own margin of 2 on each side
    for (const QToolButton* icon :
         field.findChildren<const QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (icon->isVisibleTo(&field))
            width -= icon->width();
    return width;
}

// What of its text the widget fails to show, or nothing.
QString cutText(const QWidget& widget)
{
    // A chart draws its labels itself.
    if (const auto* bars = qobject_cast<const pos::app::VaCompareBars*>(&widget))
        return bars->cutLabels().join(QStringLiteral(", "));
    if (const auto* text = qobject_cast<const ThemedText*>(&widget)) {
        if (text->showsWholeText() || text->toolTip() == text->text())
            return {};
        return text->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->text().isEmpty())
            return {};
        const bool cut = label->wordWrap() ? label->height() < label->heightForWidth(label->width())
                                           : label->width() < label->sizeHint().width();
        return cut ? label->text() : QString();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        // A tool button of its icon alone (a field's "show password") never draws its text.
        const auto* tool = qobject_cast<const QToolButton*>(button);
        if (button->text().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
            return {};
        return button->width() < button->sizeHint().width() ? button->text() : QString();
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
        // A field scrolls what is typed into it; the sample text and the placeholder must fit.
        const QString shown = field->text().isEmpty() ? field->placeholderText() : field->text();
        if (shown.isEmpty() || field->echoMode() != QLineEdit::Normal)
            return {};
        return field->fontMetrics().horizontalAdvance(shown) > textRoom(*field) ? shown : QString();
    }
    return {};
}

bool holds(const QLayout& layout, const QWidget& child)
{
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() == &child || (item->layout() && holds(*item->layout(), child)))
            return true;
    }
    return false;
}

// Whether the parent lays the child out: a widget the parent places itself (an overlay, a
// scroll area's parts) may lie over the others.
bool laidOut(const QWidget& child)
{
    const QWidget* parent = child.parentWidget();
    return parent && parent->layout() && holds(*parent->layout(), child);
}

// The text the widget shows, for the checks of what it says.
QString shownText(const QWidget& widget)
{
    if (const auto* text = qobject_cast<const ThemedText*>(&widget))
        return text->text();
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text();
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget))
        return field->text();
    return {};
}

// Figures are written with 0 to 9 in every language, as money and quantities are: a locale's
// own digits beside them read as two ways of counting on one screen.
bool hasOtherDigits(const QString& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() > 0x7f && c.isDigit(); });
}

void checkWidget(const QWidget& widget, const QWidget& root, QStringList& faults)
{
    if (const QString text = shownText(widget); hasOtherDigits(text))
        faults << QStringLiteral("%1 writes digits other than 0 to 9: \"%2\"")
                      .arg(pathOf(widget, root), text);
    if (widget.objectName() == QLatin1String("dialog-title") && shownText(widget).isEmpty())
        faults << QStringLiteral("%1 is an empty title band").arg(pathOf(widget, root));
    if (const QString cut = cutText(widget); !cut.isEmpty())
        faults << QStringLiteral("%1 shows less than its text \"%2\" (%3 × %4, wanting %5)")
                      .arg(pathOf(widget, root), cut)
                      .arg(widget.width())
                      .arg(widget.height())
                      .arg(widget.sizeHint().width());
    QList<const QWidget*> laid;
    QList<const QWidget*> placed;
    for (const QWidget* child :
         widget.findChildren<const QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && child->isVisibleTo(&root) && !child->geometry().isEmpty())
            (laidOut(*child) ? laid : placed) << child;
    // A layout squeezed below its least size pushes its widgets past its widget's edge.
    for (const QWidget* child : laid)
        if (!widget.rect().contains(child->geometry()))
            faults << QStringLiteral("%1 reaches outside %2 (%3 × %4 at %5,%6 in %7 × %8)")
                          .arg(pathOf(*child, root), pathOf(widget, root))
                          .arg(child->width())
                          .arg(child->height())
                          .arg(child->x())
                          .arg(child->y())
                          .arg(widget.width())
                          .arg(widget.height());
    for (qsizetype i = 0; i < laid.size(); ++i)
        for (qsizetype j = i + 1; j < laid.size(); ++j) {
            const QRect over = laid[i]->geometry().intersected(laid[j]->geometry());
            if (over.width() > 1 && over.height() > 1)
                faults << QStringLiteral("%1 and %2 overlap by %3 × %4")
                              .arg(pathOf(*laid[i], root), pathOf(*laid[j], root))
                              .arg(over.width())
                              .arg(over.height());
        }
    for (const QWidget* child : laid)
        checkWidget(*child, root, faults);
    // A scroll area's content is no part of its layout; its viewport holds it.
    if (const auto* scroll = qobject_cast<const QAbstractScrollArea*>(&widget)) {
        for (const QWidget* inner : scroll->viewport()->findChildren<const QWidget*>(
                 QString(), Qt::FindDirectChildrenOnly))
            if (inner->isVisibleTo(&root))
                checkWidget(*inner, root, faults);
        return;
    }
    // What a widget places itself (the sidebar's content, laid out at the width the rail is
    // heading for) may lie over its neighbours, but its texts must show as laid-out ones do.
    for (const QWidget* child : placed)
        checkWidget(*child, root, faults);
}

} // namespace

namespace {

// The lowest bottom edge, in `root`'s coordinates, of what the page shows: the room left under
// it for a floating button is no content of its own.
int contentBottom(const QWidget& page, const QWidget& root)
{
    int bottom = -1;
    for (const QWidget* part : page.findChildren<QWidget*>()) {
        if (!part->isVisibleTo(&page) || part->objectName() == QLatin1String("floating-room") ||
            !part->findChildren<QWidget*>().isEmpty())
            continue;
        bottom = std::max(bottom, part->mapTo(&root, QPoint(0, part->height() - 1)).y());
    }
    return bottom;
}

// A page under a floating button, scrolled to its end, must show its last row clear of it.
void checkFloatingRoom(const QWidget& root, QStringList& faults)
{
    for (const QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
        if (button->property("variant").toString() != QLatin1String("fab") ||
            !button->isVisibleTo(&root))
            continue;
        const QRect over(button->mapTo(&root, QPoint(0, 0)), button->size());
        for (QScrollArea* area : button->parentWidget()->findChildren<QScrollArea*>()) {
            if (!area->isVisibleTo(&root) || !area->widget())
                continue;
            QScrollBar* bar = area->verticalScrollBar();
            const int before = bar->value();
            bar->setValue(bar->maximum());
            if (contentBottom(*area->widget(), root) >= over.top())
                faults << QStringLiteral("%1 covers the end of %2 scrolled to its end")
                              .arg(pathOf(*button, root), pathOf(*area, root));
            bar->setValue(before);
        }
    }
}

} // namespace

QStringList layoutFaults(const QWidget& root)
{
    QStringList faults;
    checkWidget(root, root, faults);
    checkFloatingRoom(root, faults);
    return faults;
}

QStringList dialogFaults(const QWidget& dialog, const QWidget& window)
{
    QStringList faults;
    const QRect windowRect(window.mapToGlobal(QPoint(0, 0)), window.size());
    if (!windowRect.contains(dialog.frameGeometry()))
        faults << QStringLiteral("%1 lies at %2,%3 %4 × %5, outside its window %6 × %7")
                      .arg(dialog.objectName().isEmpty()
                               ? QString::fromLatin1(dialog.metaObject()->className())
                               : dialog.objectName())
                      .arg(dialog.frameGeometry().x())
                      .arg(dialog.frameGeometry().y())
                      .arg(dialog.frameGeometry().width())
                      .arg(dialog.frameGeometry().height())
                      .arg(window.width())
                      .arg(window.height());
    return faults + layoutFaults(dialog);
}

namespace {

// Where the focus of the widget's window stands, and whether a key typed there reaches a field.
QString typingFault(QWidget& asking, QWidget& root)
{
    if (!pos::app::firstField(&asking))
        return {};
    QWidget* focused = asking.window()->focusWidget();
    auto* field = qobject_cast<QLineEdit*>(focused);
    if (!field || !asking.isAncestorOf(field))
        return QStringLiteral("%1 has a field but the focus is on %2")
            .arg(pathOf(asking, root),
                 focused ? pathOf(*focused, root) : QStringLiteral("nothing"));
    const QString before = field->text();
    QTest::keyClick(field, Qt::Key_7);
    const bool landed = field->text() != before;
    field->setText(before);
    return landed ? QString()
                  : QStringLiteral("%1 has the focus but took no digit").arg(pathOf(*field, root));
}

} // namespace

QStringList focusFaults(QWidget& root)
{
    QList<QWidget*> asking;
    if (qobject_cast<QDialog*>(&root))
        asking << &root;
    for (pos::app::StepCard* step : root.findChildren<pos::app::StepCard*>())
        if (step->isVisibleTo(&root))
            asking << step;
    QStringList faults;
    for (QWidget* widget : asking)
        if (const QString fault = typingFault(*widget, root); !fault.isEmpty())
            faults << fault;
    return faults;
}

} // namespace pos::gallery
