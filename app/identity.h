#pragma once

namespace ludoria {

// Tells the toolkit who the program is: its name and version, the desktop
// entry it belongs to (so its window groups with its launcher), and the
// window icon. Needs the toolkit to be started.
void SetUpIdentity();

}  // namespace ludoria
