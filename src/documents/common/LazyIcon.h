#pragma once

#include <QIcon>

#include <functional>

namespace halvex {

// An icon whose picture is made by `make` when it is first asked for (painted, sized or
// listed), not when the icon is made. `knownPresent` says that the picture will not be null,
// so that asking whether the icon is null does not make it.
[[nodiscard]] QIcon LazyIcon(std::function<QIcon()> make, bool knownPresent);

} // namespace halvex
