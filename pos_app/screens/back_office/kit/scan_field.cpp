// The scan field: Enter, the scanners, the camera page.
#include "pos_app/screens/back_office/kit/scan_field.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/screen_parts.h"
#include "pos_app/state/barcode_state.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/current_page.h"
#include "pos_app/ui/field_icon.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_button.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace pos::app {

// Brings typed codes and codes from the shared barcode source to the one m_onScan callback. Enter
// goes through submit, which trims the text and drops it when empty; the source's signal goes
// through heard, which passes a code on while this page is current or the camera page it pushed is
// open. The camera button's visibility follows the platform info.
ScanField::ScanField(Providers& providers, std::function<void(const QString&)> onScan,
                     std::optional<QString> label, bool autofocus, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_onScan(std::move(onScan)), m_autofocus(autofocus)
{
    const AppLocalizations l = AppLocalizations::of(this);
    m_field = new QLineEdit;
    m_field->setObjectName(QStringLiteral("scan-field"));
    m_field->setPlaceholderText(label.value_or(l.scanFieldLabel()));
    m_field->setAccessibleName(m_field->placeholderText());
    m_field->setMinimumHeight(48);
    addFieldIcon(m_field, appIcon(Icon::scanner), QLineEdit::LeadingPosition);
    connect(m_field, &QLineEdit::returnPressed, this, [this] { submit(); });

    m_camera = themedButton(QStringLiteral("scan-camera"), QString(), ButtonLook::outlined);
    m_camera->setToolTip(l.scanWithCamera());
    m_camera->setAccessibleName(l.scanWithCamera());
    makeSquare(m_camera, 48);
    setButtonIcon(m_camera, Icon::scanner, 24);
    connect(m_camera, &QPushButton::clicked, this, [this] { openCamera(); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_field, 1);
    row->addWidget(m_camera);

    const std::shared_ptr<AppBarcodeSource>& source = providers.read(barcodeSourceProvider);
    m_scans = connect(source.get(), &AppBarcodeSource::scanned, this,
                      [this](const hw::BarcodeScan& scan) { heard(scan.code()); });
    m_platformChanges = providers.listen(platformInfoProvider, [this] { refreshCamera(); });
    refreshCamera();
}

ScanField::~ScanField()
{
    // Cut before the members go: Qt itself would drop the connection in the QObject destructor,
    // when m_onScan and m_cameraPage, which heard uses, are already destroyed.
    disconnect(m_scans);
}

void ScanField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show event comes each time the widget is shown again; the flag keeps later ones from
    // taking the focus back.
    if (m_autofocus && !m_focusedOnce) {
        m_focusedOnce = true;
        m_field->setFocus();
    }
}

void ScanField::submit()
{
    const QString code = m_field->text().trimmed();
    // Cleared and focused before m_onScan runs, so a focus the callback sets elsewhere stays.
    // Typing " 123 " hands over "123"; spaces alone are just cleared.
    m_field->clear();
    m_field->setFocus();
    if (!code.isEmpty())
        m_onScan(code);
}

void ScanField::heard(const QString& code)
{
    // A wedge scanner typing into a focused text field is not heard by the source (the keys
    // reach the field, and Enter submits them): every code heard here came from elsewhere.
    if (cameraOpen() || isCurrentPage(this))
        m_onScan(code);
}

void ScanField::openCamera()
{
    QWidget* page = makeScreenPart(QString::fromLatin1(screen_part::cameraScan), m_providers);
    // Held in a QPointer, so cameraOpen turns false by itself once the page is deleted.
    m_cameraPage = page;
    push(this, page);
}

void ScanField::refreshCamera()
{
    const auto& platform = m_providers.read(platformInfoProvider);
    // Without platform info the button is hidden, as on a device that lists no camera.
    m_camera->setVisible(platform && platform->inputs().contains(hw::InputCapability::camera));
}

} // namespace pos::app
