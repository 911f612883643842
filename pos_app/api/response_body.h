// Decoding and bounding an answer's body before it is read as JSON, and the error fields in it.
#pragma once

#include "pos_app/api/api_exception.h"

#include "pos_core/json.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>
#include <string>

namespace pos::app {

// The longest body a JSON answer may have. Reading and parsing cost memory and time on the UI
// thread in proportion to the body; no real answer comes near this.
inline constexpr qsizetype maxJsonAnswerBytes = 8 * 1024 * 1024;

// A response body whose bytes are not valid in the charset it declares (or implies). It is not
// a server failure the till knows how to handle, so it is not an ApiException.
class ResponseDecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The body as text by the charset of its "content-type": the declared charset when it is a known
// one, UTF-8 for application/json without one, Latin-1 otherwise. Invalid bytes throw
// ResponseDecodingError.
QString decodeBodyText(const QByteArray& body, const QByteArray& contentType);

// The text parsed as JSON when it is a JSON object; nothing for any other JSON, for non-JSON and
// for JSON beyond the bounds of a JSON answer (nesting, maxJsonAnswerBytes).
std::optional<Json> jsonObjectOf(const QString& text);

// The object's "code" when it is a text.
std::optional<std::string> errorCodeOf(const Json& object);

// The object's "errors" reduced to the text members of each list-valued entry.
FieldErrors fieldErrorsOf(const Json& object);

} // namespace pos::app
