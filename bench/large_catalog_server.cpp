// The fake business server holding the large catalogue, as a process of its own, so a benchmark
// can measure a till's process without the server's rows in it. Takes the number of variants;
// once listening it writes one line of JSON (its address, the device and the device's token)
// and serves until its parent ends.
#include "bench/catalog_seed.h"
#include "tests/support/fake_business_server.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <sys/prctl.h>

#include <csignal>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    // A benchmark that fails or is stopped leaves no server behind.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: large-catalog-server VARIANTS" << std::endl;
        return 2;
    }
    const int products = std::stoi(argv[1]) / pos::bench::variantsPerProduct;
    pos::test::FakeBusinessServer server;
    for (auto& [name, rows] : pos::bench::largeCatalogStreams(products))
        server.business().streams[name] = std::move(rows);
    std::cout << pos::Json{{"address", server.address().toString().toStdString()},
                           {"device", server.business().device},
                           {"token", server.business().deviceToken}}
                     .dump()
              << std::endl;
    return app.exec();
}
