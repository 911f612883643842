// Decoding a body in its declared charset, and reading a failed answer's code and field messages.
#include "pos_app/api/response_body.h"

#include "pos_core/json_member.h"
#include "pos_core/json_text.h"

#include <QList>
#include <QStringDecoder>

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

struct ContentType {
    QByteArray mediaType;
    std::optional<QByteArray> charset;
};

QByteArray unquoted(QByteArray value)
{
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        return value.mid(1, value.size() - 2);
    return value;
}

ContentType parseContentType(const QByteArray& header)
{
    const QList<QByteArray> parts = header.split(';');
    ContentType result{parts.value(0).trimmed().toLower(), std::nullopt};
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals > 0 && parameter.left(equals).trimmed().toLower() == "charset")
            result.charset = unquoted(parameter.mid(equals + 1).trimmed());
    }
    return result;
}

// The charset to decode a body with. Made by name each time: a QStringDecoder of an ICU
// charset loses track of invalid bytes when it is moved.
QByteArray charsetFor(const QByteArray& contentTypeHeader)
{
    const ContentType type = parseContentType(contentTypeHeader);
    if (type.charset && QStringDecoder(type.charset->constData()).isValid())
        return *type.charset;
    if (!type.charset && type.mediaType == "application/json")
        return "UTF-8";
    return "ISO-8859-1";
}

} // namespace

QString decodeBodyText(const QByteArray& body, const QByteArray& contentType)
{
    const QByteArray charset = charsetFor(contentType);
    QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    if (decoder.hasError())
        throw ResponseDecodingError("The response body is not valid in its charset " +
                                    charset.toStdString());
    return text;
}

std::optional<Json> jsonObjectOf(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    try {
        auto json =
            core::parseJson(std::string_view(utf8.constData(), utf8.size()), maxJsonAnswerBytes);
        if (!json.is_object())
            return std::nullopt;
        return json;
    } catch (const core::JsonTextError&) {
        return std::nullopt;
    }
}

std::optional<std::string> errorCodeOf(const Json& object)
{
    return core::textMember(object, "code");
}

FieldErrors fieldErrorsOf(const Json& object)
{
    FieldErrors result;
    const Json& errors = core::member(object, "errors");
    if (!errors.is_object())
        return result;
    for (const auto& [field, messages] : errors.items()) {
        if (!messages.is_array())
            continue;
        std::vector<std::string> texts;
        for (const auto& message : messages)
            if (message.is_string())
                texts.push_back(message.get<std::string>());
        result.set(field, std::move(texts));
    }
    return result;
}

} // namespace pos::app
