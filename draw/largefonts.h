// The fonts large text takes besides font sets: font collections (NAME.TDF for the first
// font, NAME.TDF:N for the N-th) and FIGlet fonts (NAME.FLF, NAME.TLF). Their names are found
// like this: the name as given, otherwise its last part in the current directory, the program
// directory, the shipped data and, for FIGlet fonts, /usr/share/figlet.
#pragma once

#include <string>
#include <vector>

#include "draw/largetext.h"

namespace draw {

enum class FontFormat { kSet, kTdf, kFiglet };

struct LargeFontName {
    std::string file;  // the name without its font index
    int index = 0;     // NAME.TDF:N; 0 when none is given
    FontFormat format = FontFormat::kSet;
};
LargeFontName SplitFontName(const std::string& name);

// The file a collection or FIGlet font name means; empty when none is found.
std::string FindFontFile(const LargeFontName& name);

// What a loaded collection or FIGlet font is: its file, its index in a collection, its name.
struct FontIdentity {
    std::string path;
    int index = 0;
    std::string name;
    bool outline = false;  // drawn with an outline style
};

// Reads the font a large-text font name means, with the given outline style. A font set goes
// through LoadFontSet exactly; for the others a failure leaves font as it was and problem names
// the file and what is wrong with it.
bool LoadLargeFont(const std::string& name, int outlineStyle, FontSet& font, std::string& problem,
                   FontIdentity* identity = nullptr);

// The font's name as the script driver's state reports it: a font set's name as chosen, a
// collection's file with ":N NAME", a FIGlet font's file.
std::string FontStateName(const std::string& name);

// A font the browser lists.
struct FontChoice {
    std::string name;   // what becomes the large-text font name
    std::string title;  // the font's name or title from inside its file
    std::string kind;   // set, block, colour, outline, figlet
    std::string file;   // the file's own name
    int index = 0;      // a collection's font: its position in the file
};
// Every font in the places font names are looked up, each file once (the first place wins).
std::vector<FontChoice> ListFonts();

}  // namespace draw
