#pragma once

#include <QString>

// The fonts the program's descriptions name, as this system has them. "Tahoma" is the outline Tahoma
// that comes with fonts-wine, and "MS Sans Serif" is that Tahoma too: its widths at 8 points are those
// of the old face the layout was made with, and an outline face stays sharp at any scale. Those files
// lie in a folder that the system's font configuration does not index, so the program loads them for
// itself alone. "Verdana" is DejaVu Sans, whose metrics it shares. Where the Tahoma files are missing,
// DejaVu Sans stands in for all three and nothing fails.
namespace ProgramFonts {

// Where fonts-wine puts tahoma.ttf and tahomabd.ttf.
inline constexpr char DefaultFolder[] = "/usr/share/wine/fonts";

// Gives each family its stand-ins, then loads the Tahoma files of `folder` on another thread. Loading
// fills the font database, which takes longer than anything else at start, so it runs while the
// program reads its descriptions. Needs the application object.
void StartLoading(const QString& folder = QString::fromLatin1(DefaultFolder));
// Waits until the loading started last has ended, its thread included; at once when none was started or
// it is done. Whatever resolves a font calls this first, so that every text of the program is measured
// with the same faces.
void AwaitLoaded();
// The files of `folder` that were loaded, by file name ("tahoma.ttf"); empty when none was.
QStringList LoadedFiles();

} // namespace ProgramFonts
