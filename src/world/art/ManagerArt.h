#pragma once

namespace rf {

class ArtRegistry;

// The pictures of the manager spots: the placeholder (affordable or not)
// and the three hired managers, the line manager with a skin per line level
// ("1", "2", ...). Every view that carries a ManagerPresenter registers them
// (registering twice is harmless).
namespace ManagerArt {
void Register(ArtRegistry& art);
}

}  // namespace rf
