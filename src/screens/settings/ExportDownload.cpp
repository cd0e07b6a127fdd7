/*
 * Keeps a single offer for the whole program in a function-local static, empty until one is
 * installed.
 */
#include "screens/settings/ExportDownload.h"

#include <utility>

namespace rf {

namespace {

ExportDownload::Offer& Installed() {
    static ExportDownload::Offer offer;
    return offer;
}

}  // namespace

void ExportDownload::Install(Offer offer) {
    Installed() = std::move(offer);
}

const ExportDownload::Offer& ExportDownload::Current() {
    return Installed();
}

}  // namespace rf
