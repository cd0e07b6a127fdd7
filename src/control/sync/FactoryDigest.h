#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rf {

// What a player's factory is, in one JSON line: the run, the investors,
// the cash, the lines, the rocket stages, the quest under way, the launches
// and their times, the achievements and the boardroom's levels. Two devices
// hold the same factory when their lines are equal; a line that differs
// says in what. A progress set that cannot be read gives {"error": why}.
namespace FactoryDigest {

// A text as sync carries it: the enciphered export, a plain export or a
// save's own line.
std::string OfText(std::string_view text, std::string_view passPhrase, int64_t now);
// The set in a data folder as its files hold it now (nothing is saved
// first); {"error": "nothing saved"} without a save.
std::string OfFolder(const std::filesystem::path& dataDir, std::string_view passPhrase, int64_t now);

}  // namespace FactoryDigest

}  // namespace rf
