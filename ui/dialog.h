// The name of what the program shows over the page while it waits for an answer ("save: file
// name", "colour picker"), for a front end's status line. A dialog names itself for as long as
// it is open; the innermost one open is the one shown.
#pragma once

#include <string>

namespace ui {

class NamedDialog {
public:
    explicit NamedDialog(std::string name);
    ~NamedDialog();
    NamedDialog(const NamedDialog&) = delete;
    NamedDialog& operator=(const NamedDialog&) = delete;

private:
    std::string outer_;
};

// The prompts name themselves by their text unless a dialog around them has a name.
class PromptDialog {
public:
    explicit PromptDialog(const std::string& prompt);
    ~PromptDialog();
    PromptDialog(const PromptDialog&) = delete;
    PromptDialog& operator=(const PromptDialog&) = delete;

private:
    bool named_ = false;
};

// "" when no dialog is open.
const std::string& DialogShown();

}  // namespace ui
