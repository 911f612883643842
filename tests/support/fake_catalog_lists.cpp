// The small lists' writes, the import job and the export of the fake business server.
#include "tests/support/fake_catalog_lists.h"

#include "pos_core/json.h"
#include "tests/support/body_fields.h"
#include "tests/support/product_csv.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace pos::test {
namespace {

// What refers to an entry of each list from a product.
std::string productKeyOf(const QString& list)
{
    if (list == QLatin1String("categories"))
        return "category_id";
    if (list == QLatin1String("taxes"))
        return "tax_id";
    if (list == QLatin1String("brands"))
        return "brand_id";
    // Any list not named above counts as units, the same fallback rowsOf() has.
    return "unit_id";
}

// The last segment of the request's path, decoded: "units/a%2Fb" gives "a/b".
std::string lastSegment(const RecordedRequest& request)
{
    // The path is split before it is decoded, so an encoded slash inside an id does not cut the id
    // in two.
    return QUrl::fromPercentEncoding(request.path.section(u'/', -1).toUtf8()).toStdString();
}

std::string trimmed(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

// The form's refusals in the order the server checks them, one message per field.
Json refusalsOf(const QString& list, const Json& body, const Json& rows, const std::string& ownId)
{
    // Stays empty when the form is accepted, which is what the callers test for.
    Json errors = Json::object();
    const std::string name = trimmed(textOf(body, "name"));
    if (name.empty())
        errors["name"] = {"The name is required."};
    // The row being changed is skipped through ownId, so it can be saved under its own name. Case
    // is ignored and the sent name is trimmed first: " vat " clashes with a stored "VAT".
    for (const Json& row : rows)
        if (!name.empty() && row.value("id", "") != ownId &&
            QString::fromStdString(row.value("name", ""))
                    .compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
            errors["name"] = {"The name has already been taken."};
    if (list == QLatin1String("taxes")) {
        // The rate has to be sent as text: "7.5" passes, while the JSON number 7.5, "-1" and
        // "7.12345" do not. "100.5" fits the pattern, so the limit of 100 is checked apart.
        static const QRegularExpression decimal(QStringLiteral("^\\d{1,3}(\\.\\d{1,4})?$"));
        const QString rate = QString::fromStdString(textOf(body, "rate"));
        const bool text = body.contains("rate") && body.at("rate").is_string();
        if (!text || !decimal.match(rate).hasMatch() || rate.toDouble() > 100)
            errors["rate"] = {"The rate must be a number from 0 to 100."};
    }
    return errors;
}

FakeAnswer refused(const Json& errors)
{
    // Takes the first field's first message as the overall one, so the errors must not be empty.
    return FakeAnswer::json(422, {{"message", errors.begin().value()[0]}, {"errors", errors}});
}

QByteArray dispositionValue(const QByteArray& headers, const QByteArray& key)
{
    // The first match counts. In name="file"; filename="a.csv" the key "name" gives "file"; as
    // filename=" also ends in name=", the name has to stand first in the header.
    const QByteArray marker = key + "=\"";
    const qsizetype start = headers.indexOf(marker);
    if (start < 0)
        return {};
    const qsizetype from = start + marker.size();
    return headers.mid(from, headers.indexOf('"', from) - from);
}

} // namespace

std::optional<FakeUpload> uploadOf(const RecordedRequest& request)
{
    const QByteArray type = request.header("Content-Type").value_or(QByteArray());
    const qsizetype at = type.indexOf("boundary=");
    if (!type.startsWith("multipart/form-data") || at < 0)
        return std::nullopt;
    // Qt quotes the boundary; RFC 2046 allows either form.
    QByteArray boundary = "--" + type.mid(at + 9);
    // Without its quotes the value equals the delimiter as it stands in the body, where it is
    // never quoted.
    boundary.replace('"', "");
    FakeUpload upload;
    const QByteArray& body = request.body;
    // With no delimiter in the body the loop is skipped and an empty upload returned, which
    // upload() refuses for its missing file field.
    qsizetype start = body.indexOf(boundary);
    while (start >= 0) {
        start += boundary.size();
        // Two dashes right after the delimiter mark the last one, the only way out of the loop
        // that returns the parts.
        if (body.mid(start, 2) == "--")
            break;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", start);
        // The line break before the next delimiter belongs to the delimiter, not to the content,
        // so a file keeps its exact bytes, its own final newline included.
        const qsizetype next = body.indexOf("\r\n" + boundary, headersEnd);
        if (headersEnd < 0 || next < 0)
            return std::nullopt;
        const QByteArray headers = body.mid(start, headersEnd - start);
        const QByteArray content = body.mid(headersEnd + 4, next - headersEnd - 4);
        const QString name = QString::fromUtf8(dispositionValue(headers, "name"));
        // A part with a file name is the file, and a later one replaces an earlier one; the others
        // are kept as fields in the order sent.
        if (headers.contains("filename=\"")) {
            upload.fileField = name;
            upload.fileName = QString::fromUtf8(dispositionValue(headers, "filename"));
            upload.file = content;
        } else {
            upload.fields.append({name, QString::fromUtf8(content)});
        }
        // Steps over the line break only, so the next round starts at the delimiter, as the first
        // one did.
        start = next + 2;
    }
    return upload;
}

FakeCatalogLists::FakeCatalogLists(FakeBusinessServer& server, const FakeBackOffice& /*signedInBy*/,
                                   FakeCatalogue& catalogue)
    : m_server(server), m_catalogue(catalogue)
{
    // The handlers hold this object's address, so it must stay alive and in place for as long as
    // the server may be asked.
    for (const char* list : {"categories", "brands", "units", "taxes"})
        addListRoutes(server, QString::fromLatin1(list));
    addImportRoutes(server);
}

Json* FakeCatalogLists::rowsOf(const QString& list)
{
    // Categories and taxes are the catalogue's own rows, so a write here shows in what the
    // catalogue lists; brands and units are held by this object.
    if (list == QLatin1String("categories"))
        return &m_catalogue.categories;
    if (list == QLatin1String("taxes"))
        return &m_catalogue.taxes;
    return list == QLatin1String("brands") ? &brands : &units;
}

void FakeCatalogLists::addListRoutes(FakeBusinessServer& server, const QString& list)
{
    // The catalogue lists categories and taxes itself.
    if (list == QLatin1String("brands") || list == QLatin1String("units"))
        server.on("GET", list, [this, list](const RecordedRequest& r) {
            return listPage(*rowsOf(list), r, m_catalogue.pageSize);
        });
    // The list name is captured by value, since the reference passed in ends with the
    // constructor's loop.
    server.on("POST", list, [this, list](const RecordedRequest& r) { return add(list, r); });
    server.on("PATCH", list + QStringLiteral("/*"),
              [this, list](const RecordedRequest& r) { return change(list, r); });
    server.on("DELETE", list + QStringLiteral("/*"),
              [this, list](const RecordedRequest& r) { return remove(list, r); });
}

FakeAnswer FakeCatalogLists::add(const QString& list, const RecordedRequest& request)
{
    const Json body = BodyFields(request).body();
    Json& rows = *rowsOf(list);
    // An empty own id is passed, as the new row has none yet to be left out of the name check.
    if (const Json errors = refusalsOf(list, body, rows, {}); !errors.empty())
        return refused(errors);
    Json row = body;
    // Set after the copy, so an id in the body has no effect. One counter serves the four lists:
    // "brands-new-1" may be followed by "units-new-2".
    row["id"] = list.toStdString() + "-new-" + std::to_string(++m_made);
    row["name"] = trimmed(textOf(body, "name"));
    rows.push_back(row);
    return FakeAnswer::json(201, {{"data", row}});
}

FakeAnswer FakeCatalogLists::change(const QString& list, const RecordedRequest& request)
{
    const std::string id = lastSegment(request);
    Json& rows = *rowsOf(list);
    Json* row = rowById(rows, id);
    if (!row)
        return FakeAnswer::error(404, "not_found");
    const Json body = BodyFields(request).body();
    // The checks read the body sent, not the row it would give, and come before any write, so a
    // refused change leaves the row as it was.
    if (const Json errors = refusalsOf(list, body, rows, id); !errors.empty())
        return refused(errors);
    // Keys that were not sent keep their values. The loop also copies the name as typed, so the
    // trimmed one has to be set after it.
    for (const auto& [key, value] : body.items())
        (*row)[key] = value;
    (*row)["name"] = trimmed(textOf(body, "name"));
    return FakeAnswer::json(200, {{"data", *row}});
}

FakeAnswer FakeCatalogLists::remove(const QString& list, const RecordedRequest& request)
{
    const std::string id = lastSegment(request);
    Json& rows = *rowsOf(list);
    if (!rowById(rows, id))
        return FakeAnswer::error(404, "not_found");
    const std::string key = productKeyOf(list);
    // Looks through the products for this id under the list's key. A category named by three
    // products is refused with that count; the row goes only when the count is 0.
    const auto users =
        std::count_if(m_catalogue.products.begin(), m_catalogue.products.end(),
                      [&](const Json& product) { return textOf(product, key.c_str()) == id; });
    if (users > 0)
        return fieldError("id", "It is still used by " + std::to_string(users) + " products.");
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&id](const Json& row) { return row.value("id", "") == id; }),
               rows.end());
    return FakeAnswer::empty(204);
}

