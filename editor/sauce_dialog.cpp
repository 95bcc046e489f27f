// The page's SAUCE record as the user edits it (Alt-N), and iCE colours (Alt-V).
#include <algorithm>
#include <ctime>

#include "editor/canvas.h"
#include "editor/keys.h"
#include "editor/loop.h"
#include "editor/sauce.h"
#include "editor/screen.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "platform/glyphs.h"
#include "platform/machine.h"
#include "ui/dialog.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace editor {

namespace {

constexpr uint8_t kPromptAttr = 0x1E;
constexpr uint8_t kFieldAttr = 0x1F;

struct SpacingChoice {
    char key;
    LetterSpacing spacing;
};
// The keys must match the letters in brackets in the prompt that AskFlags shows for this table.
constexpr SpacingChoice kSpacings[] = {
    {'8', LetterSpacing::kEight}, {'9', LetterSpacing::kNine}, {'L', LetterSpacing::kLegacy}};

struct AspectChoice {
    char key;
    AspectRatio aspect;
};
constexpr AspectChoice kAspects[] = {
    {'S', AspectRatio::kStretch}, {'Q', AspectRatio::kSquare}, {'L', AspectRatio::kLegacy}};

std::string Today() {
    // The time comes from the machine layer, not from the system clock directly.
    std::time_t now = machine::WallClock();
    std::tm local{};
    localtime_r(&now, &local);
    // Holds the eight digits and the closing NUL with room to spare.
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

// A record for a page that has none: today's date, the VGA font.
Sauce NewSauce() {
    Sauce sauce;
    sauce.date = Today();
    sauce.font = kSauceDefaultFont;
    return sauce;
}

// One text field on the prompt row; false when it was cancelled.
bool AskText(const char* prompt, size_t length, std::string& text) {
    // The length limits the field to what the record can hold, so EncodeSauce has nothing to cut
    // off. The text goes in as the starting value and comes back edited.
    ui::OpenPromptBar();
    bool cancelled = false;
    ui::EditField(prompt, kPromptRow, 1, static_cast<int>(length), kPromptAttr, kFieldAttr,
                  kPromptAttr, cancelled, text);
    return !cancelled;
}

// Accepts the dates ParseSauce accepts, empty or eight digits, so that a record saved here can be
// read again. Only the form is tested, not the month or day.
bool ValidDate(const std::string& date) {
    if (date.empty()) return true;
    if (date.size() != kSauceDateLength) return false;
    for (char c : date)
        if (c < '0' || c > '9') return false;
    return true;
}

bool AskDate(std::string& date) {
    // Edits a copy, so a cancelled prompt leaves the date alone. A rejected entry stays in the
    // copy and is offered again for correction.
    std::string text = date;
    do {
        if (!AskText(" Date (CCYYMMDD) : ", kSauceDateLength, text)) return false;
    } while (!ValidDate(text));
    date = text;
    return true;
}

// The comment lines one by one, each existing one offered for editing and then a new one; an
// empty line ends the comments there.
bool AskComments(std::vector<std::string>& comments) {
    std::vector<std::string> edited;
    while (edited.size() < kMaxSauceComments) {
        // The number of lines accepted so far is also the index of the next old one. Emptying the
        // second of three comments therefore keeps only the first.
        std::string text = edited.size() < comments.size() ? comments[edited.size()] : "";
        std::string prompt = " Comment " + std::to_string(edited.size() + 1) + " : ";
        // Returns before the list is replaced, so cancelling keeps all the old comments.
        if (!AskText(prompt.c_str(), kSauceCommentLength, text)) return false;
        if (text.empty()) break;
        edited.push_back(text);
    }
    comments = edited;
    return true;
}

template <typename Choice, size_t N>
bool AskChoice(const char* prompt, const Choice (&choices)[N], Choice& chosen) {
    // Esc is added to the accepted keys so that the question can be cancelled; it matches no
    // choice, and chosen then keeps the value it came with.
    std::string keys = "\033";
    for (const Choice& choice : choices) keys += choice.key;
    ui::OpenPromptBar();
    uint8_t key = ui::ChooseKey(prompt, kPromptRow, 1, kPromptAttr, ui::Chars(keys));
    for (const Choice& choice : choices)
        if (choice.key == key) chosen = choice;
    return key != '\033';
}

// The font from the list of those pictures and the window draw: Left and Right (or Up and Down)
// go through it, Enter takes the one shown. A record's name that is not in the list (another
// font, another name for one of these) is offered first, so that Enter keeps it as it is.
bool AskFont(std::string& font) {
    std::vector<std::string> names;
    for (const glyphs::Font& known : glyphs::kFonts) names.push_back(known.name);
    auto listed = std::find(names.begin(), names.end(), font);
    size_t at = static_cast<size_t>(listed - names.begin());
    if (listed == names.end()) {
        names.insert(names.begin(), font);
        at = 0;
    }
    for (;;) {
        ui::OpenPromptBar();
        std::string shown = names[at];
        shown.resize(kSauceFontLength, ' ');
        ui::WriteAt(" Font : \x11 " + shown + " \x10  (arrows choose, Enter takes) ", kPromptRow, 1,
                    kPromptAttr);
        ui::WriteAt(shown, kPromptRow, 11, kFieldAttr);
        uint16_t word = ui::ReadKeyWord();
        uint8_t ascii = word & 0xFF, scanCode = word >> 8;
        if (ascii == ui::ascii::kEsc) return false;
        if (ascii == ui::ascii::kEnter) {
            font = names[at];
            return true;
        }
        if (ascii != 0) continue;
        if (scanCode == scan::kRight || scanCode == scan::kDown) at = (at + 1) % names.size();
        if (scanCode == scan::kLeft || scanCode == scan::kUp)
            at = (at + names.size() - 1) % names.size();
    }
}

bool AskFlags(Sauce& sauce) {
    ui::OpenPromptBar();
    bool ice = ui::AskYesNo("iCE colours (bright backgrounds, no blink) ? ", kPromptRow, 3,
                            kPromptAttr, IceColours(sauce) ? 'Y' : 'N');
    SetIceColours(sauce, ice);
    SpacingChoice spacing{'L', SpacingOf(sauce)};
    if (!AskChoice(" Letter spacing : [8] pixels, [9] pixels, [L]egacy ", kSpacings, spacing))
        return false;
    SetSpacing(sauce, spacing.spacing);
    AspectChoice aspect{'L', AspectOf(sauce)};
    if (!AskChoice(" Aspect ratio : [S]tretched, s[Q]uare pixels, [L]egacy ", kAspects, aspect))
        return false;
    SetAspect(sauce, aspect.aspect);
    return AskFont(sauce.font);
}

// The terminal shows every page in its own font: the notice says when the record names another,
// and when it names one klim does not have (pictures and the window then draw IBM VGA).
void NoteFontOf(const Sauce& sauce) {
    const glyphs::Font* font = glyphs::FontNamed(sauce.font);
    if (font == nullptr) {
        AddNotice("the font \"" + sauce.font + "\" is not one klim has: drawn in " +
                  glyphs::StandardFont().name);
    } else if (font != &glyphs::StandardFont() && !conversion.unattended) {
        AddNotice(std::string("drawn in ") + font->name +
                  " in pictures and the window; the terminal shows its own font");
    }
}

}  // namespace

std::optional<Sauce> PageSauce() {
    if (!canvas.document.sauce && !canvas.document.iceColours) return std::nullopt;
    Sauce sauce = canvas.document.sauce.value_or(NewSauce());
    SetIceColours(sauce, canvas.document.iceColours);
    return sauce;
}

void TakeLoadedSauce(std::string_view tail, size_t fileBytes, bool nativeImage) {
    canvas.document.sauce = ParseSauce(tail, fileBytes);
    canvas.document.sauceInImage = nativeImage && canvas.document.sauce;
    canvas.document.iceColours = canvas.document.sauce && IceColours(*canvas.document.sauce);
    ShowIceColours();
    if (canvas.document.sauce) NoteFontOf(*canvas.document.sauce);
}

void ShowIceColours() { machine::m.blinkEnabled = !canvas.document.iceColours; }

void ToggleIceColours() {
    canvas.document.iceColours = !canvas.document.iceColours;
    canvas.document.sauceInImage = true;
    if (canvas.document.sauce) SetIceColours(*canvas.document.sauce, canvas.document.iceColours);
    ShowIceColours();
    ShowMessage(canvas.document.iceColours ? "iCE Colours" : "Blinking");
}

// Every field in turn; Esc in any of them leaves the record as it was.
void EditSauce() {
    ui::NamedDialog named("SAUCE record");
    PageCopy local;
    CopyScreenTo(local);
    Sauce sauce = PageSauce().value_or(NewSauce());
    bool done = AskText(" Title : ", kSauceTitleLength, sauce.title) &&
                AskText(" Author : ", kSauceAuthorLength, sauce.author) &&
                AskText(" Group : ", kSauceGroupLength, sauce.group) && AskDate(sauce.date) &&
                AskComments(sauce.comments) && AskFlags(sauce);
    CopyScreenFrom(local);
    if (!done) return;
    canvas.document.sauce = sauce;
    canvas.document.sauceInImage = true;
    canvas.document.iceColours = IceColours(sauce);
    ShowIceColours();
}

}  // namespace editor
