// The back office's generic JSON and file calls, for the features' clients of this folder and
// their tests.
// Screens cannot include this folder, so they reach the server only through the typed calls and
// get records, never the wire format.
#pragma once

#include "pos_app/manager/manager_api.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace pos::app {

class ManagerJson {
public:
    static QCoro::Task<Json> getJson(const ManagerApi& api, QString path,
                                     std::optional<ApiTexts> query = std::nullopt)
    {
        return api.getJson(std::move(path), std::move(query));
    }
    static QCoro::Task<Json> postJson(const ManagerApi& api, QString path)
    {
        return api.postJson(std::move(path));
    }
    // A given `idempotencyKey` travels as the "Idempotency-Key" header: the server answers a
    // repeated key as it answered the first request, without doing the write again.
    static QCoro::Task<Json> postJson(const ManagerApi& api, QString path, std::optional<Json> body,
                                      std::optional<std::string> idempotencyKey = std::nullopt)
    {
        return api.postJson(std::move(path), std::move(body), std::move(idempotencyKey));
    }
    static QCoro::Task<Json> putJson(const ManagerApi& api, QString path, Json body)
    {
        return api.putJson(std::move(path), std::move(body));
    }
    static QCoro::Task<Json> patchJson(const ManagerApi& api, QString path, Json body)
    {
        return api.patchJson(std::move(path), std::move(body));
    }
    static QCoro::Task<Json> deleteJson(const ManagerApi& api, QString path)
    {
        return api.deleteJson(std::move(path));
    }
    // The first row whose "id" is `id` on the pages of a list endpoint, read `perPage` rows a
    // page from the first until it is found or no page follows, at most maxPages requests; none
    // when no page read holds it.
    static QCoro::Task<std::optional<Json>> findRow(const ManagerApi& api, QString path,
                                                    std::string id, int perPage)
    {
        return api.findRow(std::move(path), std::move(id), perPage);
    }
    static QCoro::Task<Json> uploadFile(const ManagerApi& api, QString path, QByteArray bytes,
                                        QString field, QString fileName, ApiTexts fields = {})
    {
        return api.uploadFile(std::move(path), std::move(bytes), std::move(field),
                              std::move(fileName), std::move(fields));
    }
    static QCoro::Task<DownloadedFile> download(const ManagerApi& api, QString path,
                                                std::optional<ApiTexts> query = std::nullopt)
    {
        return api.download(std::move(path), std::move(query));
    }
};

} // namespace pos::app
