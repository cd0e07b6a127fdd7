/*
 * Identifies the porter's states, as passed to ChangeState and returned by GetName.
 */
#pragma once

#include <cstdint>

namespace rf {

enum class StateNames : int32_t { Moving = 0, Downloading = 1, Uploading = 2, Idle = 3 };

}  // namespace rf
