#pragma once
// Where the running program listens for other programs on the session bus.
// The sender and the receiving window share these names; the interface's
// introspection XML ships beside the program (org.velquor.vozivur.xml).

#include <QString>

inline const QString kHandoffService = QStringLiteral("org.velquor.vozivur");
inline const QString kHandoffPath = QStringLiteral("/vozivur");
inline const QString kHandoffInterface = QStringLiteral("org.velquor.vozivur");
inline const QString kHandoffMethod = QStringLiteral("CopyData");

// The codes the window acts on: special.dat was changed; favs.dat was
// changed; favs.dat is wanted as the menu has it (before an export).
inline constexpr unsigned kSpecialsChanged = 1;
inline constexpr unsigned kFavoritesChanged = 2;
inline constexpr unsigned kFavoritesWanted = 3;
