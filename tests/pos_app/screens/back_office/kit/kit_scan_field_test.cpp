// The back-office scan field in a themed window: Enter, the scanners while its page is the
// current one, the camera page, and the camera button only on devices with a camera.
#include "pos_app/screens/back_office/kit/scan_field.h"
#include "pos_app/shell/installed_screen_parts.h"
#include "pos_app/shell/keyboard_scanner_listener.h"
#include "pos_app/state/barcode_state.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/ui/page_stack.h"
#include "tests/pos_app/screens/platform_inputs.h"
#include "tests/pos_app/screens/screen_fixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The field on the first page of a page stack, inside the keyboard-wedge listener as every
// routed page is, with a button beside it to take the focus away.
class ScanFieldTest : public ::testing::Test {
protected:
    void open(bool camera = false)
    {
        providers.overrideWith(
            app::platformInfoProvider,
            app::Provider<std::shared_ptr<const hw::PlatformInfo>>(
                [camera](app::Ref) { return std::make_shared<Inputs>(camera); }));
        // The field never needs the till's services: the real ones would open a database
        // that could still be opening when the process exits.
        providers.overrideWith(app::posServicesProvider,
                               app::FutureProvider<std::shared_ptr<app::PosServices>>(
                                   [](app::Ref) -> QCoro::Task<std::shared_ptr<app::PosServices>> {
                                       throw std::runtime_error("no services in this test");
                                       co_return std::shared_ptr<app::PosServices>();
                                   }));
        app::installScreenParts(providers);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        field = new app::ScanField(
            providers, [this](const QString& code) { codes << code; }, std::nullopt, true);
        column->addWidget(field);
        elsewhere = new QPushButton(QStringLiteral("elsewhere"));
        column->addWidget(elsewhere);
        stack = new app::PageStack(page);
        window.hold(new app::KeyboardScannerListener(stack, providers));
        window.window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window.window()));
    }
    QLineEdit* line() const { return field->field(); }
    void scan(const QString& code) { providers.read(app::barcodeSourceProvider)->add(code); }
    // Keys through the window, as a person or a wedge scanner types them.
    void typeKeys(const QString& keys)
    {
        for (QChar c : keys)
            QTest::keyClick(window.window().windowHandle(), c.toLatin1());
        QTest::keyClick(window.window().windowHandle(), Qt::Key_Return);
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    EnglishLocale locale;
    app::Providers providers;
    ScreenWindow window;
    app::ScanField* field = nullptr;
    QPushButton* elsewhere = nullptr;
    app::PageStack* stack = nullptr;
    QStringList codes;
};

TEST_F(ScanFieldTest, EnterHandsOverTheTrimmedCodeAndKeepsTheEmptiedFieldFocused)
{
    open();
    EXPECT_TRUE(line()->hasFocus()) << "autofocus";
    EXPECT_EQ(line()->placeholderText(), QStringLiteral("Scan or type a barcode"));
    line()->setText(QStringLiteral("  123  "));
    QTest::keyClick(line(), Qt::Key_Return);
    EXPECT_THAT(codes, ElementsAre(QStringLiteral("123")));
    EXPECT_EQ(line()->text(), QString());
    EXPECT_TRUE(line()->hasFocus());

    for (const char* blank : {"", "   ", "\t "}) {
        line()->setText(QString::fromLatin1(blank));
        QTest::keyClick(line(), Qt::Key_Return);
        EXPECT_EQ(line()->text(), QString()) << "only cleared: '" << blank << "'";
    }
    EXPECT_THAT(codes, ElementsAre(QStringLiteral("123")));
}

TEST_F(ScanFieldTest, AWedgeScanIntoTheFocusedFieldArrivesOnce)
{
    open();
    line()->setFocus();
    typeKeys(QStringLiteral("4006381333931"));
    EXPECT_THAT(codes, ElementsAre(QStringLiteral("4006381333931")));

    // With the focus elsewhere the wedge scanner takes the keys, and the field hears it.
    elsewhere->setFocus();
    typeKeys(QStringLiteral("6001234500017"));
    EXPECT_THAT(codes,
                ElementsAre(QStringLiteral("4006381333931"), QStringLiteral("6001234500017")));
    EXPECT_EQ(line()->text(), QString());
}

TEST_F(ScanFieldTest, ScansReachItOnlyWhileItsPageIsTheCurrentOne)
{
    open();
    elsewhere->setFocus();
    scan(QStringLiteral("111"));
    EXPECT_THAT(codes, ElementsAre(QStringLiteral("111")));

    // A dialog over the window takes the scan instead; once it has closed, the page has it.
    for (bool modal : {false, true}) {
        SCOPED_TRACE(modal);
        auto* dialog = new QDialog(&window.window());
        dialog->setModal(modal);
        dialog->show();
        settle();
        scan(QStringLiteral("under a dialog"));
        dialog->close();
        delete dialog;
        settle();
    }
    scan(QStringLiteral("222"));
    EXPECT_THAT(codes, ElementsAre(QStringLiteral("111"), QStringLiteral("222")));

    // So does a page pushed over the field's page.
    stack->push(new QWidget);
    settle();
    scan(QStringLiteral("under a page"));
    stack->pop();
    settle();
    scan(QStringLiteral("333"));
    EXPECT_THAT(codes,
                ElementsAre(QStringLiteral("111"), QStringLiteral("222"), QStringLiteral("333")));
}

TEST_F(ScanFieldTest, TheCameraPageItOpensHandsOverWhatTheCameraSees)
{
    open(true);
    auto* camera = field->findChild<QPushButton*>(QStringLiteral("scan-camera"));
    ASSERT_TRUE(camera && camera->isVisibleTo(field));
    EXPECT_EQ(camera->toolTip(), QStringLiteral("Scan with the camera"));
    camera->click();
    settle();
    ASSERT_EQ(stack->depth(), 2);
    EXPECT_TRUE(field->cameraOpen());
    EXPECT_EQ(stack->top()->objectName(), QStringLiteral("camera-scan"));

    providers.read(app::barcodeSourceProvider)->addFromCamera(QStringLiteral("4006381333931"));
    EXPECT_THAT(codes, ElementsAre(QStringLiteral("4006381333931")));

    stack->pop();
    settle();
    EXPECT_FALSE(field->cameraOpen());
    scan(QStringLiteral("after"));
    EXPECT_THAT(codes, ElementsAre(QStringLiteral("4006381333931"), QStringLiteral("after")));
}

TEST_F(ScanFieldTest, WithoutACameraThereIsNoCameraButton)
{
    open(false);
    auto* camera = field->findChild<QPushButton*>(QStringLiteral("scan-camera"));
    EXPECT_FALSE(camera && camera->isVisibleTo(field));
    EXPECT_THAT(codes, IsEmpty());
}

} // namespace
} // namespace pos::test
