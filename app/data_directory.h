// Which data directory a program of the build reads when the player names none. Both main()s
// call ChooseDataDirectory once, before anything is read: the game (kelpo_main.cpp) and the
// simulator (kelpo_sim.cpp), so that an installed simulator plays the installed game's data just
// as the installed game does, and neither wanders into a build tree it was copied out of.
//
// Each program is compiled with the installed data directory (KELPO_INSTALL_DATA_DIR) and, unless
// it is built for a package (CMake's KELPO_BUILD_TREE_DATA off), the build's data directory
// (KELPO_BUILD_DATA_DIR) and the folder its own file is written to (KELPO_BUILD_DIR). A package's
// programs thus hold no path of the folder they were built in: they read the installed data or
// the one named, and the same sources give the same programs wherever they are built.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#ifdef KELPO_INSTALL_DATA_DIR
inline constexpr const char* kInstalledData = KELPO_INSTALL_DATA_DIR;
#else
inline constexpr const char* kInstalledData = "/usr/local/share/kelpo/data";
#endif

// Whether this program is the one the build wrote, rather than an installed copy of it. Where
// the program cannot find its own file, the build's data directory being there is taken as yes.
inline bool RunningFromBuildTree() {
#if defined(KELPO_BUILD_DATA_DIR) && defined(KELPO_BUILD_DIR)
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::is_directory(KELPO_BUILD_DATA_DIR, ec);
    return fs::equivalent(self.parent_path(), KELPO_BUILD_DIR, ec);
#else
    return false;
#endif
}

// --data DIR, else the build's data directory when running from the build tree, else the
// installed data directory when it is there, else the current directory.
inline std::string ChooseDataDirectory(const std::string& given) {
    if (!given.empty()) return given;
    std::error_code ec;
#ifdef KELPO_BUILD_DATA_DIR
    if (RunningFromBuildTree() && std::filesystem::is_directory(KELPO_BUILD_DATA_DIR, ec)) return KELPO_BUILD_DATA_DIR;
#endif
    if (std::filesystem::is_directory(kInstalledData, ec)) return kInstalledData;
    return ".";
}
