// F3: the character that the space bar types.
#include <optional>
#include <string>

#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace editor {

void RedefineSpacebar() {
    CopyScreenTo(screenCopy);
    ui::OpenPromptBar();
    bool cancelled = false;
    std::string text = std::to_string(state.spacebar);
    ui::EditField("  Enter ASCII number : ", kPromptRow, 1, 3, 0x1E, 0x1F, 0x1E, cancelled, text);
    CopyScreenFrom(screenCopy);
    if (cancelled || text.empty()) return;
    // A 16-bit number; the character is its low byte ("300" types 44).
    std::optional<int32_t> code = ui::ParseNumber(text);
    if (!code || *code < 0 || *code > 0xFFFF) return;
    state.spacebar = static_cast<uint8_t>(*code & 0xFF);
}

}  // namespace editor
