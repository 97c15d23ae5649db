#pragma once

struct ScoutkitLibrary;

namespace hseries {

// Scoutkit from this library's own folder, loaded when an object first needs it; null while it
// cannot be loaded (a later call tries again).
const ScoutkitLibrary* SharedScoutkit();

}  // namespace hseries
