// The product editor's endpoints of the fake business server: a product's details, approval,
// rejection, deletion and photo, its variants, their barcodes, pack sizes and reorder levels,
// written into the catalogue's products.
#pragma once

#include "pos_core/json.h"
#include "tests/support/fake_catalogue.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace pos::test {

// A photo as it arrived: the product, the file part's name, the file's name and its size.
struct FakePhoto {
    std::string productId;
    QString part;
    QString fileName;
    qsizetype size = 0;
};

// Installs its routes beside the back office and the catalogue; every route wants a live
// manager token. A refused write answers as the server refuses a form (fieldError).
class FakeProductEditor {
public:
    FakeProductEditor(FakeBusinessServer& server, const FakeBackOffice& backOffice,
                      FakeCatalogue& catalogue);

    std::vector<FakePhoto> photos;
    std::vector<Json> rejections; // {"id", "reason"} of each product rejected

private:
    using Handler = FakeAnswer (FakeProductEditor::*)(const RecordedRequest&);

    void on(FakeBusinessServer& server, const QByteArray& method, const QString& path,
            Handler handler);
    FakeAnswer changeProduct(const RecordedRequest& request);
    FakeAnswer deleteProduct(const RecordedRequest& request);
    FakeAnswer productAction(const RecordedRequest& request);
    FakeAnswer addVariant(Json& product, const Json& body);
    FakeAnswer takePhoto(const std::string& productId, const RecordedRequest& request);
    FakeAnswer changeVariant(const RecordedRequest& request);
    FakeAnswer deleteVariant(const RecordedRequest& request);
    FakeAnswer variantAction(const RecordedRequest& request);
    FakeAnswer setReorderRules(const RecordedRequest& request);
    FakeAnswer deleteBarcode(const RecordedRequest& request);
    FakeAnswer deletePack(const RecordedRequest& request);

    Json* productById(const std::string& id);
    // The variant with `id` and the product holding it; null when none has it.
    Json* variantById(const std::string& id, Json** product = nullptr);
    // The product's variants' entries under `list` ("barcodes", "pack_sizes") whose "id" is `id`
    // removed; false when none had it.
    bool removeEntry(const char* list, const std::string& id);
    std::string made(const char* prefix);

    FakeCatalogue& m_catalogue;
    int m_made = 0;
};

} // namespace pos::test
