#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace designer {

// One library a console carries.
struct BundledLibrary {
    std::string source;   // where this machine has it, as the loader found it
    std::string target;   // its place in the console's lib/ folder: "libQt6Core.so.6"
    std::string package;  // the Debian package it came from ("libqt6core6:amd64"), or empty
    std::string version;  // that package's version, or empty

    bool operator==(const BundledLibrary&) const = default;
};

// The shared libraries a program needs beyond the base of a desktop
// (IsBaseLibrary), as the dynamic loader resolves them here: those it links,
// those the player loads itself (RuntimeLoadedLibraries) and for a Qt
// program the xcb platform plugin, each with what it loads, so that the
// console folder runs on a machine without them. A program that is not a
// dynamic ELF program needs none.
class CConsoleBundle {
public:
    // The folder of the console that holds the libraries.
    static constexpr char kFolder[] = "lib";
    // The list of what lib/ carries, and its first line.
    static constexpr char kListFile[] = "LIBRARIES.txt";
    static constexpr char kListHeader[] = "# library\tDebian package\tversion\ttaken from\n";

    // What program needs. pluginsFolder: Qt's plugins; empty for the
    // plugins folder of the Qt the program loads, as Debian lays it out.
    // Throws CBundleError when a library cannot be found.
    static CConsoleBundle For(const std::string& program, const std::string& pluginsFolder = {});

    const std::vector<BundledLibrary>& Libraries() const { return m_libraries; }

    // Writes lib/ into consoleFolder (the libraries, the list of them with
    // their packages, their licences and how to replace one), qt.conf for
    // the plugins, and gives programCopy the run path $ORIGIN/lib. Nothing
    // when no library is carried. Throws CBundleError.
    void WriteInto(const std::string& consoleFolder, const std::string& programCopy) const;

    // What WriteInto puts into lib/, into libFolder (made anew): the
    // libraries with their run paths set, the lists and the licences.
    // Throws CBundleError.
    void WriteLibraries(const std::string& libFolder) const;

    // The rest of WriteInto once lib/ is in consoleFolder: qt.conf and the
    // run path of programCopy. Throws CBundleError.
    static void UseLibraries(const std::string& consoleFolder, const std::string& programCopy);

    // The text of lib/LIBRARIES.txt: one line per library, tab separated.
    std::string ListText() const;

private:
    std::vector<BundledLibrary> m_libraries;
};

}  // namespace designer
