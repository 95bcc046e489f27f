/*
 * Keeps one shared string, the name of the innermost open dialog, for DialogShown to hand out. A
 * NamedDialog swaps its name in and puts the outer one back when destroyed, so dialogs must close
 * in reverse order of opening.
 */
#include "ui/dialog.h"

#include <utility>

namespace ui {

namespace {

std::string shown;

// The prompt's words without the blanks and colon around them.
std::string PromptName(const std::string& prompt) {
    size_t first = prompt.find_first_not_of(" ");
    size_t last = prompt.find_last_not_of(" :");
    // Blanks and colons alone leave no words to show.
    if (first == std::string::npos || last == std::string::npos || last < first) return "prompt";
    return prompt.substr(first, last - first + 1);
}

}  // namespace

NamedDialog::NamedDialog(std::string name) : outer_(std::exchange(shown, std::move(name))) {}

NamedDialog::~NamedDialog() { shown = std::move(outer_); }

PromptDialog::PromptDialog(const std::string& prompt) : named_(shown.empty()) {
    if (named_) shown = PromptName(prompt);
}

PromptDialog::~PromptDialog() {
    if (named_) shown.clear();
}

const std::string& DialogShown() { return shown; }

}  // namespace ui
