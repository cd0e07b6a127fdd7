#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "state/GameState.h"
#include "state/SaveSnapshot.h"

namespace rf {

// Outcome of reading a save document: the state, or what is wrong with it.
struct LoadResult {
    std::unique_ptr<GameState> state;  // null when the document was refused
    std::string error;                 // empty on success
    // Keys the document lacks, as paths ("playerMoney.value"). The game
    // writes every key of every record, so a file it wrote lacks none.
    std::vector<std::string> missingKeys;

    bool Ok() const { return state != nullptr; }
};

// A GameState as the save file's JSON document (the plaintext inside the
// cipher envelope): compact, keys in the file's fixed order, observable
// fields as {"value":...}, amounts as {"coefficient":...,"magnitude":...}.
// Only persisted fields are written. The text is written from a snapshot of
// the game (safe on any thread, since it touches only the copy).
//
// Reading ignores unknown keys and keeps the defaults for missing ones,
// listing them in missingKeys (the load pipeline refuses a save file that
// lacks any: a damaged key reads as an unknown one). A missing (or null)
// record leaves that record absent, and so does an empty
// list of lines or delivery men, since absent lists are written as []; the
// save pipeline's validation then creates them. Anything of the wrong type
// or out of range refuses the whole document with an error naming the
// field, for example: wrong type at "catwalkStates[3].levelCount".
class SaveDocument {
public:
    // The snapshot of `state`, written at once; warns of non-finite amounts.
    static std::string Write(const GameState& state);
    static std::string Write(const SaveSnapshot& snapshot);
    // Logs how many amounts of the snapshot were not finite, if any.
    static void WarnNonFinite(const SaveSnapshot& snapshot);
    static LoadResult Read(std::string_view json);
};

}  // namespace rf
