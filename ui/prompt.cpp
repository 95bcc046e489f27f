// Placeholder until the prompt line lands.
#include "ui/prompt.h"

namespace ui {

InputSettings inputSettings;
KeyClassifier classifier = ClassifyEditKey;
EditAction ClassifyEditKey(uint16_t) { return kActNone; }
uint16_t ReadKeyWord() { return 0; }
void EditField(const std::string&, int, int, int, uint8_t, uint8_t, uint8_t, bool& cancelled,
               std::string&) {
    cancelled = true;
}
std::optional<int32_t> ParseNumber(const std::string&) { return std::nullopt; }
void ReadLongNumber(const std::string&, int, int, int, uint8_t, uint8_t, int32_t, int32_t,
                    bool& cancelled, int32_t&) {
    cancelled = true;
}
void ReadWordNumber(const std::string&, int, int, int, uint8_t, uint8_t, uint16_t, uint16_t,
                    bool& cancelled, uint16_t&) {
    cancelled = true;
}
CharSet Chars(const std::string& members) {
    CharSet set;
    for (unsigned char c : members) set.set(c);
    return set;
}
uint8_t ChooseKey(const std::string&, int, int, uint8_t, const CharSet&) { return 0; }
bool AskYesNo(const std::string&, int, int, uint8_t, char) { return false; }
void InitPrompt() {}

}  // namespace ui