void FakeCatalogLists::addImportRoutes(FakeBusinessServer& server)
{
    server.on("POST", QStringLiteral("imports/products"),
              std::bind_front(&FakeCatalogLists::upload, this));
    server.on("GET", QStringLiteral("imports/*"), std::bind_front(&FakeCatalogLists::poll, this));
    server.on("GET", QStringLiteral("products-export"),
              [this](const RecordedRequest&) { return exported(); });
}

Json FakeCatalogLists::step(std::size_t index) const
{
    // Past the last step the last one repeats: with two steps the answers are step 0, step 1, then
    // step 1 again.
    Json job =
        importSteps.empty() ? Json::object() : importSteps[std::min(index, importSteps.size() - 1)];
    // Built from the number of uploads, so the upload must already be in the list when this runs;
    // the first one gives "import-1".
    if (!job.contains("id"))
        job["id"] = "import-" + std::to_string(uploads.size());
    // The real outcome is known from the start but held back: while the job is pending or
    // processing its counts read 0 and its errors are empty.
    if (m_outcome) {
        const bool done =
            textOf(job, "status") != "pending" && textOf(job, "status") != "processing";
        for (const auto& [key, value] : m_outcome->items())
            job[key] = done ? value : key == "errors" ? Json::array() : Json(0);
    }
    return job;
}

