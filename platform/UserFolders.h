#pragma once
// The two folders every part works in: the per-user folder
// ($XDG_CONFIG_HOME or ~/.config, then /velquor/vek) and the installation
// folder (the executable's folder). No path ends in "/".

#include <QString>

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config.
QString configHomeFolder();

// configHomeFolder() + "/velquor".
QString makerFolder();

// makerFolder() + "/vek".
QString userFolderPath();

// The folder of the running executable (needs the application object).
QString installationFolderPath();

// Creates, as far as missing, the maker folder, the user folder and its
// "data" subfolder. False when one of them could not be made.
bool createUserFolders();
