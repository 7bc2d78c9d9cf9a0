#pragma once

#include <filesystem>

// The user's local application data folder (%LOCALAPPDATA%), or empty when the system names none.
std::filesystem::path localAppDataFolder();
