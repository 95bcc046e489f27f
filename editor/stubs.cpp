// Tools whose units have not landed yet: each does nothing, so that every key of the
// dispatch table is wired and ends cleanly.
#include "editor/tools.h"

namespace editor {


}  // namespace editor
