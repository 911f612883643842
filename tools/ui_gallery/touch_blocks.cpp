// Touch mode as the cashier sees it: the window bar on top, a field with the keyboard below.
#include "tools/ui_gallery/touch_blocks.h"

#include "pos_app/shell/full_screen_window_bar.h"
#include "pos_app/shell/on_screen_keyboard.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace pos::gallery {

namespace {

using namespace pos::app;

// A screen of touch mode: the bar, a field that has the focus, and the keyboard for it.
QWidget* touchScreen(Language language, const QString& label, Qt::InputMethodHints hints,
                     bool shifted = false)
{
    auto* screen = new QWidget;
    screen->setLocale(localeOf(language));
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new FullScreenWindowBar({}, screen));

    auto* content = new QWidget(screen);
    auto* fields = new QVBoxLayout(content);
    fields->setContentsMargins(24, 16, 24, 16);
    fields->addWidget(new QLabel(label, content));
    auto* field = new QLineEdit(content);
    field->setInputMethodHints(hints);
    fields->addWidget(field);
    fields->addStretch(1);
    column->addWidget(content, 1);
    auto* keyboard = new OnScreenKeyboard(screen);
    column->addWidget(keyboard);

    // The keyboard follows the focus, which a window only has once it is shown.
    QTimer::singleShot(0, field, [field, keyboard, shifted] {
        QApplication::setActiveWindow(field->window());
        field->setFocus();
        if (shifted)
            keyboard->toggleShift();
        // Lay the keyboard out now: the picture is taken before the next pass of the loop.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    });
    return screen;
}

} // namespace

QList<GalleryBlock> touchBlocks()
{
    return {
        {QStringLiteral("window-bar"), QSize(720, 76),
         [](Language language) {
             auto* frame = new QWidget;
             frame->setLocale(localeOf(language));
             auto* column = new QVBoxLayout(frame);
             column->setContentsMargins(0, 0, 0, 0);
             column->addWidget(new FullScreenWindowBar({}, frame));
             return frame;
         }},
        {QStringLiteral("keyboard-full"), QSize(1100, 560),
         [](Language language) {
             return touchScreen(language,
                                sampleText(language, "Search products", "ابحث عن المنتجات"),
                                Qt::ImhNone);
         }},
        {QStringLiteral("keyboard-shift"), QSize(1100, 560),
         [](Language language) {
             return touchScreen(language, sampleText(language, "Customer name", "اسم العميل"),
                                Qt::ImhNone, true);
         }},
        {QStringLiteral("keyboard-number-pad"), QSize(720, 560),
         [](Language language) {
             return touchScreen(language, sampleText(language, "Quantity", "الكمية"),
                                Qt::ImhFormattedNumbersOnly);
         }},
    };
}

} // namespace pos::gallery