FakeAnswer FakeCatalogLists::upload(const RecordedRequest& request)
{
    auto received = uploadOf(request);
    if (!received || received->fileField != QLatin1String("file"))
        return fieldError("file", "A file is required.");
    // Cleared first, so an upload made with overCatalogue off does not report the outcome of an
    // earlier one.
    m_outcome.reset();
    if (overCatalogue) {
        // The import runs in full during the upload; the steps only decide when its outcome is
        // shown.
        const ImportOutcome read =
            importProducts(m_catalogue, received->fields, received->file, digits());
        m_outcome = Json{{"imported_rows", read.imported},
                         {"failed_rows", read.failed},
                         {"errors", read.errors}};
    }
    // Has to come after the import, which still reads the upload, and before step(0), which takes
    // the job's id from the list's size.
    uploads.push_back(std::move(*received));
    polls = 0;
    return FakeAnswer::json(202, {{"data", step(0)}});
}

FakeAnswer FakeCatalogLists::poll(const RecordedRequest& request)
{
    // Only the latest upload's job is found, known by the id of its first step. A request for any
    // other id does not advance the polls.
    if (uploads.empty() || lastSegment(request) != textOf(step(0), "id"))
        return FakeAnswer::error(404, "not_found");
    // Counted up before use: the upload itself answered step 0, so the first poll gives step 1.
    return FakeAnswer::json(200, {{"data", step(++polls)}});
}

int FakeCatalogLists::digits() const
{
    // Falls back to 2 when the test's currency has no "digits".
    return m_server.business().currency.value("digits", 2);
}

FakeAnswer FakeCatalogLists::exported() const
{
    // Over the catalogue the file is built anew on each request, so it holds earlier writes and
    // imports; otherwise the test's own bytes are sent as they are.
    FakeAnswer answer = FakeAnswer::bytes(
        200, "text/csv", overCatalogue ? productsCsv(m_catalogue, brands, digits()) : exportBytes);
    // Without a name the header is left out altogether, so a test can see how the caller copes
    // with an unnamed file.
    if (exportName)
        answer.withHeader("Content-Disposition",
                          "attachment; filename=\"" + QByteArray::fromStdString(*exportName) +
                              "\"");
    return answer;
}

} // namespace pos::test
