/*
 * Turns a font name into a loaded font set, whichever of the supported file formats it names, and
 * lists the fonts that can be named. A name is first split into file, index and format by its
 * extension; a font set then goes straight to LoadFontSet, while collections and FIGlet fonts are
 * searched for in a row of folders, read whole and converted. Both that search and ListFonts take
 * their folders from FontFolders, so the order of folders decides which of two files with the same
 * name is used.
 */
#include "draw/largefonts.h"

#include <algorithm>
#include <set>

#include "draw/figlet.h"
#include "draw/tdf.h"
#include "editor/state.h"
#include "platform/dos.h"

namespace draw {

namespace {

// The folder where Debian's figlet package keeps its fonts.
constexpr const char* kSystemFigletFolder = "/usr/share/figlet";

// Ties an extension to its reader and to the mask ListFonts searches with. The extension must be
// upper-case, as FormatOf compares it with an upper-cased name.
struct FormatOfExtension {
    const char* extension;  // upper-case, with its dot
    FontFormat format;
    const char* mask;
};
constexpr FormatOfExtension kFontFormats[] = {
    {".SET", FontFormat::kSet, "*.SET"},
    {".TDF", FontFormat::kTdf, "*.TDF"},
    {".FLF", FontFormat::kFiglet, "*.FLF"},
    {".TLF", FontFormat::kFiglet, "*.TLF"},
};

// Changes ASCII letters only, whatever the locale; other bytes stay as they are.
std::string UpperCased(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A name with an unknown extension, or none, counts as a font set. So does NAME.TDF:3 as a whole,
// which is why SplitFontName asks again without the index.
FontFormat FormatOf(const std::string& file) {
    std::string upper = UpperCased(file);
    for (const FormatOfExtension& f : kFontFormats)
        if (EndsWith(upper, f.extension)) return f.format;
    return FontFormat::kSet;
}

// An empty folder stays empty instead of turning into the root "/", and FontFolders then drops it.
std::string WithSlash(const std::string& dir) {
    return dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

// The folders a font name is looked up in, in order.
std::vector<std::string> FontFolders(FontFormat format) {
    std::vector<std::string> folders = {WithSlash(dos::CurrentDirectory()),
                                        WithSlash(editor::state.programDir),
                                        WithSlash(dos::DataDirectory())};
    if (format == FontFormat::kFiglet) folders.push_back(WithSlash(kSystemFigletFolder));
    folders.erase(std::remove(folders.begin(), folders.end(), ""), folders.end());
    return folders;
}

// Far more than any font file holds: a larger file is not read at all.
constexpr uint32_t kMaxFontFileBytes = 16 << 20;
// The browser lists at most this many fonts.
constexpr size_t kMaxListedFonts = 2000;

// Tells a file over the limit from one that cannot be read. The message spells out the limit, so
// the two must change together.
bool ReadFontFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& problem) {
    bool tooLarge = false;
    if (dos::ReadWholeFile(path, bytes, kMaxFontFileBytes, tooLarge)) return true;
    problem = tooLarge ? "larger than 16 MB" : "cannot be read";
    return false;
}

bool ReadCollection(const std::string& path, TdfCollection& collection, std::string& problem) {
    std::vector<uint8_t> bytes;
    return ReadFontFile(path, bytes, problem) && ReadTdf(bytes, collection, problem);
}

// The collection's font a name asks for: the first usable one, or the one at position index.
const TdfFont* ChosenFont(const TdfCollection& collection, const LargeFontName& name,
                          std::string& problem) {
    // Index 0 needs a collection with at least one font.
    if (name.index == 0) return &collection.fonts.front();
    // The index is compared with the font's position in its file, not with its place in this
    // vector, since fonts that were left out make the two differ.
    for (const TdfFont& f : collection.fonts)
        if (f.position == name.index) return &f;
    for (const std::string& why : collection.leftOut)
        if (why.rfind("font " + std::to_string(name.index) + ":", 0) == 0) {
            problem = why;
            return nullptr;
        }
    problem = "no font " + std::to_string(name.index) + " in the collection";
    return nullptr;
}

// Finds, reads and converts a collection's font or a FIGlet font. The work goes into a static set
// that is copied to font only at the end, so on failure font and identity keep their contents.
// identity may be null.
bool LoadOtherFont(const LargeFontName& name, int outlineStyle, FontSet& font, std::string& problem,
                   FontIdentity* identity) {
    std::string path = FindFontFile(name);
    if (path.empty()) {
        problem = "not found";
        return false;
    }
    static FontSet read;
    FontIdentity found{path, 0, "", false};
    if (name.format == FontFormat::kFiglet) {
        std::vector<uint8_t> bytes;
        if (!ReadFontFile(path, bytes, problem) || !ReadFiglet(bytes, read, problem)) return false;
        found.name = dos::LastComponent(path);
    } else {
        TdfCollection collection;
        if (!ReadCollection(path, collection, problem)) return false;
        const TdfFont* chosen = ChosenFont(collection, name, problem);
        if (!chosen) return false;
        TdfToFontSet(*chosen, outlineStyle, read);
        found.index = chosen->position;
        found.name = chosen->name;
        found.outline = chosen->kind == TdfKind::kOutline;
    }
    font = read;
    if (identity) *identity = found;
    return true;
}

}  // namespace

// Takes an index off only when one to four digits follow the last colon and a collection's name
// stands before it: "x.tdf:12" gives "x.tdf" and 12. Anything else keeps the whole name as the
// file, with index 0.
LargeFontName SplitFontName(const std::string& name) {
    LargeFontName split{name, 0, FormatOf(name)};
    size_t colon = name.rfind(':');
    if (colon == std::string::npos || colon + 1 == name.size()) return split;
    std::string digits = name.substr(colon + 1);
    if (digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos)
        return split;
    std::string file = name.substr(0, colon);
    if (FormatOf(file) != FontFormat::kTdf) return split;
    // At most four digits get here, so stoi cannot overflow or throw.
    return {file, std::stoi(digits), FontFormat::kTdf};
}

// A file at the name as given wins. Otherwise only the last part is looked for, so a path whose
// folder is gone still finds its font in one of the usual places.
std::string FindFontFile(const LargeFontName& name) {
    if (dos::Exists(name.file)) return dos::ResolveName(name.file);
    std::string last = dos::LastComponent(name.file);
    for (const std::string& folder : FontFolders(name.format))
        if (dos::Exists(folder + last)) return dos::ResolveName(folder + last);
    return "";
}

bool LoadLargeFont(const std::string& name, int outlineStyle, FontSet& font, std::string& problem,
                   FontIdentity* identity) {
    LargeFontName split = SplitFontName(name);
    // A font set is opened at exactly this name, without a search in the folders. problem and
    // identity are left untouched, so a caller that needs a message must supply its own when
    // problem is empty.
    if (split.format == FontFormat::kSet) return LoadFontSet(name, font);
    if (LoadOtherFont(split, outlineStyle, font, problem, identity)) return true;
    problem = dos::LastComponent(split.file) + ": " + problem;
    return false;
}

// Reads the font to learn its resolved path and inner name, and gives the name back unchanged if
// that fails.
std::string FontStateName(const std::string& name) {
    LargeFontName split = SplitFontName(name);
    if (split.format == FontFormat::kSet) return name;
    static FontSet scratch;
    std::string problem;
    FontIdentity identity;
    // Only the identity is used, so any outline style would do here.
    if (!LoadOtherFont(split, 1, scratch, problem, &identity)) return name;
    if (split.format == FontFormat::kFiglet) return identity.path;
    return identity.path + ":" + std::to_string(identity.index) + " " + identity.name;
}

std::vector<FontChoice> ListFonts() {
    std::vector<FontChoice> choices;
    std::set<std::string> seen;  // upper-cased file names
    auto addFile = [&](const std::string& path, const std::string& file, FontFormat format) {
        // A name is marked as seen before its file is read, so even a file that fails to load
        // hides its namesakes in later folders.
        if (choices.size() >= kMaxListedFonts || !seen.insert(UpperCased(file)).second) return;
        if (format == FontFormat::kSet) {
            static FontSet set;
            if (LoadFontSet(path, set)) choices.push_back({path, set.title, "set", file, 0});
            return;
        }
        std::string problem;
        if (format == FontFormat::kFiglet) {
            static FontSet figlet;
            std::vector<uint8_t> bytes;
            if (ReadFontFile(path, bytes, problem) && ReadFiglet(bytes, figlet, problem))
                choices.push_back({path, figlet.title, "figlet", file, 0});
            return;
        }
        TdfCollection collection;
        if (!ReadCollection(path, collection, problem)) return;
        // Each usable font becomes its own entry; its name, path:position, is what SplitFontName
        // takes apart again when the font is chosen.
        for (const TdfFont& f : collection.fonts)
            choices.push_back({path + ":" + std::to_string(f.position), f.name, TdfKindName(f.kind),
                               file, f.position});
    };
    // The FIGlet list has the system folder as well as the common ones, so it serves for all
    // formats; the test below keeps the other masks out of that folder.
    std::vector<std::string> folders = FontFolders(FontFormat::kFiglet);
    for (const std::string& folder : folders) {
        for (const FormatOfExtension& f : kFontFormats) {
            if (f.format != FontFormat::kFiglet && folder == WithSlash(kSystemFigletFolder))
                continue;
            dos::FindState search;
            dos::FindEntry entry;
            std::vector<std::string> names;
            for (bool more = dos::FindFirst(folder + f.mask, 0, search, entry); more;
                 more = dos::FindNext(search, entry))
                names.push_back(entry.name);
            // Sorted by name, so the order does not depend on how the directory returns its
            // entries.
            std::sort(names.begin(), names.end());
            for (const std::string& file : names) addFile(folder + file, file, f.format);
        }
    }
    return choices;
}

}  // namespace draw
