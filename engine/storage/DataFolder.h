// The folder where the game keeps what it writes (save file, preferences). Main thread only.
#pragma once

#include <filesystem>

namespace engine {

// Chooses the folder (the app's --data-dir); a relative path is taken from the current folder now.
// An empty path returns to the default. Takes effect on the next DataFolder() call.
void SetDataFolder(const std::filesystem::path& folder);

// The chosen folder, or by default $XDG_DATA_HOME/zandrel (when that variable holds an absolute
// path), else $HOME/.local/share/zandrel. Missing folders on the way are created on first need
// with mode 0700 (user only). Throws std::runtime_error naming the folder when it cannot be
// found or created. The reference holds until the next SetDataFolder.
const std::filesystem::path& DataFolder();

// True when SetDataFolder chose a folder (test runs keep everything they write inside it).
bool DataFolderWasChosen();

// Where shared pictures go: <data folder>/screenshots when a folder was chosen; else the user's
// pictures folder (XDG_PICTURES_DIR, from the environment or ~/.config/user-dirs.dirs) under
// "Zandrel"; else <data folder>/screenshots. Created on first need.
std::filesystem::path PicturesFolder();

}  // namespace engine
