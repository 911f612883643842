// The name offered in a content-disposition header, kept only when it is safe as a local file name.
#include "pos_app/api/download_file_name.h"

#include "pos_app/platform/safe_file_name.h"

#include <QRegularExpression>

namespace pos::app {
namespace {

std::optional<QString> offeredName(const QByteArray& contentDisposition)
{
    static const QRegularExpression pattern(QStringLiteral("filename=\"?([^\";]+)\"?"));
    const auto match = pattern.match(QString::fromUtf8(contentDisposition));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

} // namespace

std::optional<QString> downloadFileName(const QByteArray& contentDisposition)
{
    const auto offered = offeredName(contentDisposition);
    if (!offered)
        return std::nullopt;
    return safeFileName(*offered);
}

} // namespace pos::app
