#pragma once

#include <string>

namespace rf::SdlClipboard {

// The system clipboard through SDL (video must be initialised).
void Set(const std::string& text);
std::string Get();

}  // namespace rf::SdlClipboard
