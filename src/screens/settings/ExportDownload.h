#pragma once

#include <functional>
#include <string>

namespace rf {

// Where the browser hands an export to the player: the page's files are not
// the player's, so the export's file becomes a download of the same name.
// Installed by the browser's app; without one (the desktop) the export's
// file in the documents folder is what the player gets.
class ExportDownload {
public:
    using Offer = std::function<void(const std::string& fileName, const std::string& text)>;
    // An empty offer puts the desktop's way back.
    static void Install(Offer offer);
    static const Offer& Current();
};

}  // namespace rf
